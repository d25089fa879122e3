#!/usr/bin/env bash
# The arm64 stage: cross-builds the game and the drawing tests for 64-bit ARM into
# build-arm64/ (cmake/aarch64-linux-gnu.cmake) and runs them under qemu's user mode: the
# platform, software renderer and graphics tests, and the whole game's golden frames on
# both drawing paths, which must come out byte for byte as on x86. Skipped on a machine
# of fewer than 4 processors, where emulation would take CI past its time, and on an
# arm64 machine, where the test command has run every test already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [[ $(uname -m) == aarch64 ]]; then
  echo "test_arm64.sh: the arm64 stage skipped: this machine is arm64, and the test command ran on it"
  exit 0
fi
if (($(nproc) < 4)); then
  echo "test_arm64.sh: the arm64 stage skipped: it needs 4 processors, this machine has $(nproc)"
  exit 0
fi
bash scripts/setup.sh arm64
bash scripts/build.sh build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DVANTOREL_BENCH=OFF \
  --target vantorel with_private_temporary platform_tests softrender_tests graphics_tests e2e_tests

# As in the test command: two drawing threads a test, a /tmp and /run/user of the tests'
# own, removed at the end. A unit test program's shards are named without a dot, a
# whole-game test with one. Left out (by GoogleTest's own filter, which the shards
# follow and a whole-game test's filter overrides): the tile frame's suite, two of whose
# tests fork a process with threads, which crashes qemu's user mode itself.
temporary="$root/build-arm64/tests-temporary"
rm -rf "$temporary"
trap 'rm -rf "$temporary"' EXIT
cd build-arm64
VANTOREL_DRAW_THREADS=2 GTEST_FILTER='-TileFrameTest.*' qemu-aarch64 tests/with_private_temporary "$temporary" -- "$(command -v ctest)" \
  --output-on-failure -j "$(nproc)" -L '^(platform|softrender|graphics|e2e)$' \
  -R '^[^.]*$|^BothPaths/PresentationFrames[.]'
