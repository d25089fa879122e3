#include <emscripten/heap.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "kernel/waits.h"
#include "web/posix_compat.h"

extern "C" int __real_rename(const char* oldName, const char* newName);

// A file renamed into place is a file saved (the game writes its files aside and renames
// them over the old): it reaches the browser's storage before the rename returns.
extern "C" int __wrap_rename(const char* oldName, const char* newName) {
  if (__real_rename(oldName, newName) != 0) return -1;
  UserFilesChanged();
  return 0;
}

// The page's file system is the page's alone, and its calls run on the page's thread one
// at a time: a name found free stays free for the rename that follows.
extern "C" int renameat2(int oldFolder, const char* oldName, int newFolder, const char* newName, unsigned flags) {
  if ((flags & ~RENAME_NOREPLACE) != 0) {
    errno = EINVAL;
    return -1;
  }
  struct stat taken;
  if ((flags & RENAME_NOREPLACE) != 0 && fstatat(newFolder, newName, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (renameat(oldFolder, oldName, newFolder, newName) != 0) return -1;
  UserFilesChanged();
  return 0;
}

// The browser's random source (crypto.getRandomValues) gives at most 256 bytes a call.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
  constexpr size_t kMostAtOnce = 256;
  for (size_t done = 0; done < length; done += kMostAtOnce) {
    const size_t part = length - done < kMostAtOnce ? length - done : kMostAtOnce;
    if (getentropy(static_cast<char*>(buffer) + done, part) != 0) return -1;
  }
  return static_cast<ssize_t>(length);
}

// The program's memory is all the page has: what it may grow to, and what of that is
// not yet taken.
extern "C" int sysinfo(struct sysinfo* info) {
  *info = {};
  const size_t most = emscripten_get_heap_max();
  const size_t taken = reinterpret_cast<size_t>(sbrk(0));
  info->totalram = most;
  info->freeram = most > taken ? most - taken : 0;
  info->procs = 1;
  info->mem_unit = 1;
  return 0;
}
