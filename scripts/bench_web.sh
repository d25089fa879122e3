#!/usr/bin/env bash
# Times the game's frame in Chromium against this machine in one run: builds
# bench_game_frame for the browser with its page (build-web-bench/bench-page, as
# scripts/web_build.sh builds the game's) and natively (build/), then runs the two by
# turns on the heaviest scenes, drawn on both paths in tiles by 1 and 4 threads, ROUNDS
# times (3 unless set), and prints each case's median wall ms a frame on both sides,
# their ratio and whether the browser's is within twice the native (scripts/bench_web.mjs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web_build.sh build-web-bench --bench --target bench_game_frame
bash scripts/build.sh build --target bench_game_frame
# The page's driver and its packages, as the browser tests' lock file pins them.
[[ -d tests/web/node_modules ]] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node scripts/bench_web.mjs build/bench/bench_game_frame build-web-bench/bench-page \
  '^(stage1_play|boss_barrage|final_flash|closing_curtain)/(device|software)/tiles_[14]/' "${ROUNDS:-3}"
