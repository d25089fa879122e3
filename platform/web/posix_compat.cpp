#include <emscripten/heap.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "web/posix_compat.h"
#include "web/user_file_store.h"

extern "C" int __real_unlinkat(int folder, const char* name, int flags);

namespace {

// Where `name` in `folder` lies, by its absolute path; empty where that cannot be told.
std::string AbsolutePath(int folder, const char* name) {
  if (name[0] == '/') return name;
  char base[PATH_MAX];
  ssize_t length = -1;
  if (folder == AT_FDCWD) {
    if (getcwd(base, sizeof base) != nullptr) length = static_cast<ssize_t>(strlen(base));
  } else {
    length = readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), base, sizeof base - 1);
  }
  return length >= 0 ? std::string(base, static_cast<size_t>(length)) + "/" + name : std::string();
}

// What stood at a name that a rename or a removal changes, moved aside until the storage
// keeps the change: then dropped, else put back, the very entry as it was, whatever it
// is (a file, a link...). Aside is outside the user's folder, which the storage holds,
// and on the same file system (the page's memory), where a move is only a new name.
class SetAside {
 public:
  // Moves what stands at `name` in `folder` aside: false (errno set) where it could not.
  bool From(int folder, const char* name) {
    static std::atomic<unsigned> taken{0};  // a name of its own for each, whichever thread removes
    struct stat standing;
    do {
      path_ = "/tmp/vantorel-set-aside-" + std::to_string(++taken);
    } while (fstatat(AT_FDCWD, path_.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0);
    if (renameat(folder, name, AT_FDCWD, path_.c_str()) != 0) {
      path_.clear();
      return false;
    }
    folder_ = folder;
    name_ = name;
    return true;
  }
  void PutBack() const {
    if (!path_.empty()) renameat(AT_FDCWD, path_.c_str(), folder_, name_);
  }
  void Drop() const {
    if (!path_.empty()) __real_unlinkat(AT_FDCWD, path_.c_str(), 0);
  }

 private:
  std::string path_;  // empty: nothing set aside
  int folder_ = AT_FDCWD;
  const char* name_ = nullptr;
};

// The change just made to `name` in `folder` stored in one store, or, where the storage
// does not keep it, undone (`undo`, then what was set aside put back), so that the
// program's folder holds what the storage does, and failed as on a full disk.
template <typename Undo>
int StoredOrUndone(int folder, const char* name, const SetAside& aside, Undo undo) {
  const int error = StoreUserFolderChanges(AbsolutePath(folder, name).c_str());
  if (error == 0) {
    aside.Drop();
    return 0;
  }
  undo();
  aside.PutBack();
  errno = error;
  return -1;
}

// A file renamed into place is a file saved (the game writes its files aside and renames
// them over the old): it reaches the browser's storage before the rename returns, and
// the storage holds the old file until it holds the new. The page's file system keeps a
// node that a rename replaces findable by its name, behind the new one (once the new one
// is renamed or removed, the old one is found again though no folder lists it): what the
// rename replaces is set aside first, so the name is free. A folder there is left to the
// rename, which replaces only an empty one, and by a folder; a name that is already the
// file's, to the rename of nothing.
int RenameAndStore(int oldFolder, const char* oldName, int newFolder, const char* newName) {
  struct stat moved, standing;
  if (fstatat(oldFolder, oldName, &moved, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  const bool replaces = fstatat(newFolder, newName, &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
                        !S_ISDIR(standing.st_mode) && !S_ISDIR(moved.st_mode) &&
                        (standing.st_ino != moved.st_ino || standing.st_dev != moved.st_dev);
  SetAside replaced;
  if (replaces && !replaced.From(newFolder, newName)) return -1;
  if (renameat(oldFolder, oldName, newFolder, newName) != 0) {
    const int error = errno;
    replaced.PutBack();
    errno = error;
    return -1;
  }
  return StoredOrUndone(newFolder, newName, replaced,
                        [&] { renameat(newFolder, newName, oldFolder, oldName); });
}

}  // namespace

extern "C" int __wrap_rename(const char* oldName, const char* newName) {
  return RenameAndStore(AT_FDCWD, oldName, AT_FDCWD, newName);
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
  return RenameAndStore(oldFolder, oldName, newFolder, newName);
}

// A file removed is a file changed as well: where the storage does not keep its removal,
// it is back as it was, and the removal fails as a rename does. A folder's removal (of
// an empty one), or one where nothing stands, is left to the runtime.
extern "C" int __wrap_unlinkat(int folder, const char* name, int flags) {
  struct stat standing;
  if (flags != 0 || fstatat(folder, name, &standing, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(standing.st_mode)) {
    return __real_unlinkat(folder, name, flags);
  }
  SetAside removed;
  if (!removed.From(folder, name)) return -1;
  return StoredOrUndone(folder, name, removed, [] {});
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
