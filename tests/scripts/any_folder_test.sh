#!/usr/bin/env bash
# any_folder_test.sh ROOT BUILD: the tree copied below a folder named as people name
# theirs (spaces, brackets, parentheses, "$", quotes, "&", "+", a letter outside ASCII)
# and below folders named as the tree's own (web/workers/), and configured there as BUILD
# (its own configured tree) is: it compiles the same sources as BUILD, and every source
# of the game, its library and its tools; its commands that carry paths (the data, the
# icons and the texts to install, the data drawn by BUILD's generator) write where they
# are told; an object compiled there, in a build folder inside the copy or outside the
# folder so named, is up to date at the next build; the package has its target; the
# removal of an install there takes what it listed; the web libraries' build writes paths
# that Ninja, the shell, sed and pkg-config read back as they are; the browser build's
# CP932 launcher compiles a source there; and the browser tests find the tree there.
set -uo pipefail
root=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
copy="$work/Games (2026) [old] \$x 'y' & z é+/web/workers/vantorel"
mkdir -p "$copy"
tar -C "$root" --exclude='./build*' --exclude=./.git --exclude=node_modules --exclude=./run -cf - . |
  tar -C "$copy" -xf - || fail "the tree could not be copied"
mapfile -t options < <(sed -n 's/^\(VANTOREL_[A-Z_]*:BOOL=.*\)/-D\1/p' "$build/CMakeCache.txt")
# configure FOLDER: the copy configured into FOLDER as BUILD is.
configure() {
  local log="$work/configure ${1##*/}.log"
  cmake -S "$copy" -B "$1" -G Ninja "${options[@]}" -DVANTOREL_HOST_BUILD="$build" >"$log" 2>&1 ||
    { cat "$log"; return 1; }
}
# A build folder outside the copy: the tree's path from it holds a "'" and an "&", at
# which Ninja splits a path.
outside="$work/out & 'build'"
configure "$outside" &
configuring_outside=$!
configure "$copy/build" || { wait "$configuring_outside"; fail "configure"; }
wait "$configuring_outside" || fail "configure outside the tree"

