#!/usr/bin/env bash
# any_folder_test.sh ROOT BUILD: the tree copied below folders named as the tree's own
# (web/workers/) and configured there compiles the same platform sources as BUILD, its
# own configured tree: which sources a build takes never depends on where the tree lies.
set -uo pipefail
root=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
copy=$work/web/workers/vantorel
mkdir -p "$copy"
tar -C "$root" --exclude='./build*' --exclude=./.git --exclude=node_modules --exclude=./run -cf - . |
  tar -C "$copy" -xf - || fail "the tree could not be copied"
cmake -S "$copy" -B "$copy/build" -G Ninja >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
# sources TREE BUILD_FOLDER: the platform library's sources as its unity units include
# them, by their paths in the tree.
sources() {
  local line prefix="#include \"$1/"
  cat "$2"/platform/CMakeFiles/vantorel_platform.dir/Unity/*.cxx 2>/dev/null |
    while IFS= read -r line; do [[ $line != "$prefix"* ]] || { line=${line#"$prefix"}; echo "${line%\"}"; }; done | sort
}
expected=$(sources "$root" "$build")
[[ -n $expected ]] || fail "no platform source in $build"
found=$(sources "$copy" "$copy/build")
[[ $found == "$expected" ]] || fail "the platform sources below web/workers/ differ: $(diff <(echo "$expected") <(echo "$found"))"
echo ok
