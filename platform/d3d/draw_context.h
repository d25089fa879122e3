// What one draw call works with: the target and Z memory, the scissor, the textures
// and stage set-up, the per-pixel tests and the blend, all read from the device once per
// call, plus the span routine chosen for that set-up. The rasteriser hands the routine
// spans: runs of pixels on one row, or a block of rows sharing one x range.
#pragma once

#include <cstdint>

#include "d3d/device_states.h"
#include "ddraw/pixel_layout.h"

// Texel coordinates: texel units with 32 fractional bits (texel = value >> 32).
constexpr int kTexelFractionBits = 32;
// Depth: 16-bit Z units with 16 fractional bits. Gouraud colours: 0..255 with 16.
constexpr int kDepthFractionBits = 16;
constexpr int kColourFractionBits = 16;

// A value at the span's first pixel, its change per pixel and per row.
template <typename T>
struct Interpolant {
  T start;
  T step;
  T rowStep;
};

struct TexelCoverage;

struct SpanBlock {
  int x;
  int y;
  int count;  // pixels per row
  int rows;
  Interpolant<std::int64_t> u[kStageCount];  // for stages that sample a texture
  Interpolant<std::int64_t> v[kStageCount];
  DWORD diffuse;  // flat shading
  DWORD specular;
  Interpolant<std::int32_t> colour[8];  // Gouraud: diffuse a, r, g, b, then specular a, r, g, b
  Interpolant<std::int64_t> depth;
  // Which of the primitive's stage-0 texels are transparent (see TransparentTexels), or
  // null: every pixel is shaded.
  const TexelCoverage* coverage;
};

struct DrawContext;
typedef void (*SpanFunction)(const DrawContext& context, const SpanBlock& block);
// Two blocks of one row, side by side (`left` ends where `right` starts), each shaded
// as the span routine shades it.
typedef void (*JoinedSpanFunction)(const DrawContext& context, const SpanBlock& left, const SpanBlock& right);

// Turned rows shorter than this (a bullet's, a coin's) cost more to set up than to shade.
constexpr int kShortTurnedRow = 64;
constexpr int kTurnedRowsAtOnce = 32;
// Short one-row spans of a turned triangle pair (or of one triangle), handed over
// together so that the routine's set-up is paid once: each row's pixels [0, split) take
// the texel coordinates of triangle `leftTriangle`, the others the other triangle's.
// Every pixel lies where its triangle's values are known to fit, so each texel index
// fits 32 bits.
struct TurnedRows {
  DWORD diffuse;
  std::int64_t du[2], dv[2];  // per triangle, a pixel's step
  int count;
  struct Row {
    int x, y;
    int split, total;
    int leftTriangle;
    std::int64_t u[2], v[2];  // each triangle's coordinates at the row's pixel 0
  } rows[kTurnedRowsAtOnce];
};
typedef void (*TurnedRowsFunction)(const DrawContext& context, const TurnedRows& rows);

// What an added draw without discard tests adds to each of `count` texels (see
// DrawContext::addends).
typedef void (*AddendsFunction)(const DrawContext& context, DWORD diffuse, const DWORD* texels, int count, DWORD* out);

struct TextureSampler {
  const BYTE* bits;
  LONG pitch;
  int width;
  int height;
  DDrawPixelKind kind;
  bool keyed;
  DWORD key;  // colour bits of the source colour key
  DWORD keyMask;
  bool bilinear;
  bool wrap;  // else clamp
  std::uint64_t contentStamp;  // changes with the texels
};

struct StageSetup {
  DWORD colourOp, colourArg1, colourArg2;
  DWORD alphaOp, alphaArg1, alphaArg2;
  int coordinateSet;  // sets the vertex format lacks read (0, 0)
  bool textured;
};

