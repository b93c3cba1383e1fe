# Helpers that declare the engine's subsystem libraries and their test programs.
#
# Each folder under src/ is one subsystem: an object library named dun_<name>, built as a unity build, whose public
# headers sit beside its sources (included as "folder/file.h" from src/). dun_engine is the one static library
# made of them all; being one archive, it resolves the calls that go both ways between subsystems.

set(DUN_SRC_DIR ${CMAKE_SOURCE_DIR}/src)
set(DUN_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
# The seconds a CTest entry of a test program may run. The same number is the entry's TIMEOUT and reaches the program
# as DUN_TEST_TIMEOUT, whose watchdog names the running case shortly before CTest would end it (tests/support/main.cpp).
# An entry's TIMEOUT overrides `ctest --timeout`: change the limit here (cmake -DDUN_TEST_TIMEOUT=<seconds>).
set(DUN_TEST_TIMEOUT 600 CACHE STRING "Seconds each CTest entry of a test program may run")

# dun_subsystem(<name> DIR <folder under src> [DEPS <targets...>])
function(dun_subsystem name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${DUN_SRC_DIR}/${A_DIR}/*.cpp)
  if(NOT sources)
    # Not built yet: an interface library keeps the dependency graph whole.
    add_library(dun_${name} INTERFACE)
    target_include_directories(dun_${name} INTERFACE ${DUN_SRC_DIR})
    target_link_libraries(dun_${name} INTERFACE ${A_DEPS})
    set_property(GLOBAL APPEND PROPERTY DUN_SUBSYSTEMS dun_${name})
    return()
  endif()
  add_library(dun_${name} OBJECT ${sources})
  target_include_directories(dun_${name} PUBLIC ${DUN_SRC_DIR})
  target_link_libraries(dun_${name} PUBLIC ${A_DEPS})
  set_target_properties(dun_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  set_property(GLOBAL APPEND PROPERTY DUN_SUBSYSTEMS dun_${name})
endfunction()

# dun_test(<name> DIR <folder under tests> LIBS <targets...> [SHARDS <n>] [ALONE <case pattern>...])
# One test program per folder. A process start costs more than most tests, so each program runs its cases in few
# processes: CTest runs it as <n> entries (<name>.1 .. <name>.<n>, GoogleTest's sharding), each running every n-th
# case, so that `ctest -j` spreads a large program over the cores. Every singleton has a reset, so cases do not
# depend on their order or on which cases share their process.
# Each ALONE pattern (a GoogleTest filter, e.g. "EndToEndTest.StartsUp*") runs as an entry of its own,
# <name>.<pattern without '*'>, started before the others, and the sharded entries leave those cases out: a case
# that takes seconds would otherwise hold back the entry it lands in.
function(dun_test name)
  cmake_parse_arguments(A "" "DIR;SHARDS" "LIBS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${DUN_TESTS_DIR}/${A_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${A_LIBS} dun_test_support GTest::gtest GTest::gmock)
  # The test programs' own sources are most of the build's cost, little of it their own code: each file compiled
  # alone parses gtest and the engine's headers and generates their inline code again. So the files of one folder
  # compile as one unity source (file-local names must differ within a folder), the headers every test uses come
  # precompiled from the support library, and the options are the support library's (see tests/CMakeLists.txt).
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    file(RELATIVE_PATH group ${DUN_TESTS_DIR} ${folder})
    string(REPLACE "/" "_" group "${group}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  target_precompile_headers(test_${name} REUSE_FROM dun_test_support)
  target_compile_options(test_${name} PRIVATE ${DUN_TEST_COMPILE_OPTIONS})
  # CTest runs as many programs at once as there are cores, and the frames the tests draw are small: a software
  # rasterizer rasterizes on the drawing thread itself (0), where threads of its own would only hand each small
  # frame back and forth (the road's games took two fifths longer with two). Drivers that rasterize in hardware do
  # not read the setting.
  set(environment "DUN_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};LP_NUM_THREADS=0;DUN_TEST_TIMEOUT=${DUN_TEST_TIMEOUT}")
  set(rest "")
  if(A_ALONE)
    string(JOIN ":" alone_filter ${A_ALONE})
    set(rest "--gtest_filter=-${alone_filter}")
    foreach(pattern ${A_ALONE})
      string(REPLACE "*" "" entry ${pattern})
      string(REGEX REPLACE "\\.$" "" entry ${entry})
      add_test(NAME ${name}.${entry} COMMAND test_${name} --gtest_filter=${pattern})
      # A high cost makes CTest start it first even before it has timed a run.
      set_tests_properties(${name}.${entry} PROPERTIES ENVIRONMENT "${environment}" COST 1000
                           TIMEOUT ${DUN_TEST_TIMEOUT})
    endforeach()
  endif()
  if(NOT A_SHARDS OR A_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND test_${name} ${rest})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${DUN_TEST_TIMEOUT})
    return()
  endif()
  foreach(shard RANGE 1 ${A_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.${shard} COMMAND test_${name} ${rest})
    set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT ${DUN_TEST_TIMEOUT}
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# dun_test_support(): the test aids under tests/ (the shared main, fakes and fixture builders of tests/support) as the
# static library dun_test_support. The test build makes it for its programs; a build without the tests (the release
# preset) makes it for the benchmark that plays the campaign road with them.
function(dun_test_support)
  file(GLOB support_sources CONFIGURE_DEPENDS ${DUN_TESTS_DIR}/support/*.cpp)
  add_library(dun_test_support STATIC ${support_sources})
  target_include_directories(dun_test_support PUBLIC ${DUN_TESTS_DIR})
  target_link_libraries(dun_test_support PUBLIC dun_contentkit GTest::gtest GTest::gmock)
  # Compiled in unity batches: each file alone would load the precompiled headers and parse the engine's again.
  # The demo game world stays a member of its own: it calls the drawing context that only the programs which draw
  # define, and a batch holding it would pull that call into every program.
  set_target_properties(dun_test_support PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 10)
  set_source_files_properties(${DUN_TESTS_DIR}/support/demo_game_world.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # On the one file that reads it: a definition of the whole library would differ from the test programs' and keep
  # them from using its precompiled headers.
  set_source_files_properties(${DUN_TESTS_DIR}/support/main.cpp PROPERTIES
                              COMPILE_DEFINITIONS DUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# dun_demo_data(<target> <folder>): the demo content set, built by the content kit from content/demo into <folder>
# (made again when a source changes), as the custom target <target>.
function(dun_demo_data target folder)
  file(GLOB_RECURSE demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/demo/*)
  add_custom_command(OUTPUT ${folder}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND contentkit demo ${CMAKE_SOURCE_DIR}/content/demo ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${folder}.stamp
    DEPENDS contentkit ${demo_sources}
    COMMENT "Building the demo content set in ${folder}")
  add_custom_target(${target} DEPENDS ${folder}.stamp)
endfunction()
