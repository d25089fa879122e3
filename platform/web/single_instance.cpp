// The page holds the one-copy claim itself: it starts the program only once it holds the
// browser's lock on the game's name (the Web Locks), which another tab of the same page
// then cannot take until this copy has ended (program_end.js tells the page when). Here
// every claim and every window's lock is therefore this copy's.
#include "window/single_instance.h"
#include "window/window_internal.h"

FolderClaim ClaimWorkingFolder(const char*) { return FolderClaim::kMade; }

void ReleaseWorkingFolder() {}

namespace window_internal {

bool TakeInstanceLock(const char*) { return true; }

void ReleaseInstanceLock(const char*) {}

}  // namespace window_internal
