#!/usr/bin/env bash
# scripts/setup.sh with stand-ins for dpkg, dpkg-query, apt-get and sudo, on a machine of
# amd64 with arm64 packages too: a package counts as there only in the architecture asked
# for (the machine's own, or arm64 for `setup.sh arm64`), arm64 is added to dpkg's before
# the lists are read, and while another run holds apt's lock it waits, within its bound.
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
# Refuses with apt's lock message while the lock file holds a number above 0.
cat >"$stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
held=$(cat "$STUB_DIR/lock")
if ((held > 0)); then
  echo $((held - 1)) >"$STUB_DIR/lock"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
echo "apt-get $*" >>"$STUB_DIR/calls"
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*
export STUB_DIR=$stubs PATH="$stubs:$PATH" SETUP_LOCK_RETRY_PAUSE=0
fail() { echo "FAIL: $1"; cat "$stubs/calls"; exit 1; }
# run LOCK [ARGS...]: setup.sh with ARGS, apt's lock held for its first LOCK tries; sets
# $installed to its apt-get install calls.
run() {
  echo "$1" >"$stubs/lock"; : >"$stubs/calls"; shift
  bash "$setup" "$@" >/dev/null 2>&1 || fail "setup $* failed"
  installed=$(grep '^apt-get .*install' "$stubs/calls")
}
run 3
[[ $installed == *" libsdl2-dev"* ]] || fail "an arm64 package was taken for the machine's own"
[[ $installed != *libgtest-dev* && $installed != *libpixman* ]] || fail "a package there for both was installed"
! grep -q '^dpkg --add-architecture' "$stubs/calls" || fail "arm64 added without being asked for"
run 0 arm64
[[ $installed == *" libpixman-1-dev:arm64"* && $installed != *libgtest-dev* ]] || fail "arm64 packages wrongly chosen"
[[ $(head -1 "$stubs/calls") == "dpkg --add-architecture arm64" ]] || fail "arm64 not added before the lists are read"
echo 1000000 >"$stubs/lock"
! SETUP_LOCK_WAIT_SECONDS=0 bash "$setup" >/dev/null 2>&1 || fail "setup went on without the lock"
echo "ok"
