/*
 * Turns triangles, upright rectangle pairs and lines into blocks of pixels whose interpolants are
 * held as fixed-point starts and steps, then draws each block with the context's span routine
 * clipped to the tile, or hands it to a sink set by SendBlocksTo. Every primitive is set up in
 * primitives_[0]: a plane per enabled interpolant, relative to the first vertex, then a checked
 * box inside which one set of fixed-point steps keeps every value in range. Emit draws rows or
 * whole blocks from that box and sends anything outside it through EmitChecked, which computes
 * each block's values on its own and splits a multi-row block into rows when they overflow. Drawn
 * areas gather in written_ only when no sink is set.
 */
#include "d3d/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "d3d/rasteriser_internal.h"
#include "d3d/triangle_rows.h"

namespace {

// Interpolant ranges (in their own units) that keep the fixed-point values in 64 bits.
constexpr double kTexelLimit = 1 << 30;
constexpr double kDepthLimit = 1ll << 40;
constexpr double kColourLimit = 1 << 14;
// A box whose corners' values lie within half an interpolant's limit holds only values
// within the limit, as long as the plane's terms stay this small: rounding then moves
// values by far less than the other half.
constexpr double kTermLimit = static_cast<double>(std::int64_t{1} << 40);

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return TriangleRows::CeilDiv(a, b); }

bool IsFinitePosition(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Clamps in 64 bits before narrowing, so a snapped coordinate far outside the scissor lands on its
// edge instead of wrapping.
int ClampToInt(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// Fixed point of one interpolant over a block of count x rows pixels starting at value
// `start`. False when a corner leaves [-limit, limit] (or is not finite) and the block has
// more than one row; a single row is then clamped at its ends instead.
template <typename T>
bool ToFixed(double start, double dx, double dy, int count, int rows, int bits, double limit, Interpolant<T>* out) {
  // The four corners and both gradients are tested. Example: start 10, dx 0.5, count 5, one row
  // gives right 12; with 16 fraction bits the step is 32768.
  double scale = static_cast<double>(std::int64_t{1} << bits);
  double right = start + dx * (count - 1), bottom = start + dy * (rows - 1);
  double corner = right + dy * (rows - 1);
  auto inside = [limit](double value) { return value >= -limit && value <= limit; };
  if (inside(start) && inside(right) && inside(bottom) && inside(corner) && inside(dx) && inside(dy)) {
    *out = {static_cast<T>(RoundToInt64(start * scale)), static_cast<T>(RoundToInt64(dx * scale)),
            static_cast<T>(RoundToInt64(dy * scale))};
    return true;
  }
  // A multi-row block cannot be clamped along a line, so the caller splits it into rows.
  if (rows > 1) return false;
  // NaN becomes 0; a single row keeps its clamped ends and steps evenly between them.
  auto clamped = [limit](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -limit, limit); };
  double first = clamped(start), last = clamped(right);
  // Example: limit 16384, start 16000, dx 100, count 11: right 17000 clamps to 16384, so step =
  // 384 / 10 = 38.4; a count of 1 gives step 0.
  double step = count > 1 ? (last - first) / (count - 1) : 0.0;
  *out = {static_cast<T>(RoundToInt64(first * scale)), static_cast<T>(RoundToInt64(step * scale)), 0};
  return true;
}

// Sutherland-Hodgman clip of a polygon to one side of an axis-aligned line.
std::vector<std::pair<double, double>> ClipSide(const std::vector<std::pair<double, double>>& in, bool alongX,
                                                double limit, bool keepBelow) {
  std::vector<std::pair<double, double>> out;
  auto coordinate = [alongX](const std::pair<double, double>& p) { return alongX ? p.first : p.second; };
  auto inside = [&](const std::pair<double, double>& p) {
    return keepBelow ? coordinate(p) <= limit : coordinate(p) >= limit;
  };
  // Walks each edge current to next, wrapping to the first vertex, keeping inside vertices and
  // adding a point where an edge crosses the line.
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto& current = in[i];
    const auto& next = in[(i + 1) % in.size()];
    if (inside(current)) out.push_back(current);
    if (inside(current) != inside(next)) {
      // From the same end whichever way the edge runs, so that two triangles sharing the
      // edge get the same point.
      const auto& from = current < next ? current : next;
      const auto& to = current < next ? next : current;
      // The ends lie on opposite sides, so their coordinates differ and the divisor is never zero;
      // t is the fraction of the way along from-to.
      double t = (limit - coordinate(from)) / (coordinate(to) - coordinate(from));
      out.emplace_back(from.first + t * (to.first - from.first), from.second + t * (to.second - from.second));
    }
  }
  return out;
}

