// The columns of a turned triangle's rows that may show a texel of a box (those whose
// texels lie elsewhere are transparent, see TexelCoverage). Where the texel coordinates
// along one axis reach the box lies between two lines across the rows; per row the
// columns between both axes' lines are kept, with a texel to spare on each side of the
// box, so that no pixel whose texel shows is left out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "d3d/rasteriser.h"

class ShownColumns {
 public:
  // False where the coordinates barely change along a row (their lines would be out of
  // reach): such rows are not cut.
  bool Set(const Rasteriser::Plane& u, const Rasteriser::Plane& v, double originX, double originY, const TexelBox& box,
           int width, int height);

  // Of the columns [left, right] of row y, those kept as [*first, *last] (none: first >
  // last).
  void Cut(int y, std::int64_t left, std::int64_t right, std::int64_t* first, std::int64_t* last) const;

 private:
  // Lines' columns are clamped here before they are made whole.
  static constexpr double kFarColumn = 1 << 30;
  // Per axis, the columns of its two lines on the origin's row, and their step a row.
  double low_[2], high_[2], step_[2];
  double originY_;
};

// Per row of every turned pair drawn: inline, in the row loop.
inline void ShownColumns::Cut(int y, std::int64_t left, std::int64_t right, std::int64_t* first, std::int64_t* last) const {
  const double down = y - originY_;
  const double low = std::max(low_[0] + down * step_[0], low_[1] + down * step_[1]);
  const double high = std::min(high_[0] + down * step_[0], high_[1] + down * step_[1]);
  // Made whole a column out on each side, whichever way truncation rounds.
  *first = std::max<std::int64_t>(left, static_cast<std::int64_t>(std::clamp(low, -kFarColumn, kFarColumn)) - 1);
  *last = std::min<std::int64_t>(right, static_cast<std::int64_t>(std::clamp(high, -kFarColumn, kFarColumn)) + 1);
}
