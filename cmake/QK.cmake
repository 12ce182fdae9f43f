# Shared helpers for the per-folder targets.
#
# qk_library(<target> [DEPS <targets or imported libs>...] [TEST_DEPS ...] [TEST_MAIN <target>])
#   One library per folder, from every .cpp in the folder (not in tests/).
#   Its include root is the repository root, so code includes "engine/QKGlobal.h".
#   The folder's tests/*.cpp build one GoogleTest executable <target>_tests; CTest runs each of
#   its test cases on its own (named "<target>.<Suite>.<Test>"). Its main is GoogleTest's, or
#   TEST_MAIN's: qk_testing_main sets up what the user's data layer gives the calendar first.
#   Font caches live as long as the process, so every test runs with the leak suppressions of
#   cmake/lsan.supp.
find_package(PkgConfig REQUIRED)
include(GoogleTest)

function(qk_library target)
  cmake_parse_arguments(QK "" "TEST_MAIN" "DEPS;TEST_DEPS" ${ARGN})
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
    if(NOT QK_TEST_MAIN)
      set(QK_TEST_MAIN GTest::gtest_main)
    endif()
    target_link_libraries(${target}_tests PRIVATE ${target} ${QK_TEST_DEPS} GTest::gmock ${QK_TEST_MAIN})
    # Each test case is a CTest test of its own, so `ctest -j` runs them in parallel; each runs in
    # a process of its own with its own sandbox and server ports. Listed when CTest runs, so the
    # build never runs test programs. The environment goes through `env` in front of the program:
    # the discovery module splits list-valued test properties apart, and this way the listing
    # runs with the same environment as the tests.
    find_program(QK_ENV env REQUIRED)
    set_property(TARGET ${target}_tests PROPERTY CROSSCOMPILING_EMULATOR
      ${QK_ENV}
      QK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      QK_BUILD_DIR=${PROJECT_BINARY_DIR}
      TZ=Asia/Shanghai
      LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
    gtest_discover_tests(${target}_tests
      TEST_PREFIX "${target}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 1800)
  endif()
endfunction()

# pkg-config imports used across folders.
function(qk_pkg name)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  endif()
endfunction()

# A library that the program opens itself the first time it calls into it
# (platform/foundation/SharedLibrary.h) rather than at every start: `target` compiles against the
# pkg-config module's headers and flags without linking the library, and gets the name the loader
# knows the library by, read from the library of this machine, as QK_SONAME_<DEFINE>.
#   qk_opened_later(<target> <pkg-config module> <library, as in lib<library>.so> <DEFINE>)
function(qk_opened_later target module library define)
  qk_pkg(${define} ${module})
  target_include_directories(${target} SYSTEM PUBLIC
    $<TARGET_PROPERTY:PkgConfig::${define},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(${target} PUBLIC $<TARGET_PROPERTY:PkgConfig::${define},INTERFACE_COMPILE_OPTIONS>)
  get_target_property(files PkgConfig::${define} INTERFACE_LINK_LIBRARIES)
  list(FILTER files INCLUDE REGEX "/lib${library}\\.so$")
  if(NOT files)
    message(FATAL_ERROR "no lib${library}.so in the pkg-config module ${module}")
  endif()
  list(GET files 0 file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME[ \t]+([^ \t\r\n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "cannot read the SONAME of ${file}")
  endif()
  target_compile_definitions(${target} PUBLIC QK_SONAME_${define}="${CMAKE_MATCH_1}")
  target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
endfunction()
