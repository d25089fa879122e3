#!/usr/bin/env bash
# install_test.sh BUILD PRIVATE_TEMPORARY: the game installed from BUILD (a normal build)
# into a temporary prefix, as a player finds it: its desktop entry, metadata and icons;
# the installed program started headless from a folder without data/, where its files
# go; and the Debian package made from BUILD, against the install. The program runs
# with a /tmp and /run/user of its own (PRIVATE_TEMPORARY), its lock files with them.
set -uo pipefail
build=$(realpath "$1")
private=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
# The package: the install's files where Debian keeps a game's, and nothing lintian
# counts as an error. Made and checked while the program runs below.
(cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack" 2>&1 &&
   lintian --fail-on error "$work"/package/vantorel_*.deb >"$work/lintian" 2>/dev/null) &
packaging=$!
entry=$(echo "$prefix"/share/applications/*.desktop)
findings=$(desktop-file-validate "$entry") && [[ -z $findings ]] || fail "desktop-file-validate: $findings"
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream" ||
  fail "appstreamcli: $(cat "$work/appstream")"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 32 48 64 128 256; do
  shown=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png" 2>&1)
  [[ $shown == "${size}x$size" ]] || fail "the ${size}x$size icon $icon.png: $shown"
done
version=$(grep -o 'release version="[^"]*"' "$prefix"/share/metainfo/*.xml | cut -d'"' -f2)
[[ $("$prefix/bin/vantorel" --version) == "vantorel $version" ]] || fail "--version is not the metadata's $version"
"$prefix/bin/vantorel" --help | grep -q -- --version || fail "--help names no --version"

# Starts the program in the folder $1 with HOME $2 and the further variables given; once
# it has written its save in $3 it is ended as closing its window does. Sets $status and
# $errors.
play() {
  local folder=$1 home=$2 save=$3 pid said
  shift 3
  said=$(mktemp -p "$work")
  (cd "$folder" && exec env HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= XDG_DATA_HOME= \
     DISPLAY= WAYLAND_DISPLAY= "$@" "$private" "$work/locks" "$work" -- "$program" 2>"$said") &
  pid=$!
  for _ in $(seq 200); do
    [[ -s $save/SaveData.dat ]] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  errors=$(cat "$said")
}
program=$prefix/bin/vantorel
mkdir -p "$work/start" "$work/home"
# A umask that takes the owner's own bits: the folders are 0700 all the same.
mask=$(umask)
umask 0277
play "$work/start" "$work/home" "$work/home/.local/share/vantorel"
umask "$mask"
[[ $status == 0 && -z $errors ]] || fail "an installed start: status $status, $errors"
modes=$(stat -c %a "$work/home/.local" "$work/home/.local/share" "$work/home/.local/share/vantorel" | tr '\n' ' ')
[[ $modes == "700 700 700 " ]] || fail "the user's folders are $modes, not 0700"
[[ -s $work/home/.local/share/vantorel/Log.txt ]] || fail "no Log.txt in the user's folder"
[[ -z $(ls -A "$work/start") ]] || fail "files in the folder it started in: $(ls -A "$work/start")"

play "$work/start" "$work/home" "$work/data-home/vantorel" XDG_DATA_HOME="$work/data-home"
[[ -s $work/data-home/vantorel/SaveData.dat ]] || fail "an absolute XDG_DATA_HOME is not used: $errors"
rm -rf "$work/home/.local"
play "$work/start" "$work/home" "$work/home/.local/share/vantorel" XDG_DATA_HOME=relative
[[ -s $work/home/.local/share/vantorel/SaveData.dat && -z $(ls -A "$work/start") ]] ||
  fail "a relative XDG_DATA_HOME is not ignored: $errors"

touch "$work/a-file"
play "$work/start" "$work/home" "$work/a-file/vantorel" XDG_DATA_HOME="$work/a-file"
[[ $status == 255 && $errors == "vantorel: "*"$work/a-file/vantorel（Not a directory）" && $(wc -l <<<"$errors") == 1 ]] ||
  fail "a data home that cannot be made: status $status, $errors"

mkdir -p "$work/portable" && ln -s "$prefix/share/games/vantorel" "$work/portable/data"
play "$work/portable" "$work/elsewhere" "$work/portable"
[[ $status == 0 && -s $work/portable/Log.txt && ! -e $work/elsewhere ]] ||
  fail "started beside data/, it does not keep to that folder: status $status, $errors"

mkdir -p "$work/alone/bin" && cp "$prefix/bin/vantorel" "$work/alone/bin/" && program=$work/alone/bin/vantorel
rm -rf "$work/home/.local"
play "$work/start" "$work/home" "$work/home"
[[ $status == 255 && $errors == *"$work/start/data/image011/circle.png"* && ! -e $work/home/.local ]] ||
  fail "no data installed beside it, it does not keep to the folder it started in: status $status, $errors"

wait "$packaging" || fail "the package: $(cat "$work/cpack" "$work/lintian")"
package=$(echo "$work"/package/vantorel_*.deb)
(cd "$prefix" && find . -type f | sed 's|^\./bin/|./games/|' | sort) >"$work/installed"
dpkg-deb -c "$package" | awk '!/^d/ { print $NF }' | sed 's|^\./usr/|./|' | sort >"$work/packaged"
diff "$work/installed" "$work/packaged" >"$work/difference" || fail "the package differs: $(cat "$work/difference")"
[[ $(dpkg-deb -f "$package" Section) == games && $(dpkg-deb -f "$package" Depends) == *libsdl2* ]] ||
  fail "the package's section or Depends: $(dpkg-deb -f "$package" Section Depends)"

((failures == 0)) && echo ok
exit $((failures != 0))
