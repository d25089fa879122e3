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

bool ShownColumns::Set(const Rasteriser::Plane& u, const Rasteriser::Plane& v, double originX, double originY,
                       const TexelBox& box, int width, int height) {
  const Rasteriser::Plane* planes[2] = {&u, &v};
  const int low[2] = {box.left, box.top}, high[2] = {box.right, box.bottom}, size[2] = {width, height};
  for (int axis = 0; axis < 2; ++axis) {
    const Rasteriser::Plane& plane = *planes[axis];
    if (!(std::fabs(plane.dx) >= kLeastChange)) return false;
    // The texel before the box's first and the one after its last are kept too.
    const double from = low[axis] > 0 ? low[axis] - 1.0 : -kUnbounded;
    const double to = high[axis] < size[axis] - 1 ? high[axis] + 2.0 : kUnbounded;
    const double perColumn = 1 / plane.dx;
    const double atFrom = originX + (from - plane.atOrigin) * perColumn;
    const double atTo = originX + (to - plane.atOrigin) * perColumn;
    low_[axis] = std::min(atFrom, atTo);
    high_[axis] = std::max(atFrom, atTo);
    step_[axis] = -plane.dy * perColumn;
  }
  originY_ = originY;
  return true;
}
