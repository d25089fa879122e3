// Turned sprites, whose two triangles are drawn a row of both at a time (long rows cut to
// the pixels that may show a texel, added glows from their texels' addends), leave every
// pixel as the two triangles drawn one after the other do: random sprites, some in a
// clear margin, some a sheet's cell, some round (whose corners diagonal cuts leave out)
// and reaching past the texture's or the cell's edges, at random angles, scales
// and sub-pixel places (some over the target's edges, some quads bent out of true), in
// each set-up the library draws with, on 32- and 16-bit targets, serially (SSE2 lanes) and
// in tiles (AVX2 lanes, some seeds also against the general path).
#include <cmath>
#include <random>

#include "../support/draw_threads.h"
#include "d3d_fixture.h"

namespace {

constexpr int kPairWidth = 160, kPairHeight = 120;

struct SpriteStates {
  const char* name;
  bool modulate;  // texel x diffuse, else the texel alone
  DWORD blend[3];  // enable, source, destination
  bool bilinear;
  bool keyed;
  bool alphaTest;
};

const SpriteStates kSpriteStates[] = {
    {"opaque", false, {FALSE, D3DBLEND_ONE, D3DBLEND_ZERO}, false, false, false},
    {"alpha", false, {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, false, false, false},
    {"alpha, tinted", true, {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, false, false, false},
    {"add, tinted", true, {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, false, false, false},
    {"keyed, alpha-tested", false, {FALSE, D3DBLEND_ONE, D3DBLEND_ZERO}, false, true, true},
    {"alpha, filtered", true, {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, true, false, false},
};

class D3DTrianglePairs : public D3DTest {
 protected:
  void TearDown() override {
    D3DTestDrawTrianglesApart(false);
    D3DTest::TearDown();
  }

  // Where a sprite's picture lies in its texture, in texture coordinates.
  struct Cell {
    float u, v, width, height;
  };

  // The six vertices of a sprite of w x h texels turned by `angle` and scaled about
  // (cx, cy), as the library sends it; `bend` moves the bottom-right corner off true.
  // Its texture coordinates reach `reach` of its cell past each edge.
  static std::vector<TexturedVertex> Sprite(float cx, float cy, int w, int h, float scale, double angle, float bend,
                                            DWORD diffuse, float reach, const Cell& cell) {
    const float c = static_cast<float>(std::cos(angle)) * scale, s = static_cast<float>(std::sin(angle)) * scale;
    auto corner = [&](float gx, float gy) {
      const float dx = (gx - 0.5f) * w, dy = (gy - 0.5f) * h;
      return At(cx + dx * c - dy * s, cy + dx * s + dy * c, cell.u + (gx * (1 + 2 * reach) - reach) * cell.width,
                cell.v + (gy * (1 + 2 * reach) - reach) * cell.height, diffuse);
    };
    TexturedVertex tl = corner(0, 0), tr = corner(1, 0), bl = corner(0, 1), br = corner(1, 1);
    br.x += bend;
    br.y -= bend;
    return {tl, tr, bl, br, bl, tr};
  }

  // The target after the seeded sprites, drawn with the triangles of each pair apart or
  // not (or by the general path); the number of pairs drawn together on the way, and
  // of those that added their texels' addends.
  std::vector<DWORD> Render(const SpriteStates& setUp, const DDPIXELFORMAT& format, unsigned seed, bool apart,
                            int* joined, int* added, bool general = false) {
    std::mt19937 random(seed);
    auto uniform = [&random](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    IDirectDrawSurface7* target =
        MakeSurface(kPairWidth, kPairHeight, format, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    std::vector<DWORD> background(kPairWidth * kPairHeight);
    for (DWORD& pixel : background) pixel = random();
    PutPixels(target, background, kPairWidth, kPairHeight);
    const int w = 4 + static_cast<int>(random() % 60), h = 4 + static_cast<int>(random() % 60);
    // Some pictures are a sheet's middle cell, between cells that show, and the sprites
    // draw each of its three cells in turn.
    const bool inSheet = seed % 5 == 4;
    const int sheetWidth = inSheet ? 3 * w : w, sheetHeight = inSheet ? 2 * h : h;
    const int cellLeft = inSheet ? w : 0, cellTop = inSheet ? h / 2 : 0;
    auto cell = [&](int sprite) {
      const int left = inSheet ? sprite % 3 * w : 0;
      return Cell{static_cast<float>(left) / sheetWidth, static_cast<float>(cellTop) / sheetHeight,
                  static_cast<float>(w) / sheetWidth, static_cast<float>(h) / sheetHeight};
    };
    IDirectDrawSurface7* texture =
        MakeSurface(sheetWidth, sheetHeight, Argb8888(), DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
    std::vector<DWORD> sheet(static_cast<std::size_t>(sheetWidth) * sheetHeight);
    for (DWORD& texel : sheet) texel = random() % 4 == 0 ? random() & 0x00FFFFFFu : random();
    // Every other sprite shows only a box inside a clear (and keyed) margin. Every other
    // pair of seeds shows only the ellipse in that box (touching the texture's edges
    // where there is no margin, where coordinates past them clamp onto it).
    const DWORD clear = 0x00123456u;
    const int marginX = seed % 2 == 0 ? 0 : 1 + static_cast<int>(random() % (w / 3 + 1));
    const int marginY = seed % 2 == 0 ? 0 : 1 + static_cast<int>(random() % (h / 3 + 1));
    const bool round = seed % 4 >= 2;
    const float reach = round ? 0.25f : 0.0f;
    auto inEllipse = [&](int x, int y) {
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - marginX), dy = (y + 0.5 - h / 2.0) / (h / 2.0 - marginY);
      return dx * dx + dy * dy <= 1;
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x < marginX || x >= w - marginX || y < marginY || y >= h - marginY || (round && !inEllipse(x, y))) {
          sheet[(cellTop + y) * sheetWidth + cellLeft + x] = clear;
        }
      }
    }
    PutPixels(texture, sheet, sheetWidth, sheetHeight);
    DDCOLORKEY key{clear, clear};
    EXPECT_EQ(texture->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

    D3DTestDrawTrianglesApart(apart);
    D3DTestUseGeneralPathOnly(general);
    StartDevice(target);
    UseTexture(texture);
    if (setUp.modulate) {
      SetStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    } else {
      TexelsOnly();
    }
    SetBlend(setUp.blend[0] != FALSE, setUp.blend[1], setUp.blend[2]);
    EXPECT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, setUp.bilinear ? D3DTFG_LINEAR : D3DTFG_POINT), D3D_OK);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, setUp.keyed), D3D_OK);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, setUp.alphaTest), D3D_OK);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHAREF, random() % 256), D3D_OK);
    const int before = D3DTestJoinedPairs(), addedBefore = D3DTestAddendPairs();
    for (int sprite = 0; sprite < 8; ++sprite) {
      const float cx = uniform(-30, kPairWidth + 30), cy = uniform(-30, kPairHeight + 30);
      const float bend = random() % 4 == 0 ? uniform(-3, 3) : 0.0f;
      const DWORD diffuse = random() % 2 == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(random());
      EXPECT_EQ(Draw(D3DPT_TRIANGLELIST,
                     Sprite(cx, cy, w, h, uniform(0.3f, 4.0f), uniform(0, 6.3f), bend, diffuse, reach, cell(sprite))),
                D3D_OK);
    }
    std::vector<DWORD> pixels = EndDeviceAndRead(target);
    *joined = D3DTestJoinedPairs() - before;
    *added = D3DTestAddendPairs() - addedBefore;
    texture->Release();
    target->Release();
    return pixels;
  }
};

