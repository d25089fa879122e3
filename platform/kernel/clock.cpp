/*
 * Keeps one microsecond clock behind the performance counter and the sleeps: the monotonic system
 * clock, or, after TestClockStart, a virtual clock held in atomics. Each ReadClockMicroseconds on
 * the virtual clock returns the current value, advances it by the step and counts the read, while
 * Peek leaves it unchanged. Sleeps on the virtual clock move its value forward instead of waiting,
 * and TestClockStop returns to the system clock.
 */
#include "kernel/clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include "kernel/waits.h"
#include "testing.h"

namespace {

// One count per microsecond, the unit that QueryPerformanceCounter reports.
constexpr LONGLONG kCountsPerSecond = 1000000;

std::atomic<bool> virtualClockOn{false};
std::atomic<std::uint64_t> virtualMicroseconds{0};
std::atomic<std::uint64_t> virtualStepMicroseconds{0};
std::atomic<std::uint64_t> virtualReads{0};

// The monotonic clock by name, as the absolute sleeps below wait on that same clock.
std::uint64_t SystemClockMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000;
}

}  // namespace

std::uint64_t ReadClockMicroseconds() {
  if (virtualClockOn.load()) {
    virtualReads.fetch_add(1);
    // fetch_add returns the value from before the step: with start 1000 and step 10, successive
    // reads give 1000, 1010, 1020.
    return virtualMicroseconds.fetch_add(virtualStepMicroseconds.load());
  }
  return SystemClockMicroseconds();
}

std::uint64_t PeekClockMicroseconds() {
  return virtualClockOn.load() ? virtualMicroseconds.load() : SystemClockMicroseconds();
}

bool ClockIsVirtual() { return virtualClockOn.load(); }

void SleepOnClock(DWORD milliseconds) {
  if (virtualClockOn.load()) {
    virtualMicroseconds.fetch_add(std::uint64_t{milliseconds} * 1000);
    return;
  }
  PauseFor(std::uint64_t{milliseconds} * 1000);
}

void SleepUntilClockMilliseconds(DWORD deadline) {
  const std::uint64_t nowMilliseconds = PeekClockMicroseconds() / 1000;
  // The difference wraps in 32 bits and is then read as signed. A deadline of 5 against a reading
  // of 0xFFFFFFFE gives 7, while a deadline already passed gives zero or less.
  const auto ahead = static_cast<std::int32_t>(deadline - static_cast<DWORD>(nowMilliseconds));
  if (ahead <= 0) return;
  // The target is rebuilt on the 64-bit scale, so it still lands after now when the 32-bit reading
  // wraps.
  const std::uint64_t target = (nowMilliseconds + static_cast<std::uint64_t>(ahead)) * 1000;
  if (!virtualClockOn.load()) {
    PauseUntilMonotonic(target);
    return;
  }
  std::uint64_t now = virtualMicroseconds.load();
  // This only ever moves the clock forward. If another thread has already passed target, the loop
  // ends; a failed exchange reloads now and tries again.
  while (now < target && !virtualMicroseconds.compare_exchange_weak(now, target)) {
  }
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = kCountsPerSecond;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = static_cast<LONGLONG>(ReadClockMicroseconds());
  return TRUE;
}

void GetLocalTime(SYSTEMTIME* time) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part of a second that to_time_t drops, which becomes wMilliseconds.
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  time->wSecond = static_cast<WORD>(local.tm_sec);
  time->wMilliseconds =
      static_cast<WORD>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() % 1000);
}

void TestClockStart(std::uint64_t startMicroseconds, std::uint64_t stepMicroseconds) {
  virtualMicroseconds.store(startMicroseconds);
  virtualStepMicroseconds.store(stepMicroseconds);
  virtualClockOn.store(true);
}

void TestClockSet(std::uint64_t microseconds) { virtualMicroseconds.store(microseconds); }

void TestClockSetStep(std::uint64_t stepMicroseconds) { virtualStepMicroseconds.store(stepMicroseconds); }

void TestClockStop() { virtualClockOn.store(false); }

std::uint64_t TestClockReads() { return virtualReads.load(); }
