#!/usr/bin/env bash
# install_test.sh BUILD PRIVATE_TEMPORARY: the game installed from a normal build and removed
# as the README says, as a player finds it (entry, metadata, icons, options, where the headless
# program's files go), and its Debian package. The program gets a /tmp and /run/user of its
# own (PRIVATE_TEMPORARY).
set -uo pipefail
build=$(realpath "$1") private=$(realpath "$2") work=$(mktemp -d)
# The build's list of the player's own last install is put back as it was.
manifest=$build/install_manifest.txt
cp -p "$manifest" "$work/players-manifest" 2>/dev/null
trap 'mv "$work/players-manifest" "$manifest" 2>/dev/null || rm -f "$manifest"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
prefix=$work/prefix program=$work/prefix/bin/vantorel
said=$(cmake --install "$build" --prefix "$prefix" 2>&1) || { echo "FAIL: cmake --install: $said"; exit 1; }
# Packaged, and linted with every tag shown, while the program runs below.
(cpack -G DEB -B "$work/package" --config "$build/dist/CPackConfig.cmake" >"$work/cpack" 2>&1 &&
   lintian --pedantic --display-info --fail-on warning,error "$work"/package/vantorel_*.deb >"$work/lintian" 2>&1) &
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
# The options: arguments; status; what standard output and standard error hold (patterns).
while IFS=';' read -r arguments expected output errors; do
  read -ra words <<<"$arguments"
  printed=$("$program" "${words[@]}" 2>"$work/refused") status=$?
  [[ $status == "$expected" && $printed == $output && $(<"$work/refused") == $errors ]] ||
    fail "vantorel $arguments: status $status, $printed$(<"$work/refused")"
