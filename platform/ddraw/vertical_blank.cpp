/*
 * Models a display raster from a clock. Each 60 Hz frame of 16666 microseconds is split into
 * lines, with about 5% of them forming the vertical blank. The scan line and blank status are read
 * from the phase within the frame, and WaitForBlank sleeps until the blank starts or the next
 * frame begins. In headless mode (the NoWait mode, or Auto with no SDL video driver, "dummy" or
 * "offscreen") nothing sleeps: a flag toggled by reads and set by waits stands in for the raster.
 * The test hooks choose the mode and a manual clock that moves only when advanced or slept
 * forward.
 */
#include "ddraw/vertical_blank.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "kernel/waits.h"
#include "testing.h"

namespace {

constexpr std::int64_t kFrameMicroseconds = 1000000 / 60;  // 16666; the remainder is dropped

struct RasterState {
  DDrawVBlankMode mode = DDrawVBlankMode::Auto;
  bool manualClock = false;
  std::int64_t manualNow = 0;
  bool started = false;
  std::chrono::steady_clock::time_point epoch;
  bool headlessInBlank = false;
};

RasterState g_raster;

bool IsHeadless() {
  switch (g_raster.mode) {
    case DDrawVBlankMode::NoWait:
      return true;
    case DDrawVBlankMode::RealTime:
      return false;
    case DDrawVBlankMode::Auto:
      break;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

std::int64_t NowMicroseconds() {
  if (g_raster.manualClock) return g_raster.manualNow;
  auto now = std::chrono::steady_clock::now();
  // The epoch is fixed at the first real reading, so time 0 is that moment. WaitForBlank reads the
  // time before it sleeps, so the epoch is set by then.
  if (!g_raster.started) {
    g_raster.started = true;
    g_raster.epoch = now;
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(now - g_raster.epoch).count();
}

void SleepUntilMicroseconds(std::int64_t target) {
  if (g_raster.manualClock) {
    // A manual sleep jumps the clock forward to its target and never moves it back.
    if (target > g_raster.manualNow) g_raster.manualNow = target;
    return;
  }
  // The steady clock is the monotonic one.
  const auto deadline = std::chrono::duration_cast<std::chrono::microseconds>(
      (g_raster.epoch + std::chrono::microseconds(target)).time_since_epoch());
  PauseUntilMonotonic(static_cast<std::uint64_t>(deadline.count()));
}

DWORD TotalLines(DWORD visibleLines) {
  // For example, 480 visible lines give 504 in total. A small count where 21/20 rounds down, such
  // as 10, gets 11, so there is always at least one blank line.
  DWORD total = visibleLines * 21 / 20;
  return total > visibleLines ? total : visibleLines + 1;
}

// The first microsecond of the frame whose line is in the blank.
std::int64_t BlankStart(DWORD visibleLines) {
  std::int64_t total = TotalLines(visibleLines);
  // The result is rounded up. For 480 lines: (16666*480 + 503) / 504 = 15873.
  return (kFrameMicroseconds * visibleLines + total - 1) / total;
}

}  // namespace

DWORD ReadScanLine(DWORD visibleLines) {
  if (IsHeadless()) return g_raster.headlessInBlank ? visibleLines : 0;
  std::int64_t phase = NowMicroseconds() % kFrameMicroseconds;
  // For example, with 480 lines, phase 15873 gives 15873*504/16666 = 480, the first blank line,
  // while phase 15872 gives 479.
  return static_cast<DWORD>(phase * TotalLines(visibleLines) / kFrameMicroseconds);
}

bool ReadBlankStatus(DWORD visibleLines) {
  if (IsHeadless()) {
    // Each headless read flips the flag, so a loop polling for a change of blank status always
    // sees one.
    g_raster.headlessInBlank = !g_raster.headlessInBlank;
    return g_raster.headlessInBlank;
  }
  return ReadScanLine(visibleLines) >= visibleLines;
}

void WaitForBlank(DWORD visibleLines, bool end) {
  if (IsHeadless()) {
    g_raster.headlessInBlank = !end;
    return;
  }
  std::int64_t now = NowMicroseconds();
  std::int64_t frameStart = now - now % kFrameMicroseconds;
  std::int64_t target = frameStart + (end ? 0 : BlankStart(visibleLines));
  // For example, at 20000 with 480 lines, the frame starts at 16666 and the blank at 32539.
  // Waiting for the end instead targets 16666, which has passed, so the target becomes 33332.
  if (target <= now) target += kFrameMicroseconds;
  SleepUntilMicroseconds(target);
}

void DDrawTestSetVBlankMode(DDrawVBlankMode mode) { g_raster.mode = mode; }

void DDrawTestUseManualRasterClock(bool on) {
  g_raster.manualClock = on;
  // Switching the manual clock on or off resets it to 0.
  g_raster.manualNow = 0;
}

void DDrawTestAdvanceRasterClock(std::int64_t microseconds) { g_raster.manualNow += microseconds; }

std::int64_t DDrawTestRasterClock() { return g_raster.manualNow; }