// The part of a block from `columns` pixels right and `rows` rows down, `count` pixels by
// `rowCount` rows: each value as the span routine would reach it from the block's start.
SpanBlock CutBlock(const SpanBlock& block, int columns, int rows, int count, int rowCount) {
  SpanBlock part = block;
  part.x += columns;
  part.y += rows;
  part.count = count;
  part.rows = rowCount;
  // Advances a start by the steps the span routine would take. Example: start 100, step 3, rowStep
  // 7, columns 2, rows 1 gives 113.
  auto move = [&](auto& value) { value.start += value.step * columns + value.rowStep * rows; };
  for (int s = 0; s < kStageCount; ++s) {
    move(part.u[s]);
    move(part.v[s]);
  }
  for (auto& colour : part.colour) move(colour);
  move(part.depth);
  return part;
}

// Half-open overlap: a box whose left equals a.right does not meet it.
bool Meets(const RECT& a, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return left < a.right && right > a.left && top < a.bottom && bottom > a.top;
}

}  // namespace

// With the scissor as the tile, an untiled rasteriser clips only to the scissor.
Rasteriser::Rasteriser(const DrawContext& context, DWORD cullMode) : Rasteriser(context, cullMode, context.scissor) {}

Rasteriser::Rasteriser(const DrawContext& context, DWORD cullMode, const RECT& tile)
    : context_(context),
      cullMode_(cullMode),
      tile_(tile) {}

RECT Rasteriser::Reach(const Vertex* vertices, int count, const RECT& scissor) {
  double left = vertices[0].x, top = vertices[0].y, right = left, bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min<double>(left, vertices[i].x);
    right = std::max<double>(right, vertices[i].x);
    top = std::min<double>(top, vertices[i].y);
    bottom = std::max<double>(bottom, vertices[i].y);
  }
  // NaN fails every comparison: such a primitive draws nothing and reaches nothing.
  if (!(left <= right && top <= bottom)) return RECT{0, 0, 0, 0};
  auto clamped = [](double value, LONG low, LONG high) { return static_cast<LONG>(std::clamp<double>(value, low, high)); };
  return RECT{clamped(std::floor(left) - 1, scissor.left, scissor.right),
              clamped(std::floor(top) - 1, scissor.top, scissor.bottom),
              clamped(std::ceil(right) + 2, scissor.left, scissor.right),
              clamped(std::ceil(bottom) + 2, scissor.top, scissor.bottom)};
}

bool Rasteriser::SetUpPlanes(Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat,
                             const RECT& reach, bool block) {
  double x0 = a.x, y0 = a.y;
  double x1 = b.x - x0, y1 = b.y - y0, x2 = c.x - x0, y2 = c.y - y0;
  // Twice the signed area; zero (collinear corners) or non-finite leaves the primitive unset and
  // reports failure.
  double det = x1 * y2 - x2 * y1;
  if (det == 0 || !std::isfinite(det)) return false;
  const Attributes corners[3] = {AttributesOf(context_, a), AttributesOf(context_, b), AttributesOf(context_, c)};
  // Solves for the gradients by Cramer's rule, so value = p0 + dx(x - x0) + dy(y - y0). Example:
  // corners (0,0), (2,0), (0,4) with values 0, 4, 8: det 8, dx = 16/8 = 2, dy = 16/8 = 2, giving 4
  // at (2,0) and 8 at (0,4).
  auto plane = [&](double p0, double p1, double p2) {
    double e1 = p1 - p0, e2 = p2 - p0;
    return Plane{p0, (e1 * y2 - e2 * y1) / det, (e2 * x1 - e1 * x2) / det};
  };
  p.planes.originX = x0;
  p.planes.originY = y0;
  SetPlanes(p.planes, corners[0], corners[1], corners[2], plane);
  // Only blocks look for a sampled region, with the far texel edge excluded.
  p.regionSampled = block && SampledRegion(corners, {0.0, 0.0}, /*mostExcluded=*/true, &p.sampledRegion);
  // With a sink the coverage is not looked up here; the receiver gets the region and decides.
  p.block.coverage = p.regionSampled && sink_ == nullptr ? CuttingCoverage(context_, p.sampledRegion) : nullptr;
  p.block.diffuse = flat.diffuse;
  p.block.specular = flat.specular;
  SetUpBlock(p, reach);
  return true;
}

