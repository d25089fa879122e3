# Debian's hardening in the normal build, which the package is made from: what
# dpkg-buildflags adds to each kind of flags with hardening on over off (fortify, the
# strong stack protector, format checks, relro and bind now; PIE is the compiler's
# default). The sanitizer and fuzz builds are for tests alone: there only the test
# programs' own code is compiled with it, as in the normal build.
# One call for every kind: each call costs a sixth of a second of the configure.
function(vantorel_dpkg_buildflags hardening prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}
                          dpkg-buildflags --export=sh
                  OUTPUT_VARIABLE exports COMMAND_ERROR_IS_FATAL ANY)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    string(REGEX MATCH "export ${kind}=\"([^\"]*)\"" ignored "${exports}")
    separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_1}")
    set(${prefix}_${kind} ${flags} PARENT_SCOPE)
  endforeach()
endfunction()
# A page is not a Debian package: the browser build has none of it.
set(VANTOREL_HARDENING_COMPILE)
set(VANTOREL_HARDENING_LINK)
if(NOT EMSCRIPTEN)
  vantorel_dpkg_buildflags(+all hardened)
  vantorel_dpkg_buildflags(-all plain)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    set(hardened ${hardened_${kind}})
    if(plain_${kind})
      list(REMOVE_ITEM hardened ${plain_${kind}})
    endif()
    if(kind STREQUAL LDFLAGS)
      list(APPEND VANTOREL_HARDENING_LINK ${hardened})
    else()
      list(APPEND VANTOREL_HARDENING_COMPILE ${hardened})
    endif()
  endforeach()
  # The standard library's own checks (an index past a container's end ends the
  # program): the longest whole-game runs are tested in the normal build, not under the
  # sanitizers, and a frame costs the same with them.
  list(APPEND VANTOREL_HARDENING_COMPILE -D_GLIBCXX_ASSERTIONS)
endif()
# The characters Ninja 1.11 splits a path of a dependency file at, which no escape keeps
# whole, of those a folder the configure takes may hold: the control characters (a tab
# among them) and the printable ones listed here. A space, "#" and "$" it reads as the
# compiler escapes them; CMake gives a backslash as "/".
string(ASCII 1 first_control)
string(ASCII 31 last_control)
string(ASCII 127 delete)
set(VANTOREL_NINJA_SPLITS_PATHS_AT "['&*?^`<>${first_control}-${last_control}${delete}]")

# Sets VARIABLE to the tree's path from the build folder, from real path to real path
# (the ".." Ninja follows is the real parent); or, where that path holds a character
# VANTOREL_NINJA_SPLITS_PATHS_AT lists too (the build lies outside a folder so named), to
# a link to the tree that it makes in the build folder.
function(vantorel_tree_from_build variable)
  file(REAL_PATH "${CMAKE_SOURCE_DIR}" tree)
  file(REAL_PATH "${CMAKE_BINARY_DIR}" build)
  file(RELATIVE_PATH tree "${build}" "${tree}")
  if(tree STREQUAL "")
    set(tree .)
  elseif(tree MATCHES "${VANTOREL_NINJA_SPLITS_PATHS_AT}")
    set(tree CMakeFiles/tree)
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/${tree}" SYMBOLIC)
  endif()
  set(${variable} ${tree} PARENT_SCOPE)
endfunction()

# Where the tree's or the build's path holds such a character, every object would be out
# of date at every build. There each compile is launched through relative_depfile.sh,
# which names the build's files in its dependency file relative to the build folder and
# the tree's from the path above. A launcher a target sets for itself comes after this one.
set(VANTOREL_COMPILER_LAUNCHER)
if("${CMAKE_SOURCE_DIR}${CMAKE_BINARY_DIR}" MATCHES "${VANTOREL_NINJA_SPLITS_PATHS_AT}")
  vantorel_tree_from_build(tree)
  set(VANTOREL_COMPILER_LAUNCHER bash ${PROJECT_SOURCE_DIR}/cmake/relative_depfile.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_SOURCE_DIR} ${tree})
  list(PREPEND CMAKE_C_COMPILER_LAUNCHER ${VANTOREL_COMPILER_LAUNCHER})
  list(PREPEND CMAKE_CXX_COMPILER_LAUNCHER ${VANTOREL_COMPILER_LAUNCHER})
