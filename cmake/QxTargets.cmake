# Helpers that keep the per-folder build files short.

# The headers most files of a family include, precompiled once per target when QX_PCH is on (CMakeLists.txt).
set(QX_PCH_STD <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <string_view> <unordered_map>
    <utility> <vector>)
set(QX_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
    <QMainWindow> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QString> <QTimer> <QWidget>)
set(QX_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# qx_precompile(TARGET <header>...): precompiles the headers for the target (whose files are all C++).
function(qx_precompile target)
  if(QX_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
#
# qx_quick_compile(TARGET): in the sanitizer tree, a test or benchmark program's own files are compiled without
# optimisation (the libraries they test keep theirs): the sanitizers check the same, and the test files, which are
# many and large, build in about half the time.
function(qx_quick_compile target)
  if(QX_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# qx_library(NAME DIRS <dir>... [RECURSE] [QT] [LINK <lib>...] [EXCLUDE <regex>...])
#   A static library of every .cpp/.c file in the folders (relative to src/). When the folders hold no
#   source yet, the library is an interface library so that dependants still link. QT precompiles the Qt
#   Widgets headers too.
function(qx_library name)
  cmake_parse_arguments(QX "RECURSE;QT" "" "DIRS;LINK;EXCLUDE" ${ARGN})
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
    if(QX_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QX_UNITY_BATCH})
    endif()
    if(QX_QT)
      qx_precompile(${name} ${QX_PCH_STD} ${QX_PCH_QT})
    else()
      qx_precompile(${name} ${QX_PCH_STD})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${QX_LINK})
  endif()
endfunction()

# qx_test_batches(TARGET): keeps the test program's files that are not wrapped in QX_TEST_FILE out of the batches.
function(qx_test_batches name)
  get_target_property(sources ${name} SOURCES)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} wrapped REGEX "^namespace QX_TEST_FILE {" LIMIT_COUNT 1)
    if(NOT wrapped)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# qx_test(NAME [QT] [SHARDS n] LINK <lib>...): one GoogleTest program from every .cpp file in the calling folder
# (recursively). Its cases run in n processes (GoogleTest's sharding; 2 unless given), each a ctest entry
# "NAME.shardK", so that ctest spreads them over the cores without starting one process per case. Every case still
# starts from an empty HOME and XDG folders of its own (tests/support/test_main.cpp), and a failing shard's output
# names its failing cases; each shard also writes its cases' results to <build>/test-results/ (scripts/test sums
# them).
function(qx_test name)
  cmake_parse_arguments(QX "QT" "SHARDS" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT QX_SHARDS)
    set(QX_SHARDS 2)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${QX_LINK} qxtestmain GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                             QX_BIN_DIR="${QX_BIN_DIR}")
  if(QX_QT)
    qx_precompile(${name} ${QX_PCH_STD} ${QX_PCH_GTEST} ${QX_PCH_QT} <QTest>)
  else()
    qx_precompile(${name} ${QX_PCH_STD} ${QX_PCH_GTEST})
  endif()
  qx_quick_compile(${name})
  # A test file that wraps its cases in "namespace QX_TEST_FILE { ... }" is compiled in batches with the others
  # (each file's namespace is a name of its own there, so that helpers of one name in two files stay apart); a
  # file without it, such as a helper's definitions, is compiled alone.
  if(QX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QX_UNITY_BATCH}
                                             UNITY_BUILD_UNIQUE_ID QX_TEST_FILE)
    # At the end of the folder, so that the files the folder adds later are looked at too (the name is put in
    # now: a deferred call reads its variables when it runs).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qx_test_batches [[${name}]])")
  else()
    target_compile_definitions(${name} PRIVATE QX_TEST_FILE=qx_test_file)
  endif()
  math(EXPR last "${QX_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test_name ${name}.shard${shard})
    add_test(NAME ${test_name} COMMAND ${name})
    # The shards of the programs split most (the longest) start first.
    set_tests_properties(${test_name} PROPERTIES COST ${QX_SHARDS}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${QX_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_OUTPUT=xml:${PROJECT_BINARY_DIR}/test-results/${name}.${shard}.xml;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    )
  endforeach()
endfunction()

# qx_bench(NAME SOURCES <file>... LINK <lib>...): a Google Benchmark program, also run once as a smoke test.
function(qx_bench name)
  cmake_parse_arguments(QX "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${QX_SOURCES})
  target_link_libraries(${name} PRIVATE ${QX_LINK} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  # A header precompiled for one file costs more than it saves (it is compiled, written and read again).
  list(LENGTH QX_SOURCES count)
  if(count GREATER 1)
    qx_precompile(${name} ${QX_PCH_STD} <benchmark/benchmark.h>)
  endif()
  qx_quick_compile(${name})
  if(QX_BUILD_TESTS)
    # The smoke run keeps what the program writes (settings, the user-data folder) in a home of its own in the
    # build tree, never in the user's folders.
    set(home ${PROJECT_BINARY_DIR}/bench-home/${name})
    file(MAKE_DIRECTORY ${home})
    add_test(NAME smoke.${name} COMMAND ${name} --benchmark_min_time=0 --benchmark_repetitions=1)
    set_tests_properties(smoke.${name} PROPERTIES ENVIRONMENT
      "QX_BENCH_SMOKE=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_DOCUMENTS_DIR=${home}/Documents")
  endif()
endfunction()
