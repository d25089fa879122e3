// A frame on a larger display shows as pixman's own filters stretch it (centred; the whole multiple
// by nearest neighbour, the rest bilinear) on either output at any thread count; windowed, unchanged.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../support/draw_threads.h"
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

// `source` over `at` in `target`, by nearest neighbour where `at` is a whole multiple of it.
void Composite(pixman_image_t* source, pixman_image_t* target, const SDL_Rect& at) {
  const int width = pixman_image_get_width(source), height = pixman_image_get_height(source);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(width) / at.w),
                              pixman_double_to_fixed(static_cast<double>(height) / at.h));
  pixman_image_set_transform(source, &scale);
  const bool whole = at.w % width == 0 && at.h % height == 0;
  pixman_image_set_filter(source, whole ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, at.x, at.y, at.w, at.h);
}

// What the display should show, by pixman alone.
std::vector<std::uint32_t> Expected(const StretchCase& c, std::vector<std::uint32_t> frame, int pitch) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
  const pixman_format_code_t format = c.kind == k32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5;
  pixman_image_t* images[] = {
      pixman_image_create_bits(format, c.frameWidth, c.frameHeight, frame.data(), pitch),
      pixman_image_create_bits(PIXMAN_x8r8g8b8, c.frameWidth * c.multiple, c.frameHeight * c.multiple, nullptr, 0),
      pixman_image_create_bits(PIXMAN_x8r8g8b8, c.outputWidth, c.outputHeight, shown.data(), c.outputWidth * 4)};
  Composite(images[0], images[1], {0, 0, c.frameWidth * c.multiple, c.frameHeight * c.multiple});
  Composite(images[1], images[2], c.shown);
  for (pixman_image_t* image : images) pixman_image_unref(image);
  for (std::uint32_t& pixel : shown) pixel &= 0xFFFFFF;
  return shown;
}

// The frame shown once in a new window of the output's size.
std::vector<std::uint32_t> Shown(const StretchCase& c, std::vector<std::uint32_t>& frame, int pitch) {
  EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  DDrawTestCapturePresents(true);
  HWND__ window{};
  window.sdlWindow = SDL_CreateWindow("stretch", 0, 0, c.outputWidth, c.outputHeight, 0);
  SDL_Renderer* renderer = c.byRenderer ? SDL_CreateRenderer(window.sdlWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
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

TEST_P(PresentStretch, ShowsWhatPixmanStretches) {
  const StretchCase& c = GetParam();
  const int pitch = c.frameWidth * (c.kind == k32 ? 4 : 2);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(pitch / 4) * c.frameHeight);
  std::generate(frame.begin(), frame.end(), std::mt19937(7));  // each filter and misplaced sample shows
  const auto shown = ExpectTilesMatchTheSerialDrawing([&] { return Shown(c, frame, pitch); }, c.what, {1, 2});
  EXPECT_TRUE(SameValues(shown, Expected(c, frame, pitch), c.outputWidth)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentStretch, ::testing::ValuesIn(kCases));

}  // namespace
