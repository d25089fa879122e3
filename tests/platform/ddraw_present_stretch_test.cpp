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

// A 5-6-5 pixel as 0xRRGGBB, each channel widened by repeating its top bits.
std::uint32_t Widened565(std::uint16_t pixel) {
  const std::uint32_t red = pixel >> 11, green = (pixel >> 5) & 63, blue = pixel & 31;
  return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

// A frame whose neighbouring pixels differ by a few levels only, so that a sample taken a
// fraction of a pixel away, or by the other filter, shows beyond the level allowed for
// rounding: as stored (32-bit pixels, or 16-bit ones two to a word), and as 0xRRGGBB.
struct Frame {
  int width, height, pitch;
  std::vector<std::uint32_t> words, rgb;
};

Frame MakeFrame(const StretchCase& c) {
  const auto wave = [](int t) { return static_cast<std::uint32_t>(t % 510 < 256 ? t % 510 : 510 - t % 510); };
  Frame frame{c.frameWidth, c.frameHeight, c.frameWidth * (c.kind == k32 ? 4 : 2), {}, {}};
  frame.words.resize(static_cast<std::size_t>(frame.pitch / 4) * frame.height);
  auto* const halves = reinterpret_cast<std::uint16_t*>(frame.words.data());
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t red = wave(11 * x + 3 * y), green = wave(13 * y + 2 * x), blue = wave(7 * x + 9 * y + 100);
      const std::size_t at = static_cast<std::size_t>(y) * frame.width + x;
      frame.rgb.push_back(c.kind == k32 ? frame.words[at] = red << 16 | green << 8 | blue
                                        : Widened565(halves[at] = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3));
    }
  }
  return frame;
}

// What the output of `c` shows: the frame at the whole multiple (each pixel repeated), and
// each pixel of the place weighing the four pixels of that nearest its centre's place
// (beyond the edges, the edges' own); black outside the place.
std::vector<std::uint32_t> Reference(const Frame& frame, const StretchCase& c) {
  struct Sample {  // along one axis: the frame pixels under the two nearest, the second's weight
    int first, second;
    double weight;
  };
  const auto sample = [&c](int i, int count, int size) {
    const int wide = size * c.multiple;
    const double at = (i + 0.5) * wide / count - 0.5, before = std::floor(at);
    const int near = static_cast<int>(before);
    const auto under = [&](int n) { return std::clamp(n, 0, wide - 1) / c.multiple; };
    return Sample{under(near), under(near + 1), at - before};
  };
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
  for (int y = 0; y < c.shown.h; ++y) {
    const Sample row = sample(y, c.shown.h, frame.height);
    for (int x = 0; x < c.shown.w; ++x) {
      const Sample column = sample(x, c.shown.w, frame.width);
      std::uint32_t& out = shown[static_cast<std::size_t>(c.shown.y + y) * c.outputWidth + c.shown.x + x];
      for (const int shift : {16, 8, 0}) {
        const auto across = [&](int r) {
          const std::uint32_t* line = &frame.rgb[static_cast<std::size_t>(r) * frame.width];
          return (line[column.first] >> shift & 0xFF) * (1 - column.weight) +
                 (line[column.second] >> shift & 0xFF) * column.weight;
        };
        const double mixed = across(row.first) * (1 - row.weight) + across(row.second) * row.weight;
        out |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
      }
    }
  }
  return shown;
}

// Whether every channel of every pixel shown is within one level of the reference, at
// the display's depth of each channel (bits of red, green, blue).
::testing::AssertionResult WithinALevel(std::vector<std::uint32_t> shown, const Frame& frame, const StretchCase& c,
                                        const int (&bits)[3] = {8, 8, 8}) {
  const std::vector<std::uint32_t> reference = Reference(frame, c);
  for (std::size_t i = 0; i < std::min(shown.size(), reference.size()); ++i) {
    bool near = true;
    for (int channel = 0; channel < 3; ++channel) {
      const int shift = 16 - 8 * channel, drop = 8 - bits[channel];
      near = near && std::abs(static_cast<int>((shown[i] >> shift & 0xFF) >> drop) -
                              static_cast<int>((reference[i] >> shift & 0xFF) >> drop)) <= 1;
    }
    if (near) shown[i] = reference[i];  // the rest, to be told apart below
  }
  return SameValues(shown, reference, c.outputWidth);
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
  Frame frame = MakeFrame(c);
  const auto shown = ExpectTilesMatchTheSerialDrawing([&] { return Shown(c, frame); }, c.what, {1, 2});
  EXPECT_TRUE(WithinALevel(shown, frame, c)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentStretch, ::testing::ValuesIn(kCases));

// No output of the window system has 16-bit pixels: such a display is given to the stretch
// itself, which goes through 32-bit pixels and puts the picture in its place.
TEST(FrameStretchOnA16BitDisplay, ShowsTheFrameCentred) {
  for (const StretchCase& c : {kCases[0], kCases[3]}) {
    Frame frame = MakeFrame(c);
    std::vector<std::uint16_t> display(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
    const PixelPlane from{frame.words.data(), frame.pitch, frame.width, frame.height, SDL_PIXELFORMAT_RGB888};
    const PixelPlane to{display.data(), c.outputWidth * 2, c.outputWidth, c.outputHeight, SDL_PIXELFORMAT_RGB565};
    ASSERT_TRUE(FrameStretch{}.Stretch(from, {0, 0, frame.width, frame.height}, to, c.shown));
    std::vector<std::uint32_t> shown(display.size());
    std::transform(display.begin(), display.end(), shown.begin(), Widened565);
    EXPECT_TRUE(WithinALevel(shown, frame, c, {5, 6, 5})) << c.what;
  }
}

}  // namespace
