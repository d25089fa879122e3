# Compiles a target's sources eight to a unit (CMAKE_UNITY_BUILD_BATCH_SIZE; 0 puts
# them all in one, which shows every clash): a source is mostly the headers it includes,
# so its folder compiles in a third of the time. Names at file scope must therefore
# differ between the sources of one target, anonymous namespace or not.
function(vantorel_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  # g++ takes a type of an anonymous namespace in an included source for a leak of it
  # (-Wsubobject-linkage); in a unit of whole sources it is none.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One static library per source folder: every .cpp in the folder (not below it).
#   vantorel_folder_library(name SJIS? INCLUDE dir... LINK target...)
function(vantorel_folder_library name)
  cmake_parse_arguments(ARG "SJIS" "" "INCLUDE;LINK" ${ARGN})
  vantorel_glob(sources *.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(ARG_INCLUDE)
    target_include_directories(${name} ${scope} ${ARG_INCLUDE})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} ${scope} ${ARG_LINK})
  endif()
  if(sources)
    if(ARG_SJIS)
      vantorel_flags(${name} SJIS)
    else()
      vantorel_flags(${name})
    endif()
    vantorel_unity(${name})
  endif()
endfunction()

# A test program's own code. Under the sanitizers it is built as in the normal build:
# the sanitizers watch the game and the library the tests drive (their runtime still
# checks every access those make, whoever allocated the memory); instrumented, the tests'
# own code was half of the sanitizer build's time for the test programs and the
# whole-game checks a fifth of the runs' time.
#   vantorel_test_code_flags(target whole_game)
function(vantorel_test_code_flags target whole_game)
  vantorel_flags(${target} SJIS UNINSTRUMENTED)
  vantorel_unity(${target})
  # Line tables are all a failed check's stack needs; full debug information is a third
  # of the test programs' compile time. A unit test's own code is not where its time
  # goes, but its optimisation is most of the compile time: -O0 (the code under test
  # keeps -O2). Whole-game runs read frames back and check them pixel by pixel: their
  # checks keep -O2.
  target_compile_options(${target} PRIVATE -g1)
  if(whole_game)
    target_compile_options(${target} PRIVATE -O2)
    # Their objects are the same in every build folder: where the builds are given one
    # compiler cache, the second build takes them from the first.
    if(VANTOREL_WHOLE_GAME_LAUNCHER)
      set(launcher ${VANTOREL_COMPILER_LAUNCHER} ${VANTOREL_WHOLE_GAME_LAUNCHER})
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    endif()
  else()
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# The sources a whole-game run drives the game with, as an object library: the whole-game
# tests' and the frame benchmark's, or the frame benchmark's alone in the browser.
#   vantorel_whole_game_harness(name LINK target... SOURCES source...)
function(vantorel_whole_game_harness name)
  cmake_parse_arguments(ARG "" "" "LINK;SOURCES" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} GTest::gtest)
  vantorel_test_code_flags(${name} TRUE)
endfunction()

# One test executable per subsystem: every .cpp in the folder, registered with CTest
# under the given label, one CTest test per shard of about 50 cases: under the
# sanitizers a test program's start and its leak check at the end cost a second and a
# half of processor time with every core busy, as much as a few dozen of its cases, and
# a process a suite made the unit tests cost three fifths more. WHOLE_GAME: whole-game
# runs, each test registered on its own (long enough to run side by side).
function(vantorel_test_folder name label)
  cmake_parse_arguments(ARG "WHOLE_GAME" "" "LINK;HARNESS" ${ARGN})
  vantorel_glob(sources *.cpp)
  if(NOT sources)
    return()
  endif()
  list(TRANSFORM ARG_HARNESS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${ARG_HARNESS})
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/end_on_signals.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/headless_drivers.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/private_lock_folders.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/process_temporary_folder.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/case_tally.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} build_places GTest::gtest GTest::gtest_main Threads::Threads)
  vantorel_test_code_flags(${name} ${ARG_WHOLE_GAME})
  # A test program starts once a suite or a whole-game test: linked at a fixed address,
  # it has no relocations of its own to apply at each start.
  target_link_options(${name} PRIVATE -no-pie)
  if(ARG_WHOLE_GAME)
    # HARNESS: the sources a whole-game run drives the game with, which the frame
    # benchmark runs it with too: compiled once, into ${name}_harness, for both.
    vantorel_whole_game_harness(${name}_harness LINK ${ARG_LINK} SOURCES ${ARG_HARNESS})
    target_link_libraries(${name} PRIVATE ${name}_harness)
    # Each test runs through the watch (cmake/TestTimeLimits.cmake), which GoogleTest's
    # registration puts before the program as it would an emulator.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
                 bash ${VANTOREL_TEST_WATCH} ${CMAKE_CROSSCOMPILING_EMULATOR})
    vantorel_clock_limit(clock ${VANTOREL_TEST_TIME_LIMIT})
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT ${clock}
                         ENVIRONMENT VANTOREL_TEST_PROCESSOR_SECONDS=${VANTOREL_TEST_TIME_LIMIT})
    return()
  endif()
  set(shards ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
  # A program built for another processor is listed and run through its emulator.
  string(REPLACE ";" " " emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  vantorel_clock_limit(clock ${VANTOREL_TEST_TIME_LIMIT})
  add_custom_command(TARGET ${name} POST_BUILD BYPRODUCTS ${shards}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D "EMULATOR=${emulator}" -D TESTS_FILE=${shards}
            -D CASES_PER_SHARD=50 -D LABEL=${label} -D WATCH=${VANTOREL_TEST_WATCH}
            -D SECONDS=${VANTOREL_TEST_TIME_LIMIT} -D TIMEOUT=${clock}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/AddTestShards.cmake
    VERBATIM)
  set(include_shards ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_shards} "if(EXISTS \"${shards}\")\n  include(\"${shards}\")\nelse()\n"
       "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_shards})
endfunction()

# The program of a tool of tools/ that a build runs to make its files: its own, or that of
# the build VANTOREL_HOST_BUILD names.
#   vantorel_host_tool(variable tool)
function(vantorel_host_tool variable tool)
  if(VANTOREL_HOST_BUILD)
    set(${variable} ${VANTOREL_HOST_BUILD}/tools/${tool} PARENT_SCOPE)
  else()
    set(${variable} ${tool} PARENT_SCOPE)
  endif()
endfunction()

# The command that has the data generator draw the game's data into FOLDER/data, again
# whenever the generator changes (FOLDER/data.stamp says when it last did).
#   vantorel_draw_game_data(folder comment)
function(vantorel_draw_game_data folder comment)
  vantorel_host_tool(make_game_data make_game_data)
  add_custom_command(OUTPUT ${folder}/data.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}/data
    COMMAND ${make_game_data} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${folder}/data.stamp
    DEPENDS ${make_game_data}
    COMMENT "${comment}" VERBATIM)
endfunction()

# PATH as a link option names it: relative to the build folder, where Ninja runs the
# link. CMake writes a "$" in a link option wrongly for Ninja (escaped for Make too), and
# the folders above the tree are the ones whose names the project does not choose.
#   vantorel_link_path(variable path)
function(vantorel_link_path variable path)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
  set(${variable} ${relative} PARENT_SCOPE)
endfunction()
