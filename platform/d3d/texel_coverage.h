// Pixels over transparent texels (see TransparentTexels) change nothing, so spans need
// not visit them. Per texture region a primitive samples, where its other texels lie is
// summed up once (their box, the octagon the diagonals cut from it, and per texel row
// their stretches) and kept per thread under the texture's content stamp;
// spans are then cut, row by row, to the pixels whose texels may lie there. The cut
// keeps a texel to spare on each side, so every pixel whose texel is shown is still
// shaded, as before, and the picture is the same to the byte.
#pragma once

#include <span>
#include <vector>

#include "d3d/draw_context.h"

// Inclusive texel bounds; left > right or top > bottom: empty.
struct TexelBox {
  int left, top, right, bottom;
  bool operator==(const TexelBox&) const = default;
};

struct TexelColumns {
  int first, last;  // first > last: none
  bool operator==(const TexelColumns&) const = default;
};

// Where a set of texels lies across the diagonals, texel (x, y) covering [x, x + 1) x
// [y, y + 1): every point of them has a u + b v in [low[k], high[k]] for diagonal k, (a,
// b) of kDiagonals (u + v, then u - v). With their box, an octagon around them, which
// leaves out a round picture's corners. They bound a draw's coordinates only where the
// box lies inside the texture's edges: the sampler clamps coordinates beyond an edge
// onto it.
constexpr int kDiagonalCount = 2;
constexpr int kDiagonals[kDiagonalCount][2] = {{1, 1}, {1, -1}};
struct TexelDiagonals {
  int low[kDiagonalCount], high[kDiagonalCount];
  bool bound;
};

struct TexelCoverage {
  TexelBox region;  // what was summed up
  TexelBox box;     // where the texels that are not transparent lie
  TexelDiagonals diagonals;  // and across the diagonals
  // Per row of the region, its shown texels in stretches, left to right, apart by hidden
  // gaps too wide to shade through (a region summed up texel by texel, small beside its
  // texture, has one a row: from its first shown texel to its last).
  std::vector<TexelColumns> stretches;
  std::vector<int> rowStarts;  // a row's first stretch; one more entry ends the last row
  bool boxCuts;  // the box is smaller than the region
  bool rowsCut;  // some row's texels are not all shown

  // Those of texel row y.
  std::span<const TexelColumns> StretchesOf(int y) const {
    const std::size_t row = static_cast<std::size_t>(y - region.top);
    return {stretches.data() + rowStarts[row], stretches.data() + rowStarts[row + 1]};
  }
  // The first and last shown texel of row y.
  TexelColumns ColumnsOf(int y) const {
    const std::span<const TexelColumns> row = StretchesOf(y);
    return row.empty() ? TexelColumns{1, 0} : TexelColumns{row.front().first, row.back().last};
  }
};

// A summary of the draw's stage-0 texture that holds `region` (inside the texture): of
// the region, or of the whole texture for a big part of a big picture.
const TexelCoverage& FindTexelCoverage(const DrawContext& c, const TexelBox& region);

// Whether a block over the region is worth cutting: to the box, or (a large region's)
// row by row.
bool CutsBlocks(const TexelCoverage& coverage);

// Whether the rows of a turned primitive over the region are worth cutting, each to the
// pixels that may show a texel of the box: the box leaves out a good part of the region.
bool CutsTurnedRows(const TexelCoverage& coverage);

// Whether every row of the block (of more than one) reads the same texel columns, each
// along one texel row.
inline bool IsUpright(const SpanBlock& block) {
  return block.u[0].rowStep == 0 && block.v[0].step == 0 && block.rows > 1;
}

// What is left of an upright block over the coverage's region cut to the pixels that may
// show a texel of its box: all of it (it reads texels outside the region), nothing, or
// `part`, which a large sparse picture's rows each cut further (see SkipTransparentTexels).
enum class UprightCut { kWhole, kNothing, kPart, kRowByRow };
UprightCut CutUprightBlock(const DrawContext& c, const SpanBlock& block, const TexelCoverage& coverage,
                           SpanBlock* part);

// Hands the draw's span routine the parts of the block (whose coverage is of the
// draw's stage-0 texture) that may change the target.
void SkipTransparentTexels(const DrawContext& c, const SpanBlock& block);
