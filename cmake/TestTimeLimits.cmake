# How long a test may run before ctest ends it as failed, so that a test that hangs fails
# the run within minutes and names itself. A limit is several times the test's usual time
# in the sanitizer build on 8 cores, where the test command runs it; a machine of fewer
# cores is taken to be as much slower (one of 2 cores, four times) and given as much longer.
#   vantorel_time_limit(variable seconds): `seconds` on this machine, in `variable`.
# The processors this build may use (nproc follows the affinity a run is given, as
# taskset gives it; the host's count does not).
execute_process(COMMAND nproc OUTPUT_VARIABLE VANTOREL_TEST_CORES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
math(EXPR VANTOREL_TEST_TIME_SCALE "(8 + ${VANTOREL_TEST_CORES} - 1) / ${VANTOREL_TEST_CORES}")
function(vantorel_time_limit variable seconds)
  math(EXPR limit "${seconds} * ${VANTOREL_TEST_TIME_SCALE}")
  set(${variable} ${limit} PARENT_SCOPE)
endfunction()

# Every test's, unless it is given its own: a shard of a unit test program (about 50
# cases), a script or a whole-game run takes at most about two minutes with every core
# busy. A test registered without one fails the check every_test_has_a_time_limit, by
# its name.
vantorel_time_limit(VANTOREL_TEST_TIME_LIMIT 300)
