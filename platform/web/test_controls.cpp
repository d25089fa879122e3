// The browser tests' controls (tests/web/), reached from the page's script: the clock the
// native whole-game tests run on, so that the page's frames follow each other as theirs
// do, their drawing path, the frames as shown and a digest of them, and a hold of the
// program at a chosen frame while the test looks at it, sends the page its input or has
// the program remove a file or fail. A page that never calls them runs as any.
#include "web/test_controls.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "kernel/files.h"
#include "testing.h"

namespace {

// The native whole-game tests' clock: its start and its step per reading.
constexpr std::uint64_t kClockStart = 10'000'000;
constexpr std::uint64_t kClockStep = 1'000;

unsigned g_holdAt = 0;  // 0: no hold
std::vector<std::uint32_t> g_frame;
char g_digest[17];
// A file the program removes while held, as the program's own removals go (none while
// empty), and how that went: 0, the error, or -1 while it has not been done.
char g_removal[4096];
int g_removalOutcome = -1;
bool g_trapWhileHeld = false;

}  // namespace

// The library's choice of drawing path, which the native tests' sessions make before the
// program starts.
int SetHardwareRenderFlag(int useHardware);

void HoldWhileTheTestAsks() {
  while (g_holdAt != 0 && DDrawTestPresentCount() >= g_holdAt) {
    if (g_removal[0] != '\0') {
      errno = 0;
      g_removalOutcome = DeleteFileA(g_removal) ? 0 : errno;
      g_removal[0] = '\0';
    }
    emscripten_sleep(5);
    if (g_trapWhileHeld) __builtin_trap();
  }
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void vantorel_test_use_virtual_clock() {
  TestClockStart(kClockStart, kClockStep);
  DDrawTestCapturePresents(true);
}

// Before the program starts: it draws into in-memory images instead of through its device.
EMSCRIPTEN_KEEPALIVE void vantorel_test_use_software_path() { SetHardwareRenderFlag(0); }

// Starts the digest of the frames shown anew; read as 16 hex digits.
EMSCRIPTEN_KEEPALIVE void vantorel_test_start_frames_digest() { DDrawTestCapturePresents(true); }
EMSCRIPTEN_KEEPALIVE const char* vantorel_test_frames_digest() {
  std::snprintf(g_digest, sizeof g_digest, "%016" PRIx64, DDrawTestCapturedFramesDigest());
  return g_digest;
}

// Holds the program once `present` frames are shown (0: goes on).
EMSCRIPTEN_KEEPALIVE void vantorel_test_hold_at(unsigned present) { g_holdAt = present; }

// Where the test writes the name of a file the held program is to remove; its outcome
// is read once it has.
EMSCRIPTEN_KEEPALIVE char* vantorel_test_removal() {
  g_removalOutcome = -1;
  return g_removal;
}
EMSCRIPTEN_KEEPALIVE int vantorel_test_removal_outcome() { return g_removalOutcome; }

// A failure of the program's own, as the page meets one: a trap on a thread of its own, or
// on the game's thread held, as it wakes from a wait.
EMSCRIPTEN_KEEPALIVE void vantorel_test_trap(int onAThreadOfItsOwn) {
  if (onAThreadOfItsOwn) {
    std::thread([] { __builtin_trap(); }).detach();
  } else {
    g_trapWhileHeld = true;
  }
}

EMSCRIPTEN_KEEPALIVE unsigned vantorel_test_presents() { return DDrawTestPresentCount(); }

// The last frame shown: its width and height, then its pixels (0x00RRGGBB, rows top
// down); null before the first.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* vantorel_test_last_frame() {
  DDrawTestImage image;
  if (!DDrawTestLastPresentedFrame(&image)) return nullptr;
  g_frame.assign({static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)});
  g_frame.insert(g_frame.end(), image.pixels.begin(), image.pixels.end());
  return g_frame.data();
}

}  // extern "C"
