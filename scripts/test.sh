#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under the address and
# undefined-behaviour sanitizers but the longest whole-game runs, which run optimised,
# with a short run of every fuzz target among them. Ends with one summary line of the
# test counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
jobs=$(nproc)
# step WHAT: says how long the step just ended took, for the README's table.
started=$SECONDS
step() {
  echo "test.sh: $1: $((SECONDS - started)) s"
  started=$SECONDS
}
summary=$(mktemp)
installing=$(mktemp)

# The whole-game test program's own code compiles alike in both builds (the sanitizers
# watch the game and library it drives): one compiler cache serves both, and the
# sanitizer build, whose last units these are, takes them from the normal build. ccache
# reads a "$" in its settings as a variable's, with no escape for one: below a folder
# whose path holds a "$", each build compiles them itself.
whole_game_cache="-DVANTOREL_WHOLE_GAME_LAUNCHER="
if [[ $root != *'$'* ]]; then
  whole_game_cache+="env;CCACHE_DIR=$root/build-objects;CCACHE_BASEDIR=$root"
  whole_game_cache+=";CCACHE_NOHASHDIR=1;CCACHE_DEPEND=1;CCACHE_MAXSIZE=1G;ccache"
fi
# The steps go one after another on every core, and the sanitizer build the later steps
# need goes on behind them at the lowest priority (SCHED_IDLE): it takes a core only while
# the step in front leaves it idle, at the end of a build (its last links, the game's
# data) or of a run of tests (the last long tests). The step in front loses a little (the
# caches and the memory bus are shared), the command gains a fifth. The normal build makes
# the program scripts/run.sh starts, the tools and demos, the benchmarks and the
# whole-game runs; every test but the longest whole-game runs runs in the sanitizer build,
# where a memory error any of them reaches is reported. First only what scripts/run.sh
# builds, and the runner the install test starts the program with: the install test then
# installs from just what the README's quick route builds.
behind_log=$(mktemp)
# The build behind is a process group of its own (started under job control), ended with
# the command however it ends. It stays in the command's session: where the kernel groups
# processes by session for scheduling, a session of its own would share the cores fairly
# with the steps in front, whatever its priority.
sanitize_build=""
trap 'if [[ -n $sanitize_build ]]; then kill -- "-$sanitize_build" 2>/dev/null || true; fi
      rm -f "$summary" "$installing" "$behind_log"' EXIT
set -m
chrt --idle 0 bash scripts/build.sh build-sanitize -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF \
  -DVANTOREL_FUZZ_RUNS=ON "$whole_game_cache" >"$behind_log" 2>&1 &
