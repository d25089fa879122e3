#!/usr/bin/env bash
# build.sh DIR [cmake options...] [--target NAME...]: configures (once) and builds into
# DIR; every target unless some are named after --target. As many jobs at once as there
# are processors, or CMAKE_BUILD_PARALLEL_LEVEL where it is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
while (($#)) && [[ $1 != --target ]]; do options+=("$1"); shift; done
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "$@"
