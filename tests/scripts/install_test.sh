#!/usr/bin/env bash
# install_test.sh BUILD PRIVATE_TEMPORARY: the game installed from a normal build as a player
# finds it (entry, metadata, icons, where the headless program's files go) and its Debian
# package. The program gets a /tmp and /run/user of its own (PRIVATE_TEMPORARY).
set -uo pipefail
build=$(realpath "$1") private=$(realpath "$2") work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
prefix=$work/prefix program=$work/prefix/bin/vantorel
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
# Packaged, and linted for errors, while the program runs below.
(cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack" 2>&1 &&
   lintian --fail-on error "$work"/package/vantorel_*.deb >"$work/lintian" 2>/dev/null) &
packaging=$!
entry=$(echo "$prefix"/share/applications/*.desktop)
findings=$(desktop-file-validate "$entry") && [[ -z $findings ]] || fail "desktop-file-validate: $findings"
findings=$(appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml) ||
  fail "appstreamcli: $findings"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 32 48 64 128 256; do
  shown=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png" 2>&1)
  [[ $shown == "${size}x$size" ]] || fail "the ${size}x$size icon $icon.png: $shown"
done
version=$(grep -o 'release version="[^"]*"' "$prefix"/share/metainfo/*.xml | cut -d'"' -f2)
[[ $("$program" --version) == "vantorel $version" ]] || fail "--version is not the metadata's $version"
"$program" --help | grep -q -- --version || fail "--help names no --version"
# play SAVE [VAR=VALUE...]: starts the program in $folder (or start/) with HOME $home (or
# home/, its user folder taken away first) and $mask (if set) as umask; once it has written
# its save in SAVE it is ended as closing its window does. Sets $status and $errors.
play() {
  local save=$1 pid said
  shift
  rm -rf "$work/home/.local"
  said=$(mktemp -p "$work")
  ( [[ -z ${mask-} ]] || umask "$mask"; cd "${folder:-$work/start}" && exec env HOME="${home:-$work/home}" \
     SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= XDG_DATA_HOME= DISPLAY= WAYLAND_DISPLAY= "$@" \
     "$private" "$work/locks" "$work" -- "$program" 2>"$said") &
  pid=$!
  for _ in $(seq 200); do [[ -s $save/SaveData.dat ]] || ! kill -0 "$pid" 2>/dev/null && break; sleep 0.1; done
  kill -TERM "$pid" 2>/dev/null; wait "$pid"; status=$? errors=$(<"$said")
}
user=$work/home/.local/share/vantorel
# The private /tmp and /run/user made before any umask is put on the program: one under
# 0277 would leave an ordinary user without them.
mkdir -p "$work/start" "$work/home" "$work/portable" "$work/alone/bin" "$work/locks/tmp" "$work/locks/run-user"
# A umask that takes the owner's own bits: the folders are 0700 all the same.
mask=0277 play "$user"
[[ $status == 0 && -z $errors ]] || fail "an installed start: status $status, $errors"
modes=$(stat -c %a "$work/home/.local" "$work/home/.local/share" "$user" | tr '\n' ' ')
[[ $modes == "700 700 700 " ]] || fail "the user's folders are $modes, not 0700"
[[ -s $user/Log.txt ]] || fail "no Log.txt in the user's folder"
[[ -z $(ls -A "$work/start") ]] || fail "files in the folder it started in: $(ls -A "$work/start")"
play "$work/data-home/vantorel" XDG_DATA_HOME="$work/data-home"
[[ -s $work/data-home/vantorel/SaveData.dat ]] || fail "an absolute XDG_DATA_HOME is not used: $errors"
play "$user" XDG_DATA_HOME=relative
[[ -s $user/SaveData.dat && -z $(ls -A "$work/start") ]] || fail "a relative XDG_DATA_HOME is not ignored: $errors"
touch "$work/a-file"
play "$work/a-file/vantorel" XDG_DATA_HOME="$work/a-file"
[[ $status == 255 && $errors == "vantorel: "*"$work/a-file/vantorel（Not a directory）" && $(wc -l <<<"$errors") == 1 ]] ||
  fail "a data home that cannot be made: status $status, $errors"
ln -s "$prefix/share/games/vantorel" "$work/portable/data"
folder=$work/portable home=$work/elsewhere play "$work/portable"
[[ $status == 0 && -s $work/portable/Log.txt && ! -e $work/elsewhere ]] ||
  fail "started beside data/, it does not keep to that folder: status $status, $errors"
cp "$program" "$work/alone/bin/" && program=$work/alone/bin/vantorel
play "$work/home"
[[ $status == 255 && $errors == *"$work/start/data/image011/circle.png"* && ! -e $work/home/.local ]] ||
  fail "no data installed beside it, it does not keep to the folder it started in: status $status, $errors"
wait "$packaging" || fail "the package: $(cat "$work/cpack" "$work/lintian")"
package=$(echo "$work"/package/vantorel_*.deb)
difference=$(diff <(cd "$prefix" && find . -type f | sed 's|^\./bin/|./games/|' | sort) \
  <(dpkg-deb -c "$package" | awk '!/^d/ { print $NF }' | sed 's|^\./usr/|./|' | sort)) ||
  fail "the package differs: $difference"
[[ $(dpkg-deb -f "$package" Section) == games && $(dpkg-deb -f "$package" Depends) == *libsdl2* ]] ||
  fail "the package's section or Depends: $(dpkg-deb -f "$package" Section Depends)"
((failures == 0)) && echo ok
exit $((failures != 0))