template <typename MakePlane>
void Rasteriser::SetPlanes(Planes& planes, const Attributes& a, const Attributes& b, const Attributes& c,
                           MakePlane plane) {
  // Disabled stages and channels keep whatever planes they held.
  for (int s = 0; s < context_.stageCount; ++s) {
    if (!context_.stages[s].textured) continue;
    planes.u[s] = plane(a.u[s], b.u[s], c.u[s]);
    planes.v[s] = plane(a.v[s], b.v[s], c.v[s]);
  }
  if (context_.gouraud) {
    for (int k = 0; k < 8; ++k) planes.colour[k] = plane(a.colour[k], b.colour[k], c.colour[k]);
  }
  if (context_.depthBits != nullptr) planes.depth = plane(a.depth, b.depth, c.depth);
}

bool Rasteriser::SampledRegion(std::span<const Attributes> corners, const double (&margin)[2], bool mostExcluded,
                               TexelBox* region) const {
  // Without a colour key or zero-alpha transparency no texels are skipped, so no region is needed.
  if (!context_.transparent.keyed && !context_.transparent.alphaZero) return false;
  // Spans that reach beyond the limits are shaded whole.
  auto range = [&](bool alongV, int size, int* low, int* high) {
    auto value = [alongV](const Attributes& corner) { return alongV ? corner.v[0] : corner.u[0]; };
    double least = value(corners[0]), most = least;
    for (const Attributes& corner : corners) {
      least = std::min(least, value(corner));
      most = std::max(most, value(corner));
    }
    // margin[0] widens u, margin[1] widens v.
    least -= margin[alongV];
    most += margin[alongV];
    // The negated test also rejects NaN.
    if (!(least >= -kTexelLimit && most <= kTexelLimit)) return false;
    *low = static_cast<int>(std::clamp(std::floor(least), 0.0, size - 1.0));
    // Example: most 8.0 gives last texel 7 when excluded, most 8.3 gives 8; both are then clamped
    // to the texture.
    const double last = mostExcluded ? std::ceil(most) - 1 : std::floor(most);
    *high = static_cast<int>(std::clamp(last, static_cast<double>(*low), size - 1.0));
    return true;
  };
  const TextureSampler& t = context_.textures[0];
  // Only stage 0's texture and coordinates bound the region.
  return range(false, t.width, &region->left, &region->right) && range(true, t.height, &region->top, &region->bottom);
}

// A block is cut to the box of the texels that show, a large one to its rows'.
const TexelCoverage* Rasteriser::CuttingCoverage(const DrawContext& context, const TexelBox& region) {
  const TexelCoverage& coverage = FindTexelCoverage(context, region);
  // Null when the coverage does not cut blocks, so the block is drawn without skipping texels.
  return CutsBlocks(coverage) ? &coverage : nullptr;
}

template <typename Visit>
void Rasteriser::ForEachInterpolant(const Planes& planes, SpanBlock& block, Visit visit) const {
  // Same order and enabled set as SetPlanes, so each plane meets its own block field.
  for (int s = 0; s < context_.stageCount; ++s) {
    if (!context_.stages[s].textured) continue;
    visit(planes.u[s], block.u[s], kTexelFractionBits, kTexelLimit);
    visit(planes.v[s], block.v[s], kTexelFractionBits, kTexelLimit);
  }
  if (context_.gouraud) {
    for (int k = 0; k < 8; ++k) visit(planes.colour[k], block.colour[k], kColourFractionBits, kColourLimit);
  }
  if (context_.depthBits != nullptr) visit(planes.depth, block.depth, kDepthFractionBits, kDepthLimit);
}

