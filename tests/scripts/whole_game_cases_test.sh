#!/usr/bin/env bash
# whole_game_cases_test.sh PROGRAM: every case the whole-game test program lists runs in
# one of the test command's runs, each a build and the ctest options that choose its tests
# (VANTOREL_TEST_RUNS names the file scripts/test.sh writes them in, a line each,
# tab-separated): in a test of the program whose filter takes it, or in a shard of one
# whose index takes it. Names each case that none runs.
set -uo pipefail
program=$1
if [[ ! -s ${VANTOREL_TEST_RUNS-} ]]; then
  echo "the test command (scripts/test.sh) names the runs to check"
  exit 77
fi
# Each build's tests listed from a folder of the check's own, which takes ctest's log: the
# build's own is the log of its last run, or of the run going on.
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
registered=$here/registered
while IFS=$'\t' read -ra run; do
  echo "subdirs(\"${run[0]}\")" >"$here/CTestTestfile.cmake"
  (cd "$here" && ctest -N -V "${run[@]:1}") >>"$registered" || { echo "FAIL: ctest -N over ${run[0]}"; exit 1; }
done <"$VANTOREL_TEST_RUNS"
cases=$(env -u VANTOREL_TEST_TALLY "$program" --gtest_list_tests) || { echo "FAIL: $program --gtest_list_tests"; exit 1; }
awk -v program="/${program##*/}" '
# A gtest filter, "POSITIVE[-NEGATIVE]" with patterns split by ":", kept as filter f:
# names by themselves, the others as regular expressions.
function keep(f, filter,    sides, patterns, side, i, n, pattern) {
  if (substr(filter, 1, 1) == "-") filter = "*" filter
  split(filter, sides, "-")
  for (side = 1; side <= 2; side++) {
    n = split(sides[side], patterns, ":")
    for (i = 1; i <= n; i++) {
      pattern = patterns[i]
      if (pattern !~ /[*?]/) { named[f, side, pattern] = 1; continue }
      gsub(/[][\\^$.|()+{}]/, "\\\\&", pattern)
      gsub(/[*]/, ".*", pattern)
      gsub(/[?]/, ".", pattern)
      wild[f, side, ++wilds[f, side]] = "^" pattern "$"
    }
  }
}
function on(f, side, name,    i) {
  if ((f, side, name) in named) return 1
  for (i = 1; i <= wilds[f, side]; i++) if (name ~ wild[f, side, i]) return 1
  return 0
}
function takes(f, name) { return on(f, 1, name) && !on(f, 2, name) }
# ctest -N -V: a test is its command line (bash, which runs the watch that starts the
# command of every test, then each argument quoted: the script of the watch, the program,
# its arguments), its environment, then its name.
FILENAME == ARGV[1] {
  if (match($0, /^[0-9]+: Test command: /)) {
    command = substr($0, RLENGTH + 1)
    sub(/^[^"]*"[^"]*" "/, "", command)
    sub(/".*/, "", command)
    ours = substr(command, length(command) - length(program) + 1) == program
    filter = "*"; shards = 0; index_ = 0
    if (match($0, /"--gtest_filter=[^"]*"/)) filter = substr($0, RSTART + 16, RLENGTH - 17)
  } else if (match($0, /^[0-9]+:  GTEST_FILTER=/)) filter = substr($0, RLENGTH + 1)
  else if (match($0, /^[0-9]+:  GTEST_TOTAL_SHARDS=/)) shards = substr($0, RLENGTH + 1) + 0
  else if (match($0, /^[0-9]+:  GTEST_SHARD_INDEX=/)) index_ = substr($0, RLENGTH + 1) + 0
  else if (/^ +Test +#[0-9]+: / && ours) {
    key = filter SUBSEP shards
    if (!(key in filters)) { filters[key] = ++count; keep(count, filter); sharded[count] = shards }
    shard[filters[key], index_] = 1
    ours = 0
  }
  next
}
# --gtest_list_tests: "Suite." and its cases below, each maybe followed by its parameter.
/^[^ ]/ { suite = $1; next }
{
  name = suite $1
  listed++
  ran = 0
  for (f = 1; f <= count; f++) {
    if (!takes(f, name)) continue
    # A shard runs every n-th of the cases its filter takes, in the order they are listed.
    if (!sharded[f] || (f, taken[f]++ % sharded[f]) in shard) ran = 1
  }
  if (!ran) { print "FAIL: no run of the test command takes " name; missing++ }
}
END {
  if (listed == 0) { print "FAIL: the program lists no case"; exit 1 }
  if (missing) exit 1
  print listed " cases, each run"
}' "$registered" /dev/stdin <<<"$cases"
