# Shared helpers for the per-folder targets.
#
# qk_library(<target> [DEPS <targets or imported libs>...])
#   One library per folder, from every .cpp in the folder (not in tests/).
#   Its include root is the repository root, so code includes "engine/QKGlobal.h".
#   The folder's tests/*.cpp build one GoogleTest executable <target>_tests, registered with CTest.
#   Font caches live as long as the process, so every test runs with the leak suppressions of
#   cmake/lsan.supp.
find_package(PkgConfig REQUIRED)

function(qk_library target)
  cmake_parse_arguments(QK "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${QK_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${QK_DEPS})
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(QK_BUILD_TESTS AND test_sources)
    add_executable(${target}_tests ${test_sources})
    target_link_libraries(${target}_tests PRIVATE ${target} ${QK_TEST_DEPS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${target} COMMAND ${target}_tests)
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QK_SOURCE_DIR=${PROJECT_SOURCE_DIR};QK_BUILD_DIR=${PROJECT_BINARY_DIR};TZ=Asia/Shanghai;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
      TIMEOUT 1800)
  endif()
endfunction()

# pkg-config imports used across folders.
function(qk_pkg name)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  endif()
endfunction()
