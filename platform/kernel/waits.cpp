#include "kernel/waits.h"

#include <time.h>

#include <cerrno>
#include <thread>

void PauseFor(std::uint64_t microseconds) {
  if (microseconds == 0) {
    std::this_thread::yield();
    return;
  }
  const timespec length{static_cast<time_t>(microseconds / 1'000'000),
                        static_cast<long>(microseconds % 1'000'000 * 1000)};
  timespec left = length;
  while (nanosleep(&left, &left) == EINTR) {
  }
}

void PauseUntilMonotonic(std::uint64_t microseconds) {
  const timespec deadline{static_cast<time_t>(microseconds / 1'000'000),
                          static_cast<long>(microseconds % 1'000'000 * 1000)};
  // A signal only interrupts the sleep; it goes on to the same moment.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

// A window shows what is put on it at once, input comes while the program runs, and
// written files are the system's to keep.
void FrameShown() {}
bool GaveWayForInput() { return false; }
void UserFileWritten(const char*) {}
