# Compiler flags shared by every target, and the helpers that declare tests and fuzz targets.

# The simulation is bit-exact by design: no fused multiply-adds, no fast-math, no host-specific ISA.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -ffp-contract=off)
# g++'s -Wconversion leaves sign changes alone; clang's would add them.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wno-sign-conversion)
endif()
if(TARNWICK_WERROR)
  add_compile_options(-Werror)
endif()

if(TARNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
# The leaks that system libraries keep on their own, which the leak checker is told to pass over
# (LSAN_OPTIONS=suppressions=...); every other leak still ends a sanitized program with a failure.
set(TARNWICK_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/scripts/lsan-suppressions.txt)

# Coverage instrumentation for everything a fuzz target links; the targets themselves add libFuzzer.
if(TARNWICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# tarnwick_feature_needs(FEATURE PACKAGE "DEBIAN PACKAGES" [find_package arguments...])
# FEATURE (ON, OFF or AUTO) needs PACKAGE. When it is not installed, a feature asked for (ON) stops
# the configuration, and an AUTO one is turned off; either way the message names the Debian
# packages to install. The package's targets are then known from this folder down.
function(tarnwick_feature_needs feature package debian)
  string(TOUPPER "${${feature}}" want)
  if(NOT want MATCHES "^(ON|YES|TRUE|Y|1|AUTO)$")
    return()
  endif()
  find_package(${package} ${ARGN} QUIET)
  if(${package}_FOUND)
    return()
  endif()
  set(how "install the Debian packages ${debian} (scripts/deps.sh scripts/packages-test.txt does)")
  if(want STREQUAL "AUTO")
    message(STATUS "${feature} off: ${package} is not installed; to turn it on, ${how}")
    set(${feature} OFF PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${feature} is ON but ${package} is not installed: ${how}, "
                        "or configure with -D${feature}=OFF")
  endif()
endfunction()

# tarnwick_feature_decided(FEATURE): AUTO, once nothing it needs is missing, is ON.
macro(tarnwick_feature_decided feature)
  string(TOUPPER "${${feature}}" tarnwick_want)
  if(tarnwick_want MATCHES "^(ON|YES|TRUE|Y|1|AUTO)$")
    set(${feature} ON)
  else()
    set(${feature} OFF)
  endif()
endmacro()

# Every include names its room from the top of the tree (#include "sim/random.h"). The libraries
# at the bottom of the house publish that root; every target above them gets it by linking them,
# so a program includes only what it links.
function(tarnwick_include_root target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# tarnwick_test_tmpdir(NAME OUT_VAR): a scratch folder for the tests of NAME under this build tree,
# so that tests keep their files out of the shared /tmp and two build trees never meet there. The
# GoogleTest programs get it as TEST_TMPDIR (their TempDir()), other tests as TMPDIR.
function(tarnwick_test_tmpdir name out)
  set(dir ${CMAKE_BINARY_DIR}/test_tmp/${name})
  file(MAKE_DIRECTORY ${dir})
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Every test carries one label that says what it is, so that `ctest -L unit` runs the quick ones:
#   unit     in-process and quick: no child process, no X server, no browser
#   process  starts child processes: a built program, a script, a fork of itself
#   mpi      runs a built program under mpirun
#   e2e      the real program on an X server (tests/e2e/, and the SDL display's own test)
#   browser  the page in a browser (web/)
#   fuzz     a fuzz target replaying its saved corpus (tarnwick_add_fuzz)
set(TARNWICK_TEST_LABELS unit process mpi e2e browser fuzz)

# GoogleTest's and GoogleMock's headers, parsed once for every test program instead of once for
# each of its sources: one precompiled header that every test target reuses. The test sources are
# all compiled with the same flags, which reuse needs (a compiler refuses a header built with other
# flags, and -Werror turns gcc's -Winvalid-pch into a failed build). CMAKE_DISABLE_PRECOMPILE_HEADERS
# turns it off.
function(tarnwick_add_gtest_pch)
  add_library(tarnwick_gtest_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/gtest_pch.cpp)
  target_link_libraries(tarnwick_gtest_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(tarnwick_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# tarnwick_use_gtest_pch(TARGET): TARGET's sources start from the tests' precompiled header.
function(tarnwick_use_gtest_pch target)
  target_precompile_headers(${target} REUSE_FROM tarnwick_gtest_pch)
endfunction()

# tarnwick_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [DEFINITIONS NAME="value" ...]
#                   [OUTPUT_DIRECTORY dir] [LABELS label])
# A GoogleTest program; its cases are registered with CTest one by one, each with the label (one of
# TARNWICK_TEST_LABELS, unit when none is given).
function(tarnwick_add_test name)
  if(NOT TARNWICK_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "OUTPUT_DIRECTORY;LABELS" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_LABELS IN_LIST TARNWICK_TEST_LABELS)
    message(FATAL_ERROR "${name}: the test label ${T_LABELS} is none of ${TARNWICK_TEST_LABELS}")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  tarnwick_use_gtest_pch(${name})
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T_OUTPUT_DIRECTORY})
  endif()
  tarnwick_test_tmpdir(${name} tmpdir)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       PROPERTIES LABELS ${T_LABELS} ENVIRONMENT TEST_TMPDIR=${tmpdir})
endfunction()

# tarnwick_add_fuzz(NAME SOURCES a.cpp LIBS lib CORPUS dir)
# With TARNWICK_FUZZ (clang) a libFuzzer program; a CTest case replays the saved corpus once.
function(tarnwick_add_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT TARNWICK_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${F_CORPUS})
  tarnwick_test_tmpdir(${name} tmpdir)
  set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz ENVIRONMENT "TMPDIR=${tmpdir}")
endfunction()
