# The browser build: WebAssembly through Debian's Emscripten, linked with the libraries
# cmake/web_libraries.sh builds from Debian's source packages (VANTOREL_WEB_LIBRARIES).
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake \
#         -DVANTOREL_WEB_LIBRARIES=build-web/libraries/prefix -DVANTOREL_HOST_BUILD=build
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Node 20 refuses the thread flag Emscripten's own file passes it.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch CACHE STRING "" FORCE)
# The page's files lie where an installed game's do on Linux.
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
