#!/usr/bin/env bash
# Installs what is missing, builds the game and what its install needs besides (the
# data, drawn by the data generator again only when the generator changed, the icons and
# the texts; no test or benchmark: scripts/test.sh builds those), and starts the game in
# run/, with run/data the very data the build installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build --target vantorel install_files
mkdir -p run
# A data folder the generator once wrote here gives way to the link.
[[ -L run/data || ! -e run/data ]] || rm -rf run/data
ln -sfn ../build/dist/generated/data run/data
cd run
exec ../build/game/vantorel
