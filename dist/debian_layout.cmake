# Run by CPack on the package's staging folder before it is packed.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)

# The program moves from /usr/bin to /usr/games, where Debian keeps games. It finds its
# data from there as from bin: both lie one folder below /usr.
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/vantorel ${staged}/games/vantorel)
file(REMOVE_RECURSE ${staged}/bin)
# Stripped as Debian's dh_strip strips a program: every symbol, and the compiler's
# .comment and .note sections, which lintian counts as unneeded.
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${staged}/games/vantorel
  COMMAND_ERROR_IS_FATAL ANY)

# Depends, from the libraries the program links (CPack's own way runs `file` on each of
# the hundreds of data files to find the one program). dpkg-shlibdeps wants a source
# package's control file where it runs and DEBIAN in the package's folder while it runs.
set(shlibdeps_folder ${CPACK_TEMPORARY_DIRECTORY}/../shlibdeps)
file(WRITE ${shlibdeps_folder}/debian/control "")
file(MAKE_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}/DEBIAN)
execute_process(COMMAND dpkg-shlibdeps -O ${staged}/games/vantorel
  WORKING_DIRECTORY ${shlibdeps_folder} OUTPUT_VARIABLE substitutions COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${CPACK_TEMPORARY_DIRECTORY}/DEBIAN)
string(REGEX MATCH "shlibs:Depends=([^\n]*)" found "${substitutions}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