// What the specialised routines read and write through, chosen with them per draw: they
// shade 0xAARRGGBB pixels, chunk by chunk (of at most kFastChunk pixels: a whole row of
// the game's screen, since a row cut into chunks fetches each piece's texels apart).
constexpr int kFastChunk = 1024;
struct FastConversions {
  // Point-sampled, clamped texels of stage 0 for `count` pixels from (u, v).
  void (*readTexels)(const TextureSampler& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                     int count, DWORD* out);
  // For a 16-bit target: its pixels widened, and back (widening loses no colour bits).
  // Without blending the target is not read: pixels are shaded over transparent black
  // and only those written (made opaque) narrowed back. Null for a 32-bit target,
  // shaded in place.
  void (*widenTarget)(const BYTE* row, int count, DWORD* out);
  void (*narrowTarget)(const DWORD* shaded, int count, BYTE* row);
  void (*narrowWritten)(const DWORD* shaded, int count, BYTE* row);
  int targetBytesPerPixel;
  bool texelsInPlace;  // 32-bit texels: unscaled rows are read where they lie
  // Texels of the target's size with their colour channels where the target has them:
  // the rows of an opaque, untinted, unscaled draw are copied as they lie, with the
  // target's unused bits set (the only other bits such texels have are alpha, there).
  bool texelsCopied;
  DWORD copiedUnusedBits;  // the target's unused bits, repeated over 32 bits
  DWORD key;           // the colour key as texels read (colour bits), or a value none has
};

// The stage-0 texels that leave the target as it is under the draw's states (both off:
// every pixel is visited). Keyed texels are always dropped; texels of alpha 0 when the
// pixel's alpha follows the texel's and the alpha test drops it or the blend keeps the
// target for it.
struct TransparentTexels {
  bool keyed;
  bool alphaZero;
};

struct DrawContext {
  BYTE* targetBits;
  LONG targetPitch;
  DDrawPixelKind targetKind;
  RECT scissor;  // viewport inside the target

  BYTE* depthBits;  // null: no Z test
  LONG depthPitch;
  DWORD depthFunc;
  bool depthWrite;

  bool gouraud;
  bool untextured;  // stage 0 has no texture: colour and alpha are the diffuse
  int stageCount;   // stages before the first with COLOROP DISABLE
  StageSetup stages[kStageCount];
  TextureSampler textures[kStageCount];
  DWORD textureFactor;

  // Alpha test: a pixel passes when its alpha lies in [alphaLow, alphaHigh] (empty when
  // low > high), or outside that range when alphaOutside is set (NOTEQUAL).
  int alphaLow;
  int alphaHigh;
  bool alphaOutside;

  bool blend;
  DWORD srcBlend;
  DWORD destBlend;

  SpanFunction span;
  // The span routine's own way with two blocks of a row, or null (each goes to `span`).
  JoinedSpanFunction joinedSpan;
  // Its way with short turned rows, where it has one: 32-bit texels onto a 32-bit target,
  // on lanes that gather. Else null.
  TurnedRowsFunction turnedRows;
  // An added draw's without discard tests, of 32-bit texels with alpha onto a 32-bit
  // target: what a pixel gains over each texel, which depends on the texel alone. Else
  // null.
  AddendsFunction addends;
  FastConversions fast;  // set when `span` is a specialised routine
  // Blocks whose coverage is set go through SkipTransparentTexels on their way to
  // `span`.
  TransparentTexels transparent;
};

// The routines of the two pixel paths.
void GeneralSpan(const DrawContext& context, const SpanBlock& block);
// The specialised routine for this set-up (its conversions set in `fast` and its way with
// joined blocks in `joinedSpan`), or nullptr when only the general path fits.
SpanFunction ChooseFastSpan(DrawContext* context);
// Sets the routines of a draw whose stage-0 texels are the addends of an added draw
// (see DrawContext::addends), to be added to the target as they are.
void ShadeFromAddends(DrawContext* context);

// Whether every texel index of `count` pixels along one coordinate fits in 32 bits, as
// the vector fetches hold them.
inline bool IndicesFit(std::int64_t start, std::int64_t step, int count) {
  const std::int64_t first = start >> kTexelFractionBits;
  const std::int64_t last = (start + step * (count - 1)) >> kTexelFractionBits;
  return first >= INT32_MIN && first <= INT32_MAX && last >= INT32_MIN && last <= INT32_MAX;
}

// One texel fetch with the sampler's addressing.
inline int AddressTexel(std::int64_t coordinate, int size, bool wrap) {
  std::int64_t texel = coordinate >> kTexelFractionBits;
  if (wrap) {
    std::int64_t wrapped = texel % size;
    return static_cast<int>(wrapped < 0 ? wrapped + size : wrapped);
  }
  return static_cast<int>(texel < 0 ? 0 : (texel >= size ? size - 1 : texel));
}
