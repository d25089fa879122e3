#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with; `setup.sh
# arm64` also what the arm64 stage cross-builds and runs with (the cross compiler, qemu's
# user mode, the arm64 libraries). Quick when everything is there: apt runs only for what
# is missing.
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
  desktop-file-utils appstream lintian dpkg-dev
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

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # The arm64 packages come from the same lists, once dpkg takes that architecture.
  if $add_arm64; then "${sudo_cmd[@]}" dpkg --add-architecture arm64; fi
  apt_get_waiting_for_lock "${sudo_cmd[@]}" apt-get update -qq
  apt_get_waiting_for_lock "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