set +m
sanitize_build=$!
bash scripts/build.sh build -DVANTOREL_BENCH=ON "$whole_game_cache" --target vantorel install_files with_private_temporary
step "what run.sh builds"
# The game installed from the normal build into a temporary prefix, run from there,
# removed, and its Debian package: one case of the summary; a failure fails the command
# at its end. It waits on the programs it starts more than it computes, so the rest of
# the normal build goes on beside it.
status=0
installed=1
bash tests/scripts/install_test.sh build build/tests/with_private_temporary >"$installing" 2>&1 &
install_test=$!
bash scripts/build.sh build --target game/all tools/all bench/all dist/all e2e_tests
wait "$install_test" || installed=0 status=1
cat "$installing"
step "the rest of the normal build, and the install test beside it"
# Where the test programs count their cases: outside the /tmp they are given.
tally="$root/build/tests-tally"
: >"$tally"
# Each run's build and ctest options, a line each, for the check that every whole-game
# case runs in one of them.
runs="$root/build/tests-runs"
: >"$runs"
# Each test program runs its cases in an order shuffled by one seed a run, said first, so
# that a case leaning on what another left fails; VANTOREL_TEST_SEED=<seed> repeats it.
seed=${VANTOREL_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "test.sh: the cases' order is shuffled by seed $seed"
# run_tests BUILD JOBS CTEST_OPTIONS...: the tests of BUILD that the options choose, JOBS
# at a time. A test runs on each core, so each draws its frames with two threads: the
# tiles are still drawn side by side, and the cores are not shared out among eight times
# as many threads. The tests run with a /tmp and /run/user of their own, which nothing of
# theirs may outlast: the machine's /tmp never sees their files, and a test that leaves
# one (a lock folder, a scratch folder) fails the command. glibc's malloc gives its heap
# huge pages (the sanitizers' allocator does not read that setting): faulted in 4 KB at a
# time, the pictures and frames of an optimised whole-game run cost a third of its time.
# The address sanitizer zeroes the shadow of a large block by writing it, not by mapping
# it afresh: the same shadow, with fewer page faults and no flush of the other threads'
# address translations at each block (about a fourteenth of the whole-game runs' time).
# Adds what the tests left to $left.
left=""
run_tests() {
  local build=$1 test_jobs=$2 temporary="$root/$1/tests-temporary" clone kept
  shift 2
  rm -rf "$temporary"
  printf '%s\t' "$root/$build" "$@" >>"$runs" && echo >>"$runs"
  (cd "$build" && ASAN_OPTIONS=detect_leaks=1:clear_shadow_mmap_threshold=1099511627776 \
     UBSAN_OPTIONS=print_stacktrace=1 VANTOREL_DRAW_THREADS=2 GLIBC_TUNABLES=glibc.malloc.hugetlb=1 \
     GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" VANTOREL_TEST_TALLY="$tally" VANTOREL_TEST_RUNS="$runs" \
     tests/with_private_temporary "$temporary" -- "$(command -v ctest)" --output-on-failure -j "$test_jobs" "$@") |
    tee -a "$summary" || status=$?
  # The clone's own path, where it lies under /tmp, is kept for the tests at its place
  # (its name matched as it is: a "[" or "*" in it is no pattern).
  clone=$(realpath "$build")
  kept=${clone#/tmp/}
  [[ $kept == "$clone" ]] && kept="" || kept=${kept%%/*}
  kept=$(sed 's/[][*?\\]/\\&/g' <<<"$kept")
  left+=$(cd "$temporary" && find tmp run-user -mindepth 1 -maxdepth 1 ! -name "$kept" | tr '\n' ' ')
  rm -rf "$temporary"
}
# The longest whole-game runs (labelled long), optimised, where the sanitizers would find
# nothing in them that the other tests under the sanitizers do not reach (see
# tests/e2e/CMakeLists.txt), with the checks of what they leave (labelled twice); then
# every other test under the sanitizers, the short whole-game tests in shards of them
# (their one-by-one registrations are labelled in_shards). The fuzz targets' build and
# runs are tests of the sanitizer build (tests/scripts/CMakeLists.txt): ctest fits them
# among the others, the build beside the tests on a quarter of the cores from the start,
# each run as cores come free, where built after the tests they left cores idle twice.
run_tests build "$jobs" -L '^(long|twice)$'
step "the long whole-game runs, optimised"
if ! wait "$sanitize_build"; then
  cat "$behind_log" >&2
  echo "test.sh: the sanitizer build failed" >&2
  exit 1
fi
step "the rest of the sanitizer build"
run_tests build-sanitize "$jobs" -LE '^(long|in_shards)$'
step "the tests under the sanitizers, and the fuzz targets built and run among them"

# The cases skipped and why (those that need root or another user, run as anyone else),
# then the summary in cases, which fails where it and ctest disagree on whether any test
# failed.
summarise() {
  grep '^skipped ' "$tally" | sort || true
  awk -v installed="$installed" -f scripts/summarise_tests.awk "$tally" "$summary"
}
if [[ -n $left ]]; then
  echo "test.sh: the tests left in /tmp or /run/user: $left" >&2
  summarise
  exit 1
fi
if ((status != 0)); then
  echo "test.sh: the cases ran in the order of seed $seed (VANTOREL_TEST_SEED=$seed repeats it)" >&2
  summarise
  exit "$status"
fi

summarise
