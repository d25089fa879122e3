#include "process_temporary_folder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Kills every process but this one that holds an end of the pipe `pipeInode`.
void KillHoldersOf(ino_t pipeInode) {
  const std::string pipe = "pipe:[" + std::to_string(pipeInode) + "]";
  std::error_code ignored;
  for (const auto& process : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string pid = process.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) == getpid()) continue;
    for (const auto& end : std::filesystem::directory_iterator(process.path() / "fd", ignored)) {
      if (std::filesystem::read_symlink(end.path(), ignored) == pipe) kill(std::stoi(pid), SIGKILL);
    }
  }
}

// Removes `folder` once this process and every child forked from it have ended, however
// they ended (a sanitizer's report, a signal), from a process of its own: a grandchild in
// a session of its own, so no test waits for it or ends it with its process group. It
// waits on a pipe whose writing end only those processes hold (a program they start
// does not). Once this process has ended, the children it forked and left running (a
// test's copy that waits to be killed, when a signal ended the test first) are killed.
void RemoveWhenEnded(const std::filesystem::path& folder) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const int maker = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
  const pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      const int nothing = open("/dev/null", O_RDWR);
      dup2(ends[0], STDIN_FILENO);
      dup2(nothing, STDOUT_FILENO);
      dup2(nothing, STDERR_FILENO);
      const int makerEnd = maker >= 0 ? dup2(maker, STDERR_FILENO + 1) : -1;
      close_range(makerEnd >= 0 ? makerEnd + 1 : STDERR_FILENO + 1, UINT_MAX, 0);
      struct stat pipe {};
      fstat(STDIN_FILENO, &pipe);
      // Until the pipe's writers have all gone; once the maker has, looking again for
      // its children ten times a second (they may fork more).
      pollfd ended[] = {{STDIN_FILENO, POLLIN, 0}, {makerEnd, POLLIN, 0}};
      for (bool makerEnded = false; ended[0].revents == 0;) {
        if (poll(ended, 2, makerEnded ? 100 : -1) < 0 && errno != EINTR) break;
        if (ended[1].revents != 0) makerEnded = true, ended[1].fd = -1;
        if (makerEnded && ended[0].revents == 0) KillHoldersOf(pipe.st_ino);
      }
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    _exit(0);
  }
  close(ends[0]);
  if (maker >= 0) close(maker);
  if (child > 0) waitpid(child, nullptr, 0);
}

struct ProcessFolder {
  ProcessFolder() {
    // Held until the folder is watched, so that no signal leaves it behind; the watcher
    // keeps them held and outlives them.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorel-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror(("no temporary folder of the test program's own: " + pattern).c_str());
      std::abort();
    }
    path = pattern;
    // A /tmp of the program's own: the other users that tests run as make files in it too.
    std::filesystem::permissions(path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    setenv("TMPDIR", path.c_str(), 1);
    RemoveWhenEnded(path);
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  // At once as the program ends, so a passing run leaves nothing however soon it is looked
  // at; only by the process that made it (a forked child that ends leaves it to its parent).
  ~ProcessFolder() {
    std::error_code ignored;
    if (getpid() == maker) std::filesystem::remove_all(path, ignored);
  }
  const pid_t maker = getpid();
  std::filesystem::path path;
};

ProcessFolder& Folder() {
  static ProcessFolder folder;
  return folder;
}

const bool g_processFolderMade = (Folder(), true);

}  // namespace

const std::filesystem::path& ProcessTemporaryFolder() { return Folder().path; }
