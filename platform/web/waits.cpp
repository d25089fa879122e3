// The page's own thread runs the game, and the page (its input, its drawing, its sound)
// runs only while that thread gives way: its waits do, through Asyncify, which unwinds
// the program's stack to the page and winds it back when the wait is over. Other
// threads are the page's workers, and sleep as on Linux.
#include "kernel/waits.h"

#include <emscripten.h>
#include <emscripten/threading.h>
#include <errno.h>
#include <strings.h>
#include <time.h>

#include <string_view>
#include <thread>

#include "web/test_controls.h"
#include "web/user_file_store.h"

namespace {

// Whether the program's stack is unwound for a wait: code called from the page then (an
// audio callback, say) cannot wait in its turn.
EM_JS(int, ProgramWaitsAlready, (), { return Asyncify.currData ? 1 : 0; });

// A store's outcome, as user_files.js gives it.
enum StoreOutcome { kKept = 0, kStorageFull = 1, kNotKept = 2 };

// The page's store of what changed in the user's folder (user_files.js), awaited: its
// outcome; the stores are made one at a time. Not kept: refused, failed or not begun in
// time. With a path (null or empty: none), the outcome for that file alone.
EM_ASYNC_JS(int, PageStoreOutcome, (const char* changedPath),
            { return await Module.storeUserFiles(changedPath ? UTF8ToString(changedPath) : undefined); });

bool g_gaveWaySinceFrame = false;
std::uint64_t g_lastTurn = 0;  // when the page last had its turn

bool OnPageThreadAndMayWait() { return emscripten_is_main_browser_thread() && !ProgramWaitsAlready(); }

std::uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000;
}

// The page's timers are late by a few milliseconds: the last of the wait is spent here,
// so a frame ends on time.
constexpr std::uint64_t kSpunMicroseconds = 4000;
// However the program waits (in short sleeps, or looking for input that only the page
// brings), the page has its turn at least this often.
constexpr std::uint64_t kLongestWithoutTurn = 50'000;

void GiveWay(unsigned milliseconds) {
  g_gaveWaySinceFrame = true;
  emscripten_sleep(milliseconds);
  g_lastTurn = MonotonicMicroseconds();
}

bool TurnOverdue(std::uint64_t now) { return now - g_lastTurn >= kLongestWithoutTurn; }

void GiveWayUntil(std::uint64_t deadline) {
  const std::uint64_t now = MonotonicMicroseconds();
  if (deadline > now + kSpunMicroseconds) {
    GiveWay(static_cast<unsigned>((deadline - now - kSpunMicroseconds) / 1000));
  } else if (TurnOverdue(now)) {
    GiveWay(0);
  }
  while (MonotonicMicroseconds() < deadline) {
  }
}

// Emscripten's clock_nanosleep takes every time as a span (TIMER_ABSTIME is not read): a
// deadline passed to it would sleep as long as the page has been open. The span left
// is slept until the deadline is reached.
void SleepUntil(std::uint64_t deadline) {
  for (std::uint64_t now = MonotonicMicroseconds(); now < deadline; now = MonotonicMicroseconds()) {
    const std::uint64_t left = deadline - now;
    const timespec span{static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000 * 1000)};
    nanosleep(&span, nullptr);
  }
}

}  // namespace

// A wait of none only lets the other threads run first, and they are the page's
// workers, running meanwhile anyway.
void PauseFor(std::uint64_t microseconds) {
  if (microseconds == 0) {
    std::this_thread::yield();
    return;
  }
  PauseUntilMonotonic(MonotonicMicroseconds() + microseconds);
}

void PauseUntilMonotonic(std::uint64_t microseconds) {
  if (OnPageThreadAndMayWait()) {
    GiveWayUntil(microseconds);
  } else {
    SleepUntil(microseconds);
  }
}

// A frame that took its whole time leaves no wait before the next: the page is given
// its turn here, or it would never show it.
void FrameShown() {
  if (!OnPageThreadAndMayWait()) return;
  if (!g_gaveWaySinceFrame) GiveWay(0);
  g_gaveWaySinceFrame = false;
  HoldWhileTheTestAsks();
}

bool GaveWayForInput() {
  if (!OnPageThreadAndMayWait() || !TurnOverdue(MonotonicMicroseconds())) return false;
  GiveWay(0);
  return true;
}

// Written files reach the browser's storage before the program goes on (a save is said
// to be saved after its file is closed). A file closed by another thread, or while the
// program waits, is stored without waiting: its outcome reaches only the page.
int StoreUserFolderChanges(const char* changedPath) {
  if (!OnPageThreadAndMayWait()) {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.storeUserFiles(); });
    return 0;
  }
  switch (PageStoreOutcome(changedPath)) {
    case kKept: return 0;
    case kStorageFull: return ENOSPC;
    default: return EIO;
  }
}

// The user has no way into the browser's storage: a screenshot (a BMP at the top of the
// user's folder, as the game names them) is offered as a download.
void UserFileWritten(const char* name) {
  StoreUserFolderChanges(nullptr);
  const std::string_view written(name);
  if (written.size() < 4 || written.find('/') != std::string_view::npos ||
      strcasecmp(name + written.size() - 4, ".bmp") != 0) {
    return;
  }
  MAIN_THREAD_EM_ASM({
    const name = UTF8ToString($0);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(name)], {type: 'image/bmp'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }, name);
}