# compiled TREE BUILD_FOLDER: every source the build compiles, and each that its unity
# units include, by its path in the tree or in the build folder.
compiled() {
  local file line
  sed -n 's/^  "file": "\(.*\)",*$/\1/p' "$2/compile_commands.json" | while IFS= read -r file; do
    echo "$file"
    [[ $file != */Unity/unity_*.cxx ]] || sed -n 's/^#include "\(.*\)"$/\1/p' "$file"
  done | while IFS= read -r line; do
    case $line in
      "$2"/*) echo "BUILD/${line#"$2/"}" ;;
      "$1"/*) echo "TREE/${line#"$1/"}" ;;
      *) echo "$line" ;;
    esac
  done | sort -u
}
expected=$(compiled "$root" "$build")
[[ $expected == *TREE/platform/* ]] || fail "no platform source compiled in $build"
found=$(compiled "$copy" "$copy/build")
[[ $found == "$expected" ]] ||
  fail "the sources compiled below that folder differ: $(diff <(echo "$expected") <(echo "$found"))"
# Every source of the game, its library and its tools is compiled (but the browser's
# own): a pattern or a filter wrong in every folder fails too.
missing=$(cd "$copy" && find platform library game tools -name '*.cpp' ! -path 'platform/web/*' | sed 's|^|TREE/|' |
  sort | comm -23 - <(echo "$found"))
[[ -z $missing ]] || fail "not compiled: $missing"

cmake --build "$copy/build" --target install_files with_private_temporary >"$work/build.log" 2>&1 ||
  { tail -20 "$work/build.log"; fail "the build"; }
made=$copy/build/dist
for file in generated/data.stamp generated/data/image011/circle.png generated/icons/{32,48,64,128,256}.png \
            vantorel.6.gz changelog.gz; do
  [[ -s $made/$file || $file == *.stamp && -e $made/$file ]] || fail "no $file where the build was told to write it"
done
# The package has its target there too (CMake makes none of its own below a "$").
ninja -C "$copy/build" -t query package >/dev/null 2>&1 || fail "no package target below that folder"
cmake --build "$outside" --target with_private_temporary >"$work/build outside.log" 2>&1 ||
  { tail -20 "$work/build outside.log"; fail "the build outside the tree"; }
for folder in "$copy/build" "$outside"; do
  again=$(cmake --build "$folder" --target with_private_temporary 2>&1)
  [[ $again != *"Building CXX object"* ]] || fail "an object compiled in $folder is compiled again at once: $again"
done

# The removal of an install into a folder so named takes each file the install listed
# and the folders that leaves empty, and nothing else.
installed=$(dirname "$copy")/prefix
mkdir -p "$installed/bin" "$installed/share/games/vantorel"
files=("$installed/bin/vantorel" "$installed/share/games/vantorel/a picture.png")
touch "${files[@]}"
printf '%s\n' "${files[@]}" >"$copy/build/install_manifest.txt"
timeout 60 cmake -P "$copy/build/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "the removal"; }
[[ -d $installed && -z $(ls -A "$installed") ]] || fail "the removal left: $(cd "$installed" && find . -mindepth 1)"

# The web libraries' files: a library compiled from a source in that folder (with this
# machine's compiler), and a pkg-config file installed there, read back as written.
libraries="$copy/build/web libraries"
prefix=$libraries/prefix
mkdir -p "$libraries/src/answer" "$libraries/build" "$prefix/lib/pkgconfig"
source "$copy/cmake/web_library_files.sh"
echo '#define ANSWER 42' >"$libraries/src/answer/answer.h"
echo 'int Answer(void) { return ANSWER; }' >"$libraries/src/answer/the answer.c"
(cd "$libraries/build" &&
   archive_ninja "lib answer.a" "$libraries/src" cc ar -include "$libraries/src/answer/answer.h" -- \
     "$libraries/src/answer/the answer.c" >build.ninja && ninja >"$work/ninja.log" 2>&1) ||
  { cat "$work/ninja.log"; fail "a library's Ninja file in that folder"; }
[[ $(ar t "$libraries/build/lib answer.a") == "answer_the answer.c.o" ]] || fail "the library holds no object"
cat >"$work/answer.pc.in" <<'TEMPLATE'
prefix=@prefix@
libdir=@libdir@
includedir=@includedir@
Name: answer
Description: -
Version: 1
Cflags: -I${includedir}
Libs: -L${libdir} -lanswer
TEMPLATE
fill_in "$work/answer.pc.in" "$prefix/lib/pkgconfig/answer.pc"
quote_prefix_in_pkg_config_files
flags=$(PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig pkg-config --cflags --libs answer | xargs printf '%s\n')
[[ $flags == "-I$prefix/include"$'\n'"-L$prefix/lib"$'\n'-lanswer ]] || fail "pkg-config reads: $flags"
# The browser build's compiler launcher writes a source's narrow literals in CP932 (語 in
# 8C EA) and leaves the paths the preprocessor names the source by as they are.
echo 'extern const char kWord[] = "語";' >"$libraries/src/word.cpp"
"$build/tools/cp932_literals" c++ -c "$libraries/src/word.cpp" -o "$libraries/word.o" ||
  fail "the CP932 launcher on a source in that folder"
LC_ALL=C grep -q $'\x8c\xea' "$libraries/word.o" || fail "the CP932 launcher wrote no 語 in CP932"
# The browser tests find the tree's files by their own place in it.
found_root=$(node --input-type=module -e 'const { pathToFileURL } = await import("node:url");
  console.log((await import(pathToFileURL(process.argv[1]).href)).root);' "$copy/tests/web/tree.mjs") ||
  fail "the browser tests' place of the tree"
[[ $found_root == "$copy/" ]] || fail "the browser tests take $found_root for the tree"
echo ok
