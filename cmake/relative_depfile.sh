#!/usr/bin/env bash
# relative_depfile.sh BUILD ROOT COMPILER ARGUMENT...: a compiler launcher. Runs the
# compile (in BUILD, as Ninja does), then writes the paths below ROOT in the dependency
# file it wrote (-MF FILE) relative to BUILD. Ninja 1.11 splits a path of a dependency
# file at a "'", "&" and the like, which no escape keeps whole: every object would be
# out of date at every build. Below the tree, the names are the tree's own.
build=$1 root=$2
shift 2
status=0
"$@" || status=$?
depfile=""
for ((i = 1; i < $#; i++)); do
  [[ ${!i} == -MF ]] && j=$((i + 1)) && depfile=${!j}
done
[[ $status == 0 && -n $depfile && -f $depfile ]] || exit "$status"
# As the compiler writes a path into the file: a space escaped, a "$" doubled.
written() {
  local path=${1//\$/\$\$}
  printf '%s' "${path// /\\ }"
}
text=$(<"$depfile")
text=${text//"$(written "$build")/"/}
if [[ $build/ == "$root"/* ]]; then
  up=${build#"$root"}
  up=${up//[^\/]/}
  text=${text//"$(written "$root")/"/"${up//\//../}"}
fi
printf '%s\n' "$text" >"$depfile"
