#!/usr/bin/env bash
# scripts/summarise_tests.awk on ctest's own lines: a program's cases from its tally line,
# a test without one as one case, a test ctest skipped as skipped alone, and status 1
# where the count of failed cases and ctest's count of failed tests disagree.
set -uo pipefail
summarise=$1
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
status=0
# check WHAT INSTALLED TALLY CTEST_LINES CTEST_FAILED EXPECTED_LINE EXPECTED_STATUS: the
# summary of CTEST_LINES, which ctest ends with its count of CTEST_FAILED failed tests.
check() {
  printf '%s\n' "$3" >"$files/tally"
  printf '%s\n\n%d%% tests passed, %d tests failed out of %d\n' "$4" 50 "$5" "$(wc -l <<<"$4")" >"$files/ctest"
  local line ended
  line=$(awk -v installed="$2" -f "$summarise" "$files/tally" "$files/ctest" 2>/dev/null)
  ended=$?
  [[ $line == "$6" && $ended == "$7" ]] || { echo "FAIL: $1: '$line', status $ended"; status=1; }
}
script="1/1 Test #1: demos_write_only_where_told ......   Passed    0.11 sec"
check "passed, skipped by GoogleTest and a script" 1 \
  "cases core_tests/1of2 12 0 1
skipped Shot.Slow: needs root
cases FailedWrites.AScreenshot 0 0 1" \
  "1/3 Test #1: core_tests/1of2 ..................   Passed    0.09 sec
2/3 Test #2: FailedWrites.AScreenshot .........***Skipped   0.09 sec
$script" 0 "tests: 14 passed, 0 failed, 2 skipped" 0
check "failed, leaked after its cases, ended before counting, not built, disabled" 1 \
  "cases core_tests/1of2 10 2 0
cases tool_tests/1of1 5 0 0" \
  "1/5 Test #1: core_tests/1of2 ..................***Failed    0.10 sec
2/5 Test #2: tool_tests/1of1 ..................***Failed    0.30 sec
3/5 Test #3: Stage8Chain.Boss .................***Exception: SegFault  0.20 sec
4/5 Test #4: tool_tests_NOT_BUILT .............***Not Run   0.00 sec
5/5 Test #5: fuzz/font_fuzz ...................***Not Run (Disabled)   0.00 sec" 4 \
  "tests: 16 passed, 5 failed, 1 skipped" 0
check "a failed install, no test failed" 0 "" "$script" 0 "tests: 1 passed, 1 failed, 0 skipped" 0
check "cases failed in a test ctest passed" 1 "cases core_tests/1of2 11 1 0" \
  "1/1 Test #1: core_tests/1of2 ..................   Passed    0.09 sec" 0 "tests: 12 passed, 1 failed, 0 skipped" 1
check "a failure ctest counted that no line shows" 1 "" "$script" 1 "tests: 2 passed, 0 failed, 0 skipped" 1
exit "$status"
