// The mode of a file the game or the library makes where none stood, by the umask it is
// made under: 0666 cut by the umask, with its owner's read and write always.
#pragma once

#include <sys/types.h>

#include <utility>

inline constexpr std::pair<mode_t, int> kNewFileModes[] = {{000, 0666}, {002, 0664}, {022, 0644},
                                                            {077, 0600}, {0277, 0600}, {0477, 0600}};
