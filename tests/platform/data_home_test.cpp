// The walk to the folder that keeps a user's files: whose folders and links may lie on
// its way, what it makes, and what a refusal names. Each walk runs as the acting user
// (another than root where the test is root) over a tree that root plants.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
constexpr uid_t kActingWhenRoot = 65534;
constexpr uid_t kOtherUser = 1234;

uid_t Acting() { return geteuid() == 0 ? kActingWhenRoot : geteuid(); }
uid_t Uid(Owner owner) { return owner == kActing ? Acting() : owner == kRoot ? 0 : kOtherUser; }

// A thing planted on the way: a folder (its mode), a link (its target) or a file.
struct Planted {
  const char* path;
  Owner owner;
  mode_t mode = 0;
  const char* linkTarget = nullptr;
};

struct WalkCase {
  const char* what;
  std::vector<Planted> planted;
  const char* home;
  const char* refusedAt;  // null where the walk opens the home
  const char* reason;
  std::vector<const char*> made;  // where it opens
};

const WalkCase kWalks[] = {
    {"what is missing is made 0700, outermost first", {}, "a/b/vantorel", nullptr, "", {"a", "a/b", "a/b/vantorel"}},
    {"the user's own link is followed",
     {{"real", kActing, 0700}, {"home", kActing, 0, "real"}},
     "home/vantorel", nullptr, "", {"real/vantorel"}},
    {"root's link and root's sticky shared folder are fine",
     {{"shared", kRoot, 01777}, {"link", kRoot, 0, "shared"}},
     "link/vantorel", nullptr, "", {"shared/vantorel"}},
    {"a file on the way", {{"file", kActing}}, "file/vantorel", "file", "Not a directory", {}},
    {"a home others may write", {{"vantorel", kActing, 0770}}, "vantorel", "vantorel", "ほかの利用者も書き込めます", {}},
    {"another user's link to their open folder",
     {{"share", kActing, 0700}, {"trap", kOther, 0777}, {"share/vantorel", kOther, 0, "../trap"}},
     "share/vantorel", "share/vantorel", "（uid 1234）のリンクです", {}},
    {"another user's open folder as the home",
     {{"share", kActing, 0700}, {"share/vantorel", kOther, 0777}},
     "share/vantorel", "share/vantorel", "（uid 1234）のフォルダです", {}},
    {"another user's folder on the way", {{"theirs", kOther, 0755}}, "theirs/vantorel", "theirs",
     "（uid 1234）のフォルダです", {}},
    {"root's shared folder that is not sticky", {{"shared", kRoot, 0777}}, "shared/vantorel", "shared",
     "ほかの利用者も書き込めます", {}},
    {"a way back out of a link leads where the link led, not back where it stood",
     {{"mine", kActing, 0700}, {"shared", kRoot, 01777}, {"shared/in", kActing, 0700},
      {"mine/link", kActing, 0, "../shared/in"}},
     "mine/link/..", "shared", "（uid 0）のフォルダです", {}},
};

bool NeedsRoot(const WalkCase& walk) {
  for (const Planted& planted : walk.planted) {
    if (planted.owner != kActing) return true;
  }
  return false;
}

void Plant(const fs::path& root, const Planted& planted) {
  const fs::path path = root / planted.path;
  if (planted.linkTarget != nullptr) {
    fs::create_symlink(planted.linkTarget, path);
  } else if (planted.mode == 0) {
    ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0600));
  } else {
    fs::create_directory(path);
    ASSERT_EQ(::chmod(path.c_str(), planted.mode), 0);
  }
  ASSERT_EQ(::lchown(path.c_str(), Uid(planted.owner), Uid(planted.owner)), 0) << path;
}

// The walk's outcome in one line: "opened:" and the folders made, or where and why not.
std::string WalkAsActingUser(const fs::path& root, const std::string& home) {
  int said[2];
  if (::pipe(said) != 0) return "no pipe";
  const int status = ExitStatusAs(Acting(), [&] {
    ::umask(0277);
    std::vector<std::string> made;
    DataHomeRefusal refusal;
    const int folder = OpenDataHome((root / home).string(), made, refusal);
    std::string outcome = folder >= 0 ? "opened:" : "refused " + refusal.place + ": " + refusal.reason;
    for (const std::string& path : made) outcome += " " + path;
    return ::write(said[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size()) ? 0 : 1;
  });
  ::close(said[1]);
  std::string outcome(4096, '\0');
  const ssize_t length = ::read(said[0], outcome.data(), outcome.size());
  ::close(said[0]);
  outcome.resize(length > 0 ? length : 0);
  return status == 0 ? outcome : "the walk's child failed: " + outcome;
}

TEST(DataHome, WalksOnlyTheUsersAndRootsWayToAFolderOfTheUsersOwn) {
  ScratchDirectory scratch;
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  int index = 0;
  for (const WalkCase& walk : kWalks) {
    SCOPED_TRACE(walk.what);
    if (NeedsRoot(walk) && geteuid() != 0) continue;
    const fs::path root = scratch.path() / std::to_string(index++);
    fs::create_directory(root);
    ASSERT_EQ(::chown(root.c_str(), Acting(), Acting()), 0);
    for (const Planted& planted : walk.planted) Plant(root, planted);

    const std::string outcome = WalkAsActingUser(root, walk.home);
    if (walk.refusedAt != nullptr) {
      EXPECT_EQ(outcome.substr(0, outcome.find(':') + 1), "refused " + (root / walk.refusedAt).string() + ":");
      // The walk says why in UTF-8; this file's literals are Shift-JIS.
      EXPECT_NE(Utf8ToCp932(outcome.c_str()).find(walk.reason), std::string::npos) << outcome;
      continue;
    }
    std::string made = "opened:";
    for (const char* folder : walk.made) {
      const fs::path path = root / folder;
      made += " " + path.string();
      struct stat info {};
      EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
      EXPECT_EQ(info.st_mode & 07777, 0700u) << path;
    }
    EXPECT_EQ(outcome, made);
  }
  if (geteuid() != 0) GTEST_SKIP() << "another user's folders and links need root";
}

}  // namespace
