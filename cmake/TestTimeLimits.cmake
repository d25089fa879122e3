# How a test that hangs fails the run within minutes, by its name. Each test's command runs
# through tests/support/end_when_hung.sh, which ends it, saying why, once its processes
# have taken more processor time than the test's limit (a hang that spins), or none for a
# minute (a hang that waits). A limit is of processor time, the work the test does, which a
# busy machine does not stretch as it stretches the time on the clock (a whole-game run
# that takes 12 s with the other tests beside it took 305 s beside 24 other busy programs,
# and failed at a limit of 300 s on the clock): several times what the test takes, and the
# same on any number of processors. ctest's own limit on the clock (TIMEOUT), ten times
# the test's, is left for a hang that the watch cannot see.
#   VANTOREL_TEST_WATCH: that script, which bash runs.
#   vantorel_clock_limit(variable seconds): in `variable`, ctest's TIMEOUT for a test
#     limited to `seconds` of processor time.
#   vantorel_add_test(NAME name [SECONDS seconds] COMMAND command...): add_test's test, run
#     through the watch and limited to `seconds` (VANTOREL_TEST_TIME_LIMIT unless given).
set(VANTOREL_TEST_WATCH ${PROJECT_SOURCE_DIR}/tests/support/end_when_hung.sh)
function(vantorel_clock_limit variable seconds)
  math(EXPR limit "${seconds} * 10")
  set(${variable} ${limit} PARENT_SCOPE)
endfunction()
function(vantorel_add_test)
  cmake_parse_arguments(ARG "" "NAME;SECONDS" "COMMAND" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS ${VANTOREL_TEST_TIME_LIMIT})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND bash ${VANTOREL_TEST_WATCH} ${ARG_COMMAND})
  vantorel_clock_limit(clock ${ARG_SECONDS})
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${clock}
                       ENVIRONMENT VANTOREL_TEST_PROCESSOR_SECONDS=${ARG_SECONDS})
endfunction()

# Every test's, unless it is given its own: a shard of a unit test program (about 50
# cases) or of the short whole-game runs, a script or a whole-game run takes at most about
# 75 s of processor time, and up to twice that on a busy machine (its caches shared). A
# test registered without a limit fails the check every_test_has_a_time_limit, by its name.
set(VANTOREL_TEST_TIME_LIMIT 300)