done <<TABLE
--version;0;vantorel $version;
--help;0;Usage: vantorel*--version*;
--help --version;0;Usage: vantorel*;
--bogus --help;0;Usage: vantorel*;
--version --bogus -x;2;;vantorel: unknown option: --bogus?Try 'vantorel --help'.
TABLE
# start [VAR=VALUE...]: starts the program in $folder (or start/) with HOME $home (or home/)
# as user $as (if set) and $mask (if set) as umask; sets $pid, and $said to where its
# standard error goes.
start() {
  said=$(mktemp -p "$work")
  ( [[ -z ${mask-} ]] || umask "$mask"; cd "${folder:-$work/start}" && exec env HOME="${home:-$work/home}" \
     SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= XDG_DATA_HOME= DISPLAY= WAYLAND_DISPLAY= "$@" \
     "$private" "$work/locks" "$work" -- ${as:+"$(command -v setpriv)" --reuid="$as" --regid="$as" --clear-groups --} "$program" \
     2>"$said") &
  pid=$!
}
# play SAVE [VAR=VALUE...]: starts the program as start does, home/'s user folder taken away
# first; once it has written its save in SAVE, or has ended, it is ended as closing its
# window does. Sets $status and $errors.
play() {
  local save=$1
  shift
  rm -rf "$work/home/.local"
  start "$@"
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
[[ -s $work/data-home/vantorel/SaveData.dat ]] || fail "an absolute XDG_DATA_HOME is not used: status $status, $errors"
play "$user" XDG_DATA_HOME=relative
[[ -s $user/SaveData.dat && -z $(ls -A "$work/start") ]] || fail "a relative XDG_DATA_HOME is used: status $status, $errors"
# Refused past a folder it made, it removes that folder.
touch "$work/a-file"
play "$work/a-file/vantorel" XDG_DATA_HOME="$work/made/../a-file"
[[ $status == 255 && $errors == "vantorel: "*"$work/a-file（Not a directory）" && $(wc -l <<<"$errors") == 1 &&
   ! -e $work/made ]] || fail "a data home that cannot be made: status $status, $errors, left $(find "$work/made" 2>/dev/null)"
# Started beside data/ or Data/, the home's or another user's in a shared folder, it plays
# in the user's folder all the same and writes nothing where it started.
ln -s "$prefix/share/games/vantorel" "$work/portable/data"
mkdir -m 1777 "$work/shared" && mkdir "$work/shared/Data" "$work/home/Data" && chown -h 1234 "$work/shared/Data" 2>/dev/null
for start in portable:data shared:Data home:Data; do
  folder=$work/${start%:*} play "$user"
  [[ $status == 0 && -s $user/SaveData.dat && $(ls -A "$work/${start%:*}" | grep -vx .local) == "${start#*:}" ]] ||
    fail "started beside ${start#*:}/ in ${start%:*}/, it does not play in the user's folder alone: status $status, $errors"
done
rm -r "$work/home/Data"
# A copy refused for the display another copy runs on removes the folders its start made.
home=$work/first start DISPLAY=:77
first=$pid
for _ in $(seq 200); do [[ -s $work/first/.local/share/vantorel/SaveData.dat ]] && break; sleep 0.1; done
play "$work/o2" DISPLAY=:77 XDG_DATA_HOME="$work/o2/a/b"
kill -TERM "$first"; wait "$first"
[[ $status == 255 && ! -e $work/o2 ]] || fail "a refused copy: status $status, $errors, left $(find "$work/o2" 2>/dev/null)"
# Another user's link or folder on the way to the data home: the program, run by another
# user or by root, names it in one line, ends with 255 and writes nothing.
if ((EUID == 0)); then
  chmod 0711 "$work"
  # other USER HOME PLANTED [TARGET]: USER's HOME made anew, and PLANTED in it another
  # user's (1234) link to TARGET, or their open folder; the refusal names PLANTED.
  other() {
    rm -rf "$work/trap" "$2" && mkdir -p "$2/.local/share" "$work/trap" && chown -R "$1:$1" "$2" &&
      chmod 0777 "$work/trap" && chown 1234 "$work/trap"
    if [[ -n ${4-} ]]; then rm -rf "$2/$3" && ln -s "$4" "$2/$3"; else mkdir -p -m 0777 "$2/$3"; fi
    chown -h 1234 "$2/$3"
    folder=$work/shared home=$2 as=$1 play "$work/trap" "${@:5}"
    [[ $status == 255 && $errors == "vantorel: "*"$2/$3（"*"uid 1234）"* && $(wc -l <<<"$errors") == 1 &&
       -z $(ls -A "$work/trap") ]] || fail "$3 of another user's in $2: status $status, $errors, $(ls -A "$work/trap")"
  }
  other 1235 "$work/u" .local/share/vantorel "$work/trap"
  other 1235 "$work/u" .local "$work/trap"
  other 1235 "$work/u" xdg/vantorel "" XDG_DATA_HOME="$work/u/xdg"
  other 0 "$work/r" .local/share/vantorel "$work/trap"
  # A player's install from this build of root's stops before it copies anything, and says why.
  as_player=("$(command -v setpriv)" --reuid=1234 --regid=1234 --clear-groups --)
  if "${as_player[@]}" test -r "$build/cmake_install.cmake"; then
    mkdir "$work/player" && chown 1234:1234 "$work/player"
    said=$("${as_player[@]}" cmake --install "$build" --prefix "$work/player/.local" 2>&1) status=$?
    [[ $status != 0 && $said == *"Nothing was installed: this user cannot write"* && ! -e $work/player/.local ]] ||
      fail "a player's install from root's build: status $status, $(tail -4 <<<"$said")"
  else
    echo "skipped a player's install from root's build: the build is not readable by another user"
  fi
else
  echo "skipped the data home's way through another user's link or folder, and a player's install from root's build: only root acts as another user here"
fi
cp "$program" "$work/alone/bin/" && program=$work/alone/bin/vantorel
play "$work/home"
[[ $status == 255 && $errors == *"$work/start/data/image011/circle.png"* && ! -e $work/home/.local ]] ||
  fail "no data installed beside it, it does not keep to the folder it started in: status $status, $errors"
wait "$packaging" || fail "the package: $(cat "$work/cpack" "$work/lintian" 2>/dev/null)"
package=$(echo "$work"/package/vantorel_*.deb)
# Tags of the info level, named apart: the program as Debian hardens and strips one.
for tag in hardening-no-bindnow hardening-no-fortify-functions binary-has-unneeded-section; do
  ! grep -qw -- "$tag" "$work/lintian" || fail "lintian: $(grep -w -- "$tag" "$work/lintian")"; done
difference=$(diff <(cd "$prefix" && find . -type f | sed 's|^\./bin/|./games/|' | sort) \
  <(dpkg-deb -c "$package" | awk '!/^d/ { print $NF }' | sed 's|^\./usr/|./|' | sort)) ||
  fail "the package differs: $difference"
[[ $(dpkg-deb -f "$package" Section) == games && $(dpkg-deb -f "$package" Depends) == *libsdl2* &&
   $(dpkg-deb -f "$package" Version) == "$version" ]] ||
  fail "the package's section, Depends or version: $(dpkg-deb -f "$package" Section Depends Version)"
# Removed as the README says: nothing of the game's is left, no empty folder; another's file stays.
touch "$prefix/share/applications/someone-elses.desktop"
said=$(cmake -P "$build/uninstall.cmake" 2>&1) || fail "the removal: $said"
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ $left == "./share ./share/applications ./share/applications/someone-elses.desktop " ]] || fail "the removal left: $left"
((failures == 0)) && echo ok
exit $((failures != 0))
