#!/usr/bin/env bash
# relative_depfile.sh BUILD ROOT TREE COMPILER ARGUMENT...: a compiler launcher. Runs the
# compile (in BUILD, as Ninja does), then, in the dependency file it wrote (-MF FILE),
# writes the paths below BUILD relative to BUILD and those below ROOT as below TREE, the
# tree's path from BUILD. Ninja splits a path there at the characters
# VANTOREL_NINJA_SPLITS_PATHS_AT (cmake/VantorelFlags.cmake) lists, which no escape keeps
# whole: every object would be out of date at every build. TREE holds none of them.
build=$1 root=$2 tree=$3
shift 3
status=0
"$@" || status=$?
depfile=""
for ((i = 1; i < $#; i++)); do
  [[ ${!i} == -MF ]] && j=$((i + 1)) && depfile=${!j}
done
[[ $status == 0 && -n $depfile && -f $depfile ]] || exit "$status"
# As the compiler writes a path into the file: a space escaped, a "$" doubled. g++ escapes
# a tab too, clang does not: the file's tabs are taken as clang writes them.
written() {
  local path=${1//\$/\$\$}
  printf '%s' "${path// /\\ }"
}
text=$(<"$depfile")
text=${text//$'\\\t'/$'\t'}
# Where one folder lies inside the other, the inner one's files are named from it.
if ((${#root} > ${#build})); then
  text=${text//"$(written "$root")/"/"$tree/"}
fi
text=${text//"$(written "$build")/"/}
text=${text//"$(written "$root")/"/"$tree/"}
printf '%s\n' "$text" >"$depfile"
