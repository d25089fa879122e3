#include "d3d/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "d3d/shown_columns.h"
#include "d3d/texel_addends.h"
#include "d3d/test_controls.h"
#include "d3d/triangle_rows.h"

namespace {

constexpr std::int64_t kSubpixel = TriangleRows::kSubpixel;
// Vertices beyond this many pixels are clipped before snapping, so that edge products
// stay well inside 64 bits.
constexpr double kGuard = 1 << 20;
// Coordinates of upright rectangles are clamped here (far outside any surface).
constexpr double kFarAway = 1 << 30;

// Interpolant ranges (in their own units) that keep the fixed-point values in 64 bits.
constexpr double kTexelLimit = 1 << 30;
constexpr double kDepthLimit = 1ll << 40;
constexpr double kColourLimit = 1 << 14;
// A box whose corners' values lie within half an interpolant's limit holds only values
// within the limit, as long as the plane's terms stay this small: rounding then moves
// values by far less than the other half.
constexpr double kTermLimit = static_cast<double>(std::int64_t{1} << 40);

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return TriangleRows::CeilDiv(a, b); }

// Nearest integer, halves away from zero, for |value| < 2^62 (inline, unlike llround).
std::int64_t RoundToInt64(double value) {
  auto whole = static_cast<std::int64_t>(value);
  double fraction = value - static_cast<double>(whole);
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

std::int64_t Snap(double value) {
  return RoundToInt64(std::clamp(value, -kFarAway, kFarAway) * static_cast<double>(kSubpixel));
}

// A plane's value at (dx, dy) from its origin, in fixed point of `bits` fraction bits.
std::int64_t FixedAt(const Rasteriser::Plane& plane, double dx, double dy, int bits) {
  const double value = plane.atOrigin + dx * plane.dx + dy * plane.dy;
  return RoundToInt64(value * static_cast<double>(std::int64_t{1} << bits));
}

bool IsFinitePosition(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

int ClampToInt(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

Attributes AttributesOf(const DrawContext& c, const Vertex& vertex) {
  Attributes a;
  for (int s = 0; s < c.stageCount; ++s) {
    const StageSetup& stage = c.stages[s];
    if (!stage.textured) continue;
    a.u[s] = static_cast<double>(vertex.u[stage.coordinateSet]) * c.textures[s].width;
    a.v[s] = static_cast<double>(vertex.v[stage.coordinateSet]) * c.textures[s].height;
  }
  if (c.gouraud) {
    for (int k = 0; k < 4; ++k) {
      a.colour[k] = static_cast<double>((vertex.diffuse >> (24 - 8 * k)) & 0xFF);
      a.colour[4 + k] = static_cast<double>((vertex.specular >> (24 - 8 * k)) & 0xFF);
    }
  }
  if (c.depthBits != nullptr) a.depth = static_cast<double>(vertex.z) * 65535.0;
  return a;
}

// Fixed point of one interpolant over a block of count x rows pixels starting at value
// `start`. False when a corner leaves [-limit, limit] (or is not finite) and the block has
// more than one row; a single row is then clamped at its ends instead.
template <typename T>
bool ToFixed(double start, double dx, double dy, int count, int rows, int bits, double limit, Interpolant<T>* out) {
  double scale = static_cast<double>(std::int64_t{1} << bits);
  double right = start + dx * (count - 1), bottom = start + dy * (rows - 1);
  double corner = right + dy * (rows - 1);
  auto inside = [limit](double value) { return value >= -limit && value <= limit; };
  if (inside(start) && inside(right) && inside(bottom) && inside(corner) && inside(dx) && inside(dy)) {
    *out = {static_cast<T>(RoundToInt64(start * scale)), static_cast<T>(RoundToInt64(dx * scale)),
            static_cast<T>(RoundToInt64(dy * scale))};
    return true;
  }
  if (rows > 1) return false;
  auto clamped = [limit](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -limit, limit); };
  double first = clamped(start), last = clamped(right);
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
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto& current = in[i];
    const auto& next = in[(i + 1) % in.size()];
    if (inside(current)) out.push_back(current);
    if (inside(current) != inside(next)) {
      // From the same end whichever way the edge runs, so that two triangles sharing the
      // edge get the same point.
      const auto& from = current < next ? current : next;
      const auto& to = current < next ? next : current;
      double t = (limit - coordinate(from)) / (coordinate(to) - coordinate(from));
      out.emplace_back(from.first + t * (to.first - from.first), from.second + t * (to.second - from.second));
    }
  }
  return out;
}

void Include(const RECT& area, RECT& written) {
  if (written.left >= written.right) {
    written = area;
  } else {
    written = {std::min(written.left, area.left), std::min(written.top, area.top), std::max(written.right, area.right),
               std::max(written.bottom, area.bottom)};
  }
}

// The part of a block from `columns` pixels right and `rows` rows down, `count` pixels by
// `rowCount` rows: each value as the span routine would reach it from the block's start.
SpanBlock CutBlock(const SpanBlock& block, int columns, int rows, int count, int rowCount) {
  SpanBlock part = block;
  part.x += columns;
  part.y += rows;
  part.count = count;
  part.rows = rowCount;
  auto move = [&](auto& value) { value.start += value.step * columns + value.rowStep * rows; };
  for (int s = 0; s < kStageCount; ++s) {
    move(part.u[s]);
    move(part.v[s]);
  }
  for (auto& colour : part.colour) move(colour);
  move(part.depth);
  return part;
}

// Bit for bit, a word at a time: vertices are read in a word at a time, and wider loads
// of words just stored wait until the stores are done.
bool SameVertex(const Vertex& a, const Vertex& b) {
  static_assert(sizeof(Vertex) % sizeof(std::uint32_t) == 0, "a vertex is whole words");
  const auto* first = reinterpret_cast<const unsigned char*>(&a);
  const auto* second = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t at = 0; at < sizeof(Vertex); at += sizeof(std::uint32_t)) {
    std::uint32_t x, y;
    std::memcpy(&x, first + at, sizeof x);
    std::memcpy(&y, second + at, sizeof y);
    if (x != y) return false;
  }
  return true;
}

