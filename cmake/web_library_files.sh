# Sourced by cmake/web_libraries.sh: what writes the paths of the libraries' folders into
# the files it makes (the Ninja file of a library compiled here, the pkg-config files),
# so that Ninja, the shell, sed and pkg-config read each back as it is, whatever the
# names of the folders it lies in. $prefix is the folder the libraries are installed in.

# $1 quoted for a POSIX shell.
shell_word() {
  local quote="'\\''"
  printf "'%s'" "${1//\'/$quote}"
}

# $1 for a Ninja command line: its "$" doubled.
ninja_text() {
  printf '%s' "${1//\$/\$\$}"
}

# $1 as a path in a Ninja build line: "$", " " and ":" escaped with "$".
ninja_path() {
  local path=${1//\$/\$\$}
  path=${path// /\$ }
  printf '%s' "${path//:/\$:}"
}

# archive_ninja ARCHIVE SOURCE_ROOT COMPILE ARCHIVER FLAG... -- SOURCE...: prints a Ninja
# file that compiles each SOURCE with COMPILE (a compiler and its options, as shell
# words) and the FLAGs (each one word) into an object named by the source's path below
# SOURCE_ROOT ("/" read as "_"), and puts the objects into ARCHIVE with ARCHIVER (an `ar`).
archive_ninja() {
  local archive=$1 root=$2 compile=$3 archiver=$4 flags="" source object objects=""
  shift 4
  while (($#)) && [[ $1 != -- ]]; do
    flags+=" $(shell_word "$1")"
    shift
  done
  shift
  printf 'rule cc\n  command = %s%s -MD -MF $out.d -c $in -o $out\n  depfile = $out.d\n' \
    "$(ninja_text "$compile")" "$(ninja_text "$flags")"
  printf 'rule ar\n  command = rm -f $out && %s rcs $out $in\n' "$(ninja_text "$archiver")"
  for source; do
    object=${source#"$root/"}
    object=${object//\//_}.o
    objects+=" $(ninja_path "$object")"
    printf 'build %s: cc %s\n' "$(ninja_path "$object")" "$(ninja_path "$source")"
  done
  printf 'build %s: ar%s\n' "$(ninja_path "$archive")" "$objects"
}

# Writes template $1 to $2 with its @NAME@ placeholders filled: the install folders,
# NAME=VALUE pairs $3..., and the rest left empty.
fill_in() {
  local template=$1 output=$2 pair value expressions=()
  shift 2
  for pair in "prefix=$prefix" "exec_prefix=\${prefix}" "libdir=\${prefix}/lib" "includedir=\${prefix}/include" "$@"; do
    # The value as sed's replacement: its "\", "&" and "|" taken as they are.
    value=${pair#*=}
    value=${value//\\/\\\\}
    value=${value//&/\\&}
    expressions+=(-e "s|@${pair%%=*}@|${value//|/\\|}|g")
  done
  sed -E "${expressions[@]}" -e 's|@[A-Za-z0-9_]+@||g' "$template" >"$output"
}

# The pkg-config files in the prefix name it as pkg-config splits the flags they give: a
# space, a quote or a backslash in its path escaped. The libraries' own install rules,
# and fill_in, write it as it is.
quote_prefix_in_pkg_config_files() {
  local quoted file text
  quoted=$(sed "s/[ \t'\"\\\\]/\\\\&/g" <<<"$prefix")
  for file in "$prefix"/lib/pkgconfig/*.pc; do
    text=$(<"$file")
    printf '%s\n' "${text//"$prefix"/"$quoted"}" >"$file"
  done
}