TEST_F(D3DTrianglePairs, PairsDrawnEitherWayShowWhatTheGeneralPathShows) {
  const KeepDrawThreads kept;
  for (const DDPIXELFORMAT& format : {Xrgb8888Format(), Rgb565Format()}) {
    for (const SpriteStates& setUp : kSpriteStates) {
      int joinedInAll = 0, addedInAll = 0;
      for (int threads : {0, 3}) {
        SetDrawThreads(threads);
        D3DTestUseSse2Only(threads == 0);
        for (unsigned seed = 1; seed <= 25; ++seed) {
          int joined = 0, added = 0, none = 0;
          const std::vector<DWORD> apart = Render(setUp, format, seed, true, &none, &none);
          const std::vector<DWORD> together = Render(setUp, format, seed, false, &joined, &added);
          const bool checksGeneral = threads != 0 && seed % 3 == 0;
          const std::vector<DWORD> general =
              checksGeneral ? Render(setUp, format, seed, true, &none, &none, true) : apart;
          EXPECT_EQ(none, 0);
          joinedInAll += joined;
          addedInAll += added;
          for (std::size_t i = 0; i < apart.size(); ++i) {
            ASSERT_EQ(together[i], apart[i]) << setUp.name << ", " << format.dwRGBBitCount << "-bit, seed " << seed
                                             << ", " << threads << " draw threads: pixel (" << i % kPairWidth << ", "
                                             << i / kPairWidth << ")";
            ASSERT_EQ(apart[i], general[i]) << setUp.name << ", seed " << seed << ": the general path, pixel " << i;
          }
        }
      }
      // Filtered draws take the general path, whose triangles are always drawn apart.
      if (setUp.bilinear) {
        EXPECT_EQ(joinedInAll, 0) << setUp.name;
      } else {
        EXPECT_GT(joinedInAll, 0) << setUp.name << ": no pair was drawn a row of both at a time";
      }
      // Glows drawn larger than their texels add those texels' addends, on a 32-bit
      // target.
      const bool adds = setUp.blend[2] == D3DBLEND_ONE && format.dwRGBBitCount == 32;
      EXPECT_EQ(addedInAll > 0, adds) << setUp.name << ", " << format.dwRGBBitCount << "-bit";
    }
  }
}

}  // namespace

