// The shown-texel bits of a texture against a plain scan of its texels: for every row
// and column range (widths ending inside a word, ranges starting and ending anywhere in
// one), the stretches of texels that show, joined across short gaps, must be the same.
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "d3d/shown_texel_bits.h"

namespace {

struct BitsCase { const char* name; DDrawPixelKind kind; TransparentTexels test; int width; };  // 32-bit or A1R5G5B5

class ShownTexelBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(ShownTexelBitsTest, ShownStretchesMatchAScan) {
  const BitsCase& param = GetParam();
  constexpr int kHeight = 7;
  const bool wide = param.kind != DDrawPixelKind::A1R5G5B5;
  const DWORD alphaMask = wide ? 0xFF000000u : 0x8000u, colourMask = wide ? 0x00FFFFFFu : 0x7FFFu, key = 0x7F00u;
  // Rows all hidden, all shown, and runs of both crossing word edges; last, hidden runs
  // either side of the device's gap of 32, and one longer than a word, each after a pair
  // of shown texels. Texels stored as `wide` says.
  auto hiddenInLastRow = [](int x) {
    x %= 31 + 32 + 33 + 64 + 4 * 2;
    for (const int run : {31, 32, 33, 64}) {
      if (x < 2) return false;
      if (x < 2 + run) return true;
      x -= 2 + run;
    }
    return false;
  };
  std::mt19937 random(7);
  std::vector<DWORD> texels(static_cast<std::size_t>(param.width) * kHeight);
  std::vector<std::uint16_t> narrow(texels.size());
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const int x = static_cast<int>(i) % param.width, y = static_cast<int>(i) / param.width;
    const bool hidden = y == kHeight - 1 ? hiddenInLastRow(x)
                        : y == 0 || (y != 1 && (random() % (y + 2) != 0) == ((x / (3 + y * 11)) % 2 == 0));
    const DWORD colour = random() & colourMask;
    texels[i] = hidden ? (param.test.keyed ? key : colour) : (colour | alphaMask);
    narrow[i] = static_cast<std::uint16_t>(texels[i]);
  }
  const TextureSampler t{wide ? reinterpret_cast<const BYTE*>(texels.data()) : reinterpret_cast<const BYTE*>(narrow.data()),
                         param.width * (wide ? 4 : 2), param.width, kHeight, param.kind, param.test.keyed, key, colourMask,
                         false, false, 1};
  const ShownTexelBits bits(t, param.test);
  auto shows = [&](int x, int y) {
    const DWORD texel = texels[static_cast<std::size_t>(y) * param.width + x];
    return !(param.test.keyed && (texel & colourMask) == key) &&
           !(param.test.alphaZero && param.kind != DDrawPixelKind::X8R8G8B8 && (texel & alphaMask) == 0);
  };
  // Gaps of one texel split every stretch; of seven, only the rows' wider ones; of 32 (the
  // device's own), only the last row's longest.
  for (const int gap : {1, 7, 32}) {
    for (int y = 0; y < kHeight; ++y) {
      for (int left = 0; left < param.width; ++left) {
        std::vector<TexelColumns> scanned;
        for (int right = left; right < param.width; ++right) {
          if (shows(right, y)) {
            if (!scanned.empty() && right - scanned.back().last - 1 < gap) {
              scanned.back().last = right;
            } else {
              scanned.push_back({right, right});
            }
          }
          std::vector<TexelColumns> got;
          bits.ForEachStretch(y, left, right, gap, [&](int first, int last) { got.push_back({first, last}); });
          ASSERT_EQ(got, scanned) << "gap " << gap << ", row " << y << " [" << left << ", " << right << "]";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndTests, ShownTexelBitsTest,
    ::testing::Values(BitsCase{"Alpha32", DDrawPixelKind::A8R8G8B8, {false, true}, 150},
                      BitsCase{"Keyed32", DDrawPixelKind::X8R8G8B8, {true, false}, 64},
                      BitsCase{"KeyedAlpha32", DDrawPixelKind::A8R8G8B8, {true, true}, 129},
                      BitsCase{"Alpha16", DDrawPixelKind::A1R5G5B5, {false, true}, 200},
                      BitsCase{"Keyed16", DDrawPixelKind::A1R5G5B5, {true, false}, 37}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing threads that meet a new version of a big picture at once share one build of
// its bits: the others are told none is ready and scan their own region meanwhile.
TEST(ShownTexelBitsCache, ThreadsAskingAtOnceShareOneBuild) {
  constexpr int kThreads = 8, kSide = 1024;
  const std::vector<DWORD> texels(kSide * kSide, 0xFF000000u);
  DrawContext c{};
  c.transparent = {false, true};
  for (std::uint64_t version = 1; version <= 4; ++version) {
    c.textures[0] = {reinterpret_cast<const BYTE*>(texels.data()), kSide * 4, kSide, kSide, DDrawPixelKind::A8R8G8B8,
                     false, 0, 0x00FFFFFFu, false, false, version};
    std::barrier start(kThreads);
    std::vector<std::shared_ptr<const ShownTexelBits>> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        got[i] = FindShownTexelBits(c, true);
      });
    }
    for (std::thread& thread : threads) thread.join();
    const std::shared_ptr<const ShownTexelBits> kept = FindShownTexelBits(c, false);
    ASSERT_NE(kept, nullptr) << "version " << version;
    for (const auto& bits : got) EXPECT_TRUE(bits == nullptr || bits == kept) << "version " << version;
  }
}

}  // namespace
