#!/usr/bin/env bash
# A test program that a signal ends (SIGTERM, as a user's or a timeout's, SIGINT, SIGHUP)
# while a child it forked waits on leaves nothing: its temporary folder goes within 10 s,
# and the child with it. Each program runs in a process group of its own (job control),
# which a failed check ends.
set -um
program=
trap '[[ -n $program ]] && kill -KILL -- -"$program" 2>/dev/null' EXIT
for signal in TERM INT HUP; do
  # Its folder is the first line it says, read as it comes, however long a busy machine
  # takes to start it (the watch ends a start that hangs).
  coproc started { exec "$1" 2>&1; }
  program=$started_PID
  folder=""
  read -r folder <&"${started[0]}"
  [[ -d $folder ]] || { echo "no temporary folder said: '$folder'"; exit 1; }
  kill -s "$signal" "$program"
  wait "$program"
  for ((tries = 0; tries < 100; tries++)); do
    [[ -e $folder ]] || continue 2
    sleep 0.1
  done
  echo "ended by SIG$signal, left behind: $folder"
  rm -rf "$folder"
  exit 1
done
