#include "d3d/shown_columns.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond every texel coordinate a primitive reaches: a side of the box at the texture's
// edge does not bound the coordinate, since the sampler clamps to that edge.
constexpr double kUnbounded = static_cast<double>(std::int64_t{1} << 40);
// Coordinates that change less than this a pixel along a row.
constexpr double kLeastChange = 1.0 / static_cast<double>(std::int64_t{1} << 40);

}  // namespace

void ShownColumns::KeepAll(int k) {
  low_[k] = -kFarColumn;
  high_[k] = kFarColumn;
  step_[k] = 0;
}

bool ShownColumns::SetLines(int k, const Rasteriser::Plane& plane, double from, double to, double originX) {
  if (!(std::fabs(plane.dx) >= kLeastChange)) {
    KeepAll(k);
    return false;
  }
  const double perColumn = 1 / plane.dx;
  const double atFrom = originX + (from - plane.atOrigin) * perColumn;
  const double atTo = originX + (to - plane.atOrigin) * perColumn;
  low_[k] = std::min(atFrom, atTo);
  high_[k] = std::max(atFrom, atTo);
  step_[k] = -plane.dy * perColumn;
  return true;
}

bool ShownColumns::Set(const Rasteriser::Plane& u, const Rasteriser::Plane& v, double originX, double originY,
                       const TexelBox& box, const TexelDiagonals& diagonals, int width, int height) {
  originY_ = originY;
  const Rasteriser::Plane* planes[2] = {&u, &v};
  const int low[2] = {box.left, box.top}, high[2] = {box.right, box.bottom}, size[2] = {width, height};
  for (int axis = 0; axis < 2; ++axis) {
    // The texel before the box's first and the one after its last are kept too.
    const double from = low[axis] > 0 ? low[axis] - 1.0 : -kUnbounded;
    const double to = high[axis] < size[axis] - 1 ? high[axis] + 2.0 : kUnbounded;
    if (!SetLines(axis, *planes[axis], from, to, originX)) return false;
  }
  for (int k = 0; k < kDiagonalCount; ++k) {
    const double a = kDiagonals[k][0], b = kDiagonals[k][1];
    const Rasteriser::Plane diagonal{a * u.atOrigin + b * v.atOrigin, a * u.dx + b * v.dx, a * u.dy + b * v.dy};
    // A texel to spare both ways.
    const double spare = std::fabs(a) + std::fabs(b);
    if (diagonals.bound) {
      SetLines(2 + k, diagonal, diagonals.low[k] - spare, diagonals.high[k] + spare, originX);
    } else {
      KeepAll(2 + k);
    }
  }
  return true;
}
