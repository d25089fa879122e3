#include "kernel/data_home_walk.h"

#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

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

constexpr mode_t kWrittenByOthers = S_IWGRP | S_IWOTH;

// Why the walk may not take `element`, a folder or link on its way or, `home`, the folder
// it ends in; empty when it may. On the way a folder others may write is taken only
// sticky, as /tmp is: no one else can move what the user makes there.
std::string Fault(const struct stat& element, bool home, const DataHomeWalker& walker) {
  if (element.st_uid != walker.user && (home || element.st_uid != walker.root)) {
    return Whose(element.st_uid) + (S_ISLNK(element.st_mode) ? "のリンクです" : "のフォルダです");
  }
  const bool shared = !home && (element.st_mode & S_ISVTX) != 0;
  if (S_ISDIR(element.st_mode) && (element.st_mode & kWrittenByOthers) != 0 && !shared) return "ほかの利用者も書き込めます";
  return {};
}

}  // namespace

bool WalkToDataHome(DataHomeGround& ground, const std::string& path, const DataHomeWalker& walker,
                    std::vector<std::string>& made, DataHomeRefusal& refusal) {
  const auto refuse = [&refusal](std::string place, std::string reason) {
    refusal = {std::move(place), std::move(reason)};
    return false;
  };
  // The places of the folders the ground stands in, the root first; ".." steps back along
  // them, so it never leaves a folder that was checked for one that was not.
  std::vector<std::string> way{"/"};
  const auto backTo = [&](std::size_t count) {
    for (; way.size() > count; way.pop_back()) ground.Leave();
  };
  struct stat info;
  if (!ground.EnterRoot() || !ground.Here(info)) return refuse("/", std::strerror(errno));
  if (std::string fault = Fault(info, false, walker); !fault.empty()) return refuse("/", fault);
  std::deque<std::string> left = Elements(path);
  for (int links = 0; !left.empty();) {
    const std::string name = left.front();
    left.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      backTo(std::max<std::size_t>(way.size() - 1, 1));
      continue;
    }
    const std::string place = (way.back() == "/" ? "" : way.back()) + "/" + name;
    if (!ground.Look(name, info)) {
      if (errno != ENOENT) return refuse(place, std::strerror(errno));
      // Another copy starting at the same instant may make it first.
      if (ground.Make(name)) {
        made.push_back(place);
      } else if (errno != EEXIST) {
        return refuse(place, std::strerror(errno));
      }
      if (!ground.Look(name, info)) return refuse(place, std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) {
      if (std::string fault = Fault(info, false, walker); !fault.empty()) return refuse(place, fault);
      if (++links > kMostLinks) return refuse(place, std::strerror(ELOOP));
      std::string target;
      if (!ground.Target(name, target)) return refuse(place, std::strerror(errno));
      if (target[0] == '/') backTo(1);
      const std::deque<std::string> elements = Elements(target);
      left.insert(left.begin(), elements.begin(), elements.end());
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return refuse(place, std::strerror(ENOTDIR));
    // What is checked is what was entered, whatever came to the name since.
    if (!ground.Enter(name)) return refuse(place, std::strerror(errno));
    way.push_back(place);
    if (!ground.Here(info)) return refuse(place, std::strerror(errno));
    if (std::string fault = Fault(info, false, walker); !fault.empty()) return refuse(place, fault);
  }
  if (!ground.Here(info)) return refuse(way.back(), std::strerror(errno));
  if (std::string fault = Fault(info, true, walker); !fault.empty()) return refuse(way.back(), fault);
  return true;
}
