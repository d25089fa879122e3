#!/usr/bin/env bash
# A test program that a signal ends (SIGTERM, as a user's or a timeout's, SIGINT, SIGHUP)
# while a child it forked waits on leaves nothing: its temporary folder goes within 10 s,
# and the child with it. Each program runs in a process group of its own (job control),
# which a failed check ends.
set -um
said=$(mktemp)
program=
trap '[[ -n $program ]] && kill -KILL -- -"$program" 2>/dev/null; rm -f "$said"' EXIT
for signal in TERM INT HUP; do
  : >"$said"
  "$1" >"$said" 2>&1 &
  program=$!
  for ((tries = 0; tries < 100; tries++)); do [[ -s $said ]] && break; sleep 0.1; done
  folder=$(head -n 1 "$said")
  [[ -d $folder ]] || { echo "no temporary folder said: '$folder'"; exit 1; }
  kill -s "$signal" "$program"
  wait "$program"
  for ((tries = 0; tries < 100; tries++)); do
    [[ -e $folder ]] || continue 2
    sleep 0.1
  done
  echo "ended by SIG$signal, left behind: $folder"; exit 1
done
