// The columns of a turned triangle's rows that may show a texel of a box (those whose
// texels lie elsewhere are transparent, see TexelCoverage). Where the texel coordinates
// along one axis reach the box lies between two lines across the rows; per row the
// columns between both axes' lines are kept, with a texel to spare on each side of the
// box, so that no pixel whose texel shows is left out.
#pragma once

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
  // Per axis, the columns of its two lines on the origin's row, and their step a row.
  double low_[2], high_[2], step_[2];
  double originY_;
};