void Rasteriser::SetUpBlock(Primitive& primitive, const RECT& reach) {
  const Planes& planes = primitive.planes;
  // The reach's corners relative to the origin; right and bottom are exclusive, hence the -1.
  const double left = reach.left - planes.originX, right = reach.right - 1 - planes.originX;
  const double top = reach.top - planes.originY, bottom = reach.bottom - 1 - planes.originY;
  // across and down are at least the largest offset in the box, so the sum below bounds every
  // term.
  const double across = std::fabs(left) + std::fabs(right) + 1, down = std::fabs(top) + std::fabs(bottom) + 1;
  bool fits = reach.left < reach.right && reach.top < reach.bottom;
  ForEachInterpolant(planes, primitive.block, [&](const Plane& p, auto& value, int bits, double limit) {
    using T = decltype(value.start);
    auto inside = [](double v, double bound) { return v >= -bound && v <= bound; };
    auto at = [&p](double dx, double dy) { return p.atOrigin + dx * p.dx + dy * p.dy; };
    const double half = limit / 2, scale = static_cast<double>(std::int64_t{1} << bits);
    // fits is shared: one interpolant failing empties the checked box for all, and later steps are
    // left unset.
    fits = fits && inside(p.dx, limit) && inside(p.dy, limit) &&
           std::fabs(p.atOrigin) + across * std::fabs(p.dx) + down * std::fabs(p.dy) <= kTermLimit &&
           inside(at(left, top), half) && inside(at(right, top), half) && inside(at(left, bottom), half) &&
           inside(at(right, bottom), half);
    if (fits) {
      value.step = static_cast<T>(RoundToInt64(p.dx * scale));
      value.rowStep = static_cast<T>(RoundToInt64(p.dy * scale));
    }
  });
  // An empty box sends every emit through EmitChecked.
  primitive.checkedBox = fits ? reach : RECT{0, 0, 0, 0};
}

bool Rasteriser::StartInCheckedBox(Primitive& p, int left, int right, int y) {
  const RECT& box = p.checkedBox;
  // Accepts one row, columns left to right, wholly inside the box.
  if (left < box.left || right >= box.right || y < box.top || y + 1 > box.bottom) return false;
  // Inside the checked box every value fits, with the steps set up for the primitive.
  const double dx = left - p.planes.originX, dy = y - p.planes.originY;
  ForEachInterpolant(p.planes, p.block, [&](const Plane& plane, auto& value, int bits, double) {
    // Each start is computed fresh from the plane; the steps set up earlier are kept.
    value.start = static_cast<decltype(value.start)>(FixedAt(plane, dx, dy, bits));
  });
  p.block.x = left;
  p.block.y = y;
  p.block.count = right - left + 1;
  p.block.rows = 1;
  return true;
}

void Rasteriser::Emit(Primitive& p, int left, int right, int y, int rows) {
  // Blocks off the tile are dropped before any values are computed.
  if (!Meets(tile_, left, y, std::int64_t{right} + 1, std::int64_t{y} + rows)) return;
  const RECT& box = p.checkedBox;
  if (left < box.left || right >= box.right || y < box.top || y + rows > box.bottom) {
    return EmitChecked(p, left, right, y, rows);
  }
  // The box check above, with rows at least 1, already implies this succeeds.
  StartInCheckedBox(p, left, right, y);
  p.block.rows = rows;
  SendOrDraw(p, p.block);
}

void Rasteriser::EmitChecked(Primitive& p, int left, int right, int y, int rows) {
  // Works on a copy so the checked values leave the primitive's own steps untouched.
  SpanBlock block = p.block;
  block.x = left;
  block.y = y;
  block.count = right - left + 1;
  block.rows = rows;
  const double dx = left - p.planes.originX, dy = y - p.planes.originY;
  bool fits = true;
  ForEachInterpolant(p.planes, block, [&](const Plane& plane, auto& value, int bits, double limit) {
    fits = fits &&
           ToFixed(plane.atOrigin + dx * plane.dx + dy * plane.dy, plane.dx, plane.dy, block.count, rows, bits, limit,
                   &value);
  });
  // A single-row ToFixed always succeeds, so each row retried here draws without further
  // splitting.
  if (!fits) {
    for (int row = 0; row < rows; ++row) Emit(p, left, right, y + row, 1);
    return;
  }
  SendOrDraw(p, block);
}

