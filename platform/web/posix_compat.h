// What the browser's C library (an older musl) lacks of Linux's and the program uses:
// included ahead of every source of the browser build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define RENAME_NOREPLACE (1 << 0)
// Only RENAME_NOREPLACE, or no flag (web/posix_compat.cpp, as getrandom and sysinfo,
// which the library declares but does not give).
int renameat2(int oldFolder, const char* oldName, int newFolder, const char* newName, unsigned flags);

#ifdef __cplusplus
}
#endif
