#include "kernel/data_home.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>

namespace {

constexpr int kMostLinks = 40;  // as many as the kernel's own walk follows

std::deque<std::string> Elements(const std::string& path) {
  std::deque<std::string> elements;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) elements.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return elements;
}

std::string Whose(uid_t owner) {
  const passwd* user = ::getpwuid(owner);
  return "利用者" + (user != nullptr ? " " + std::string(user->pw_name) : "") + "（uid " + std::to_string(owner) + "）";
}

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

bool UsersOrRoots(uid_t owner) { return owner == ::geteuid() || owner == RootAsSeenHere(); }

constexpr mode_t kWrittenByOthers = S_IWGRP | S_IWOTH;

// Why a folder may not lie on the way; empty when it may.
std::string FaultOnTheWay(const struct stat& folder) {
  if (!UsersOrRoots(folder.st_uid)) return Whose(folder.st_uid) + "のフォルダです";
  if ((folder.st_mode & kWrittenByOthers) != 0 && (folder.st_mode & S_ISVTX) == 0) return "ほかの利用者も書き込めます";
  return {};
}

// Why a folder may not keep the user's files; empty when it may.
std::string FaultAsHome(const struct stat& folder) {
  if (folder.st_uid != ::geteuid()) return Whose(folder.st_uid) + "のフォルダです";
  if ((folder.st_mode & kWrittenByOthers) != 0) return "ほかの利用者も書き込めます";
  return {};
}

// The folders walked so far, the root first; ".." steps back along them, so it never
// leaves a folder that was checked for one that was not.
class Way {
 public:
  ~Way() { BackTo(0); }
  bool Start() { return Enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/"); }
  bool Enter(int folder, std::string place) {
    if (folder < 0) return false;
    steps_.push_back({folder, std::move(place)});
    return true;
  }
  void BackTo(std::size_t count) {
    for (; steps_.size() > count; steps_.pop_back()) ::close(steps_.back().folder);
  }
  std::size_t Count() const { return steps_.size(); }
  int Folder() const { return steps_.back().folder; }
  const std::string& Place() const { return steps_.back().place; }
  std::string PlaceOf(const std::string& name) const { return (Place() == "/" ? "" : Place()) + "/" + name; }
  int Release() {
    const int folder = steps_.back().folder;
    steps_.pop_back();
    return folder;
  }

 private:
  struct Step {
    int folder;
    std::string place;
  };
  std::vector<Step> steps_;
};

std::string LinkTarget(int folder, const std::string& name) {
  char target[PATH_MAX];
  const ssize_t length = ::readlinkat(folder, name.c_str(), target, sizeof target);
  return length > 0 && length < static_cast<ssize_t>(sizeof target) ? std::string(target, length) : std::string();
}

}  // namespace

int OpenDataHome(const std::string& path, std::vector<std::string>& made, DataHomeRefusal& refusal) {
  const auto refuse = [&refusal](std::string place, std::string reason) {
    refusal = {std::move(place), std::move(reason)};
    return -1;
  };
  Way way;
  struct stat info;
  if (!way.Start() || ::fstat(way.Folder(), &info) != 0) return refuse("/", std::strerror(errno));
  if (std::string fault = FaultOnTheWay(info); !fault.empty()) return refuse("/", fault);
  std::deque<std::string> left = Elements(path);
  for (int links = 0; !left.empty();) {
    const std::string name = left.front();
    left.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      way.BackTo(std::max<std::size_t>(way.Count() - 1, 1));
      continue;
    }
    const std::string place = way.PlaceOf(name);
    if (::fstatat(way.Folder(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return refuse(place, std::strerror(errno));
      // Another copy starting at the same instant may make it first.
      if (::mkdirat(way.Folder(), name.c_str(), 0700) == 0) {
        made.push_back(place);
        // The umask may have taken the owner's own bits.
        if (::fchmodat(way.Folder(), name.c_str(), 0700, 0) != 0) return refuse(place, std::strerror(errno));
      } else if (errno != EEXIST) {
        return refuse(place, std::strerror(errno));
      }
      if (::fstatat(way.Folder(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return refuse(place, std::strerror(errno));
      }
    }
    if (S_ISLNK(info.st_mode)) {
      if (!UsersOrRoots(info.st_uid)) return refuse(place, Whose(info.st_uid) + "のリンクです");
      const std::string target = LinkTarget(way.Folder(), name);
      if (++links > kMostLinks || target.empty()) return refuse(place, std::strerror(target.empty() ? errno : ELOOP));
      if (target[0] == '/') way.BackTo(1);
      const std::deque<std::string> elements = Elements(target);
      left.insert(left.begin(), elements.begin(), elements.end());
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return refuse(place, std::strerror(ENOTDIR));
    // What is checked is what was opened, whatever came to the name since.
    if (!way.Enter(::openat(way.Folder(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), place) ||
        ::fstat(way.Folder(), &info) != 0) {
      return refuse(place, std::strerror(errno));
    }
    if (std::string fault = FaultOnTheWay(info); !fault.empty()) return refuse(place, fault);
  }
  if (::fstat(way.Folder(), &info) != 0) return refuse(way.Place(), std::strerror(errno));
  if (std::string fault = FaultAsHome(info); !fault.empty()) return refuse(way.Place(), fault);
  return way.Release();
}

void RemoveMadeFolders(const std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
}
