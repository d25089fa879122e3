// The rasteriser's path for a turned pair of triangles (see Rasteriser::PairSetUp): set
// up once, then drawn a row of both at a time, each row cut to the pixels that may show a
// texel and, where short, handed to the span routine with others.
#include "d3d/rasteriser.h"

#include <algorithm>
#include <cmath>

#include "d3d/rasteriser_internal.h"
#include "d3d/shown_columns.h"
#include "d3d/test_controls.h"
#include "d3d/texel_addends.h"
#include "d3d/triangle_rows.h"

namespace {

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
  const Attributes corners[4] = {AttributesOf(context_, six[0]), AttributesOf(context_, six[1]),
                                 AttributesOf(context_, six[2]), AttributesOf(context_, six[3])};
  // A pixel inside a triangle snapped to subpixels lies at most half a subpixel either
  // way from one inside the triangle itself; the fixed point and the planes' rounding
  // move its coordinates by far less than the rest of the margin.
  double margin[2] = {0, 0};  // along u, along v
  for (int alongV = 0; alongV < 2; ++alongV) {
    for (const PairSetUp::Triangle& t : pair.triangles) {
      const Plane& plane = alongV ? t.v : t.u;
      margin[alongV] = std::max(margin[alongV], std::fabs(plane.dx) + std::fabs(plane.dy));
    }
    margin[alongV] = margin[alongV] * 0.5 / kSubpixel + 1.0 / 1024;
  }
  return SampledRegion(corners, margin, /*mostExcluded=*/false, region);
}

void Rasteriser::DrawTrianglePair(const PairSetUp& pair) {
  const DrawContext& c = context_;
  const TexelBox& shown = pair.shown;
  if (pair.cutsRows && (shown.left > shown.right || shown.top > shown.bottom)) return;
  std::int64_t firstRow[2], lastRow[2];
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
    firstRow[k] = std::max<std::int64_t>(rows[k].Top(), tile_.top);
    lastRow[k] = std::min<std::int64_t>(rows[k].Bottom(), tile_.bottom - 1);
    if (firstRow[k] <= lastRow[k]) rows[k].StartAt(firstRow[k]);
  }
  const std::int64_t top = std::min(firstRow[0], firstRow[1]), bottom = std::max(lastRow[0], lastRow[1]);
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
      if (y < firstRow[k] || y > lastRow[k]) continue;
      rows[k].Next(&row.left[k], &row.right[k]);
      if (cuts) {
        shownColumns[k].Cut(row.y, row.left[k], row.right[k], &row.firstShown[k], &row.lastShown[k]);
      } else {
        row.firstShown[k] = row.left[k];
        row.lastShown[k] = row.right[k];
      }
      shows = shows || row.firstShown[k] <= row.lastShown[k];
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
  const bool shows[2] = {row.firstShown[0] <= row.lastShown[0], row.firstShown[1] <= row.lastShown[1]};
  const bool both = shows[0] && shows[1];
  // The triangle on the row's left (the one that shows, where one alone does), and the
  // pixels from the first to the last that show.
  const int leftTriangle = both ? (row.left[0] < row.left[1] ? 0 : 1) : (shows[0] ? 0 : 1);
  const int rightTriangle = 1 - leftTriangle;
  const std::int64_t x = row.firstShown[leftTriangle];
  const std::int64_t end = (both ? row.lastShown[rightTriangle] : row.lastShown[leftTriangle]) + 1;
  if ((both && row.left[rightTriangle] != row.right[leftTriangle] + 1) || end - x >= kShortTurnedRow ||
      x < tile_.left || end > tile_.right) {
    return false;
  }
  TurnedRows::Row& out = rows.rows[rows.count];
  const std::int64_t split = both ? row.left[rightTriangle] - x : end - x;
  out = {static_cast<int>(x), row.y, static_cast<int>(split), static_cast<int>(end - x), leftTriangle, {}, {}};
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
    if (row.firstShown[k] > row.lastShown[k]) continue;
    Primitive& p = primitives_[k];
    const int left = static_cast<int>(row.left[k]), right = static_cast<int>(row.right[k]);
    if (!StartInCheckedBox(p, left, right, row.y)) {
      Emit(p, left, right, row.y, 1);
      continue;
    }
    // Pair draws have one stage and no other interpolant.
    const int shownFrom = static_cast<int>(row.firstShown[k]) - left;
    p.block.x += shownFrom;
    p.block.count = static_cast<int>(row.lastShown[k] - row.firstShown[k]) + 1;
    p.block.u[0].start += p.block.u[0].step * shownFrom;
    p.block.v[0].start += p.block.v[0].step * shownFrom;
    parts[k] = &p.block;
  }
  // Blocks that meet inside the tile are shaded as one row.
  if (parts[0] != nullptr && parts[1] != nullptr) {
    const int before = parts[0]->x + parts[0]->count == parts[1]->x ? 0 : 1;
    const SpanBlock &leftPart = *parts[before], &rightPart = *parts[1 - before];
    if (leftPart.x + leftPart.count == rightPart.x && leftPart.x >= tile_.left &&
        rightPart.x + rightPart.count <= tile_.right) {
      shading.joinedSpan(shading, leftPart, rightPart);
      Include(RECT{leftPart.x, row.y, rightPart.x + rightPart.count, row.y + 1}, written_);
      return;
    }
  }
  for (const SpanBlock* part : parts) {
    if (part != nullptr) Include(DrawBlock(shading, *part, tile_), written_);
  }
}
