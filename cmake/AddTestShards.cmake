# Run after a test program is built (cmake -P): writes TESTS_FILE, which registers the
# program's cases as CTest tests of about CASES_PER_SHARD cases each, GoogleTest's shards
# ("<program>/<i>of<n>", run with GTEST_TOTAL_SHARDS=n and GTEST_SHARD_INDEX=i-1), run in
# WORKING_DIRECTORY, labelled LABEL, through the watch WATCH, which ends one as hung past
# SECONDS of processor time, and ended by ctest past TIMEOUT seconds on the clock; through
# EMULATOR (a command line, may be empty) where the program is built for another processor.
# A shard takes every n-th case in the program's order, so a suite's long cases spread
# over the shards. Its COST, a third of its cases, is about its seconds under the
# sanitizers with every core busy: ctest starts it among the whole-game runs of as many.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
set(command "bash [==[${WATCH}]==] ")
foreach(word IN LISTS emulator ITEMS ${PROGRAM})
  string(APPEND command "[==[${word}]==] ")
endforeach()
execute_process(COMMAND ${emulator} ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
# Cases are the indented lines; suites start theirs.
string(REGEX MATCHALL "\n  [^\n]+" cases "\n${listing}")
list(LENGTH cases count)
math(EXPR shards "(${count} + ${CASES_PER_SHARD} - 1) / ${CASES_PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()
math(EXPR cost "(${count} + ${shards} - 1) / ${shards} / 3")
get_filename_component(program ${PROGRAM} NAME)
set(script "")
foreach(index RANGE 1 ${shards})
  math(EXPR shard_index "${index} - 1")
  set(name "${program}/${index}of${shards}")
  string(APPEND script "add_test([==[${name}]==] ${command})\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] LABELS ${LABEL}"
         " TIMEOUT ${TIMEOUT} COST ${cost} ENVIRONMENT \"GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard_index}"
         ";VANTOREL_TEST_PROCESSOR_SECONDS=${SECONDS}\")\n")
endforeach()
file(WRITE ${TESTS_FILE} "${script}")
