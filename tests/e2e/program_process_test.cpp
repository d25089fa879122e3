// The program run as a child process: the starts it refuses (a second copy in the folder
// of a running one, a start without any display, a start without its pictures), each
// ending at once, non-zero, with one line on standard error; a quiet start without a
// sound device; SIGTERM and SIGINT ending it as closing its window does; and its window
// on an X server, shown once through the start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../support/build_places.h"
#include "../support/scratch_directory.h"
#include "../support/strict_cp932.h"
#include "../support/wait_until.h"

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

struct Child {
  pid_t pid;
  int errors;  // read end of its standard error
};

// An environment variable for the child; an empty value removes it.
using Variable = std::pair<const char*, std::string>;

// The program in the current folder: lock files in `locks` and in a /tmp and /run/user
// of the test's own (folders of `machine`), SDL's dummy audio, and the display variables
// given ("" removes one), then `more`. A sanitizer build's leak checker keeps its own
// statistics off standard error.
Child StartProgram(const std::string& machine, const std::string& locks, const char* videoDriver,
                   const char* display = "", const std::vector<Variable>& more = {}) {
  std::vector<Variable> variables = {{"XDG_RUNTIME_DIR", locks},  {"SDL_AUDIODRIVER", "dummy"},
                                     {"SDL_VIDEODRIVER", videoDriver}, {"DISPLAY", display},
                                     {"WAYLAND_DISPLAY", ""},          {"LSAN_OPTIONS", "print_suppressions=0"}};
  variables.insert(variables.end(), more.begin(), more.end());
  int ends[2];
  if (pipe(ends) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[1], STDERR_FILENO);
    for (const auto& [name, value] : variables) {
      value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
    }
    execl(build_places::kPrivateTemporaryRunner, build_places::kPrivateTemporaryRunner, machine.c_str(),
          build_places::kGeneratedData, "--", build_places::kGameProgram,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  return {pid, ends[0]};
}

struct Ending {
  int status;          // the exit status, -1 when it did not exit by itself within 20 s
  std::string errors;  // all of standard error
  std::string ours;    // the program's own lines of it
};

Ending Finish(const Child& child) {
  int status = 0;
  if (!WaitUntil([&] { return waitpid(child.pid, &status, WNOHANG) == child.pid; })) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
  }
  std::string all;
  char buffer[512];
  for (ssize_t got; (got = read(child.errors, buffer, sizeof buffer)) > 0;) all.append(buffer, got);
  close(child.errors);
  std::string ours;
  const std::string lines = "\n" + all;
  for (std::size_t at = lines.find("\nvantorel: "); at != std::string::npos; at = lines.find("\nvantorel: ", at + 1)) {
    ours += lines.substr(at + 1, lines.find('\n', at + 1) - at);
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, all, ours};
}

// Standard error carries UTF-8; the log and this file's plain literals are Shift-JIS.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class ProgramProcess : public testing::Test {
 protected:
  ProgramProcess() : machine_((scratch_.path() / "machine").string()), locks_((scratch_.path() / "locks").string()) {
    std::filesystem::create_directory_symlink(std::filesystem::path(build_places::kGeneratedData) / "data", scratch_.path() / "data");
    std::filesystem::create_directory(locks_);
    std::filesystem::permissions(locks_, std::filesystem::perms::owner_all);  // else not used for locks
  }
  // Waits (at most 20 s) until the log holds `line`.
  bool LogReaches(const std::string& line) {
    return WaitUntil([&] { return scratch_.Read("Log.txt").find(line) != std::string::npos; });
  }
  // The lock files in the program's runtime folder and its own folder in the test's /tmp.
  std::set<std::string> LockFiles() const {
    std::set<std::string> files;
    for (const std::string& folder : {locks_, machine_ + "/tmp/M123987U-" + std::to_string(geteuid())}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) files.insert(entry.path());
    }
    return files;
  }
  // Starts the program as StartProgram does, in this test's /tmp and /run/user.
  Child Start(const std::string& locks, const char* videoDriver, const char* display = "",
              const std::vector<Variable>& more = {}) {
    return StartProgram(machine_, locks, videoDriver, display, more);
  }
  ScratchDirectory scratch_;
  std::string machine_, locks_;
};

