// The page's own file calls that change the user's files (web/posix_compat.cpp) wait for
// the browser's storage, as UserFilesChanged does, for the one file they changed.
#pragma once

// `path` (absolute; empty where it is not known, as any change) was written, renamed or
// removed: 0 where the storage keeps the change, or where the file lies outside the
// user's folder and the storage has no part in it; else why not, as an errno value
// (ENOSPC: the storage is full).
int StoreUserFileChange(const char* path);
