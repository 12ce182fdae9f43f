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

# Libraries that the program opens itself the first time it calls into them
# (platform/foundation/SharedLibrary.h) rather than the loader at every start.
#   qk_headers(<NAME>): the target qk_headers_<NAME>, the headers and compile flags of the
#     pkg-config import PkgConfig::<NAME> without its libraries; it stands in DEPS where the import
#     would, so what links the library compiles as it would with the library linked.
#   qk_soname(<target> <NAME> <library, as in lib<library>.so> <DEFINE>): the name the loader knows
#     that library by, read from this machine's library, as QK_SONAME_<DEFINE> for <target>'s own
#     sources.
function(qk_headers name)
  if(TARGET qk_headers_${name})
    return()
  endif()
  add_library(qk_headers_${name} INTERFACE IMPORTED GLOBAL)
  foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value PkgConfig::${name} ${property})
    if(value)
      set_target_properties(qk_headers_${name} PROPERTIES ${property} "${value}")
    endif()
  endforeach()
  set_property(TARGET qk_headers_${name} PROPERTY INTERFACE_LINK_LIBRARIES ${CMAKE_DL_LIBS})
endfunction()

function(qk_soname target name library define)
  get_target_property(files PkgConfig::${name} INTERFACE_LINK_LIBRARIES)
  list(FILTER files INCLUDE REGEX "/lib${library}\\.so$")
  if(NOT files)
    message(FATAL_ERROR "no lib${library}.so in PkgConfig::${name}")
  endif()
  list(GET files 0 file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME[ \t]+([^ \t\r\n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "cannot read the SONAME of ${file}")
  endif()
  target_compile_definitions(${target} PRIVATE QK_SONAME_${define}="${CMAKE_MATCH_1}")
endfunction()