void Rasteriser::SendOrDraw(const Primitive& p, const SpanBlock& block) {
  // A sink receives the block instead of it being drawn, and written_ does not grow.
  if (sink_ != nullptr) {
    sink_(sinkOwner_, block, p.regionSampled ? &p.sampledRegion : nullptr);
    return;
  }
  Include(DrawBlock(context_, block, tile_), written_);
}

void Rasteriser::SendBlocksTo(BlockSink sink, void* owner) {
  sink_ = sink;
  sinkOwner_ = owner;
}

RECT Rasteriser::DrawBlock(const DrawContext& context, const SpanBlock& block, const RECT& tile) {
  // The values come from the whole block, so that the pixels inside the tile are those
  // the whole block has there. Blocks with a coverage leave out the pixels over
  // transparent texels.
  const RECT area{std::max<LONG>(block.x, tile.left), std::max<LONG>(block.y, tile.top),
                  std::min<LONG>(block.x + block.count, tile.right), std::min<LONG>(block.y + block.rows, tile.bottom)};
  // No overlap with the tile draws nothing and reports an empty area.
  if (area.left >= area.right || area.top >= area.bottom) return RECT{0, 0, 0, 0};
  const SpanFunction span = block.coverage != nullptr ? &SkipTransparentTexels : context.span;
  const int columns = area.left - block.x, rows = area.top - block.y;
  const int count = area.right - area.left, rowCount = area.bottom - area.top;
  // A block wholly inside the tile goes to the span routine as it is, without CutBlock.
  if (columns == 0 && rows == 0 && count == block.count && rowCount == block.rows) {
    span(context, block);
  } else {
    span(context, CutBlock(block, columns, rows, count, rowCount));
  }
  // The drawn area, right and bottom exclusive.
  return area;
}

void Rasteriser::CoverTriangle(const std::int64_t (&x)[3], const std::int64_t (&y)[3]) {
  // Rows come from the snapped edges clipped to the scissor, then to the tile.
  TriangleRows rows(x, y, context_.scissor);
  // Only the rows in the tile: each is found from the edges alone.
  const std::int64_t first = std::max<std::int64_t>(rows.Top(), tile_.top);
  const std::int64_t last = std::min<std::int64_t>(rows.Bottom(), tile_.bottom - 1);
  if (first > last) return;
  // Starts the edge walk at the tile's first row, so rows above it are never stepped through.
  rows.StartAt(first);
  for (std::int64_t row = first; row <= last; ++row) {
    std::int64_t left, right;
    rows.Next(&left, &right);
    // Rows where the edges leave no pixel centre (left > right) are skipped.
    if (left <= right) Emit(primitives_[0], static_cast<int>(left), static_cast<int>(right), static_cast<int>(row), 1);
  }
}

bool Rasteriser::SetUpTriangle(Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat) {
  if (!IsFinitePosition(a) || !IsFinitePosition(b) || !IsFinitePosition(c)) return false;
  // Example: (0,0), (1,0), (0,1) gives 1, clockwise with y down, culled under D3DCULL_CW.
  double winding = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                   (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
  // Clockwise on screen (y down) is a positive winding.
  if ((cullMode_ == D3DCULL_CW && winding > 0) || (cullMode_ == D3DCULL_CCW && winding < 0)) return false;
  const Vertex corners[3] = {a, b, c};
  const RECT reach = Reach(corners, 3, context_.scissor);
  // A triangle whose reach misses the tile is dropped before its planes are set up.
  if (!Meets(tile_, reach.left, reach.top, reach.right, reach.bottom)) return false;
  return SetUpPlanes(p, a, b, c, flat, reach);
}

void Rasteriser::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat) {
  if (!SetUpTriangle(primitives_[0], a, b, c, flat)) return;
  const std::pair<double, double> corners[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
  // Corners within kGuard are snapped directly; otherwise the triangle is clipped to the guard
  // square first.
  const bool beyondGuard = std::any_of(std::begin(corners), std::end(corners), [](const auto& p) {
    return std::fabs(p.first) > kGuard || std::fabs(p.second) > kGuard;
  });
  if (!beyondGuard) {
    std::int64_t x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = Snap(corners[k].first);
      y[k] = Snap(corners[k].second);
    }
    return CoverTriangle(x, y);
  }
  std::vector<std::pair<double, double>> polygon(std::begin(corners), std::end(corners));
  polygon = ClipSide(polygon, true, -kGuard, false);
  polygon = ClipSide(polygon, true, kGuard, true);
  polygon = ClipSide(polygon, false, -kGuard, false);
  polygon = ClipSide(polygon, false, kGuard, true);
  // Fans the clipped convex polygon from its first point; fewer than three points give no
  // triangle. The planes stay those of the unclipped triangle.
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    const std::pair<double, double>* clipped[3] = {&polygon[0], &polygon[i], &polygon[i + 1]};
    std::int64_t x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = Snap(clipped[k]->first);
      y[k] = Snap(clipped[k]->second);
    }
    CoverTriangle(x, y);
  }
}

