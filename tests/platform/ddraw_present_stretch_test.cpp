// A frame on a larger display shows stretched as a monitor shows a lower mode (centred; the
// whole multiple by nearest neighbour, the rest bilinear) on either output at any thread
// count, and on a display of 16-bit pixels; windowed, unchanged. What each should show is
// worked out pixel by pixel here, by none of the stretch's own means.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "../support/draw_threads.h"
#include "ddraw/frame_stretch.h"
#include "ddraw/presenter.h"
#include "testing.h"
#include "window/hwnd.h"

namespace {

enum Output { kSurface, kRenderer, kDisplay565 };  // the window's surface, SDL's software renderer, or neither

struct StretchCase {
  const char* what;
  int frameWidth, frameHeight;
  DDrawPixelKind kind;
  int outputWidth, outputHeight;
  Output output;
  SDL_Rect shown;  // where the frame goes
  int multiple;    // drawn at first by nearest neighbour
};

constexpr auto k32 = DDrawPixelKind::X8R8G8B8;
constexpr SDL_Rect kCentred{240, 0, 1440, 1080};
constexpr StretchCase kCases[] = {
    {"full screen", 1024, 768, k32, 1920, 1080, kSurface, kCentred, 1},
    {"16-bit full screen", 1024, 768, DDrawPixelKind::RGB565, 1920, 1080, kSurface, kCentred, 1},
    {"a whole multiple", 640, 360, k32, 1920, 1080, kSurface, {0, 0, 1920, 1080}, 3},
    {"a multiple and the rest", 512, 384, k32, 1920, 1080, kSurface, kCentred, 2},
    {"bars above and below", 1024, 768, k32, 1280, 1024, kSurface, {0, 32, 1280, 960}, 1},
    {"windowed", 1024, 768, k32, 1024, 768, kSurface, {0, 0, 1024, 768}, 1},
    {"full screen by a renderer", 1024, 768, k32, 1920, 1080, kRenderer, kCentred, 1},
    {"a multiple and the rest by a renderer", 512, 384, k32, 1920, 1080, kRenderer, kCentred, 2},
    {"windowed by a renderer", 1024, 768, k32, 1024, 768, kRenderer, {0, 0, 1024, 768}, 1},
    {"full screen on a 16-bit display", 1024, 768, k32, 1920, 1080, kDisplay565, kCentred, 1},
    {"a multiple and the rest on a 16-bit display", 512, 384, k32, 1920, 1080, kDisplay565, kCentred, 2},
};

std::uint16_t To565(std::uint32_t rgb) { return (rgb >> 8 & 0xF800) | (rgb >> 5 & 0x7E0) | (rgb >> 3 & 0x1F); }

// A 5-6-5 pixel as 0xRRGGBB, each channel widened by repeating its top bits.
std::uint32_t Widened565(std::uint16_t pixel) {
  const std::uint32_t red = pixel >> 11, green = (pixel >> 5) & 63, blue = pixel & 31;
  return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

// Pixel (x, y) of the frame as 0xRRGGBB. Neighbours differ by a few levels only, so that a
// sample taken a fraction of a pixel away, or by the other filter, shows beyond the level
// allowed for rounding.
std::uint32_t FramePixel(const StretchCase& c, int x, int y) {
  const auto wave = [](int t) { return static_cast<std::uint32_t>(t % 510 < 256 ? t % 510 : 510 - t % 510); };
  const std::uint32_t rgb = wave(11 * x + 3 * y) << 16 | wave(13 * y + 2 * x) << 8 | wave(7 * x + 9 * y + 100);
  return c.kind == k32 ? rgb : Widened565(To565(rgb));
}

// What the output of `c` shows: each pixel of the place weighing the four pixels of the frame
// at the whole multiple (each pixel repeated) nearest its centre's place (beyond the edges,
// the edges' own); black outside the place.
std::vector<std::uint32_t> Reference(const StretchCase& c) {
  const auto along = [&c](int i, int count, int size) {  // the frame pixels under the two nearest, the second's weight
    const double at = (i + 0.5) * size * c.multiple / count - 0.5, before = std::floor(at);
    const auto under = [&](double n) { return std::clamp(static_cast<int>(n), 0, size * c.multiple - 1) / c.multiple; };
    return std::tuple{under(before), under(before + 1), at - before};
  };
  std::vector<std::uint32_t> frame, shown(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
  for (int at = 0; at < c.frameWidth * c.frameHeight; ++at) frame.push_back(FramePixel(c, at % c.frameWidth, at / c.frameWidth));
  std::vector<decltype(along(0, 1, 1))> columns;
  for (int x = 0; x < c.shown.w; ++x) columns.push_back(along(x, c.shown.w, c.frameWidth));
  for (int y = 0; y < c.shown.h; ++y) {
    const auto [top, bottom, v] = along(y, c.shown.h, c.frameHeight);
    for (int x = 0; x < c.shown.w; ++x) {
      const auto [left, right, u] = columns[x];
      const std::uint32_t corners[] = {frame[top * c.frameWidth + left], frame[top * c.frameWidth + right],
                                       frame[bottom * c.frameWidth + left], frame[bottom * c.frameWidth + right]};
      for (const int shift : {16, 8, 0}) {
        const auto level = [&](int corner) { return static_cast<double>(corners[corner] >> shift & 0xFF); };
        const double mixed = (level(0) * (1 - u) + level(1) * u) * (1 - v) + (level(2) * (1 - u) + level(3) * u) * v;
        shown[static_cast<std::size_t>(c.shown.y + y) * c.outputWidth + c.shown.x + x] |= std::lround(mixed) << shift;
      }
    }
  }
  return shown;
}

// The frame shown once: in a new window of the output's size, or, as no output of the
// window system has 16-bit pixels, on such a display given to the stretch itself.
std::vector<std::uint32_t> Shown(const StretchCase& c, std::vector<std::uint32_t>& frame) {
  const int pitch = c.frameWidth * (c.kind == k32 ? 4 : 2);
  if (c.output == kDisplay565) {
    std::vector<std::uint16_t> display(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
    const PixelPlane from{frame.data(), pitch, c.frameWidth, c.frameHeight, SDL_PIXELFORMAT_RGB888};
    const PixelPlane to{display.data(), c.outputWidth * 2, c.outputWidth, c.outputHeight, SDL_PIXELFORMAT_RGB565};
    EXPECT_TRUE(FrameStretch{}.Stretch(from, {0, 0, c.frameWidth, c.frameHeight}, to, c.shown));
    std::vector<std::uint32_t> shown(display.begin(), display.end());
    for (std::uint32_t& pixel : shown) pixel = Widened565(pixel);
    return shown;
  }
  EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  DDrawTestCapturePresents(true);
  HWND__ window{};
  window.sdlWindow = SDL_CreateWindow("stretch", 0, 0, c.outputWidth, c.outputHeight, 0);
  auto* renderer = c.output == kRenderer ? SDL_CreateRenderer(window.sdlWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  DDrawTestImage image;
  {
    WindowPresenter presenter(&window);
    const RECT whole{0, 0, c.frameWidth, c.frameHeight};
    presenter.Show({reinterpret_cast<BYTE*>(frame.data()), pitch, static_cast<DWORD>(c.frameWidth),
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
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(c.frameWidth) * c.frameHeight);  // room for either depth
  for (int at = 0; at < c.frameWidth * c.frameHeight; ++at) {
    const std::uint32_t rgb = FramePixel(c, at % c.frameWidth, at / c.frameWidth);
    if (c.kind == k32) frame[at] = rgb;
    else reinterpret_cast<std::uint16_t*>(frame.data())[at] = To565(rgb);
  }
  std::vector<std::uint32_t> shown = ExpectTilesMatchTheSerialDrawing([&] { return Shown(c, frame); }, c.what, {1, 2});
  const std::vector<std::uint32_t> reference = Reference(c);
  for (std::size_t i = 0; i < std::min(shown.size(), reference.size()); ++i) {
    const auto near = [&](int shift) {  // within one level at the display's depth of the channel
      const int drop = c.output == kDisplay565 ? 2 + (shift != 8) : 0;
      return std::abs(int((shown[i] >> shift & 0xFF) >> drop) - int((reference[i] >> shift & 0xFF) >> drop)) <= 1;
    };
    if (near(16) && near(8) && near(0)) shown[i] = reference[i];  // the rest, to be told apart below
  }
  EXPECT_TRUE(SameValues(shown, reference, c.outputWidth)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentStretch, ::testing::ValuesIn(kCases));

}  // namespace
