# Cross build for 64-bit ARM from a Debian x86-64 machine: Debian's cross compiler, the
# arm64 libraries of the multiarch packages (dpkg --add-architecture arm64), and the
# programs that run during the build and the tests run under qemu's user mode.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The programs run with the arm64 C library that the libraries' packages bring, loader
# and all: the cross compiler's own copy (/usr/aarch64-linux-gnu, qemu's -L) is of
# another release, and mixed with that one a program hangs in its first fork.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# The arm64 libraries lie beside the machine's own (lib/aarch64-linux-gnu), where the
# compiler's library folder leads the searches; pkg-config is pointed at their .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
