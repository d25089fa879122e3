#!/usr/bin/env bash
# The browser stage: builds the game for WebAssembly (scripts/web.sh, its libraries from
# Debian's source packages included) and runs the page's tests in Debian's Chromium,
# headless (tests/web/). Skipped on a machine of fewer than 4 processors, where the
# libraries' build from source would take CI past its time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if (($(nproc) < 4)); then
  echo "test_web.sh: the browser stage skipped: it needs 4 processors, this machine has $(nproc)"
  exit 0
fi
bash scripts/web.sh --build-only
# The test driver and its packages, as the lock file pins them.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
VANTOREL_PAGE="$root/build-web/page" node --test tests/web/
