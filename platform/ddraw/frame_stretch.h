// A frame stretched as a monitor shows a lower display mode: by the whole multiple of
// the frame that the place holds, pixel for pixel (nearest neighbour), so that edges stay
// sharp, and by the rest bilinear. pixman does the stretching, in bands of rows across the
// drawing threads.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Rect;

// Rows of pixels in memory, in an SDL pixel format.
struct PixelPlane {
  void* first;  // pixel (0, 0)
  int pitch;    // bytes from one row to the next
  int width;
  int height;
  std::uint32_t format;  // SDL_PIXELFORMAT_...
};

// The whole multiple of a width x height frame that `place` holds, at least 1.
int WholeMultiple(int width, int height, const SDL_Rect& place);

class FrameStretch {
 public:
  // Stretches `part` of `from` over `place` in `to`, or returns false, writing nothing,
  // when pixman has no format for one of them.
  bool Stretch(const PixelPlane& from, const SDL_Rect& part, const PixelPlane& to, const SDL_Rect& place);

 private:
  // 32-bit pixels the stretch goes through: the part at the whole multiple, and the
  // stretched part for a display of narrower pixels.
  std::vector<std::uint32_t> multiple_;
  std::vector<std::uint32_t> stretched_;
};
