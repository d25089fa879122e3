// A large texture of a few marks on transparent texels, drawn upright, is shaded only
// near its marks: the target matches visiting every pixel, also after its texels change.
#include <cmath>
#include <random>

#include "../support/draw_threads.h"
#include "../support/same_values.h"
#include "d3d_fixture.h"

namespace {

struct SparseCase {
  const char* name;
  DDPIXELFORMAT target, texture;
  bool keyed;  // else alpha 0 hides a texel, under the source-alpha blend
  float left, top, scale;  // a negative scale mirrors
  int textureWidth = 320, textureHeight = 64;
};

class D3DSparseTexels : public D3DTest {
 protected:
  // The target after drawing the marks of seed 1, then those of seed 2, each on the
  // whole texture.
  std::vector<DWORD> Render(const SparseCase& c) {
    const int width = c.textureWidth, height = c.textureHeight;
    IDirectDrawSurface7* target = MakeTarget(TargetWidth(c), TargetHeight(c), c.target);
    IDirectDrawSurface7* texture = MakeTexture(width, height, c.texture);
    DDCOLORKEY key{c.texture.dwGBitMask, c.texture.dwGBitMask};
    EXPECT_EQ(texture->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    StartDevice(target);
    TexelsOnly();
    SetBlend(!c.keyed, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, c.keyed), D3D_OK);
    UseTexture(texture);
    const float size = std::abs(c.scale), u0 = c.scale < 0 ? 1.0f : 0.0f;
    const float right = c.left + width * size - 0.5f, bottom = c.top + height * size - 0.5f;
    const DWORD alpha = c.texture.dwRGBAlphaBitMask;
    for (unsigned seed : {1u, 2u}) {
      std::mt19937 random(seed);
      std::vector<DWORD> texels(width * height, c.keyed ? c.texture.dwGBitMask : random() & ~alpha);
      for (int mark = 0; mark < 20; ++mark) {
        const int at = static_cast<int>(random() % (width * (height - 2) - 2));
        for (int i = 0; i < 9; ++i) texels[at + i / 3 * width + i % 3] = alpha | (random() & c.texture.dwBBitMask);
      }
      PutPixels(texture, texels, width, height);
      EXPECT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(c.left - 0.5f, c.top - 0.5f, right, bottom, u0, 0, 1 - u0, 1)), D3D_OK);
    }
    return EndDeviceAndRead(target);
  }
  static int TargetWidth(const SparseCase& c) { return c.textureWidth + 32; }
  static int TargetHeight(const SparseCase& c) { return c.textureHeight + 32; }
};

}  // namespace

TEST_F(D3DSparseTexels, LeavingOutTransparentTexelsOfASparseTextureChangesNoBit) {
  const SparseCase cases[] = {{"keyed, cut at the edges", Xrgb8888Format(), Rgb565Format(), true, -30, -20, 1.0f},
                              {"blended, magnified", Xrgb8888Format(), Argb8888(), false, 4, 2, 1.5f},
                              {"blended, mirrored", Rgb565Format(), Argb4444(), false, 20, 8, -1.0f},
                              {"keyed, shrunk", Rgb565Format(), Xrgb1555(), true, 0, 0, 0.9f}};
  for (const SparseCase& c : cases) {
    const std::vector<DWORD> skipping = Render(c);
    D3DTestVisitTransparentTexels(true);
    EXPECT_TRUE(SameValues(skipping, Render(c), TargetWidth(c))) << c.name;
    D3DTestVisitTransparentTexels(false);
  }
}

// A tall, narrow picture: each tile's band of it is small, but its rows are cut to
// their marks in every band as in the whole.
TEST_F(D3DSparseTexels, ATallNarrowSparsePictureIsCutRowByRowInEveryTile) {
  const KeepDrawThreads kept;
  const SparseCase c{"tall", Xrgb8888Format(), Argb8888(), false, 6, 5, 1.0f, 32, 256};
  D3DTestVisitTransparentTexels(true);
  SetDrawThreads(0);
  const std::vector<DWORD> visiting = Render(c);
  D3DTestVisitTransparentTexels(false);
  for (int threads : {0, 2}) {
    SetDrawThreads(threads);
    const int before = D3DTestRowByRowCuts();
    EXPECT_TRUE(SameValues(Render(c), visiting, TargetWidth(c))) << threads << " draw threads";
    EXPECT_GT(D3DTestRowByRowCuts(), before) << threads << " draw threads";
  }
}
