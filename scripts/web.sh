#!/usr/bin/env bash
# Builds the game for the browser and serves the page on localhost, printing its address
# (PORT, 8080 unless set). `web.sh --build-only` builds alone. The page is build-web/page:
# static files any host can serve with the headers scripts/serve_web.mjs sends.
# The libraries come from Debian's source packages (cmake/web_libraries.sh, once); this
# machine's build (build/) draws the page's data and writes the CP932 tables
# (scripts/web_build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web_build.sh build-web --target vantorel
[[ ${1:-} == --build-only ]] && exit 0
exec node scripts/serve_web.mjs build-web/page "${PORT:-8080}"
