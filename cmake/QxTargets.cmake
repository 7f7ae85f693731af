# Helpers that keep the per-folder build files short.
#
# qx_library(NAME DIRS <dir>... [RECURSE] [LINK <lib>...] [PUBLIC_INCLUDE <dir>...])
#   A static library of every .cpp/.c file in the folders (relative to src/). When the folders hold no
#   source yet, the library is an interface library so that dependants still link.
function(qx_library name)
  cmake_parse_arguments(QX "RECURSE" "" "DIRS;LINK;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS QX_DIRS)
    if(QX_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.c)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.c)
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS QX_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${QX_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${QX_LINK})
  endif()
endfunction()

# qx_test(NAME LINK <lib>...): one GoogleTest program from every .cpp file in the calling folder (recursively).
# Each test runs in its own process with HOME and the XDG folders pointing at a fresh temporary folder
# (see tests/support/test_main.cpp).
function(qx_test name)
  cmake_parse_arguments(QX "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${QX_LINK} qxtestmain GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                             QX_BIN_DIR="${QX_BIN_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# qx_bench(NAME SOURCES <file>... LINK <lib>...): a Google Benchmark program, also run once as a smoke test.
function(qx_bench name)
  cmake_parse_arguments(QX "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${QX_SOURCES})
  target_link_libraries(${name} PRIVATE ${QX_LINK} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  if(QX_BUILD_TESTS)
    add_test(NAME smoke.${name} COMMAND ${name} --benchmark_min_time=0 --benchmark_repetitions=1)
    set_tests_properties(smoke.${name} PROPERTIES ENVIRONMENT "QX_BENCH_SMOKE=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()
