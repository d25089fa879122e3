// The pixels a triangle covers, row by row, from its corners snapped to 1/256 pixel.
// Edge a->b of a triangle wound so that the inside has e(p) > 0, where
// e(p) = (xb - xa)(py - ya) - (yb - ya)(px - xa). Top edges (horizontal, going right)
// and left edges (going up) also own the pixels centred on them: e >= 0 there, e >= 1
// elsewhere. Per row, the edge bounds x from below (left edges) or above (right edges);
// the bound is floor(m / d) of a numerator m that grows by a constant each row, kept as
// quotient and remainder so that stepping is exact. Two triangles sharing an edge share
// its pixels out: each is owned by one of them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kernel/win_types.h"

class TriangleRows {
 public:
  static constexpr int kSubpixelBits = 8;
  static constexpr std::int64_t kSubpixel = std::int64_t{1} << kSubpixelBits;

  static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
  }
  static std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

  // The corners in subpixels; the rows it may cover lie inside the scissor.
  TriangleRows(const std::int64_t (&x)[3], const std::int64_t (&y)[3], const RECT& scissor);

  // The rows [Top(), Bottom()] the triangle may cover (none when Top() > Bottom()).
  std::int64_t Top() const { return top_; }
  std::int64_t Bottom() const { return bottom_; }

  // Starts the walk at `row` (any row: the edges are exact there).
  void StartAt(std::int64_t row);
  // The columns [*left, *right] of the walk's row inside the scissor (none when
  // left > right), then moves on to the next row.
  void Next(std::int64_t* left, std::int64_t* right);

 private:
  // An edge that bounds x per row: floor(m / d) of its numerator m, stepped exactly.
  struct Bound {
    std::int64_t quotient, remainder, divisor, quotientStep, remainderStep;
    void Step() {
      quotient += quotientStep;
      remainder += remainderStep;
      const bool carry = remainder >= divisor;
      quotient += carry;
      remainder -= carry ? divisor : 0;
    }
  };
  // A horizontal edge: whole rows in (numerator >= 0) or out.
  struct Level {
    std::int64_t numerator, numeratorStep;
  };

  std::int64_t x_[3], y_[3];
  RECT scissor_;
  std::int64_t top_, bottom_;
  // Edges bounding x from below (left edges), from above, and horizontal ones.
  Bound lower_[3], upper_[3];
  Level levels_[3];
  int lowerCount_ = 0, upperCount_ = 0, levelCount_ = 0;
};

// Per row of every triangle drawn: inline, so that the walk stays in registers.
inline void TriangleRows::Next(std::int64_t* left, std::int64_t* right) {
  std::int64_t low = scissor_.left, high = scissor_.right - 1;
  for (int i = 0; i < lowerCount_; ++i) {
    low = std::max(low, -lower_[i].quotient);
    lower_[i].Step();
  }
  for (int i = 0; i < upperCount_; ++i) {
    high = std::min(high, upper_[i].quotient);
    upper_[i].Step();
  }
  for (int i = 0; i < levelCount_; ++i) {
    if (levels_[i].numerator < 0) low = high + 1;
    levels_[i].numerator += levels_[i].numeratorStep;
  }
  *left = low;
  *right = high;
}
