// A disk of its own, a few hundred kilobytes, in place of a folder for a test that fills
// it: a tmpfs mounted over the folder, holding what stood there (links as links), in a
// mount namespace of the calling thread's own, which works in it while it lives. Root
// alone may mount one here.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, int kilobytes)
      : folder_(folder), previous_(std::filesystem::current_path()) {
    if (::geteuid() != 0) {
      missing_ = "a small disk of its own needs root";
      return;
    }
    // What stood in the folder, still reached through this once the disk covers it.
    const int stood = ::open(folder.c_str(), O_PATH | O_CLOEXEC);
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("small-disk", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      missing_ = std::string("no small disk of its own: ") + std::strerror(errno);
    } else {
      for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd/" + std::to_string(stood))) {
        std::filesystem::copy(entry.path(), folder / entry.path().filename(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
      }
      std::filesystem::current_path(folder);
    }
    ::close(stood);
  }
  // The disk goes with what it holds; the thread stays in its namespace, a copy of the one
  // it came from.
  ~SmallDisk() {
    if (missing_.empty()) ::umount2(folder_.c_str(), MNT_DETACH), std::filesystem::current_path(previous_);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Why there is none: "" when there is.
  const std::string& missing() const { return missing_; }

 private:
  std::filesystem::path folder_, previous_;
  std::string missing_;
};
