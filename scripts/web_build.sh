#!/usr/bin/env bash
# web_build.sh DIR [--bench] [cmake options...] --target NAME...: builds for WebAssembly
# into DIR (scripts/build.sh with Emscripten's toolchain). The libraries come from
# Debian's source packages (cmake/web_libraries.sh, once, into build-web/libraries; with
# --bench, the frame benchmark's build, into DIR/libraries with the benchmark's own); this
# machine's build (build/) draws the data and writes the CP932 tables.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh web
export NODE_PATH=/usr/share/nodejs
bash scripts/build.sh build --target make_game_data cp932_literals cp932_table
dir=$1
shift
libraries=build-web/libraries web_bench=OFF bench=()
if [[ ${1:-} == --bench ]]; then
  shift
  libraries=$dir/libraries web_bench=ON bench=(--bench)
fi
bash cmake/web_libraries.sh "$libraries" "${bench[@]}"
bash scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVANTOREL_WEB_BENCH=$web_bench \
  -DVANTOREL_WEB_LIBRARIES="$root/$libraries/prefix" -DVANTOREL_HOST_BUILD="$root/build" "$@"
