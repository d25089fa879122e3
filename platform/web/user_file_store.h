// The store of the user's folder in the browser's storage, which the page's own file
// calls that change it (web/posix_compat.cpp) and a file written (UserFileWritten) wait for.
#pragma once

// Stores what changed in the user's folder since the last store, and returns once the
// storage has ended it: 0 where it keeps the change, else why not, as an errno value
// (ENOSPC: the storage is full). With `changedPath` (absolute; null or empty: none, as
// any change), the outcome for that file alone, which is 0 where it lies outside the
// user's folder and the storage has no part in it.
int StoreUserFolderChanges(const char* changedPath);
