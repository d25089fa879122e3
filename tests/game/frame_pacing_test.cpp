// The frame pacing on the virtual clock: a frame lasts its 17 ms plus the slow-down and
// the replay speed, and the wait sleeps to its deadline, across the millisecond timer's
// wrap, instead of reading the timer all along.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/frame_loop.h"
#include "core/game_state.h"
#include "game_library.h"
#include "testing.h"

namespace {

TEST(FramePacing, TheWaitSleepsToTheDeadlineWithoutReadingTheTimer) {
  // The frame's start and the clock when the wait begins; the timer when it ends.
  struct Frame {
    float slowdown;
    int offset;
    std::uint32_t startMs;
    std::uint64_t nowMicroseconds;
    std::uint32_t endsMs;
  };
  constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;  // milliseconds
  const Frame frames[] = {
      {0.0f, 0, 5'000, 5'000'400, 5'017},
      {2.2f, 0, 5'000, 5'000'900, 5'020},
      {0.0f, 50, 5'000, 5'000'400, 5'067},
      {0.0f, -8, 5'000, 5'000'400, 5'009},
      {0.0f, 0, 5'000, 5'025'000, 5'025},  // late already
      {0.0f, -1000, 5'000, 5'000'000, 5'000},
      // The timer wrapped since the frame began, its deadline before the wrap.
      {0.0f, 0, 0xFFFFFFE0u, (kWrap + 3) * 1000, 3},
      // The frame began before the wrap and its deadline falls after it.
      {0.0f, 0, 0xFFFFFFF8u, (kWrap - 6) * 1000, 9},
  };
  for (const Frame& frame : frames) {
    TestClockStart(frame.nowMicroseconds, 10);  // a spin reads it hundreds of times a frame
    SlowdownMs = frame.slowdown;
    FrameWaitOffset = frame.offset;
    FrameStartMs = static_cast<int>(frame.startMs);
    const std::uint64_t reads = TestClockReads();
    PaceFrame();
    EXPECT_LE(TestClockReads() - reads, 1u) << frame.endsMs;
    EXPECT_EQ(GetMilliseconds(), frame.endsMs);
  }
  SlowdownMs = 0.0f;
  FrameWaitOffset = 0;
  TestClockStop();
}

}  // namespace
