// A frame on a larger display shows stretched as a monitor shows a lower mode (centred; the
// whole multiple by nearest neighbour, the rest bilinear) on either output at any thread
// count, and on a display of 16-bit pixels; windowed, unchanged. What each should show is
// worked out pixel by pixel here, by none of the stretch's own means.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../support/draw_threads.h"
#include "ddraw/frame_stretch.h"
#include "ddraw/presenter.h"
#include "testing.h"
#include "window/hwnd.h"

namespace {

struct StretchCase {
  const char* what;
  int frameWidth, frameHeight;
  DDrawPixelKind kind;
  int outputWidth, outputHeight;
  bool byRenderer;  // SDL's software renderer on the window, else the window's surface
  SDL_Rect shown;   // where the frame goes
  int multiple;     // drawn at first by nearest neighbour
};

constexpr auto k32 = DDrawPixelKind::X8R8G8B8;
constexpr SDL_Rect kCentred{240, 0, 1440, 1080};
constexpr StretchCase kCases[] = {
    {"full screen", 1024, 768, k32, 1920, 1080, false, kCentred, 1},
    {"16-bit full screen", 1024, 768, DDrawPixelKind::RGB565, 1920, 1080, false, kCentred, 1},
    {"a whole multiple", 640, 360, k32, 1920, 1080, false, {0, 0, 1920, 1080}, 3},
    {"a multiple and the rest", 512, 384, k32, 1920, 1080, false, kCentred, 2},
    {"bars above and below", 1024, 768, k32, 1280, 1024, false, {0, 32, 1280, 960}, 1},
    {"windowed", 1024, 768, k32, 1024, 768, false, {0, 0, 1024, 768}, 1},
    {"full screen by a renderer", 1024, 768, k32, 1920, 1080, true, kCentred, 1},
    {"a multiple and the rest by a renderer", 512, 384, k32, 1920, 1080, true, kCentred, 2},
    {"windowed by a renderer", 1024, 768, k32, 1024, 768, true, {0, 0, 1024, 768}, 1},
};

// A frame whose neighbouring pixels differ by a few levels only, so that a sample taken a
// fraction of a pixel away, or by the other filter, shows beyond the level allowed for
// rounding. 32-bit pixels, or 16-bit ones two to a word.
struct Frame {
  int width, height;
  DDrawPixelKind kind;
  int pitch;
  std::vector<std::uint32_t> words;
};

std::uint32_t Wave(int t) {
  t %= 510;
  return static_cast<std::uint32_t>(t < 256 ? t : 510 - t);
}

Frame MakeFrame(int width, int height, DDrawPixelKind kind) {
  Frame frame{width, height, kind, width * (kind == k32 ? 4 : 2), {}};
  frame.words.resize(static_cast<std::size_t>(frame.pitch / 4) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t red = Wave(11 * x + 3 * y), green = Wave(13 * y + 2 * x), blue = Wave(7 * x + 9 * y + 100);
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (kind == k32) frame.words[at] = red << 16 | green << 8 | blue;
      else reinterpret_cast<std::uint16_t*>(frame.words.data())[at] = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
    }
  }
  return frame;
}

// A 5-6-5 pixel as 0xRRGGBB, each channel widened by repeating its top bits.
std::uint32_t Widened565(std::uint16_t pixel) {
  const std::uint32_t red = pixel >> 11, green = (pixel >> 5) & 63, blue = pixel & 31;
  return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

// Where each of `count` pixels across a place samples `size` frame pixels at `multiple`
// times their size: the frame pixels under its two nearest pixels there (beyond the edges,
// the edges' own), and the weight of the second.
struct Sample {
  int first, second;
  double weight;
};
std::vector<Sample> Samples(int count, int size, int multiple) {
  std::vector<Sample> samples(static_cast<std::size_t>(count));
  const int wide = size * multiple;
  for (int i = 0; i < count; ++i) {
    const double at = (i + 0.5) * wide / count - 0.5, before = std::floor(at);
    const int near = static_cast<int>(before);
    samples[i] = {std::clamp(near, 0, wide - 1) / multiple, std::clamp(near + 1, 0, wide - 1) / multiple, at - before};
  }
  return samples;
}

// What an output of `width` x `height` shows: the frame at the whole multiple `place` holds
// (each pixel repeated), and each pixel of `place` weighing the four pixels of that nearest
// its centre's place; black outside `place`.
std::vector<std::uint32_t> Reference(const Frame& frame, int width, int height, const SDL_Rect& place, int multiple) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(frame.width) * frame.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = frame.kind == k32 ? frame.words[i] : Widened565(reinterpret_cast<const std::uint16_t*>(frame.words.data())[i]);
  }
  const std::vector<Sample> columns = Samples(place.w, frame.width, multiple);
  const std::vector<Sample> rows = Samples(place.h, frame.height, multiple);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < place.h; ++y) {
    const Sample& row = rows[y];
    const std::uint32_t* above = &pixels[static_cast<std::size_t>(row.first) * frame.width];
    const std::uint32_t* below = &pixels[static_cast<std::size_t>(row.second) * frame.width];
    std::uint32_t* out = &shown[static_cast<std::size_t>(place.y + y) * width + place.x];
    for (int x = 0; x < place.w; ++x) {
      const Sample& column = columns[x];
      for (const int shift : {16, 8, 0}) {
        const auto level = [shift](std::uint32_t pixel) { return static_cast<double>(pixel >> shift & 0xFF); };
        const double top = level(above[column.first]) * (1 - column.weight) + level(above[column.second]) * column.weight;
        const double bottom = level(below[column.first]) * (1 - column.weight) + level(below[column.second]) * column.weight;
        out[x] |= static_cast<std::uint32_t>(std::lround(top * (1 - row.weight) + bottom * row.weight)) << shift;
      }
    }
  }
  return shown;
}