const std::string kWindowMade = "ＩＭＥを無効にしました";
const std::string kStarted = "文字コードバッファの初期化を行います... 完了しました";

// A second copy in the first's folder, whatever its display, or on its display, ends before
// it opens the log or the save, and leaves the lock folders as the first has them and a
// runtime folder of its own empty. The first, killed, leaves nothing that refuses the next.
TEST_F(ProgramProcess, ASecondCopyEndsAndLeavesTheFirstCopysFiles) {
  // A runtime folder of the second copy's own, which the first does not use. Copies take
  // their locks in the folders' order by device and inode: this one must come before the
  // first copy's own folder under /tmp, so that the second locks here before it finds the
  // first's lock, and must let go. Of two folders made at once, it is the lower.
  const std::string ownLocks = (scratch_.path() / "own-locks").string();
  const std::string firstsOwn = machine_ + "/tmp/M123987U-" + std::to_string(geteuid());
  std::filesystem::create_directories(machine_ + "/tmp");
  std::vector<std::pair<std::pair<dev_t, ino_t>, std::string>> made;
  for (const char* name : {"made-1", "made-2"}) {
    const std::string path = (scratch_.path() / name).string();
    struct stat info {};
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    made.push_back({{info.st_dev, info.st_ino}, path});
  }
  std::sort(made.begin(), made.end());
  std::filesystem::rename(made[0].second, ownLocks);
  std::filesystem::rename(made[1].second, firstsOwn);

  const std::string display = ":vantorel-test-" + std::to_string(getpid());
  const Child first = Start(locks_, "dummy", display.c_str());
  ASSERT_TRUE(WaitUntil([&] { return scratch_.Read("SaveData.dat").size() == 360; }));
  const std::set<std::string> firstMarks = LockFiles();
  EXPECT_EQ(firstMarks.size(), 4u) << "the folder's claim and the display's mark, in each lock folder";
  const std::string firstLog = scratch_.Read("Log.txt");
  const int saveWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);  // any open or change
  ASSERT_GE(inotify_add_watch(saveWatch, (scratch_.path() / "SaveData.dat").c_str(), IN_ALL_EVENTS), 0);

  scratch_.Write("elsewhere/.keep", "");
  for (const auto& [secondDisplay, folder, runtime] : std::vector<std::tuple<std::string, const char*, std::string>>{
           {display, ".", locks_}, {display + ".1", ".", locks_}, {"", ".", locks_}, {display, "elsewhere", locks_},
           {display, ".", ownLocks}, {display, "elsewhere", ownLocks}}) {
    SCOPED_TRACE("display '" + secondDisplay + "' in " + folder + ", runtime folder " + runtime);
    std::filesystem::current_path(scratch_.path() / folder);
    const Child child = Start(runtime, secondDisplay.empty() ? "" : "dummy", secondDisplay.c_str());
    std::filesystem::current_path(scratch_.path());
    const Ending second = Finish(child);
    EXPECT_EQ(second.status, 255);
    EXPECT_EQ(second.ours, Utf8(u8"vantorel: 二重起動されています、ソフトを終了します\n"));
    const std::string log = scratch_.Read("Log.txt");
    EXPECT_EQ(log.compare(0, firstLog.size(), firstLog), 0);
    EXPECT_EQ(log.find("二重起動されています"), std::string::npos);
    char event[512];
    EXPECT_LT(read(saveWatch, event, sizeof event), 0) << "the save was opened";
    EXPECT_EQ(LockFiles(), firstMarks);
    EXPECT_TRUE(std::filesystem::is_empty(ownLocks)) << "a mark left in the second copy's own runtime folder";
  }
  close(saveWatch);
  kill(first.pid, SIGKILL);
  Finish(first);
  std::filesystem::remove(scratch_.path() / "Log.txt");
  const Child next = Start(locks_, "dummy", display.c_str());
  EXPECT_TRUE(LogReaches(kWindowMade));
  kill(next.pid, SIGKILL);
  EXPECT_EQ(Finish(next).ours, "");
}

