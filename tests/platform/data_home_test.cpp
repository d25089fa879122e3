// The walk to the folder that keeps a user's files: what it makes, whose folders and links
// it takes on its way, where a refusal points. Its rules over a made-up ground, as any
// user; the real walk run as the acting user (another than root where the test is root)
// over a tree root plants. (Another user's link or folder as the data home itself, the
// program run whole: the install test.)
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/as_another_user.h"
#include "../support/scratch_directory.h"
#include "kernel/code_page.h"
#include "kernel/data_home.h"
#include "kernel/data_home_walk.h"

namespace {

namespace fs = std::filesystem;

enum Owner { kActing, kRoot, kOther };
uid_t Acting() { return geteuid() == 0 ? 65534 : geteuid(); }
uid_t Uid(Owner owner) { return owner == kActing ? Acting() : owner == kRoot ? 0 : 1234; }

// "opened:" or "refused <place>: <why>", then the folders made, as the walk says them.
std::string Outcome(bool opened, const DataHomeRefusal& refusal, const std::vector<std::string>& made) {
  std::string outcome = opened ? "opened:" : "refused " + refusal.place + ": " + refusal.reason;
  for (const std::string& folder : made) outcome += " " + folder;
  return outcome;
}

// An outcome in this file's Shift-JIS, without the other user's name where this machine
// gives uid 1234 one.
std::string AsWritten(const std::string& outcome) {
  std::string written = Utf8ToCp932(outcome.c_str());
  if (const passwd* other = ::getpwuid(Uid(kOther)); other != nullptr) {
    if (const std::size_t at = written.find(" " + std::string(other->pw_name) + "（"); at != std::string::npos) {
      written.erase(at, std::strlen(other->pw_name) + 1);
    }
  }
  return written;
}

// An element of a made-up ground: its owner and mode (its type included), a link's target.
struct MadeUp {
  std::string path;
  Owner owner;
  mode_t mode;
  std::string target;
};
constexpr mode_t kLink = S_IFLNK | 0777;
// The made-up user is no one the test may run as; the other is uid 1234 as in the real walks.
uid_t MadeUpUid(Owner owner) { return owner == kActing ? 4321 : Uid(owner); }

// Root's /, /home and sticky /tmp, the user's home folder and another user's.
const MadeUp kCommonGround[] = {{"/", kRoot, S_IFDIR | 0755},
                                {"/tmp", kRoot, S_IFDIR | 01777},
                                {"/home", kRoot, S_IFDIR | 0755},
                                {"/home/me", kActing, S_IFDIR | 0700},
                                {"/home/them", kOther, S_IFDIR | 0755}};

class MadeUpGround final : public DataHomeGround {
 public:
  explicit MadeUpGround(const std::vector<MadeUp>& elements) {
    for (const MadeUp& element : kCommonGround) Put(element);
    for (const MadeUp& element : elements) Put(element);
  }
  bool EnterRoot() override {
    way_ = {"/"};
    return true;
  }
  bool Enter(const std::string& name) override {
    way_.push_back(PathOf(name));
    return true;
  }
  void Leave() override { way_.pop_back(); }
  bool Here(struct stat& folder) override { return Seen(way_.back(), folder); }
  bool Look(const std::string& name, struct stat& element) override { return Seen(PathOf(name), element); }
  bool Make(const std::string& name) override {
    Put({PathOf(name), kActing, S_IFDIR | 0700});
    return true;
  }
  bool Target(const std::string& name, std::string& target) override {
    target = elements_.at(PathOf(name)).target;
    return true;
  }

