/*
 * Press stamps the latch with the frame it belongs to; Read reports it at every read of that frame
 * and clears it at a later frame's first read.
 */
#include "window/press_latch.h"

namespace {

std::atomic<std::uint64_t> g_framesPresented{0};
// The frame of the latest read of any key or button.
std::atomic<std::uint64_t> g_readFrame{~std::uint64_t{0}};

}  // namespace

void PressLatch::Press() {
  const std::uint64_t frame = g_framesPresented.load();
  const std::uint64_t readIn = g_readFrame.load() == frame ? frame + 1 : frame;
  state_.store(readIn * 2);
}

bool PressLatch::Read() {
  const std::uint64_t frame = g_framesPresented.load();
  g_readFrame.store(frame);
  std::uint64_t state = state_.load();
  std::uint64_t next = kNone;
  do {
    if (state == kNone || frame < state / 2) return false;
    const bool seen = (state & 1) != 0;
    // Example: a press stored as 10 (frame 5) reads true at frame 5 and becomes 11; the first read
    // at frame 6 turns it to kNone.
    next = frame > state / 2 && seen ? kNone : frame * 2 + 1;
  } while (!state_.compare_exchange_weak(state, next));
  return next != kNone;
}

void FramePresented() { g_framesPresented.fetch_add(1); }
