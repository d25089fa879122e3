#!/usr/bin/env bash
# unbuildable_folder_test.sh ROOT: a tree (ROOT, through a link so named) or a build folder
# named with a character CMake cannot build in stops the configure at once, before the
# compiler is looked for, with one error: the line that names the character and the folder.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# refused WHICH NAME NAMING: the configure of the tree (WHICH is tree) or into the build
# folder (build) below a folder called NAME is refused, the character named NAMING.
refused() {
  local which=$1 name=$2 naming=$3 case tree=$root build folder line output
  case=$(mktemp -d "$work/case.XXXX")
  mkdir "$case/$name"
  if [[ $which == tree ]]; then
    tree="$case/$name/vantorel" build="$case/build" folder=$tree
    ln -s "$root" "$tree"
  else
    build="$case/$name/build" folder=$build
  fi
  line="CMake cannot build in a folder whose path holds $naming: the $which folder $folder"
  # CMake prints what follows a line break in a message as a paragraph of its own.
  line=${line//$'\n'/$'\n\n  '}
  if output=$(cmake -S "$tree" -B "$build" -G Ninja 2>&1) || [[ $output != *"$line"* ]] ||
     [[ $(grep -c '^CMake Error' <<<"$output") != 1 || $output == *"-- The C compiler"* ]]; then
    printf 'FAIL: %q: not the one line "%s" but\n%s\n' "$name" "$line" "$output"
    exit 1
  fi
}
refused tree 'a;b' '";"'
refused tree 'a#b' '"#"'
refused tree 'a|b' '"|"'
refused tree 'a"b' "'\"'"
refused tree $'a\nb' 'a line break'
refused tree 'a${b' '"${"'
refused tree 'a$ENV{b' '"$ENV{"'
refused tree 'a$(HOME)b' '"$(HOME)"'
refused tree 'a[b' 'a bracket without its pair'
refused tree 'a]b' 'a bracket without its pair'
refused build 'a#b' '"#"'
refused build 'a<b' '"<"'
refused build 'a>b' '">"'
echo ok