bool Rasteriser::DrawRectanglePair(const Vertex* six) {
  const Vertex &topLeft = six[0], &topRight = six[1], &bottomLeft = six[2], &bottomRight = six[3];
  // Expects tl, tr, bl, br, then bl and tr again. False hands the six vertices back to be drawn as
  // triangles; true means handled, even if nothing is drawn.
  if (!SameVertex(six[4], bottomLeft) || !SameVertex(six[5], topRight)) return false;
  if (!IsFinitePosition(topLeft) || !IsFinitePosition(topRight) || !IsFinitePosition(bottomLeft) ||
      !IsFinitePosition(bottomRight)) {
    return false;
  }
  if (topRight.y != topLeft.y || bottomLeft.x != topLeft.x || bottomRight.x != topRight.x ||
      bottomRight.y != bottomLeft.y) {
    return false;
  }
  // Values must be affine over the rectangle, compared exactly. Example: tl 0, tr 1, bl 0 requires
  // br 1.
  auto continues = [&](double tl, double tr, double bl, double br) { return br == tr + bl - tl; };
  for (int s = 0; s < context_.stageCount; ++s) {
    if (!context_.stages[s].textured) continue;
    int set = context_.stages[s].coordinateSet;
    if (!continues(topLeft.u[set], topRight.u[set], bottomLeft.u[set], bottomRight.u[set]) ||
        !continues(topLeft.v[set], topRight.v[set], bottomLeft.v[set], bottomRight.v[set])) {
      return false;
    }
  }
  if (context_.depthBits != nullptr && !continues(topLeft.z, topRight.z, bottomLeft.z, bottomRight.z)) return false;
  if (context_.gouraud) {
    Attributes tl = AttributesOf(context_, topLeft), tr = AttributesOf(context_, topRight),
               bl = AttributesOf(context_, bottomLeft), br = AttributesOf(context_, bottomRight);
    for (int k = 0; k < 8; ++k) {
      if (!continues(tl.colour[k], tr.colour[k], bl.colour[k], br.colour[k])) return false;
    }
  } else if (bottomRight.diffuse != topLeft.diffuse || bottomRight.specular != topLeft.specular) {
    return false;
  }
  std::int64_t left = Snap(topLeft.x), right = Snap(topRight.x), top = Snap(topLeft.y), bottom = Snap(bottomLeft.y);
  // Zero width or height leaves both triangles empty, which counts as handled.
  if (left == right || top == bottom) return true;  // both triangles are empty
  // The corners may be mirrored; the pair runs clockwise when x and y grow together.
  bool clockwise = (right > left) == (bottom > top);
  if ((cullMode_ == D3DCULL_CW && clockwise) || (cullMode_ == D3DCULL_CCW && !clockwise)) return true;

  // Left and top edges own the centres on them, right and bottom edges do not.
  const RECT& scissor = context_.scissor;
  // The first column is the ceiling of the nearer edge in subpixels; end columns and rows are
  // exclusive.
  int firstColumn = ClampToInt(CeilDiv(std::min(left, right), kSubpixel), scissor.left, scissor.right);
  int endColumn = ClampToInt(CeilDiv(std::max(left, right), kSubpixel), scissor.left, scissor.right);
  int firstRow = ClampToInt(CeilDiv(std::min(top, bottom), kSubpixel), scissor.top, scissor.bottom);
  int endRow = ClampToInt(CeilDiv(std::max(top, bottom), kSubpixel), scissor.top, scissor.bottom);
  if (firstColumn >= endColumn || firstRow >= endRow || !Meets(tile_, firstColumn, firstRow, endColumn, endRow)) {
    return true;
  }
  Primitive& p = primitives_[0];
  // The reach is the exact pixel box, and block set-up seeks a sampled region; a degenerate plane
  // counts as drawn.
  if (!SetUpPlanes(p, topLeft, topRight, bottomLeft, topLeft, RECT{firstColumn, firstRow, endColumn, endRow}, true)) {
    return true;
  }
  // One emit for the whole rectangle, which stays a single block where its values fit.
  Emit(p, firstColumn, endColumn - 1, firstRow, endRow - firstRow);
  return true;
}