// Nothing but the program's one line, also without a runtime folder, where the display
// libraries would complain about it. A save file it could not read stays as it was.
TEST_F(ProgramProcess, WithoutADisplayTheProgramEndsSayingSoInOneLine) {
  scratch_.Write("SaveData.dat/progress", "old");  // a folder opens, then fails to read
  for (const std::string& runtime : {locks_, std::string()}) {
    SCOPED_TRACE(runtime.empty() ? "no runtime folder" : "a runtime folder");
    const Ending ending = Finish(Start(runtime, ""));
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.errors, Utf8(u8"vantorel: ウインドウの作成に失敗しました\n"));
    EXPECT_NE(scratch_.Read("Log.txt").find("ウインドウの作成に失敗しました"), std::string::npos);
    EXPECT_EQ(scratch_.Read("SaveData.dat/progress"), "old");
  }
}

// No data folder (as from the repository's root) or a damaged archive in place of the
// pictures' folder: the line names the first picture needed and where it was looked for,
// in a folder named in UTF-8 with the path's own bytes. The log is Shift-JIS throughout:
// there the folder has "?" for "é", which Shift-JIS lacks.
TEST_F(ProgramProcess, AStartWithoutItsPicturesEndsNamingWhereItLooked) {
  const std::string game = Utf8(u8"ゲーム josé");
  std::filesystem::create_directory(scratch_.path() / game);
  std::filesystem::current_path(scratch_.path() / game);
  const std::string folder = (std::filesystem::canonical(scratch_.path()) / game / "data" / "image011").string();
  std::string loggedFolder = folder;
  loggedFolder.replace(loggedFolder.find(Utf8(u8"é")), Utf8(u8"é").size(), "?");
  const auto line = [](const std::string& spelt) {
    return Utf8(u8"ゲームのデータの読み込みに失敗しました：") + spelt + "/circle.png" + Utf8(u8"（") + spelt +
           Utf8(u8".pop も探しました）、データは scripts/run.sh が書き出します");
  };
  for (const char* archive : {static_cast<const char*>(nullptr), "", "\xA5\x13 not an archive"}) {
    SCOPED_TRACE(archive == nullptr ? "no data folder" : std::to_string(std::strlen(archive)) + " bytes of archive");
    std::filesystem::remove_all(scratch_.path() / game / "data");
    if (archive != nullptr) scratch_.Write(game + "/data/image011.pop", archive);
    const Ending ending = Finish(Start(locks_, "dummy"));
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.errors, "vantorel: " + line(folder) + "\n");
    const std::string log = scratch_.Read(game + "/Log.txt");
    const std::optional<std::string> readLog = StrictlyFromCp932(log);
    ASSERT_TRUE(readLog.has_value()) << "not Shift-JIS throughout:\n" << log;
    EXPECT_NE(readLog->find(line(loggedFolder) + "\r\n"), std::string::npos) << *readLog;
    EXPECT_NE(log.rfind("Alloc num:0\r\n"), std::string::npos);  // the library ended
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / game / "SaveData.dat"));
  }
}

