#!/usr/bin/env bash
# scripts/setup.sh on a machine with packages of two architectures: a package counts as
# there only in the architecture asked for (the machine's own, or arm64 for `setup.sh
# arm64`), and arm64 is added to dpkg's before the lists are read. dpkg, dpkg-query and
# apt-get are stand-ins.
set -uo pipefail
setup=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# libsdl2-dev is there for arm64 alone, libpixman-1-dev for amd64 alone, the rest for both.
cat >"$stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[[ ${*: -1} == libsdl2-dev ]] || echo "install ok installed amd64"
[[ ${*: -1} == libpixman-1-dev ]] || echo "install ok installed arm64"
STUB
cat >"$stubs/dpkg" <<'STUB'
#!/usr/bin/env bash
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) ;;
  *) echo "dpkg $*" >>"$STUB_DIR/calls" ;;
esac
STUB
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"$STUB_DIR/calls"\n' >"$stubs/apt-get"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*
export STUB_DIR=$stubs PATH="$stubs:$PATH"
fail() { echo "FAIL: $1"; cat "$stubs/calls"; exit 1; }
# Runs setup.sh with the arguments given; sets $installed to its apt-get install calls.
run() {
  : >"$stubs/calls"; bash "$setup" "$@" >/dev/null || fail "setup $* failed"
  installed=$(grep '^apt-get .*install' "$stubs/calls")
}
run
[[ $installed == *" libsdl2-dev"* ]] || fail "an arm64 package was taken for the machine's own"
[[ $installed != *libgtest-dev* && $installed != *libpixman* ]] || fail "a package there for both was installed"
! grep -q '^dpkg --add-architecture' "$stubs/calls" || fail "arm64 added without being asked for"
run arm64
[[ $installed == *" libpixman-1-dev:arm64"* && $installed != *libgtest-dev* ]] || fail "arm64 packages wrongly chosen"
[[ $(head -1 "$stubs/calls") == "dpkg --add-architecture arm64" ]] || fail "arm64 not added before the lists are read"
echo "ok"
