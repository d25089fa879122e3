#!/usr/bin/env bash
# Builds the C libraries the game links (and with --bench the test and benchmark libraries
# its frame benchmark runs with too), for WebAssembly with Debian's Emscripten, from
# Debian's own source packages:
#   bash cmake/web_libraries.sh DIR [--bench]
# leaves static libraries, headers and pkg-config files in DIR/prefix, from the upstream
# tarballs downloaded into DIR/downloads and unpacked into DIR/src, built in DIR/build
# with a log for each library in DIR/logs. A prefix that this same script built is
# reused as it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/web_library_files.sh"

# Each library: its name here, Debian's source package, the upstream version it is
# pinned to, and the libraries it is built against. The longest builds come first.
libraries=(
  "jpeg libjpeg-turbo 2.1.5"
  "sdl2 libsdl2 2.26.5+dfsg"
  "zlib zlib 1.2.13.dfsg"
  "ogg libogg 1.3.5"
  "mpg123 mpg123 1.31.2"
  "pixman pixman 0.42.2"
  "png libpng1.6 1.6.39 zlib"
  "freetype freetype 2.12.1+dfsg zlib"
  "vorbis libvorbis 1.3.7 ogg"
)

if (($# < 1 || $# > 2)) || [[ $# == 2 && $2 != --bench ]]; then
  echo "usage: $0 DIR [--bench]" >&2
  exit 2
fi
[[ ${2:-} != --bench ]] || libraries=("benchmark benchmark 1.7.1" "gtest googletest 1.12.1" "${libraries[@]}")
mkdir -p "$1"
top=$(cd "$1" && pwd)
prefix=$top/prefix
stamp=$prefix/web_libraries.stamp
wanted_stamp="$(printf '%s\n' "${libraries[@]}")
script $(cat "${BASH_SOURCE[0]}" "$(dirname "${BASH_SOURCE[0]}")/web_library_files.sh" | sha256sum | cut -d' ' -f1)"
if [[ -f $stamp && $(<"$stamp") == "$wanted_stamp" ]]; then
  echo "web_libraries: reusing the libraries in $prefix"
  exit 0
fi

export NODE_PATH=/usr/share/nodejs
# Every emcc call starts Python: the em* wrappers take python3 from PATH, which may be a
# version manager's shim costing a third of a second a call, and check the toolchain
# again unless told not to.
export EMSDK_PYTHON=/usr/bin/python3 EMCC_SKIP_SANITY_CHECK=1
# pkg-config finds only what is built here, never the machine's own libraries.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
jobs=$(nproc)

rm -rf "$prefix" "$top/build" "$top/src" "$top/logs"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$top/build" "$top/src" "$top/logs" "$top/downloads"
# The CMake-built libraries' own build rules break on some folder names (libpng's on a
# "(" or a "$"): they are configured and built through a link of a plain name to DIR,
# for as long as the script runs. They are installed into the prefix by its own path.
plain=$(mktemp -d)
ln -s "$top" "$plain/libraries"
trap 'rm -rf "$plain"' EXIT

# The sources: only the upstream tarballs, of any Debian revision of the pinned upstream
# version that the archive holds, the newest first. apt-get fails on a signature or a
# Debian diff that the archive lacks even when the tarball arrived, so the tarballs
# themselves tell; a revision whose tarball does not come (a security archive's copy
# missing, say) gives way to the next.
# The upstream tarball of package $1 at upstream version $2 that is downloaded, if any
# (the folder's name taken as it is, not as a pattern).
downloaded_tarball() {
  local found
  found=$(shopt -s nullglob; printf '%s\n' "$top/downloads/$1_$2".orig.tar.*[^c])
  printf '%s' "${found%%$'\n'*}"
}
declare -A candidates=() pinned=()
for entry in "${libraries[@]}"; do
  read -r name package upstream _ <<<"$entry"
  pinned[$package]=$upstream
  [[ -z $(downloaded_tarball "$package" "$upstream") ]] || continue
  offered=$(apt-cache showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru)
  if [[ -z $offered ]]; then
    echo "web_libraries: apt knows no source of $package; a deb-src line for the Debian archive is needed" \
      "(bash scripts/setup.sh web)" >&2
    exit 1
  fi
  for revision in $offered; do
    upstream_of=${revision#*:}
    [[ ${upstream_of%-*} != "$upstream" ]] || candidates[$package]+="$revision "
  done
  if [[ -z ${candidates[$package]:-} ]]; then
    echo "web_libraries: the archive has $package" $offered "but $name is pinned to upstream $upstream" >&2
    exit 1
  fi
done
while ((${#candidates[@]})); do
  wanted=()
  for package in "${!candidates[@]}"; do
    read -r revision others <<<"${candidates[$package]}"
    wanted+=("$package=$revision")
    candidates[$package]=$others
  done
  echo "web_libraries: downloading ${wanted[*]}"
  # As root, apt downloads as its own user, who may not write here.
  (cd "$top/downloads" && apt-get source --download-only -o APT::Sandbox::User=root "${wanted[@]}") \
    >>"$top/logs/downloads.log" 2>&1 || true
  for package in "${!candidates[@]}"; do
    if [[ -z ${candidates[$package]} ]] ||
       [[ -n $(downloaded_tarball "$package" "${pinned[$package]}") ]]; then
      unset "candidates[$package]"
    fi
  done
done
declare -A tarballs=()
for entry in "${libraries[@]}"; do
  read -r name package upstream _ <<<"$entry"
  tarballs[$name]=$(downloaded_tarball "$package" "$upstream")
  if [[ -z ${tarballs[$name]} ]]; then
    echo "web_libraries: the source of $package did not come; the end of apt-get's output:" >&2
    tail -n 5 "$top/logs/downloads.log" >&2
    exit 1
  fi
done

# The game is built with Emscripten's threads, and objects linked into such a program
# must be compiled for shared memory too (-pthread). Clang compiles with the flags that
# emcc would give it (emcc --cflags), which spares each file emcc's Python start; emcc
# links and emar archives.
compiler=$(em-config LLVM_ROOT)/clang-$(em-config CLANG_ADD_VERSION)
cxx_compiler=$(em-config LLVM_ROOT)/clang++-$(em-config CLANG_ADD_VERSION)
compiler_flags=$(emcc -pthread --cflags)

# The CMake projects use Emscripten's toolchain file with that compiler and two more
# changes. Each configure check is a CMake project of its own, which would ask emcc for
# its versions again. And the checks that run a program (type sizes, say) run it under
# Node without its fetch, which fails on the file path of a WebAssembly module.
cat >"$top/build/toolchain.cmake" <<EOF
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_COMPILE_OBJECT "$compiler $compiler_flags <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> -c <SOURCE>")
set(CMAKE_CXX_COMPILE_OBJECT "$cxx_compiler $compiler_flags <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> -c <SOURCE>")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_C_COMPILER_VERSION CMAKE_CXX_COMPILER_VERSION EMSCRIPTEN_VERSION)
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
EOF

# Configures the CMake project of library $1 with options $2...
cmake_configure() {
  local name=$1
  shift
  cmake -S "$plain/libraries/src/$name" -B "$plain/libraries/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$plain/libraries/build/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-pthread -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS=-pthread -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

# Configures, builds and installs the CMake project of library $1 with options $2...
cmake_library() {
  cmake_configure "$@"
  ninja -C "$plain/libraries/build/$1" -j "$jobs" install
}

# Compiles C sources with flags into the static library ARCHIVE in the current folder,
# with the options of the CMake projects' release builds:
#   compile_archive ARCHIVE FLAG... -- SOURCE...
# It builds the libraries whose configure scripts take minutes under Emscripten, each
# check a full compile and link: their sources are listed below, and the few answers they
# need given.
compile_archive() {
  archive_ninja "$1" "$top/src" "$compiler $compiler_flags -O2 -DNDEBUG" emar "${@:2}" >build.ninja
  ninja -j "$jobs"
  cp "$1" "$prefix/lib/"
}

# SDL's own header for this target (SDL_config_emscripten.h) holds its answers; beside
# the browser's drivers come the dummy video driver and the virtual joysticks, which the
# game's tests use.
build_sdl2() {
  local src=$top/src/sdl2 folder sources=()
  shopt -s nullglob
  cd "$src/src"
  for folder in . atomic audio cpuinfo dynapi events file joystick haptic hidapi libm locale misc power \
                render render/*/ sensor stdlib thread timer video video/yuv2rgb audio/emscripten audio/disk \
                audio/dummy video/emscripten video/dummy joystick/emscripten joystick/virtual haptic/dummy \
                sensor/dummy filesystem/emscripten locale/emscripten misc/emscripten power/emscripten \
                thread/pthread timer/unix loadso/dlopen; do
    sources+=("$PWD/$folder"/*.c)
  done
  cd "$top/build/sdl2"
  compile_archive libSDL2.a -fno-strict-aliasing "-I$src/include" -idirafter "$src/src/video/khronos" \
    -DSDL_VIDEO_DRIVER_DUMMY=1 -DSDL_JOYSTICK_VIRTUAL=1 -- "${sources[@]}"
  mkdir "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  fill_in "$src/sdl2.pc.in" "$prefix/lib/pkgconfig/sdl2.pc" "SDL_VERSION=$version" SDL_LIBS=-lSDL2
}

# As zlib's configure script would: its zconf.h takes unistd.h and stdarg.h, and wins over
# the one beside the sources.
build_zlib() {
  local src=$top/src/zlib
  cd "$top/build/zlib"
  sed -E 's/^#ifdef HAVE_(UNISTD|STDARG)_H(.*) may be/#if 1\2 was/' "$src/zconf.h" >zconf.h
  compile_archive libz.a -include "$PWD/zconf.h" -- "$src"/*.c
  cp "$src/zlib.h" zconf.h "$prefix/include/"
  fill_in "$src/zlib.pc.in" "$prefix/lib/pkgconfig/zlib.pc" "VERSION=$version" "sharedlibdir=\${libdir}"
}

# Its config_types.h names the fixed-width types of <stdint.h>.
build_ogg() {
  local src=$top/src/ogg
  cd "$top/build/ogg"
  mkdir -p include/ogg "$prefix/include/ogg"
  fill_in "$src/include/ogg/config_types.h.in" include/ogg/config_types.h INCLUDE_INTTYPES_H=1 INCLUDE_STDINT_H=1 \
    INCLUDE_SYS_TYPES_H=1 SIZE16=int16_t USIZE16=uint16_t SIZE32=int32_t USIZE32=uint32_t SIZE64=int64_t USIZE64=uint64_t
  compile_archive libogg.a "-I$PWD/include" "-I$src/include" -- "$src/src/bitwise.c" "$src/src/framing.c"
  cp include/ogg/config_types.h "$src/include/ogg/ogg.h" "$src/include/ogg/os_types.h" "$prefix/include/ogg/"
  fill_in "$src/ogg.pc.in" "$prefix/lib/pkgconfig/ogg.pc" "VERSION=$version"
}

# libmpg123 alone, with its generic floating-point decoder and the compiler options its
# configure script picks for that decoder. config.h holds those of the script's answers
# for this target that the library reads.
build_mpg123() {
  local src=$top/src/mpg123 file sources=()
  cd "$top/build/mpg123"
  cat >config.h <<'EOF'
#define ACCURATE_ROUNDING 1
#define BUILD_NO_LARGENAME 1
#define FRAME_INDEX 1
#define GAPLESS 1
#define HAVE_ATOLL 1
#define HAVE_BYTESWAP_H 1
#define HAVE_DIRENT_H 1
#define HAVE_DLFCN_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_SIGNAL_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRERROR 1
#define HAVE_STRINGS_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_SELECT_H 1
#define HAVE_SYS_SIGNAL_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_UNISTD_H 1
#define IEEE_FLOAT 1
#define INDEX_SIZE 1000
#define LFS_ALIAS_BITS 64
#define NETWORK 1
#define SIZEOF_INT32_T 4
#define SIZEOF_LONG 4
#define SIZEOF_OFF_T 8
#define SIZEOF_SIZE_T 4
#define SIZEOF_SSIZE_T 4
#define USE_NEW_HUFFTABLE 1
#define lfs_alias_t off_t
EOF
  fill_in "$src/src/libmpg123/mpg123.h.in" mpg123.h "PACKAGE_VERSION=$version" BUILD_NO_LARGENAME=1 \
    "API_VERSION=$(sed -n 's/^API_VERSION=//p' "$src/configure.ac")" \
    "INCLUDE_STDLIB_H=#include <stdlib.h>" "INCLUDE_SYS_TYPE_H=#include <sys/types.h>"
  for file in dct64 equalizer feature format frame icy icy2utf8 id3 index layer1 layer2 layer3 lfs_alias \
              libmpg123 ntom optimize parse readers stringbuf synth synth_8bit synth_real synth_s32 tabinit; do
    sources+=("$src/src/libmpg123/$file.c")
  done
  compile_archive libmpg123.a -DOPT_GENERIC -DREAL_IS_FLOAT -fomit-frame-pointer -finline-functions -ffast-math \
    "-I$PWD" "-I$src/src" "-I$src/src/compat" "-I$src/src/libmpg123" \
    -- "${sources[@]}" "$src/src/compat/compat.c" "$src/src/compat/compat_str.c"
  cp mpg123.h "$src/src/libmpg123/fmt123.h" "$prefix/include/"
  fill_in "$src/libmpg123.pc.in" "$prefix/lib/pkgconfig/libmpg123.pc" "PACKAGE_VERSION=$version"
}

# The generic C paths alone, without any processor's own instructions. config.h holds
# those of pixman's configure answers for this target that the library reads.
build_pixman() {
  local src=$top/src/pixman
  cd "$top/build/pixman"
  cat >config.h <<'EOF'
#define HAVE_BUILTIN_CLZ
#define HAVE_PTHREADS
#define PACKAGE "pixman"
#define SIZEOF_LONG 4
#define TLS __thread
#define TOOLCHAIN_SUPPORTS_ATTRIBUTE_CONSTRUCTOR
EOF
  fill_in "$src/pixman/pixman-version.h.in" pixman-version.h \
    "PIXMAN_VERSION_MAJOR=$(cut -d. -f1 <<<"$version")" "PIXMAN_VERSION_MINOR=$(cut -d. -f2 <<<"$version")" \
    "PIXMAN_VERSION_MICRO=$(cut -d. -f3 <<<"$version")"
  # The list of sources is pixman's own, from the file its Makefile includes.
  mapfile -t sources < <(sed -n '/^libpixman_sources =/,/NULL/s|^\t\([a-z0-9-]*\.c\).*|\1|p' \
    "$src/pixman/Makefile.sources")
  compile_archive libpixman-1.a -DHAVE_CONFIG_H -fno-strict-aliasing -fvisibility=hidden "-I$PWD" \
    -- "${sources[@]/#/"$src/pixman/"}"
  mkdir "$prefix/include/pixman-1"
  cp "$src/pixman/pixman.h" pixman-version.h "$prefix/include/pixman-1/"
  fill_in "$src/pixman-1.pc.in" "$prefix/lib/pkgconfig/pixman-1.pc" "PACKAGE_VERSION=$version"
}

build_png() {
  cmake_library png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

build_freetype() {
  cmake_library freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_vorbis() {
  cmake_library vorbis
}

# GoogleTest without gMock: the checks of the whole-game harness that the frame benchmark
# runs the game with.
build_gtest() {
  cmake_library gtest -DBUILD_GMOCK=OFF
}

# The library alone, without its own tests or documents; the compiler's warnings are
# not errors with this one.
build_benchmark() {
  cmake_library benchmark -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF
}

# The libjpeg 6b interface (jpeglib.h) alone: neither TurboJPEG's interface nor the
# programs, which would take as long again to build as the library. Its install rules
# want the programs, so the library's files are copied here.
build_jpeg() {
  local src=$top/src/jpeg
  cmake_configure jpeg -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cd "$plain/libraries/build/jpeg"
  ninja -j "$jobs" jpeg-static
  cp libjpeg.a "$prefix/lib/"
  cp jconfig.h "$src/jerror.h" "$src/jmorecfg.h" "$src/jpeglib.h" "$prefix/include/"
  cp pkgscripts/libjpeg.pc "$prefix/lib/pkgconfig/"
}

# Unpacks and builds library $1 of upstream version $2 into the prefix, its output in its
# log, and prints its wall time.
build() {
  local start=$SECONDS version=${2%[+.]dfsg}
  mkdir "$top/src/$1" "$top/build/$1"
  (tar -xf "${tarballs[$1]}" -C "$top/src/$1" --strip-components=1; "build_$1") >"$top/logs/$1.log" 2>&1
  echo "web_libraries: $1 built in $((SECONDS - start)) s"
}

# Every library starts as soon as those it needs are built, each in a process group of
# its own, which ends whole when another library fails or the script is stopped.
set -m
declare -A pids=() built=()
stop_builds() {
  local pid
  for pid in "${!pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap 'stop_builds; rm -rf "$plain"' EXIT
pending=("${libraries[@]}")
while ((${#pending[@]} + ${#pids[@]})); do
  waiting=()
  for entry in "${pending[@]}"; do
    read -r name _ upstream needs <<<"$entry"
    ready=true
    for need in $needs; do [[ -n ${built[$need]:-} ]] || ready=false; done
    if $ready; then
      build "$name" "$upstream" &
      pids[$!]=$name
    else
      waiting+=("$entry")
    fi
  done
  pending=("${waiting[@]}")
  status=0
  wait -n -p finished "${!pids[@]}" || status=$?
  name=${pids[$finished]}
  unset "pids[$finished]"
  if ((status)); then
    echo "web_libraries: $name failed; the end of $top/logs/$name.log:" >&2
    tail -n 30 "$top/logs/$name.log" >&2
    exit 1
  fi
  built[$name]=1
done
quote_prefix_in_pkg_config_files
echo "web_libraries: all built in $SECONDS s, the download included"
echo "$wanted_stamp" >"$stamp"