bool Meets(const RECT& a, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return left < a.right && right > a.left && top < a.bottom && bottom > a.top;
}

// A pair's addends are made once for each texel of the region it reads: worth it where
// it covers several pixels to a texel (a glow drawn many times its size).
constexpr double kPixelsPerAddend = 4;
bool AddendsWorthMaking(const Rasteriser::PairSetUp& pair, const TexelBox& region) {
  double twiceArea = 0;  // in subpixels squared
  for (const Rasteriser::PairSetUp::Triangle& t : pair.triangles) {
    twiceArea += std::fabs(static_cast<double>(t.x[1] - t.x[0]) * static_cast<double>(t.y[2] - t.y[0]) -
                           static_cast<double>(t.x[2] - t.x[0]) * static_cast<double>(t.y[1] - t.y[0]));
  }
  const double texels = (region.right - region.left + 1.0) * (region.bottom - region.top + 1.0);
  return twiceArea >= 2.0 * kSubpixel * kSubpixel * kPixelsPerAddend * texels;
}

}  // namespace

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
  double det = x1 * y2 - x2 * y1;
  if (det == 0 || !std::isfinite(det)) return false;
  Attributes va = AttributesOf(context_, a), vb = AttributesOf(context_, b), vc = AttributesOf(context_, c);
  auto plane = [&](double p0, double p1, double p2) {
    double e1 = p1 - p0, e2 = p2 - p0;
    return Plane{p0, (e1 * y2 - e2 * y1) / det, (e2 * x1 - e1 * x2) / det};
  };
  p.planes.originX = x0;
  p.planes.originY = y0;
  SetPlanes(p.planes, va, vb, vc, plane);
  p.regionSampled = block && SampledRegion(va, vb, vc, &p.sampledRegion);
  p.block.coverage = p.regionSampled && sink_ == nullptr ? CuttingCoverage(context_, p.sampledRegion) : nullptr;
  p.block.diffuse = flat.diffuse;
  p.block.specular = flat.specular;
  SetUpBlock(p, reach);
  return true;
}

