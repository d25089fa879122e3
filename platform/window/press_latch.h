// A press that came and went between two reads of a key or pad button. The game reads
// its input more than once a frame (the Escape key first, then its pad word, then the
// screenshot key; the title's intro its pad word twice), so a latched press reads as down
// at every read of one frame, and the frames are told apart by the presents: the frame
// whose reads begin after the press, or the first frame read at all after it. A press
// that comes once a frame's reads have begun (the game takes in its events at each read)
// waits for the next frame, or the later reads would see it and the earlier not.
#pragma once

#include <atomic>
#include <cstdint>

class PressLatch {
 public:
  // The device reported the key or button going down.
  void Press();
  // Whether a press is latched for this read. Every read asks, held or not, so that a
  // press read while held is not read again after its release.
  bool Read();

 private:
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  // The frame the press is read in, times two, plus one once a read saw it.
  std::atomic<std::uint64_t> state_{kNone};
};

// The program presented a frame.
void FramePresented();
