#include "kernel/data_home.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "kernel/data_home_walk.h"

namespace {

// The owner that stands for root here. In a user namespace that does not map root (a
// sandbox, or an ordinary user's mount namespace), the folders outside it, root's among
// them, show as the overflow user.
uid_t RootAsSeenHere() {
  static const uid_t root = [] {
    std::ifstream map("/proc/self/uid_map");
    for (uid_t inside, outside, count; map >> inside >> outside >> count;) {
      if (inside == 0) return uid_t{0};
    }
    uid_t overflow = 0;
    std::ifstream("/proc/sys/kernel/overflowuid") >> overflow;
    return overflow;
  }();
  return root;
}

// The file system, one open folder (O_PATH) for each the walk stands in.
class FileSystemGround final : public DataHomeGround {
 public:
  ~FileSystemGround() override {
    while (!folders_.empty()) Leave();
  }
  bool EnterRoot() override { return Keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)); }
  bool Enter(const std::string& name) override {
    return Keep(::openat(Folder(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  void Leave() override {
    ::close(folders_.back());
    folders_.pop_back();
  }
  bool Here(struct stat& folder) override { return ::fstat(Folder(), &folder) == 0; }
  bool Look(const std::string& name, struct stat& element) override {
    return ::fstatat(Folder(), name.c_str(), &element, AT_SYMLINK_NOFOLLOW) == 0;
  }
  bool Make(const std::string& name) override {
    if (::mkdirat(Folder(), name.c_str(), 0700) != 0) return false;
    // The umask may have taken the owner's own bits.
    if (::fchmodat(Folder(), name.c_str(), 0700, 0) == 0) return true;
    const int error = errno;
    ::unlinkat(Folder(), name.c_str(), AT_REMOVEDIR);
    errno = error;
    return false;
  }
  bool Target(const std::string& name, std::string& target) override {
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(Folder(), name.c_str(), text, sizeof text);
    if (length == static_cast<ssize_t>(sizeof text)) errno = ENAMETOOLONG;
    if (length < 0 || length == static_cast<ssize_t>(sizeof text)) return false;
    target.assign(text, length);
    return true;
  }
  // The folder the walk stands in, kept open for the caller.
  int Release() {
    const int folder = folders_.back();
    folders_.pop_back();
    return folder;
  }

 private:
  int Folder() const { return folders_.back(); }
  bool Keep(int folder) {
    if (folder >= 0) folders_.push_back(folder);
    return folder >= 0;
  }
  std::vector<int> folders_;
};

}  // namespace

int OpenDataHome(const std::string& path, std::vector<std::string>& made, DataHomeRefusal& refusal) {
  FileSystemGround ground;
  return WalkToDataHome(ground, path, {::geteuid(), RootAsSeenHere()}, made, refusal) ? ground.Release() : -1;
}

void RemoveMadeFolders(const std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
}
