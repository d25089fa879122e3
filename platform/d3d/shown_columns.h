// The columns of a turned triangle's rows that may show a texel of a box, and of the
// octagon the diagonals cut from it (those whose texels lie elsewhere are transparent,
// see TexelCoverage). Where a coordinate (u, v, u + v or u - v) reaches its bounds lies
// between two lines across the rows; per row the columns between every coordinate's
// lines are kept, with a texel to spare on each side, so that no pixel whose texel
// shows is left out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "d3d/rasteriser.h"

class ShownColumns {
 public:
  // False where u or v barely changes along a row (its lines would be out of reach):
  // such rows are not cut. A diagonal that barely changes is not cut along.
  bool Set(const Rasteriser::Plane& u, const Rasteriser::Plane& v, double originX, double originY, const TexelBox& box,
           const TexelDiagonals& diagonals, int width, int height);

  // Of the columns [left, right] of row y, those kept as [*first, *last] (none: first >
  // last).
  void Cut(int y, std::int64_t left, std::int64_t right, std::int64_t* first, std::int64_t* last) const;

 private:
  // u, v, u + v and u - v.
  static constexpr int kCoordinates = 2 + kDiagonalCount;
  // Lines' columns are clamped here before they are made whole.
  static constexpr double kFarColumn = 1 << 30;

  // Sets the lines of coordinate k, of plane `plane`, kept in [from, to); false (every
  // column kept) where they are out of reach.
  bool SetLines(int k, const Rasteriser::Plane& plane, double from, double to, double originX);
  void KeepAll(int k);

  // Per coordinate, the columns of its two lines on the origin's row, and their step a
  // row.
  double low_[kCoordinates], high_[kCoordinates], step_[kCoordinates];
  double originY_;
};

// Per row of every turned pair drawn: inline, in the row loop, and free of branches.
inline void ShownColumns::Cut(int y, std::int64_t left, std::int64_t right, std::int64_t* first, std::int64_t* last) const {
  const double down = y - originY_;
  double low = -kFarColumn, high = kFarColumn;
#pragma GCC unroll 8
  for (int k = 0; k < kCoordinates; ++k) {
    low = std::max(low, low_[k] + down * step_[k]);
    high = std::min(high, high_[k] + down * step_[k]);
  }
  low = std::min(low, kFarColumn);
  high = std::max(high, -kFarColumn);
  // Made whole a column out on each side, whichever way truncation rounds.
  *first = std::max<std::int64_t>(left, static_cast<std::int64_t>(low) - 1);
  *last = std::min<std::int64_t>(right, static_cast<std::int64_t>(high) + 1);
}