 private:
  void Put(const MadeUp& element) { elements_[element.path] = element; }
  std::string PathOf(const std::string& name) const { return (way_.back() == "/" ? "" : way_.back()) + "/" + name; }
  bool Seen(const std::string& path, struct stat& seen) const {
    const auto element = elements_.find(path);
    if (element == elements_.end()) {
      errno = ENOENT;
      return false;
    }
    seen.st_uid = MadeUpUid(element->second.owner);
    seen.st_mode = element->second.mode;
    return true;
  }
  std::map<std::string, MadeUp> elements_;
  std::vector<std::string> way_;
};

struct MadeUpWalk {
  std::vector<MadeUp> elements;
  const char* home;
  const char* outcome;
};

const MadeUpWalk kMadeUpWalks[] = {
    {{}, "/home/me/.local/share/vantorel",
     "opened: /home/me/.local /home/me/.local/share /home/me/.local/share/vantorel"},
    {{{"/home/me/up", kRoot, kLink, "../../tmp"}}, "/home/me/up/vantorel", "opened: /tmp/vantorel"},
    // Another user's link, in the middle of the way or at its end, is refused, not
    // followed to where the user could go on.
    {{{"/home/me/.local", kOther, kLink, "/tmp"}}, "/home/me/.local/share/vantorel",
     "refused /home/me/.local: 利用者（uid 1234）のリンクです"},
    {{{"/home/me/vantorel", kOther, kLink, "/tmp/vantorel"}}, "/home/me/vantorel",
     "refused /home/me/vantorel: 利用者（uid 1234）のリンクです"},
    // Another user's folder, on the way (sticky too) or as the home.
    {{}, "/home/them/vantorel", "refused /home/them: 利用者（uid 1234）のフォルダです"},
    {{{"/srv", kOther, S_IFDIR | 01777}}, "/srv/vantorel", "refused /srv: 利用者（uid 1234）のフォルダです"},
    {{{"/home/me/vantorel", kOther, S_IFDIR | 0700}}, "/home/me/vantorel",
     "refused /home/me/vantorel: 利用者（uid 1234）のフォルダです"},
    // A folder others may write: on the way only root's sticky one; as the home, none,
    // the user's own sticky one neither.
    {{}, "/tmp/vantorel", "opened: /tmp/vantorel"},
    {{{"/srv", kRoot, S_IFDIR | 0777}}, "/srv/vantorel", "refused /srv: ほかの利用者も書き込めます"},
    {{{"/home/me/vantorel", kActing, S_IFDIR | 01777}}, "/home/me/vantorel",
     "refused /home/me/vantorel: ほかの利用者も書き込めます"},
    {{}, "/tmp", "refused /tmp: 利用者 root（uid 0）のフォルダです"},
    // ".." after a link steps back from where the link led.
    {{{"/home/me/in", kActing, kLink, "/tmp/mine"}, {"/tmp/mine", kActing, S_IFDIR | 0700}}, "/home/me/in/..",
     "refused /tmp: 利用者 root（uid 0）のフォルダです"},
    {{{"/home/me/file", kActing, S_IFREG | 0600}}, "/home/me/file/vantorel", "refused /home/me/file: Not a directory"},
    {{{"/home/me/loop", kActing, kLink, "loop"}}, "/home/me/loop",
     "refused /home/me/loop: Too many levels of symbolic links"},
    // A refused walk still lists what it made, for its caller to remove.
    {{}, "/home/me/made/../../them/vantorel", "refused /home/them: 利用者（uid 1234）のフォルダです /home/me/made"},
};

TEST(DataHome, TakesOnlyTheUsersAndRootsWayToAFolderOfTheUsersOwnAsAnyUserSeesIt) {
  for (const MadeUpWalk& walk : kMadeUpWalks) {
    SCOPED_TRACE(walk.home);
    MadeUpGround ground(walk.elements);
    std::vector<std::string> made;
    DataHomeRefusal refusal;
    const bool opened = WalkToDataHome(ground, walk.home, {MadeUpUid(kActing), MadeUpUid(kRoot)}, made, refusal);
    EXPECT_EQ(AsWritten(Outcome(opened, refusal, made)), walk.outcome);
  }
}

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

// What the file system gives the walk: folders made whatever the umask, a link read and
// followed, the owner and mode of a folder as it stands.
const WalkCase kWalks[] = {
    {{}, "a/b/vantorel", "opened: a a/b a/b/vantorel"},
    {{{"real", kActing, 0700}, {"home", kActing, 0, "real"}}, "home/vantorel", "opened: real/vantorel"},
    {{{"vantorel", kActing, 0770}}, "vantorel", "refused vantorel: ほかの利用者も書き込めます"},
    {{{"theirs", kOther, 0755}}, "theirs/vantorel", "refused theirs: 利用者（uid 1234）のフォルダです"},
};

// The real walk's outcome, its paths relative to `root`, in this file's Shift-JIS.
std::string Walk(const fs::path& root, const char* home) {
  int said[2];
  if (::pipe(said) != 0) return "no pipe";
  ExitStatusAs(Acting(), [&] {
    ::umask(0277);
    std::vector<std::string> made;
    DataHomeRefusal refusal;
    const std::string outcome = Outcome(OpenDataHome((root / home).string(), made, refusal) >= 0, refusal, made);
    return static_cast<int>(::write(said[1], outcome.data(), outcome.size()));
  });
  ::close(said[1]);
  std::string outcome(4096, '\0');
  outcome.resize(std::max<ssize_t>(::read(said[0], outcome.data(), outcome.size()), 0));
  ::close(said[0]);
  for (std::size_t at; (at = outcome.find(root.string() + "/")) != std::string::npos;) {
    outcome.erase(at, root.string().size() + 1);
  }
  return AsWritten(outcome);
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
