// A test scene drawn in every blend mode on 32-bit and RGB565 targets and compared
// with golden pictures (tests/softrender/golden/scene<bits>_mode<m>.bmp). The scene
// has an alpha sprite (whole, clipped and stretched mirrored), a keyed sprite (whole
// and stretched), a tinted palette sprite and a keyed sprite under a blend graph.
// Run with VANTOREL_UPDATE_GOLDEN=1 to write the pictures anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../support/build_places.h"
#include "bmp_file.h"
#include "graphics/blend_tables.h"
#include "soft_test_images.h"
#include "softrender/blit_kernels.h"

namespace {

// For the 16-bit kind the channels are packed as RGB565, keeping the top 5 bits of red, 6 of green
// and 5 of blue. For example, (255, 120, 40) gives 0xF800 | 0x3C0 | 5 = 0xFBC5; for the 32-bit
// kind the same colour is 0x00FF7828.
std::uint32_t Colour(int kind, int r, int g, int b) {
  if (kind == MEMIMG_KIND_16BIT) return static_cast<std::uint32_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
  return static_cast<std::uint32_t>(b | (g << 8) | (r << 16));
}

// The alpha goes just above the colour: bits 16 to 23 above an RGB565 word, bits 24 to 31 above a
// 32-bit pixel.
std::uint32_t WithAlpha(int kind, std::uint32_t colour, int alpha) {
  return colour | static_cast<std::uint32_t>(alpha) << (kind == MEMIMG_KIND_16BIT ? 16 : 24);
}

// Each key is pure green in its own format; 0x07E0 sets all six green bits of an RGB565 word.
constexpr std::uint32_t kGreenKey32 = 0x0000FF00;
constexpr std::uint32_t kGreenKey16 = 0x07E0;

// Builds the target and its sprites once in the constructor; Draw then blits every sprite onto the
// target, which the test encodes afterwards.
struct Scene {
  explicit Scene(int kind)
      : kind(kind),
        target(192, 128, kind),
        disc(40, 40, kind, 0, 1, 0, 1),
        diamond(32, 32, kind, 0, 0, kind == MEMIMG_KIND_16BIT ? kGreenKey16 : kGreenKey32, 1),
        stripes(24, 24, kind, 1, 0, 0, 1),
        graph(32, 32, MEMIMG_KIND_BYTE) {
    // Red rises from 0 to 255 across the 192 columns and green is twice the row. Blue alternates
    // between 200 and 90 in 16-pixel squares.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 192; ++x) target.Set(x, y, Colour(kind, x * 255 / 191, y * 2, ((x / 16 + y / 16) % 2) ? 200 : 90));
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // The distance is measured from the disc's centre at 19.5. Alpha is 255 up to 8, 0 from 19
        // on, and linear between; at 13.5 it is 255 x 5.5 / 11 = 127.
        const double r = std::hypot(x - 19.5, y - 19.5);
        const int alpha = r >= 19 ? 0 : r <= 8 ? 255 : static_cast<int>(255 * (19 - r) / 11);
        disc.Set(x, y, WithAlpha(kind, Colour(kind, 255, 120 + y * 3, 40), alpha));
      }
    }
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Pixels outside the Manhattan radius take the key colour. The graph rises from 0 at
        // column 0 to 255 at column 31 and is the same on every row.
        const bool inside = std::abs(x - 16) + std::abs(y - 16) < 15;
        diamond.Set(x, y, inside ? Colour(kind, 30, 90 + x * 5, 255 - y * 4) : diamond->transparentColor);
        graph.Set(x, y, static_cast<std::uint32_t>(x * 255 / 31));
      }
    }
    const int palette[8][3] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 0, 255},
                               {255, 255, 0}, {0, 255, 255},   {255, 0, 255}, {128, 128, 128}};
    for (int i = 0; i < 8; ++i) stripes.SetPaletteEntry(i, Colour(kind, palette[i][0], palette[i][1], palette[i][2]));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) stripes.Set(x, y, (x + y) % 12 < 2 ? 0 : 1 + (x / 4 + y / 6) % 7);
    // The run tables are built only after every pixel is final, so they describe the pixels that
    // are drawn.
    for (TestImage* img : {&disc, &diamond, &stripes}) img->BuildRunTable();
    MakeBlendRampTable(nullptr, 100, 255);
  }

  void Draw(int mode) {
    // Modes 0 and 4 draw at parameter 255, the others at 160.
    const SoftDrawState state = MakeState(mode, mode == 0 || mode == 4 ? 255 : 160, 0xFFFFFF, 1);
    SoftDrawState tinted = state;
    tinted.tint = 0x60A0FF;  // red 96, green 160, blue 255
    BlitMemImgKernels(target.get(), disc.get(), 10, 10, 1, nullptr, state);
    // The negative left edge clips part of this disc at the target's left side.
    BlitMemImgKernels(target.get(), disc.get(), -15, 80, 1, nullptr, state);
    BlitMemImgKernels(target.get(), diamond.get(), 60, 10, 1, nullptr, state);
    const RECT enlarged{60, 60, 124, 124};
    // 64 by 64 from a 32 by 32 sprite: the diamond drawn at twice its size.
    BlitMemImgScaledKernels(target.get(), diamond.get(), &enlarged, 1, nullptr, state);
    BlitMemImgKernels(target.get(), stripes.get(), 130, 10, 1, nullptr, tinted);
    // The left edge is larger than the right, which gives the mirrored stretch; the part past
    // column 191 is clipped.
    const RECT mirrored{210, 44, 150, 104};
    BlitMemImgScaledKernels(target.get(), disc.get(), &mirrored, 1, nullptr, state);
    // The graph has the same 32 by 32 size as the diamond, so every diamond pixel reads a weight
    // that grows from left to right.
    BlitMemImgKernels(target.get(), diamond.get(), 128, 88, 1, graph.get(), state);
  }

  int kind;
  TestImage target, disc, diamond, stripes, graph;
};

class GoldenScene : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GoldenScene, MatchesThePicture) {
  const auto [kind, mode] = GetParam();
  Scene scene(kind);
  scene.Draw(mode);
  const std::vector<std::uint8_t> picture = EncodeBmp(*scene.target.get());
  // A nonzero kind names the file scene32, a zero kind scene565; for example, kind 32-bit and mode
  // 2 give scene32_mode2.bmp.
  const std::string path = std::string(build_places::kSoftrenderGoldens) + "/scene" + (kind ? "32" : "565") + "_mode" +
                           std::to_string(mode) + ".bmp";
  // Any value of the variable, even an empty one, writes the picture and skips the comparison.
  if (std::getenv("VANTOREL_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WriteFileBytes(path, picture)) << path;
    return;
  }
  std::vector<std::uint8_t> golden;
  ASSERT_TRUE(ReadFileBytes(path, &golden)) << path;
  // The whole encoded file is compared byte for byte, header included.
  EXPECT_TRUE(golden == picture) << path << " differs from the drawn scene";
}

// Two kinds by five modes: ten pictures.
INSTANTIATE_TEST_SUITE_P(EveryModeAndKind, GoldenScene,
                         ::testing::Combine(::testing::Values(MEMIMG_KIND_16BIT, MEMIMG_KIND_32BIT),
                                            ::testing::Values(0, 1, 2, 3, 4)));

}  // namespace