// SDL's audio left to choose by itself: on a machine without a sound device the start
// is silent on standard error and the log says the game runs without sound. Either
// signal then ends the program as closing its window does: the loop ends, the library
// shuts down to its last log line, and the save file stays as the start wrote it.
TEST_F(ProgramProcess, EndSignalsCloseTheProgramAfterAQuietStart) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    std::filesystem::remove(scratch_.path() / "SaveData.dat");
    const Child child = Start(locks_, "dummy", "", {{"SDL_AUDIODRIVER", ""}});
    ASSERT_TRUE(LogReaches(kStarted));
    ASSERT_TRUE(WaitUntil([&] { return scratch_.Read("SaveData.dat").size() == 360; }))
        << scratch_.Read("SaveData.dat").size() << " bytes saved";
    const std::string save = scratch_.Read("SaveData.dat");
    kill(child.pid, signal);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
    const std::string log = scratch_.Read("Log.txt");
    const bool silent = log.find("引き続きインターフェースの初期化処理...  初期化に失敗しました") != std::string::npos;
    EXPECT_EQ(log.find("音を出さずに動作します") != std::string::npos, silent);
    EXPECT_NE(log.find("ウインドウを閉じようとしています"), std::string::npos);
    EXPECT_NE(log.rfind("Alloc num:0\r\n"), std::string::npos);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.substr(log.size() - 3), ":\r\n");  // the leak report's closing line
    EXPECT_EQ(scratch_.Read("SaveData.dat"), save);
  }
}

// An X server of the test's own (Xvfb, its files in `machine`'s /tmp), ended with it.
class XServer {
 public:
  explicit XServer(const std::string& machine) {
    int number[2];
    if (pipe2(number, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(number[1], 3);
      dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
      execl(build_places::kPrivateTemporaryRunner, build_places::kPrivateTemporaryRunner, machine.c_str(), "--", "/usr/bin/env", "Xvfb",
            "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(number[1]);
    // The number comes before its newline in a write of its own: the pipe stays open
    // until the newline too is read, or the server ends failing to write it.
    std::string digits;
    char c = 0;
    while (read(number[0], &c, 1) == 1 && c != '\n') digits += c;
    if (c == '\n' && !digits.empty()) name_ = ":" + digits;
    close(number[0]);
  }
  ~XServer() {
    if (pid_ > 0 && kill(pid_, SIGTERM) == 0) waitpid(pid_, nullptr, 0);
  }
  // Empty when no server came up.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

std::string Title(Display* x, Window window) {
  char* name = nullptr;
  XFetchName(x, window, &name);
  const std::string title = name != nullptr ? name : "";
  XFree(name);
  return title;
}

// Watched through the server from before the start: the game's window is shown once,
// titled "Murto", and is neither hidden nor made anew until the main loop titles it.
TEST_F(ProgramProcess, ItsWindowIsShownOnceFromTheStartToTheMainLoop) {
  const XServer server(machine_);
  if (server.name().empty()) GTEST_SKIP() << "no Xvfb to show the window on";
  Display* x = XOpenDisplay(server.name().c_str());
  ASSERT_NE(x, nullptr);
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window gone before it was asked about
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  XSync(x, False);
  const Child game = Start(locks_, "x11", server.name().c_str());
  std::vector<std::string> seen;  // each top-level window shown or hidden
  std::string title;              // the last shown window's
  const bool watched = WaitUntil([&] {
    for (XEvent event; XPending(x) > 0;) {
      XNextEvent(x, &event);
      if (event.type == MapNotify) {
        XSelectInput(x, event.xmap.window, PropertyChangeMask);  // its title's changes from here on
        title = Title(x, event.xmap.window);
        seen.push_back("shown " + title + " " + std::to_string(event.xmap.window));
      } else if (event.type == UnmapNotify) {
        seen.push_back("hidden " + std::to_string(event.xunmap.window));
      } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
        title = Title(x, event.xproperty.window);
      }
    }
    return title.starts_with("Vantorel - FPS:") || (!seen.empty() && seen.back().starts_with("hidden"));
  }, 60000);
  kill(game.pid, SIGKILL);
  const Ending ended = Finish(game);
  XCloseDisplay(x);
  EXPECT_TRUE(watched) << "neither the main loop's title nor a hidden window: " << ended.errors;
  ASSERT_EQ(seen.size(), 1u) << testing::PrintToString(seen);
  EXPECT_TRUE(seen[0].starts_with("shown Murto ")) << seen[0];
}

}  // namespace
