# Run by CPack on the package's staging folder before it is packed: the program moves
# from /usr/bin to /usr/games, where Debian keeps games. It finds its data from there
# as from bin: both lie one folder below /usr.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/vantorel ${staged}/games/vantorel)
file(REMOVE ${staged}/bin)
