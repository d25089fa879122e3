/*
 * Sets up the row walk for one triangle. The constructor orders the corners so that the inside is
 * positive and finds the rows that may be covered. StartAt then turns each edge into a per-row
 * bound, and Next steps those bounds.
 */
#include "d3d/triangle_rows.h"

#include <algorithm>
#include <utility>

TriangleRows::TriangleRows(const std::int64_t (&x)[3], const std::int64_t (&y)[3], const RECT& scissor)
    : x_{x[0], x[1], x[2]}, y_{y[0], y[1], y[2]}, scissor_(scissor), top_(1), bottom_(0) {
  // Twice the signed area. A zero area leaves top_ = 1 above bottom_ = 0, so no rows are walked.
  const std::int64_t area = (x_[1] - x_[0]) * (y_[2] - y_[0]) - (x_[2] - x_[0]) * (y_[1] - y_[0]);
  if (area == 0) return;
  // Swapping two corners flips the winding, so every edge's e(p) is positive inside.
  if (area < 0) {
    std::swap(x_[1], x_[2]);
    std::swap(y_[1], y_[2]);
  }
  // For example, a minimum y of 300 gives row ceil(300/256) = 2, and a maximum y of 1000 gives row
  // floor(1000/256) = 3.
  top_ = std::max<std::int64_t>(scissor.top, CeilDiv(std::min({y_[0], y_[1], y_[2]}), kSubpixel));
  bottom_ = std::min<std::int64_t>(scissor.bottom - 1, FloorDiv(std::max({y_[0], y_[1], y_[2]}), kSubpixel));
}

void TriangleRows::StartAt(std::int64_t row) {
  lowerCount_ = upperCount_ = levelCount_ = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const std::int64_t dx = x_[j] - x_[i], dy = y_[j] - y_[i];
    // Subtracting 1 from edges that do not own centres makes those edges need e >= 1.
    const bool ownsCentres = dy < 0 || (dy == 0 && dx > 0);
    const std::int64_t numerator = dx * (row * kSubpixel - y_[i]) + dy * x_[i] - (ownsCentres ? 0 : 1);
    const std::int64_t numeratorStep = dx * kSubpixel;
    if (dy == 0) {
      levels_[levelCount_++] = {numerator, numeratorStep};
      continue;
    }
    // Edges going up bound x from below; Next negates their quotient. Edges going down bound x
    // from above.
    Bound& e = dy < 0 ? lower_[lowerCount_++] : upper_[upperCount_++];
    e.divisor = kSubpixel * (dy < 0 ? -dy : dy);
    e.quotient = FloorDiv(numerator, e.divisor);
    e.remainder = numerator - e.quotient * e.divisor;
    e.quotientStep = FloorDiv(numeratorStep, e.divisor);
    e.remainderStep = numeratorStep - e.quotientStep * e.divisor;
  }
}