// A pixel is lit when the line leaves its diamond: along the major axis from
// ceil(start - 0.5) to ceil(end - 0.5) - 1 (floor(start + 0.5) down to
// floor(end + 0.5) + 1 when the line runs backwards), the minor coordinate at each
// pixel centre taken as ceil(minor - 0.5).
void Rasteriser::DrawLine(const Vertex& a, const Vertex& b) {
  if (!IsFinitePosition(a) || !IsFinitePosition(b)) return;
  double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  bool xMajor = std::fabs(dx) >= std::fabs(dy);
  double start = xMajor ? a.x : a.y, end = xMajor ? b.x : b.y;
  double minorStart = xMajor ? a.y : a.x, slope = xMajor ? dy / dx : dx / dy;
  bool forward = end > start;
  double first = forward ? std::ceil(start - 0.5) : std::floor(start + 0.5);
  double last = forward ? std::ceil(end - 0.5) - 1 : std::floor(end + 0.5) + 1;
  const RECT& scissor = context_.scissor;
  double low = xMajor ? scissor.left : scissor.top, high = (xMajor ? scissor.right : scissor.bottom) - 1;
  // Clamped to one beyond the scissor, so huge lines still loop over few pixels.
  double from = std::clamp(forward ? first : last, low - 1, high + 1);
  double to = std::clamp(forward ? last : first, low - 1, high + 1);

  Attributes va = AttributesOf(context_, a), vb = AttributesOf(context_, b);
  double length = end - start;
  auto plane = [&](double p0, double p1) {
    // Change per unit along the major axis only; the minor gradient is 0, so values follow the
    // major coordinate.
    double change = (p1 - p0) / length;
    return Plane{p0, xMajor ? change : 0.0, xMajor ? 0.0 : change};
  };
  Primitive& p = primitives_[0];
  p.planes.originX = a.x;
  p.planes.originY = a.y;
  // The third corner repeats vb and its value is ignored.
  SetPlanes(p.planes, va, vb, vb, [&](double p0, double p1, double) { return plane(p0, p1); });
  p.block.coverage = nullptr;
  p.regionSampled = false;
  p.block.diffuse = a.diffuse;
  p.block.specular = a.specular;
  p.checkedBox = RECT{0, 0, 0, 0};  // lines are few: each pixel is checked

  for (double major = std::max(from, low); major <= std::min(to, high); major += 1) {
    // Example: a (0.2,0.2), b (3.7,1.2): x major, pixels 0 to 3, slope 1/3.5; at x 2 minor =
    // ceil(0.2 + 1.8 * 0.2857 - 0.5) = 1.
    double minor = std::ceil(minorStart + (major - start) * slope - 0.5);
    double minorLow = xMajor ? scissor.top : scissor.left, minorHigh = (xMajor ? scissor.bottom : scissor.right) - 1;
    // The negated test also skips NaN.
    if (!(minor >= minorLow && minor <= minorHigh)) continue;
    int px = static_cast<int>(xMajor ? major : minor), py = static_cast<int>(xMajor ? minor : major);
    Emit(p, px, px, py, 1);
  }
}