template <typename MakePlane>
void Rasteriser::SetPlanes(Planes& planes, const Attributes& a, const Attributes& b, const Attributes& c,
                           MakePlane plane) {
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

bool Rasteriser::SampledRegion(const Attributes& a, const Attributes& b, const Attributes& c, TexelBox* region) const {
  const DrawContext& context = context_;
  if (!context.transparent.keyed && !context.transparent.alphaZero) return false;
  // The texels under the corners' coordinates; spans that reach beyond are shaded whole.
  auto range = [](double p0, double p1, double p2, int size, int* low, int* high) {
    double least = std::min({p0, p1, p2}), most = std::max({p0, p1, p2});
    if (!(least >= -kTexelLimit && most <= kTexelLimit)) return false;
    *low = static_cast<int>(std::clamp(std::floor(least), 0.0, size - 1.0));
    *high = static_cast<int>(std::clamp(std::ceil(most) - 1, static_cast<double>(*low), size - 1.0));
    return true;
  };
  const TextureSampler& t = context.textures[0];
  return range(a.u[0], b.u[0], c.u[0], t.width, &region->left, &region->right) &&
         range(a.v[0], b.v[0], c.v[0], t.height, &region->top, &region->bottom);
}

// A block is cut to the box of the texels that show, a large one to its rows'.
const TexelCoverage* Rasteriser::CuttingCoverage(const DrawContext& context, const TexelBox& region) {
  const TexelCoverage& coverage = FindTexelCoverage(context, region);
  return CutsBlocks(coverage) ? &coverage : nullptr;
}

template <typename Visit>
void Rasteriser::ForEachInterpolant(const Planes& planes, SpanBlock& block, Visit visit) const {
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
  const double left = reach.left - planes.originX, right = reach.right - 1 - planes.originX;
  const double top = reach.top - planes.originY, bottom = reach.bottom - 1 - planes.originY;
  const double across = std::fabs(left) + std::fabs(right) + 1, down = std::fabs(top) + std::fabs(bottom) + 1;
  bool fits = reach.left < reach.right && reach.top < reach.bottom;
  ForEachInterpolant(planes, primitive.block, [&](const Plane& p, auto& value, int bits, double limit) {
    using T = decltype(value.start);
    auto inside = [](double v, double bound) { return v >= -bound && v <= bound; };
    auto at = [&p](double dx, double dy) { return p.atOrigin + dx * p.dx + dy * p.dy; };
    const double half = limit / 2, scale = static_cast<double>(std::int64_t{1} << bits);
    fits = fits && inside(p.dx, limit) && inside(p.dy, limit) &&
           std::fabs(p.atOrigin) + across * std::fabs(p.dx) + down * std::fabs(p.dy) <= kTermLimit &&
           inside(at(left, top), half) && inside(at(right, top), half) && inside(at(left, bottom), half) &&
           inside(at(right, bottom), half);
    if (fits) {
      value.step = static_cast<T>(RoundToInt64(p.dx * scale));
      value.rowStep = static_cast<T>(RoundToInt64(p.dy * scale));
    }
  });
  primitive.checkedBox = fits ? reach : RECT{0, 0, 0, 0};
}

bool Rasteriser::StartInCheckedBox(Primitive& p, int left, int right, int y) {
  const RECT& box = p.checkedBox;
  if (left < box.left || right >= box.right || y < box.top || y + 1 > box.bottom) return false;
  // Inside the checked box every value fits, with the steps set up for the primitive.
  const double dx = left - p.planes.originX, dy = y - p.planes.originY;
  ForEachInterpolant(p.planes, p.block, [&](const Plane& plane, auto& value, int bits, double) {
    value.start = static_cast<decltype(value.start)>(FixedAt(plane, dx, dy, bits));
  });
  p.block.x = left;
  p.block.y = y;
  p.block.count = right - left + 1;
  p.block.rows = 1;
  return true;
}

void Rasteriser::Emit(Primitive& p, int left, int right, int y, int rows) {
  if (!Meets(tile_, left, y, std::int64_t{right} + 1, std::int64_t{y} + rows)) return;
  const RECT& box = p.checkedBox;
  if (left < box.left || right >= box.right || y < box.top || y + rows > box.bottom) {
    return EmitChecked(p, left, right, y, rows);
  }
  StartInCheckedBox(p, left, right, y);
  p.block.rows = rows;
  Shade(p, p.block);
}

void Rasteriser::EmitChecked(Primitive& p, int left, int right, int y, int rows) {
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
  if (!fits) {
    for (int row = 0; row < rows; ++row) Emit(p, left, right, y + row, 1);
    return;
  }
  Shade(p, block);
}

void Rasteriser::Shade(const Primitive& p, const SpanBlock& block) {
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
  if (area.left >= area.right || area.top >= area.bottom) return RECT{0, 0, 0, 0};
  const SpanFunction span = block.coverage != nullptr ? &SkipTransparentTexels : context.span;
  const int columns = area.left - block.x, rows = area.top - block.y;
  const int count = area.right - area.left, rowCount = area.bottom - area.top;
  if (columns == 0 && rows == 0 && count == block.count && rowCount == block.rows) {
    span(context, block);
  } else {
    span(context, CutBlock(block, columns, rows, count, rowCount));
  }
  return area;
}

void Rasteriser::CoverTriangle(const std::int64_t (&x)[3], const std::int64_t (&y)[3]) {
  TriangleRows rows(x, y, context_.scissor);
  // Only the rows in the tile: each is found from the edges alone.
  const std::int64_t first = std::max<std::int64_t>(rows.Top(), tile_.top);
  const std::int64_t last = std::min<std::int64_t>(rows.Bottom(), tile_.bottom - 1);
  if (first > last) return;
  rows.StartAt(first);
  for (std::int64_t row = first; row <= last; ++row) {
    std::int64_t left, right;
    rows.Next(&left, &right);
    if (left <= right) Emit(primitives_[0], static_cast<int>(left), static_cast<int>(right), static_cast<int>(row), 1);
  }
}

bool Rasteriser::SetUpTriangle(Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat) {
  if (!IsFinitePosition(a) || !IsFinitePosition(b) || !IsFinitePosition(c)) return false;
  double winding = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                   (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
  // Clockwise on screen (y down) is a positive winding.
  if ((cullMode_ == D3DCULL_CW && winding > 0) || (cullMode_ == D3DCULL_CCW && winding < 0)) return false;
  const Vertex corners[3] = {a, b, c};
  const RECT reach = Reach(corners, 3, context_.scissor);
  if (!Meets(tile_, reach.left, reach.top, reach.right, reach.bottom)) return false;
  return SetUpPlanes(p, a, b, c, flat, reach);
}

void Rasteriser::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat) {
  if (!SetUpTriangle(primitives_[0], a, b, c, flat)) return;
  const std::pair<double, double> corners[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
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

bool Rasteriser::SetUpTrianglePair(const Vertex* six, PairSetUp* pair) {
  const DrawContext& c = context_;
  if (c.joinedSpan == nullptr || c.gouraud || c.depthBits != nullptr || !SameVertex(six[4], six[2]) ||
      !SameVertex(six[5], six[1]) || six[0].diffuse != six[3].diffuse || six[0].specular != six[3].specular) {
    return false;
  }
  for (int s = 0; s < c.stageCount; ++s) {
    // Only stage 0's coordinates are kept; a draw reading its own target reads, in the
    // second triangle, what the first wrote.
    if (c.stages[s].textured && (s > 0 || c.textures[s].bits == c.targetBits)) return false;
  }
  for (int k = 0; k < 4; ++k) {
    if (!(std::fabs(six[k].x) <= kGuard && std::fabs(six[k].y) <= kGuard)) return false;
  }
  // Each triangle as DrawTriangle sets it up in the whole scissor; the rows of both must
  // start where their values are known to fit.
  for (int k = 0; k < 2; ++k) {
    const Vertex* corners = six + 3 * k;
    Primitive& p = primitives_[k];
    if (!SetUpTriangle(p, corners[0], corners[1], corners[2], corners[0]) || p.checkedBox.left >= p.checkedBox.right) {
      return false;
    }
    PairSetUp::Triangle& t = pair->triangles[k];
    t = {p.planes.originX, p.planes.originY, p.planes.u[0], p.planes.v[0], p.block.u[0], p.block.v[0], p.checkedBox,
         {}, {}};
    for (int corner = 0; corner < 3; ++corner) {
      t.x[corner] = Snap(corners[corner].x);
      t.y[corner] = Snap(corners[corner].y);
    }
  }
  pair->diffuse = six[0].diffuse;
  pair->specular = six[0].specular;
  // Where the texels the pair reads that show lie: once, here, for every tile that draws
  // it.
  TexelBox region;
  pair->cutsRows = false;
  pair->addends = nullptr;
  if (PairRegion(six, *pair, &region)) {
    const TexelCoverage& coverage = FindTexelCoverage(c, region);
    pair->cutsRows = CutsTurnedRows(coverage);
    pair->shown = coverage.box;
    pair->shownDiagonals = coverage.diagonals;
    if (c.addends != nullptr && AddendsWorthMaking(*pair, region)) {
      pair->addends = FindTexelAddends(c, pair->diffuse, region);
      if (pair->addends != nullptr) D3DCountAddendPair();
    }
  }
  // Once a pair, where it is set up: not in every tile that draws it.
  D3DCountJoinedPair();
  return true;
}

bool Rasteriser::PairRegion(const Vertex* six, const PairSetUp& pair, TexelBox* region) const {
  if (!context_.transparent.keyed && !context_.transparent.alphaZero) return false;
  const Attributes corners[4] = {AttributesOf(context_, six[0]), AttributesOf(context_, six[1]),
                                 AttributesOf(context_, six[2]), AttributesOf(context_, six[3])};
  // A pixel inside a triangle snapped to subpixels lies at most half a subpixel either
  // way from one inside the triangle itself; the fixed point and the planes' rounding
  // move its coordinates by far less than the rest of the margin.
  auto range = [&](bool alongV, int size, int* low, int* high) {
    auto value = [alongV](const Attributes& corner) { return alongV ? corner.v[0] : corner.u[0]; };
    double least = value(corners[0]), most = least, change = 0;
    for (const Attributes& corner : corners) {
      least = std::min(least, value(corner));
      most = std::max(most, value(corner));
    }
    for (const PairSetUp::Triangle& t : pair.triangles) {
      const Plane& plane = alongV ? t.v : t.u;
      change = std::max(change, std::fabs(plane.dx) + std::fabs(plane.dy));
    }
    const double margin = change * 0.5 / kSubpixel + 1.0 / 1024;
    least -= margin;
    most += margin;
    if (!(least >= -kTexelLimit && most <= kTexelLimit)) return false;
    *low = static_cast<int>(std::clamp(std::floor(least), 0.0, size - 1.0));
    *high = static_cast<int>(std::clamp(std::floor(most), static_cast<double>(*low), size - 1.0));
    return true;
  };
  const TextureSampler& t = context_.textures[0];
  return range(false, t.width, &region->left, &region->right) && range(true, t.height, &region->top, &region->bottom);
}

void Rasteriser::DrawTrianglePair(const PairSetUp& pair) {
  const DrawContext& c = context_;
  const TexelBox& shown = pair.shown;
  if (pair.cutsRows && (shown.left > shown.right || shown.top > shown.bottom)) return;
  std::int64_t first[2], last[2];
  TriangleRows rows[2] = {TriangleRows(pair.triangles[0].x, pair.triangles[0].y, c.scissor),
                          TriangleRows(pair.triangles[1].x, pair.triangles[1].y, c.scissor)};
  ShownColumns shownColumns[2];
  bool cuts = pair.cutsRows;
  // Short rows go to the span routine together.
  TurnedRows shortRows;
  shortRows.count = 0;
  shortRows.diffuse = pair.diffuse;
  for (int k = 0; k < 2; ++k) {
    const PairSetUp::Triangle& t = pair.triangles[k];
    Primitive& p = primitives_[k];
    p.planes.originX = t.originX;
    p.planes.originY = t.originY;
    p.planes.u[0] = t.u;
    p.planes.v[0] = t.v;
    p.block.u[0] = t.uSteps;
    p.block.v[0] = t.vSteps;
    p.block.diffuse = pair.diffuse;
    p.block.specular = pair.specular;
    p.block.coverage = nullptr;
    p.checkedBox = t.checkedBox;
    shortRows.du[k] = t.uSteps.step;
    shortRows.dv[k] = t.vSteps.step;
    cuts = cuts && shownColumns[k].Set(t.u, t.v, t.originX, t.originY, shown, pair.shownDiagonals,
                                            c.textures[0].width, c.textures[0].height);
    first[k] = std::max<std::int64_t>(rows[k].Top(), tile_.top);
    last[k] = std::min<std::int64_t>(rows[k].Bottom(), tile_.bottom - 1);
    if (first[k] <= last[k]) rows[k].StartAt(first[k]);
  }
  const std::int64_t top = std::min(first[0], first[1]), bottom = std::max(last[0], last[1]);
  DrawContext added;
  const bool addends = pair.addends != nullptr && top <= bottom;
  if (addends) {
    MakeAddendsRead(pair, top, bottom);
    added = pair.addends->Context(c);
  }
  const DrawContext& shading = addends ? added : c;
  for (std::int64_t y = top; y <= bottom; ++y) {
    PairRow row{static_cast<int>(y), {1, 1}, {0, 0}, {1, 1}, {0, 0}};
    bool shows = false;
    for (int k = 0; k < 2; ++k) {
      if (y < first[k] || y > last[k]) continue;
      rows[k].Next(&row.left[k], &row.right[k]);
      if (cuts) {
        shownColumns[k].Cut(row.y, row.left[k], row.right[k], &row.first[k], &row.last[k]);
      } else {
        row.first[k] = row.left[k];
        row.last[k] = row.right[k];
      }
      shows = shows || row.first[k] <= row.last[k];
    }
    if (!shows) continue;
    if (shading.turnedRows == nullptr || !AddShortRow(shortRows, row)) EmitPairRow(shading, row);
    if (shortRows.count == kTurnedRowsAtOnce) {
      shading.turnedRows(shading, shortRows);
      shortRows.count = 0;
    }
  }
  if (shortRows.count > 0) shading.turnedRows(shading, shortRows);
}

void Rasteriser::MakeAddendsRead(const PairSetUp& pair, std::int64_t top, std::int64_t bottom) const {
  // The rows' pixels lie in the box of the tile's columns the corners reach, where each
  // triangle's texel rows are those its planes give at the box's corners, or between.
  std::int64_t least = INT64_MAX, most = INT64_MIN;
  for (const PairSetUp::Triangle& t : pair.triangles) {
    least = std::min({least, t.x[0], t.x[1], t.x[2]});
    most = std::max({most, t.x[0], t.x[1], t.x[2]});
  }
  const double left = std::max<double>(tile_.left, least / kSubpixel - 1);
  const double right = std::min<double>(tile_.right - 1, most / kSubpixel + 1);
  const TexelBox& region = pair.addends->Of().region;
  double low = region.bottom, high = region.top;  // no row yet
  for (const PairSetUp::Triangle& t : pair.triangles) {
    for (double x : {left, right}) {
      for (double y : {static_cast<double>(top), static_cast<double>(bottom)}) {
        const double v = t.v.atOrigin + (x - t.originX) * t.v.dx + (y - t.originY) * t.v.dy;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
  // A row to spare either way, for the fixed point's rounding.
  auto row = [&region](double v) {
    return static_cast<int>(std::clamp(std::floor(v), region.top - 1.0, region.bottom + 1.0));
  };
  pair.addends->MakeRows(row(low) - 1, row(high) + 1);
}

bool Rasteriser::AddShortRow(TurnedRows& rows, const PairRow& row) {
  const bool shows[2] = {row.first[0] <= row.last[0], row.first[1] <= row.last[1]};
  const bool both = shows[0] && shows[1];
  // The triangle on the row's left, and the pixels from the first to the last that show.
  const int first = both ? (row.left[0] < row.left[1] ? 0 : 1) : (shows[0] ? 0 : 1), second = 1 - first;
  const std::int64_t x = row.first[first], end = (both ? row.last[second] : row.last[first]) + 1;
  if ((both && row.left[second] != row.right[first] + 1) || end - x >= kShortTurnedRow || x < tile_.left ||
      end > tile_.right) {
    return false;
  }
  TurnedRows::Row& out = rows.rows[rows.count];
  const std::int64_t split = both ? row.left[second] - x : end - x;
  out = {static_cast<int>(x), row.y, static_cast<int>(split), static_cast<int>(end - x), first, {}, {}};
  for (int k = 0; k < 2; ++k) {
    if (!shows[k]) continue;
    // Each part's values from its own first pixel, as it would be drawn whole on its own.
    const Primitive& p = primitives_[k];
    const RECT& box = p.checkedBox;
    if (row.left[k] < box.left || row.right[k] >= box.right || row.y < box.top || row.y >= box.bottom) return false;
    const double dx = static_cast<double>(row.left[k]) - p.planes.originX, dy = row.y - p.planes.originY;
    out.u[k] = FixedAt(p.planes.u[0], dx, dy, kTexelFractionBits) - (row.left[k] - x) * rows.du[k];
    out.v[k] = FixedAt(p.planes.v[0], dx, dy, kTexelFractionBits) - (row.left[k] - x) * rows.dv[k];
  }
  ++rows.count;
  Include(RECT{out.x, row.y, out.x + out.total, row.y + 1}, written_);
  return true;
}

bool Rasteriser::DrawTrianglePair(const Vertex* six) {
  PairSetUp pair;
  if (sink_ != nullptr || !SetUpTrianglePair(six, &pair)) return false;
  DrawTrianglePair(pair);
  return true;
}

void Rasteriser::EmitPairRow(const DrawContext& shading, const PairRow& row) {
  // Each triangle's block of the row, cut to the pixels that may show a texel; a part
  // outside its checked box is emitted whole on its own.
  const SpanBlock* parts[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    if (row.first[k] > row.last[k]) continue;
    Primitive& p = primitives_[k];
    const int left = static_cast<int>(row.left[k]), right = static_cast<int>(row.right[k]);
    if (!StartInCheckedBox(p, left, right, row.y)) {
      Emit(p, left, right, row.y, 1);
      continue;
    }
    // Pair draws have one stage and no other interpolant.
    const int shownFrom = static_cast<int>(row.first[k]) - left;
    p.block.x += shownFrom;
    p.block.count = static_cast<int>(row.last[k] - row.first[k]) + 1;
    p.block.u[0].start += p.block.u[0].step * shownFrom;
    p.block.v[0].start += p.block.v[0].step * shownFrom;
    parts[k] = &p.block;
  }
  // Blocks that meet inside the tile are shaded as one row.
  if (parts[0] != nullptr && parts[1] != nullptr) {
    const int before = parts[0]->x + parts[0]->count == parts[1]->x ? 0 : 1;
    const SpanBlock &first = *parts[before], &second = *parts[1 - before];
    if (first.x + first.count == second.x && first.x >= tile_.left && second.x + second.count <= tile_.right) {
      shading.joinedSpan(shading, first, second);
      Include(RECT{first.x, row.y, second.x + second.count, row.y + 1}, written_);
      return;
    }
  }
  for (const SpanBlock* part : parts) {
    if (part != nullptr) Include(DrawBlock(shading, *part, tile_), written_);
  }
}

bool Rasteriser::DrawRectanglePair(const Vertex* six) {
  const Vertex &topLeft = six[0], &topRight = six[1], &bottomLeft = six[2], &bottomRight = six[3];
  if (!SameVertex(six[4], bottomLeft) || !SameVertex(six[5], topRight)) return false;
  if (!IsFinitePosition(topLeft) || !IsFinitePosition(topRight) || !IsFinitePosition(bottomLeft) ||
      !IsFinitePosition(bottomRight)) {
    return false;
  }
  if (topRight.y != topLeft.y || bottomLeft.x != topLeft.x || bottomRight.x != topRight.x ||
      bottomRight.y != bottomLeft.y) {
    return false;
  }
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
  if (left == right || top == bottom) return true;  // both triangles are empty
  bool clockwise = (right > left) == (bottom > top);
  if ((cullMode_ == D3DCULL_CW && clockwise) || (cullMode_ == D3DCULL_CCW && !clockwise)) return true;

  // Left and top edges own the centres on them, right and bottom edges do not.
  const RECT& scissor = context_.scissor;
  int firstColumn = ClampToInt(CeilDiv(std::min(left, right), kSubpixel), scissor.left, scissor.right);
  int endColumn = ClampToInt(CeilDiv(std::max(left, right), kSubpixel), scissor.left, scissor.right);
  int firstRow = ClampToInt(CeilDiv(std::min(top, bottom), kSubpixel), scissor.top, scissor.bottom);
  int endRow = ClampToInt(CeilDiv(std::max(top, bottom), kSubpixel), scissor.top, scissor.bottom);
  if (firstColumn >= endColumn || firstRow >= endRow || !Meets(tile_, firstColumn, firstRow, endColumn, endRow)) {
    return true;
  }
  Primitive& p = primitives_[0];
  if (!SetUpPlanes(p, topLeft, topRight, bottomLeft, topLeft, RECT{firstColumn, firstRow, endColumn, endRow}, true)) {
    return true;
  }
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
  double from = std::clamp(forward ? first : last, low - 1, high + 1);
  double to = std::clamp(forward ? last : first, low - 1, high + 1);

  Attributes va = AttributesOf(context_, a), vb = AttributesOf(context_, b);
  double length = end - start;
  auto plane = [&](double p0, double p1) {
    double change = (p1 - p0) / length;
    return Plane{p0, xMajor ? change : 0.0, xMajor ? 0.0 : change};
  };
  Primitive& p = primitives_[0];
  p.planes.originX = a.x;
  p.planes.originY = a.y;
  SetPlanes(p.planes, va, vb, vb, [&](double p0, double p1, double) { return plane(p0, p1); });
  p.block.coverage = nullptr;
  p.regionSampled = false;
  p.block.diffuse = a.diffuse;
  p.block.specular = a.specular;
  p.checkedBox = RECT{0, 0, 0, 0};  // lines are few: each pixel is checked

  for (double major = std::max(from, low); major <= std::min(to, high); major += 1) {
    double minor = std::ceil(minorStart + (major - start) * slope - 0.5);
    double minorLow = xMajor ? scissor.top : scissor.left, minorHigh = (xMajor ? scissor.bottom : scissor.right) - 1;
    if (!(minor >= minorLow && minor <= minorHigh)) continue;
    int px = static_cast<int>(xMajor ? major : minor), py = static_cast<int>(xMajor ? minor : major);
    Emit(p, px, px, py, 1);
  }
}