endif()

set(VANTOREL_INSTRUMENTED FALSE)
if(VANTOREL_SANITIZE OR VANTOREL_FUZZ)
  set(VANTOREL_INSTRUMENTED TRUE)
endif()

# Compiler settings shared by every target, the hardening above among them.
#   vantorel_flags(target)                  warnings, exact floating point
#   vantorel_flags(target SJIS)             and narrow literals compiled to Shift-JIS bytes
#   vantorel_flags(target UNINSTRUMENTED)   compiled as in the normal build whatever the
#                                           build, linked with its sanitizers' runtime
function(vantorel_flags target)
  cmake_parse_arguments(ARG "SJIS;UNINSTRUMENTED" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  # __FILE__ names a source by its path in the tree: the folders above it never reach a
  # literal (one compiled to Shift-JIS, which has no letter for many of their names).
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  # The browser's drawing threads share the program's memory; its vectors are
  # WebAssembly's, which SSE2's intrinsics are written in there; what its C library lacks
  # of Linux's is declared ahead of every source (its path one word with the option,
  # whatever the folders' names).
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -pthread -msimd128 -msse2
                           -include${PROJECT_SOURCE_DIR}/platform/web/posix_compat.h)
    target_link_options(${target} PRIVATE -pthread)
  endif()
  if(NOT VANTOREL_INSTRUMENTED OR ARG_UNINSTRUMENTED)
    target_compile_options(${target} PRIVATE ${VANTOREL_HARDENING_COMPILE})
  endif()
  if(NOT VANTOREL_INSTRUMENTED)
    target_link_options(${target} PRIVATE ${VANTOREL_HARDENING_LINK})
  endif()
  if(ARG_SJIS)
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8)
    # clang only knows UTF-8 as execution character set: for the fuzz targets the
    # library's own messages may stay UTF-8; for the browser a launcher rewrites them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fexec-charset=CP932)
    elseif(EMSCRIPTEN)
      set(launcher ${VANTOREL_COMPILER_LAUNCHER} ${VANTOREL_HOST_BUILD}/tools/cp932_literals)
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    elseif(NOT VANTOREL_FUZZ)
      message(FATAL_ERROR "Shift-JIS literals need g++ (-fexec-charset=CP932)")
    endif()
  endif()
  if(ARG_UNINSTRUMENTED AND VANTOREL_INSTRUMENTED)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fuse-ld=lld)
  elseif(VANTOREL_FUZZ)
    # Every library object carries the fuzzer's coverage counters; any sanitizer report
    # ends the run, so that undefined behaviour fails fuzzing like a crash does. Line
    # tables (-g1) are all a report's stack needs; -O1 and lld as for the sanitizer build.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=all -g1 -O1)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fuse-ld=lld)
  elseif(VANTOREL_SANITIZE)
    # Line tables (-g1) are all a report's stack needs; full debug information
    # doubles the instrumented build's compile and link time. -O1: the instrumented
    # pixel kernels take half the time to compile that -O2 takes, and the tests spend
    # most of their time outside the instrumented code (loading, the kernel's paging).
    # lld links the instrumented programs in two fifths of the default linker's time.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                           -g1 -O1)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fuse-ld=lld)
  endif()
  get_target_property(type ${target} TYPE)
  if(VANTOREL_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:sanitizer_large_blocks>)
  endif()
endfunction()

# The sanitizer build's programs get their large blocks on huge pages, filled in at once
# (tests/support/sanitizer_large_blocks.cpp).
if(VANTOREL_SANITIZE)
  add_library(sanitizer_large_blocks OBJECT ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_large_blocks.cpp)
  vantorel_flags(sanitizer_large_blocks UNINSTRUMENTED)
endif()

# The draw kernels: each takes as long to compile as a whole unit of other sources, so
# each is a unit of its own, compiled beside the rest. No fuzz target reaches them (their
# input is the game's own drawing, not outside data; none shows in any target's
# coverage): in the fuzz build they are compiled without the sanitizers, the fuzzer's
# counters and optimisation, which took a tenth of its compile time: they are there to
# link. Called where the sources' target is made.
function(vantorel_draw_kernels)
  set_property(SOURCE ${ARGN} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  if(VANTOREL_FUZZ)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=all -O0)
  endif()
endfunction()
