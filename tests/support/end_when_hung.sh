#!/usr/bin/env bash
# end_when_hung.sh COMMAND [ARGUMENT...]: runs a test's command and ends it as hung, with
# every process it started, once they have taken more processor time together than
# VANTOREL_TEST_PROCESSOR_SECONDS (a hang that spins), or none at all for a minute (a
# hang that waits for what never comes; VANTOREL_TEST_QUIET_SECONDS, where it is set). A
# busy machine stretches a test's time on the clock, not the processor time its work
# takes: a slow test is never ended for it. Ends with the command's status (128 and the
# signal's number where a signal ended it), or where it ended the command, with 1 and a
# line that says why. Without a limit the command runs unwatched (a listing of a test
# program's cases, say).
set -um
[[ -n ${VANTOREL_TEST_PROCESSOR_SECONDS-} ]] || exec "$@"
limit=$VANTOREL_TEST_PROCESSOR_SECONDS
quiet_limit=${VANTOREL_TEST_QUIET_SECONDS:-60}
ticks_per_second=$(getconf CLK_TCK)

# look: sets $tree to the command's process and those it started, and $ticks to the
# processor time they have taken (the ended ones' too, once their parent has waited).
look() {
  local pid line fields children more queue=("$command")
  tree=() ticks=0
  while ((${#queue[@]})); do
    pid=${queue[0]} queue=("${queue[@]:1}")
    # A file of /proc ends its last line without a line break, or is gone with its process.
    line=""
    read -r line 2>/dev/null </proc/"$pid"/stat
    [[ -n $line ]] || continue
    tree+=("$pid")
    # utime, stime, cutime and cstime: fields 14 to 17 of the line, counted from its state (3).
    fields=(${line##*) })
    ((ticks += fields[11] + fields[12] + fields[13] + fields[14]))
    for children in /proc/"$pid"/task/*/children; do
      more=()
      read -ra more 2>/dev/null <"$children"
      queue+=("${more[@]}")
    done
  done
}

# hung WHY: says why, ends the command and what it started (asked first, so that they
# can remove what they made; those still there after 10 s are killed) and fails.
hung() {
  echo "end_when_hung.sh: $name ended as hung: $1" >&2
  look
  local asked=("${tree[@]}") tries pid left
  kill -TERM "${asked[@]}" 2>/dev/null
  for ((tries = 0; tries < 100; tries++)); do
    # kill -0 of several fails at the first one gone: each is asked on its own.
    left=0
    for pid in "${asked[@]}"; do
      kill -0 "$pid" 2>/dev/null && left=1
    done
    ((left)) || break
    sleep 0.1
  done
  kill -KILL "${asked[@]}" 2>/dev/null
  exit 1
}

# The command in a process group of its own (job control), with the signals' actions a
# program started from a terminal has; those that end a test are passed on to it. Its end
# is told by an empty line on a pipe of the watch's own, which a read that gives up after
# a second waits on: the watch wakes at the command's end, or each second to look at it,
# and starts no program to do so (a sleep started each second cost the tests beside it a
# tenth of their time). The status is the shell's that ran the command, which ends with it.
name=$1
exec {ended}<> <(:)
{ "$@" <&0 {ended}>&-; status=$?; echo >&"$ended"; exit "$status"; } &
command=$!
set +m
for signal in TERM INT HUP; do
  trap 'kill -'$signal' -- -"$command" 2>/dev/null' $signal
done
most=0 quiet=0
while :; do
  # Its line, or its shell gone without one (a signal from outside the watch ended it).
  if read -r -t 1 -u "$ended" || ! kill -0 "$command" 2>/dev/null; then
    wait "$command"
    status=$?
    break
  fi
  look
  if ((ticks > most)); then
    most=$ticks quiet=0
  else
    quiet=$((quiet + 1))
  fi
  if ((most > limit * ticks_per_second)); then
    hung "it took more than its $limit s of processor time"
  elif ((quiet >= quiet_limit)); then
    hung "it took no processor time for $quiet_limit s"
  fi
done
exit "$status"
