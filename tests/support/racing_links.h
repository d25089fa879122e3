// Another user who keeps putting links at some names of the current folder (one shared
// with the sticky bit) and taking them away again, in a child process, while the object
// lives: whatever moment the code under test looks at or opens one of the names, a link
// may have just come or gone. Root alone may become another user.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

class RacingLinks {
 public:
  // Links at `names`, each leading to `target`, made by `user`.
  RacingLinks(uid_t user, const std::vector<std::string>& names, const std::string& target) {
    child_ = ::fork();
    if (child_ != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(1);
    ::alarm(60);
    // Standing for a moment of a varying length, so that some come or go between any two calls.
    for (unsigned turn = 0;; ++turn) {
      for (const std::string& name : names) ::symlink(target.c_str(), name.c_str());
      for (unsigned spin = turn % 64 * 16; spin > 0; --spin) ::getppid();
      for (const std::string& name : names) ::unlink(name.c_str());
      ::usleep(turn % 3 * 20);
    }
  }
  ~RacingLinks() {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  RacingLinks(const RacingLinks&) = delete;
  RacingLinks& operator=(const RacingLinks&) = delete;

 private:
  pid_t child_ = -1;
};

// Whether every line of `said` (standard error) names a link of `user`'s at a name, which
// ends the line and matches `name` (a pattern).
inline bool EveryLineNamesTheirLink(const std::string& said, uid_t user, const std::string& name) {
  // "リンク", then the owner's uid and "）", then "：" before the name.
  const std::string line = "[^\n]*\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF[^\n]*uid " + std::to_string(user) +
                           "\xEF\xBC\x89[^\n]*\xEF\xBC\x9A(" + name + ")\n";
  return std::regex_match(said, std::regex("(" + line + ")*"));
}
