#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang and runs each for that long,
# one per core at a time.
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
bash "$root/scripts/build_fuzz.sh"
# One target per core at a time; every target still runs its full time.
parallel=$(nproc)
pids=()
for source in "$root"/tests/fuzz/*_fuzz.cpp; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  name=$(basename "$source" .cpp)
  echo "fuzz: $name for ${seconds}s"
  bash "$root/scripts/fuzz_target.sh" "$name" "$seconds" &
  pids+=($!)
done
# A finished job's status stays with its pid, also after the throttle's wait -n.
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit "$failed"
