// The frame pacing on the virtual clock: a frame lasts its 17 ms plus the slow-down and
// the replay speed, and the wait sleeps most of it instead of reading the timer all along.
#include <gtest/gtest.h>

#include "core/frame_loop.h"
#include "core/game_state.h"
#include "game_library.h"
#include "testing.h"

namespace {

TEST(FramePacing, AFrameIsSleptAndOnlyItsLastMillisecondsAreSpun) {
  struct Case {
    float slowdown;
    int offset;
    int atLeast;
  };
  for (const Case& frame : {Case{0.0f, 0, 17}, Case{2.5f, 0, 20}, Case{0.0f, 50, 67}, Case{0.0f, -8, 9}}) {
    TestClockStart(5'000'000, 1'000);  // every read moves the clock 1 ms on
    SlowdownMs = frame.slowdown;
    FrameWaitOffset = frame.offset;
    FrameStartMs = static_cast<int>(GetMilliseconds());
    const std::uint64_t reads = TestClockReads();
    PaceFrame();
    const int lasted = static_cast<int>(GetMilliseconds() - static_cast<std::uint32_t>(FrameStartMs));
    EXPECT_GE(lasted, frame.atLeast) << frame.atLeast;
    EXPECT_LE(lasted, frame.atLeast + 4) << frame.atLeast;
    EXPECT_LE(TestClockReads() - reads, 5u) << frame.atLeast;
  }
  SlowdownMs = 0.0f;
  FrameWaitOffset = 0;
  TestClockStop();
}

TEST(FramePacing, TheWaitSleepsToTheDeadlineWithoutReadingTheTimer) {
  struct Frame { float slowdown; int offset; std::uint64_t workMicroseconds; std::uint32_t lastsMs; };
  for (const Frame& frame : {Frame{0.0f, 0, 400, 17}, Frame{2.2f, 0, 900, 20}, Frame{0.0f, 0, 25'000, 25},
                             Frame{0.0f, -1000, 0, 0}}) {
    TestClockStart(5'000'000 + frame.workMicroseconds, 10);  // a spin reads it hundreds of times a frame
    SlowdownMs = frame.slowdown;
    FrameWaitOffset = frame.offset;
    FrameStartMs = 5'000;
    const std::uint64_t reads = TestClockReads();
    PaceFrame();
    EXPECT_LE(TestClockReads() - reads, 1u) << frame.lastsMs;
    EXPECT_EQ(GetMilliseconds(), 5'000u + frame.lastsMs);
  }
  SlowdownMs = 0.0f;
  FrameWaitOffset = 0;
  TestClockStop();
}

}  // namespace
