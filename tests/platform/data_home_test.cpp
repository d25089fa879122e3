// The walk to the folder that keeps a user's files, run as the acting user (another than
// root where the test is root) over a tree root plants: what it makes, whose folders
// and links it takes on its way, where a refusal points. (Another user's link or folder
// as the data home itself: the install test.)
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/as_another_user.h"
#include "../support/scratch_directory.h"
#include "kernel/code_page.h"
#include "kernel/data_home.h"

namespace {

namespace fs = std::filesystem;

enum Owner { kActing, kRoot, kOther };
uid_t Acting() { return geteuid() == 0 ? 65534 : geteuid(); }
uid_t Uid(Owner owner) { return owner == kActing ? Acting() : owner == kRoot ? 0 : 1234; }

// A folder (its mode) or a link (its target) planted on the way.
struct Planted {
  const char* path;
  Owner owner;
  mode_t mode;
  const char* linkTarget = nullptr;
};

struct WalkCase {
  std::vector<Planted> planted;
  const char* home;
  const char* outcome;  // "opened:" and the folders made, or "refused <place>:" and why
};

const WalkCase kWalks[] = {
    {{}, "a/b/vantorel", "opened: a a/b a/b/vantorel"},
    {{{"real", kActing, 0700}, {"home", kActing, 0, "real"}}, "home/vantorel", "opened: real/vantorel"},
    {{{"shared", kRoot, 01777}, {"link", kRoot, 0, "shared"}}, "link/vantorel", "opened: shared/vantorel"},
    {{{"vantorel", kActing, 0770}}, "vantorel", "refused vantorel: ほかの利用者も書き込めます"},
    {{{"theirs", kOther, 0755}}, "theirs/vantorel", "refused theirs: 利用者（uid 1234）のフォルダです"},
    {{{"shared", kRoot, 0777}}, "shared/vantorel", "refused shared: ほかの利用者も書き込めます"},
    // ".." after a link steps back from where the link led.
    {{{"mine", kActing, 0700}, {"shared", kRoot, 01777}, {"shared/in", kActing, 0700},
      {"mine/link", kActing, 0, "../shared/in"}},
     "mine/link/..", "refused shared: 利用者 root（uid 0）のフォルダです"},
};

// The walk's outcome, its paths relative to `root`, in this file's Shift-JIS.
std::string Walk(const fs::path& root, const char* home) {
  int said[2];
  if (::pipe(said) != 0) return "no pipe";
  ExitStatusAs(Acting(), [&] {
    ::umask(0277);
    std::vector<std::string> made;
    DataHomeRefusal refusal;
    std::string outcome = OpenDataHome((root / home).string(), made, refusal) >= 0
                              ? "opened:"
                              : "refused " + refusal.place + ": " + refusal.reason;
    for (const std::string& folder : made) outcome += " " + folder;
    return static_cast<int>(::write(said[1], outcome.data(), outcome.size()));
  });
  ::close(said[1]);
  std::string outcome(4096, '\0');
  outcome.resize(std::max<ssize_t>(::read(said[0], outcome.data(), outcome.size()), 0));
  ::close(said[0]);
  for (std::size_t at; (at = outcome.find(root.string() + "/")) != std::string::npos;) {
    outcome.erase(at, root.string().size() + 1);
  }
  outcome = Utf8ToCp932(outcome.c_str());
  // The other user's name, where this machine gives uid 1234 one.
  if (const passwd* other = ::getpwuid(Uid(kOther)); other != nullptr) {
    if (const std::size_t at = outcome.find(" " + std::string(other->pw_name) + "（"); at != std::string::npos) {
      outcome.erase(at, std::strlen(other->pw_name) + 1);
    }
  }
  return outcome;
}

TEST(DataHome, WalksOnlyTheUsersAndRootsWayToAFolderOfTheUsersOwn) {
  ScratchDirectory scratch;
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  for (std::size_t i = 0; i < std::size(kWalks); ++i) {
    const WalkCase& walk = kWalks[i];
    SCOPED_TRACE(walk.home);
    const bool asOthers = std::ranges::any_of(walk.planted, [](const Planted& p) { return p.owner != kActing; });
    if (asOthers && geteuid() != 0) continue;
    const fs::path root = scratch.path() / std::to_string(i);
    fs::create_directory(root);
    ASSERT_EQ(::chown(root.c_str(), Acting(), Acting()), 0);
    for (const Planted& planted : walk.planted) {
      const fs::path path = root / planted.path;
      if (planted.linkTarget != nullptr) {
        fs::create_symlink(planted.linkTarget, path);
      } else {
        ASSERT_TRUE(fs::create_directory(path) && ::chmod(path.c_str(), planted.mode) == 0);
      }
      ASSERT_EQ(::lchown(path.c_str(), Uid(planted.owner), Uid(planted.owner)), 0);
    }
    EXPECT_EQ(Walk(root, walk.home), walk.outcome);
    struct stat home {};
    const bool opened = walk.outcome[0] == 'o';
    EXPECT_TRUE(!opened || (::stat((root / walk.home).c_str(), &home) == 0 && (home.st_mode & 07777) == 0700));
  }
  if (geteuid() != 0) GTEST_SKIP() << "another user's folders and links need root";
}

}  // namespace