// A sheet's cell drawn smaller than its texels, its left edge a hair right of a pixel
// centre: snapped to the subpixels, the edge takes that pixel, whose texel then lies
// left of the cell, in the next cell, which shows. A row cut to the cell's shown texels
// must keep it, however far those lie.
TEST_F(D3DTrianglePairs, RowsKeepTheNeighbouringCellsTexelsTheirEdgePixelsRead) {
  constexpr int kSheetWidth = 64, kCellLeft = 16, kCellRight = 48;
  IDirectDrawSurface7* texture = MakeTexture(kSheetWidth, 8);
  std::vector<DWORD> texels(kSheetWidth * 8);
  for (int x = 0; x < kSheetWidth; ++x) {
    const bool shows = x < kCellLeft || x >= kCellRight || (x >= 28 && x < 36);
    for (int y = 0; y < 8; ++y) texels[y * kSheetWidth + x] = shows ? 0xFFC02040u : 0x00000000u;
  }
  PutPixels(texture, texels, kSheetWidth, 8);
  std::vector<DWORD> pictures[2];
  for (bool apart : {true, false}) {
    D3DTestDrawTrianglesApart(apart);
    IDirectDrawSurface7* target = MakeTarget(32, 24);
    StartDevice(target);
    UseTexture(texture);
    TexelsOnly();
    SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // Four pixels a cell of 32 texels wide, slanted so that it is no upright rectangle.
    const float left = 10.001f, right = left + 8, u0 = static_cast<float>(kCellLeft) / kSheetWidth,
                u1 = static_cast<float>(kCellRight) / kSheetWidth;
    const TexturedVertex tl = At(left, 2, u0, 0), tr = At(right, 2.5f, u1, 0), bl = At(left, 12, u0, 1),
                         br = At(right, 12.5f, u1, 1);
    EXPECT_EQ(Draw(D3DPT_TRIANGLELIST, std::vector<TexturedVertex>{tl, tr, bl, br, bl, tr}), D3D_OK);
    pictures[apart ? 0 : 1] = EndDeviceAndRead(target);
  }
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  for (std::size_t i = 0; i < pictures[0].size(); ++i) {
    ASSERT_EQ(pictures[1][i], pictures[0][i]) << "pixel (" << i % 32 << ", " << i / 32 << ")";
  }
  EXPECT_NE(pictures[0][5 * 32 + 10], pictures[0][5 * 32 + 9]) << "the edge's pixel shows the next cell";
}
