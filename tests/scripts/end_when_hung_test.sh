#!/usr/bin/env bash
# end_when_hung_test.sh WATCH: the watch that every test runs through passes a command's
# status on (128 and the number of the signal that ended it); it ends a command whose processes, a
# grandchild's included, take more processor time than their limit, and one that takes
# none for the while it is given, each time saying why, asking every process of it to
# end first (its EXIT trap runs), and leaving none running.
set -uo pipefail
watch=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
# watched SECONDS COMMAND...: the command run through the watch with a limit of SECONDS of
# processor time and of 2 s without any; sets $status and $said (what it and the watch
# said on standard error, and the shell about a signal that ended the watch).
watched() {
  { VANTOREL_TEST_PROCESSOR_SECONDS=$1 VANTOREL_TEST_QUIET_SECONDS=2 bash "$watch" "${@:2}"; } 2>said
  status=$? said=$(<said)
}
# running PID: whether the process runs (not ended, nor ended and waiting for its parent).
running() {
  local line
  [[ -n $1 ]] && line=$(cat /proc/"$1"/stat 2>/dev/null) && [[ ${line##*) } != Z* ]]
}

watched 60 bash -c 'exit 77'
[[ $status == 77 ]] || fail "a status of 77 came out as $status"
watched 60 bash -c 'kill -SEGV $$'
[[ $status == 139 ]] || fail "a command its SIGSEGV ended came out with status $status"
# A grandchild takes about 3 s of processor time, and its parent none.
touch made
watched 1 bash -c 'trap "rm made" EXIT; bash -c "for ((i = 0; i < 3000000; i++)); do :; done; echo >ran"'
[[ $status == 1 && $said == *"bash ended as hung: it took more than its 1 s of processor time"* ]] ||
  fail "a grandchild past the limit: status $status, $said"
[[ ! -e ran ]] || fail "a grandchild past the limit ran to its end"
[[ ! -e made ]] || fail "the command the watch ended did not run its EXIT trap"
watched 60 bash -c 'sleep 1000 & echo $! >sleeper; wait'
[[ $status == 1 && $said == *"bash ended as hung: it took no processor time for 2 s"* ]] ||
  fail "a command that waits for ever: status $status, $said"
! running "$(<sleeper)" || fail "the process a hung command started is left running"
((failures == 0)) && echo ok