// Whether every channel of every pixel shown is within one level of the reference, at
// the display's depth of each channel (bits of red, green, blue).
::testing::AssertionResult WithinALevel(const std::vector<std::uint32_t>& shown,
                                        const std::vector<std::uint32_t>& reference, int width,
                                        const int (&bits)[3] = {8, 8, 8}) {
  if (shown.size() != reference.size()) return ::testing::AssertionFailure() << "sizes " << shown.size();
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    bool near = true;
    for (int channel = 0; channel < 3; ++channel) {
      const int shift = 16 - 8 * channel, drop = 8 - bits[channel];
      const int got = static_cast<int>((shown[i] >> shift & 0xFF) >> drop);
      near = near && std::abs(got - static_cast<int>((reference[i] >> shift & 0xFF) >> drop)) <= 1;
    }
    if (!near && differing++ == 0) first = i;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  ::testing::Message where;
  where << differing << " pixels differ, the first at (" << first % width << ", " << first / width << "): 0x"
        << std::hex << shown[first] << " for 0x" << reference[first];
  return ::testing::AssertionFailure() << where;
}

// The frame shown once in a new window of the output's size.
std::vector<std::uint32_t> Shown(const StretchCase& c, Frame& frame) {
  EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  DDrawTestCapturePresents(true);
  HWND__ window{};
  window.sdlWindow = SDL_CreateWindow("stretch", 0, 0, c.outputWidth, c.outputHeight, 0);
  SDL_Renderer* renderer = c.byRenderer ? SDL_CreateRenderer(window.sdlWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  DDrawTestImage image;
  {
    WindowPresenter presenter(&window);
    const RECT whole{0, 0, c.frameWidth, c.frameHeight};
    presenter.Show({reinterpret_cast<BYTE*>(frame.words.data()), frame.pitch, static_cast<DWORD>(c.frameWidth),
                    static_cast<DWORD>(c.frameHeight), c.kind, 0},
                   whole, whole);
    EXPECT_TRUE(DDrawTestLastPresentedFrame(&image));
  }
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window.sdlWindow);
  DDrawTestResetHooks();
  SDL_Quit();
  return image.pixels;
}

using PresentStretch = ::testing::TestWithParam<StretchCase>;

TEST_P(PresentStretch, ShowsTheFrameStretchedAsAMonitorWould) {
  const StretchCase& c = GetParam();
  Frame frame = MakeFrame(c.frameWidth, c.frameHeight, c.kind);
  const auto shown = ExpectTilesMatchTheSerialDrawing([&] { return Shown(c, frame); }, c.what, {1, 2});
  EXPECT_TRUE(WithinALevel(shown, Reference(frame, c.outputWidth, c.outputHeight, c.shown, c.multiple), c.outputWidth))
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentStretch, ::testing::ValuesIn(kCases));

// No output of the window system has 16-bit pixels: such a display is given to the stretch
// itself, which goes through 32-bit pixels and puts the picture in its place.
TEST(FrameStretchOnA16BitDisplay, ShowsTheFrameCentred) {
  for (const StretchCase& c : {kCases[0], kCases[3]}) {
    const Frame frame = MakeFrame(c.frameWidth, c.frameHeight, c.kind);
    std::vector<std::uint16_t> display(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
    FrameStretch stretch;
    ASSERT_TRUE(stretch.Stretch({const_cast<std::uint32_t*>(frame.words.data()), frame.pitch, frame.width,
                                 frame.height, SDL_PIXELFORMAT_RGB888},
                                {0, 0, frame.width, frame.height},
                                {display.data(), c.outputWidth * 2, c.outputWidth, c.outputHeight, SDL_PIXELFORMAT_RGB565},
                                c.shown));
    std::vector<std::uint32_t> shown(display.size());
    std::transform(display.begin(), display.end(), shown.begin(), Widened565);
    EXPECT_TRUE(WithinALevel(shown, Reference(frame, c.outputWidth, c.outputHeight, c.shown, c.multiple),
                             c.outputWidth, {5, 6, 5}))
        << c.what;
  }
}

}  // namespace
