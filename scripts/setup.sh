#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with; `setup.sh
# arm64` also what the arm64 stage cross-builds and runs with (the cross compiler, qemu's
# user mode, the arm64 libraries); `setup.sh web` also what the WebAssembly build and its
# browser tests use (Emscripten, Chromium, and the Debian archive's source packages that
# cmake/web_libraries.sh builds the libraries from). Quick when everything is there: apt
# runs only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev ffmpeg
  libpixman-1-dev libsimde-dev
  xvfb xauth sox libsox-fmt-all imagemagick
  twm xdotool libx11-dev
  desktop-file-utils appstream lintian dpkg-dev nodejs
)
add_arm64=false
if [[ ${1:-} == arm64 ]]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
  for p in libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev \
           libogg-dev libvorbis-dev libmpg123-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev \
           libswresample-dev libpixman-1-dev libgtest-dev libgmock-dev libx11-dev; do
    packages+=("$p:arm64")
  done
  dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=true
fi
# apt-get source needs deb-src entries for the machine's own Debian release.
add_sources=false
if [[ ${1:-} == web ]]; then
  packages+=(emscripten chromium)
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE)' |
    grep -qE "^deb-src $codename(-|\$)" || add_sources=true
fi

# A package of the machine's own architecture unless another is named ("name:arm64"):
# where both are installed, dpkg lists the name once for each.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  architecture=$native
  [[ $p != *:* ]] || architecture=${p#*:}
  statuses=$(dpkg-query -W -f='${Status} ${Architecture}\n' "${p%%:*}" 2>/dev/null || true)
  grep -qxE "install ok installed ($architecture|all)" <<<"$statuses" || missing+=("$p")
done
# Runs an apt-get command; while another package manager run (an unattended upgrade,
# say) holds the dpkg or list lock, waits and tries again, for at most
# SETUP_LOCK_WAIT_SECONDS (600) in all.
lock_wait_limit=${SETUP_LOCK_WAIT_SECONDS:-600}
lock_retry_pause=${SETUP_LOCK_RETRY_PAUSE:-5}
apt_get_waiting_for_lock() {
  local errors status
  errors=$(mktemp)
  while true; do
    status=0
    "$@" -o DPkg::Lock::Timeout="$lock_wait_limit" 2>"$errors" || status=$?
    cat "$errors" >&2
    if ((status == 0)) || ! grep -qiE 'could not get lock|unable to (acquire|lock)' "$errors" ||
       ((SECONDS >= lock_wait_limit)); then
      rm -f "$errors"
      return "$status"
    fi
    echo "setup: another package manager holds the lock; trying again in ${lock_retry_pause} s" >&2
    sleep "$lock_retry_pause"
  done
}

# Writes to $1.list and $1.sources a deb-src entry for each deb entry of the machine's
# Debian release, in each of apt's two formats: the same archive, suites, components
# and key.
write_debian_source_entries() (
  shopt -s nullglob
  local lists=(/etc/apt/sources.list.d/*.list) deb822=(/etc/apt/sources.list.d/*.sources)
  [[ ! -f /etc/apt/sources.list ]] || lists+=(/etc/apt/sources.list)
  sed -nE "s/^deb(\s.*\s$codename(-\S+)?\s)/deb-src\1/p" "${lists[@]}" </dev/null >"$1.list"
  awk -v codename="$codename" 'BEGIN { RS = "" } {
    n = split($0, line, "\n"); deb = debian = 0; enabled = 1; entry = ""
    for (i = 1; i <= n; i++) {
      if (line[i] ~ /^#/) continue
      if (line[i] ~ /^Types:/) { deb = line[i] ~ /[ \t]deb([ \t]|$)/; line[i] = "Types: deb-src" }
      if (line[i] ~ /^Suites:/) debian = line[i] ~ ("[ \t]" codename "(-[a-z]+)?([ \t]|$)")
      if (line[i] ~ /^Enabled:[ \t]*no/) enabled = 0
      entry = entry line[i] "\n"
    }
    if (deb && debian && enabled) printf "%s\n", entry
  }' "${deb822[@]}" </dev/null >"$1.sources"
)

if ((${#missing[@]})) || $add_sources; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # The arm64 packages come from the same lists, once dpkg takes that architecture.
  if $add_arm64; then "${sudo_cmd[@]}" dpkg --add-architecture arm64; fi
  if $add_sources; then
    echo "setup: adding the Debian archive's source packages to apt's lists"
    entries=$(mktemp -d)
    write_debian_source_entries "$entries/debian-src"
    for file in "$entries"/*; do
      [[ ! -s $file ]] || "${sudo_cmd[@]}" cp "$file" /etc/apt/sources.list.d/
    done
    rm -rf "$entries"
  fi
  apt_get_waiting_for_lock "${sudo_cmd[@]}" apt-get update -qq
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    apt_get_waiting_for_lock "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      --no-install-recommends "${missing[@]}"
  fi
fi
