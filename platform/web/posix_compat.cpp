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

#include <optional>
#include <string>

#include "web/posix_compat.h"
#include "web/user_file_store.h"

extern "C" int __real_unlinkat(int folder, const char* name, int flags);

namespace {

// A file a rename replaces, as it was: its bytes and permissions.
struct Replaced {
  std::string bytes;
  mode_t mode = 0;
};

std::optional<Replaced> ReadReplaced(int folder, const char* name) {
  const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  struct stat status;
  std::optional<Replaced> replaced;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    replaced.emplace();
    replaced->mode = status.st_mode & 07777;
    char chunk[4096];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0) replaced->bytes.append(chunk, static_cast<size_t>(got));
    if (got < 0) replaced.reset();
  }
  close(file);
  return replaced;
}

void WriteBack(int folder, const char* name, const Replaced& replaced) {
  const int file = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, replaced.mode);
  if (file < 0) return;
  for (size_t done = 0; done < replaced.bytes.size();) {
    const ssize_t wrote = write(file, replaced.bytes.data() + done, replaced.bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  fchmod(file, replaced.mode);
  close(file);
}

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

// A file renamed into place is a file saved (the game writes its files aside and renames
// them over the old): it reaches the browser's storage before the rename returns. Where
// the storage does not keep it, the rename is undone, the old file back in its place, so
// that the program's folder holds what the storage does, and it fails as on a full disk.
int StoredOrUndone(int oldFolder, const char* oldName, int newFolder, const char* newName,
                   const std::optional<Replaced>& replaced) {
  const int error = StoreUserFileChange(AbsolutePath(newFolder, newName).c_str());
  if (error == 0) return 0;
  renameat(newFolder, newName, oldFolder, oldName);
  if (replaced) WriteBack(newFolder, newName, *replaced);
  errno = error;
  return -1;
}

// The page's file system keeps a node that a rename replaces findable by its name, behind
// the new one: once the new one is renamed or removed, the old one is found again though
// no folder lists it. The file replaced is therefore removed first; no other call runs
// between the two, and the storage sees only their outcome.
int RenameOver(int oldFolder, const char* oldName, int newFolder, const char* newName,
               const std::optional<Replaced>& replaced) {
  struct stat moved;
  if (fstatat(oldFolder, oldName, &moved, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (replaced && unlinkat(newFolder, newName, 0) != 0) return -1;
  if (renameat(oldFolder, oldName, newFolder, newName) == 0) return 0;
  const int error = errno;
  if (replaced) WriteBack(newFolder, newName, *replaced);
  errno = error;
  return -1;
}

// A rename, stored, or undone where the storage does not keep it.
int RenameAndStore(int oldFolder, const char* oldName, int newFolder, const char* newName) {
  const std::optional<Replaced> replaced = ReadReplaced(newFolder, newName);
  if (RenameOver(oldFolder, oldName, newFolder, newName, replaced) != 0) return -1;
  return StoredOrUndone(oldFolder, oldName, newFolder, newName, replaced);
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
// it is put back as it was, and the removal fails as a rename does.
extern "C" int __wrap_unlinkat(int folder, const char* name, int flags) {
  if ((flags & AT_REMOVEDIR) != 0) return __real_unlinkat(folder, name, flags);
  const std::optional<Replaced> removed = ReadReplaced(folder, name);
  if (__real_unlinkat(folder, name, flags) != 0) return -1;
  const int error = StoreUserFileChange(AbsolutePath(folder, name).c_str());
  if (error == 0) return 0;
  if (removed) WriteBack(folder, name, *removed);
  errno = error;
  return -1;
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
