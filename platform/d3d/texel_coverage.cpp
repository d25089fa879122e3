#include "d3d/texel_coverage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "d3d/colour_math.h"
#include "d3d/shown_texel_bits.h"
#include "d3d/test_controls.h"

namespace {

constexpr int kCacheEntries = 1024;  // a power of two
constexpr int kWays = 2;  // entries a region may take: regions of one slot would evict each other
// Regions at least this big are summed up from the texture's shown-texel bits when it
// has them, and have them made when they cover a quarter of it or the same texels were
// scanned for another region before: a picture drawn sliding or scrolling gives a new
// region every frame, and every drawing thread would scan it again.
constexpr std::int64_t kBitsFromTexels = 4096;
// Texture contents (their stamps) a thread has scanned for a big region, the latest.
constexpr std::size_t kScannedKept = 4;
// Upright draws whose box of shown texels covers at least this many pixels are cut row
// by row where the rows differ: a sparse picture's box is most of it.
constexpr std::int64_t kRowsWorthCutting = 4096;
// Hidden gaps narrower than this stay inside a row's stretch of shown texels: shading
// through them costs less than shading its two sides apart.
constexpr int kShortestSkippedGap = 32;
// Pixel runs shaded a row at most; a row with more shades through its last gaps.
constexpr int kMostRunsARow = 16;

struct CacheEntry {
  std::uint64_t stamp = 0;  // 0: unused (surfaces start at 1)
  const BYTE* bits = nullptr;
  TransparentTexels test{};
  DWORD key = 0;
  TexelCoverage coverage{};
  std::uint64_t lastUse = 0;
};

std::size_t SlotOf(const TextureSampler& t, const TexelBox& region) {
  std::uint64_t hash = t.contentStamp * 0x9E3779B97F4A7C15ull;
  for (int value : {region.left, region.top, region.right, region.bottom}) {
    hash = (hash ^ static_cast<std::uint32_t>(value)) * 0xFF51AFD7ED558CCDull;
  }
  return static_cast<std::size_t>(hash >> 40) & (kCacheEntries - kWays);
}

// Fills in the box, the diagonals and the rows of `out` from each row's stretches of
// shown texels in the region of a texture of `width` x `height` texels, which
// forEachStretch(y, left, right, add) hands to add(first, last).
template <typename ForEachStretch>
void Summarise(ForEachStretch forEachStretch, int width, int height, TexelCoverage* out) {
  const TexelBox& region = out->region;
  out->box = {region.right + 1, region.bottom + 1, region.left - 1, region.top - 1};
  for (int k = 0; k < kDiagonalCount; ++k) out->diagonals.low[k] = INT_MAX, out->diagonals.high[k] = INT_MIN;
  out->stretches.clear();
  out->rowStarts.clear();
  out->rowsCut = false;
  auto add = [out](int first, int last) { out->stretches.push_back({first, last}); };
  for (int y = region.top; y <= region.bottom; ++y) {
    const std::size_t start = out->stretches.size();
    out->rowStarts.push_back(static_cast<int>(start));
    forEachStretch(y, region.left, region.right, add);
    if (out->stretches.size() == start) {
      out->rowsCut = true;
      continue;
    }
    const TexelColumns columns{out->stretches[start].first, out->stretches.back().last};
    out->rowsCut |= out->stretches.size() > start + 1 || columns.first > region.left || columns.last < region.right;
    out->box = {std::min(out->box.left, columns.first), std::min(out->box.top, y), std::max(out->box.right, columns.last),
                std::max(out->box.bottom, y)};
    TexelDiagonals& d = out->diagonals;
    for (int k = 0; k < kDiagonalCount; ++k) {
      const int a = kDiagonals[k][0], b = kDiagonals[k][1];
      d.low[k] = std::min(d.low[k], a * columns.first + b * y + std::min(b, 0));
      d.high[k] = std::max(d.high[k], a * columns.last + a + b * y + std::max(b, 0));
    }
  }
  out->rowStarts.push_back(static_cast<int>(out->stretches.size()));
  out->boxCuts = out->box != region;
  const TexelBox& box = out->box;
  out->diagonals.bound = box.left > 0 && box.top > 0 && box.right < width - 1 && box.bottom < height - 1;
}

// Row by row through the texels themselves: for regions small beside their texture.
template <DDrawPixelKind Kind>
void SummariseTexels(const TextureSampler& t, const TransparentTexels& test, TexelCoverage* out) {
  using Word = PixelWord<Kind>;
  const TexelShows<Kind> shows(t, test);
  Summarise(
      [&](int y, int left, int right, auto add) {
        const Word* row = reinterpret_cast<const Word*>(t.bits + static_cast<std::ptrdiff_t>(y) * t.pitch);
        int first = left;
        while (first <= right && !shows(row[first])) ++first;
        if (first > right) return;
        int last = right;
        while (!shows(row[last])) --last;
        add(first, last);
      },
      t.width, t.height, out);
}

bool Inside(const TexelBox& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

constexpr double kTexelUnit = static_cast<double>(std::int64_t{1} << kTexelFractionBits);

// Narrows [*first, *last] towards the pixels i whose texel along one coordinate (start
// + i step, clamped to [0, size - 1] as the sampler addresses it) lies in [low, high].
// In doubles, so with a texel to spare on each side: every such pixel stays.
void KeepTexelsNear(std::int64_t start, std::int64_t step, int low, int high, int size, double* first, double* last) {
  const double at = static_cast<double>(start) / kTexelUnit, per = static_cast<double>(step) / kTexelUnit;
  const double from = low > 0 ? low - 1.0 : -1e300, to = high < size - 1 ? high + 2.0 : 1e300;
  if (step == 0) {
    if (at < from || at >= to) *last = *first - 1;
    return;
  }
  if (*first > *last) return;
  // Bounds beyond [*first - 1, *last + 1] narrow alike when pulled in to it; there they
  // are rounded through whole numbers, which is cheaper than floor and ceil.
  const double a = (from - at) / per, b = (to - at) / per;
  const double least = std::clamp(std::min(a, b), *first - 1, *last + 1);
  const double most = std::clamp(std::max(a, b), *first - 1, *last + 1);
  const double leastWhole = static_cast<double>(static_cast<std::int64_t>(least));
  const double mostWhole = static_cast<double>(static_cast<std::int64_t>(most));
  *first = std::max(*first, leastWhole > least ? leastWhole - 1 : leastWhole);
  *last = std::min(*last, mostWhole < most ? mostWhole + 1 : mostWhole);
}

// The pixels [first, last] of `count` (u and v at the first) that may show a texel
// of the box, or none (first > last).
TexelColumns PixelsNear(const TextureSampler& t, const TexelBox& box, std::int64_t u, std::int64_t du, std::int64_t v,
                        std::int64_t dv, int count) {
  double first = 0, last = count - 1;
  KeepTexelsNear(u, du, box.left, box.right, t.width, &first, &last);
  KeepTexelsNear(v, dv, box.top, box.bottom, t.height, &first, &last);
  if (first > last) return {1, 0};
  return {static_cast<int>(first), static_cast<int>(last)};
}

// Whether `count` pixels from (u, v) read texels inside the region alone.
bool ReadsInside(const TextureSampler& t, const TexelBox& region, std::int64_t u, std::int64_t du, std::int64_t v,
                 std::int64_t dv, int count) {
  const std::int64_t lastPixel = count - 1;
  return Inside(region, AddressTexel(u, t.width, false), AddressTexel(v, t.height, false)) &&
         Inside(region, AddressTexel(u + du * lastPixel, t.width, false),
                AddressTexel(v + dv * lastPixel, t.height, false));
}

// Rows [row, row + rows) of the block, pixels [first, last] of each (the draw has one
// stage), without a coverage.
SpanBlock PartOf(const DrawContext& c, const SpanBlock& block, int row, int rows, const TexelColumns& pixels) {
  SpanBlock part = block;
  const int first = pixels.first;
  part.x += first;
  part.y += row;
  part.count = pixels.last - first + 1;
  part.rows = rows;
  part.coverage = nullptr;
  part.u[0].start += block.u[0].rowStep * row + block.u[0].step * first;
  part.v[0].start += block.v[0].rowStep * row + block.v[0].step * first;
  if (c.gouraud) {
    for (int k = 0; k < 8; ++k) part.colour[k].start += block.colour[k].rowStep * row + block.colour[k].step * first;
  }
  part.depth.start += block.depth.rowStep * row + block.depth.step * first;
  return part;
}

void ShadePart(const DrawContext& c, const SpanBlock& block, int row, int rows, const TexelColumns& pixels) {
  c.span(c, PartOf(c, block, row, rows, pixels));
}

// The runs of `count` pixels from (u, v) along one texel row that may show its
// stretches, left to right.
struct PixelRuns {
  int count = 0;
  TexelColumns runs[kMostRunsARow];
  bool operator==(const PixelRuns& other) const {
    return std::equal(runs, runs + count, other.runs, other.runs + other.count);
  }
};

PixelRuns PixelRunsOf(const TextureSampler& t, const TexelCoverage& coverage, std::int64_t u, std::int64_t du,
                      std::int64_t v, int count) {
  PixelRuns out;
  const std::span<const TexelColumns> stretches = coverage.StretchesOf(AddressTexel(v, t.height, false));
  // Mirrored, the texel row runs right to left.
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const TexelColumns& stretch = du < 0 ? stretches[stretches.size() - 1 - i] : stretches[i];
    const TexelBox near{stretch.first, coverage.box.top, stretch.last, coverage.box.bottom};
    const TexelColumns pixels = PixelsNear(t, near, u, du, v, 0, count);
    if (pixels.first > pixels.last) continue;
    // The texel spared each side may join a run to the one before.
    if (out.count > 0 && (pixels.first <= out.runs[out.count - 1].last + 1 || out.count == kMostRunsARow)) {
      out.runs[out.count - 1].last = std::max(out.runs[out.count - 1].last, pixels.last);
    } else {
      out.runs[out.count++] = pixels;
    }
  }
  return out;
}

// The rows of an upright block, each cut to the runs of pixels over its texel row's
// stretches; neighbouring rows cut alike are shaded as one block a run.
void ShadeUprightRows(const DrawContext& c, const SpanBlock& block, const TexelCoverage& coverage) {
  const int top = 0, bottom = block.rows - 1;
  const TextureSampler& t = c.textures[0];
  const Interpolant<std::int64_t>& u = block.u[0];
  const Interpolant<std::int64_t>& v = block.v[0];
  int runTop = top;
  PixelRuns runs;
  auto shadeRuns = [&](int end) {
    for (int k = 0; k < runs.count; ++k) ShadePart(c, block, runTop, end - runTop, runs.runs[k]);
  };
  for (int row = top; row <= bottom; ++row) {
    const PixelRuns rowRuns = PixelRunsOf(t, coverage, u.start, u.step, v.start + v.rowStep * row, block.count);
    if (rowRuns == runs) continue;
    shadeRuns(row);
    runTop = row;
    runs = rowRuns;
  }
  shadeRuns(bottom + 1);
}

}  // namespace

const TexelCoverage& FindTexelCoverage(const DrawContext& c, const TexelBox& part) {
  thread_local std::unique_ptr<CacheEntry[]> cache;
  thread_local std::uint64_t uses = 0;
  thread_local std::array<std::uint64_t, kScannedKept> scanned{};
  thread_local std::size_t scans = 0;
  if (!cache) cache = std::make_unique<CacheEntry[]>(kCacheEntries);
  const TextureSampler& t = c.textures[0];
  // A big picture drawn sliding or scrolling gives a new region every frame: its whole
  // texture is summed up once instead, which describes every part of it.
  const std::int64_t partArea = std::int64_t{part.right - part.left + 1} * (part.bottom - part.top + 1);
  const bool wholePicture = partArea >= kBitsFromTexels && 4 * partArea >= std::int64_t{t.width} * t.height;
  const TexelBox region = wholePicture ? TexelBox{0, 0, t.width - 1, t.height - 1} : part;
  CacheEntry* set = &cache[SlotOf(t, region)];
  auto same = [&](const CacheEntry& entry) {
    return entry.stamp == t.contentStamp && entry.bits == t.bits && entry.coverage.region == region &&
           entry.test.keyed == c.transparent.keyed && entry.test.alphaZero == c.transparent.alphaZero &&
           entry.key == t.key;
  };
  CacheEntry* entry = std::find_if(set, set + kWays, same);
  if (entry == set + kWays) {
    entry = std::min_element(set, set + kWays, [](const CacheEntry& a, const CacheEntry& b) { return a.lastUse < b.lastUse; });
    entry->stamp = t.contentStamp;
    entry->bits = t.bits;
    entry->test = c.transparent;
    entry->key = t.key;
    entry->coverage.region = region;
    const std::int64_t area = std::int64_t{region.right - region.left + 1} * (region.bottom - region.top + 1);
    const bool big = area >= kBitsFromTexels;
    const bool scannedBefore = std::find(scanned.begin(), scanned.end(), t.contentStamp) != scanned.end();
    const std::shared_ptr<const ShownTexelBits> bits =
        big ? FindShownTexelBits(c, scannedBefore || 4 * area >= std::int64_t{t.width} * t.height) : nullptr;
    if (bits != nullptr) {
      Summarise(
          [&](int y, int left, int right, auto add) { bits->ForEachStretch(y, left, right, kShortestSkippedGap, add); },
          t.width, t.height, &entry->coverage);
    } else {
      VisitColourKind(t.kind, [&](auto kind) { SummariseTexels<kind.value>(t, c.transparent, &entry->coverage); });
      if (big) scanned[scans++ % kScannedKept] = t.contentStamp;
    }
  }
  entry->lastUse = ++uses;
  return entry->coverage;
}

bool CutsBlocks(const TexelCoverage& coverage) {
  const TexelBox& region = coverage.region;
  return coverage.boxCuts || (coverage.rowsCut && std::int64_t{region.right - region.left + 1} *
                                                          (region.bottom - region.top + 1) >= kRowsWorthCutting);
}

bool CutsTurnedRows(const TexelCoverage& coverage) {
  const TexelBox &region = coverage.region, &box = coverage.box;
  if (box.left > box.right || box.top > box.bottom) return true;
  const std::int64_t width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  // Where shown texels may lie, twice over: the box, less the corners the diagonals cut
  // off (u + v at the top left and bottom right, u - v at the bottom left and top right).
  static_assert(kDiagonals[0][0] == 1 && kDiagonals[0][1] == 1 && kDiagonals[1][0] == 1 && kDiagonals[1][1] == -1,
                "the corners below are those of u + v and u - v");
  std::int64_t shown = 2 * width * height;
  const TexelDiagonals& d = coverage.diagonals;
  if (d.bound) {
    for (std::int64_t corner : {std::int64_t{d.low[0]} - box.left - box.top,
                                std::int64_t{box.right} + box.bottom + 2 - d.high[0],
                                std::int64_t{d.low[1]} - box.left + box.bottom + 1,
                                std::int64_t{box.right} + 1 - box.top - d.high[1]}) {
      corner = std::clamp<std::int64_t>(corner, 0, std::min(width, height));
      shown -= corner * corner;
    }
  }
  return 8 * shown <= 2 * 7 * std::int64_t{region.right - region.left + 1} * (region.bottom - region.top + 1);
}

UprightCut CutUprightBlock(const DrawContext& c, const SpanBlock& block, const TexelCoverage& coverage,
                           SpanBlock* part) {
  const TextureSampler& t = c.textures[0];
  const Interpolant<std::int64_t>& u = block.u[0];
  const Interpolant<std::int64_t>& v = block.v[0];
  const int lastRow = block.rows - 1;
  if (!ReadsInside(t, coverage.region, u.start, u.step, v.start, 0, block.count) ||
      !ReadsInside(t, coverage.region, u.start, u.step, v.start + v.rowStep * lastRow, 0, block.count)) {
    return UprightCut::kWhole;
  }
  const TexelBox& box = coverage.box;
  if (box.left > box.right || box.top > box.bottom) return UprightCut::kNothing;  // it reads no texel that shows
  double first = 0, last = block.count - 1, top = 0, bottom = lastRow;
  KeepTexelsNear(u.start, u.step, box.left, box.right, t.width, &first, &last);
  KeepTexelsNear(v.start, v.rowStep, box.top, box.bottom, t.height, &top, &bottom);
  if (first > last || top > bottom) return UprightCut::kNothing;
  *part = PartOf(c, block, static_cast<int>(top), static_cast<int>(bottom - top) + 1,
                 TexelColumns{static_cast<int>(first), static_cast<int>(last)});
  // Judged by the pixels of the whole box, not of this block: a tile's band of a tall
  // sparse picture is a few rows, and every tile would leave them uncut. Rows that all
  // read one texel row are cut alike.
  if (!coverage.rowsCut || v.rowStep == 0) return UprightCut::kPart;
  const double boxRows = (box.bottom - box.top + 1) * kTexelUnit / std::fabs(static_cast<double>(v.rowStep));
  return part->count * boxRows >= kRowsWorthCutting ? UprightCut::kRowByRow : UprightCut::kPart;
}

void SkipTransparentTexels(const DrawContext& c, const SpanBlock& block) {
  const TextureSampler& t = c.textures[0];
  const TexelCoverage& coverage = *block.coverage;
  const Interpolant<std::int64_t>& u = block.u[0];
  const Interpolant<std::int64_t>& v = block.v[0];
  if (IsUpright(block)) {
    SpanBlock part;
    switch (CutUprightBlock(c, block, coverage, &part)) {
      case UprightCut::kWhole: return c.span(c, block);
      case UprightCut::kNothing: return;
      case UprightCut::kPart: return c.span(c, part);
      case UprightCut::kRowByRow:
        D3DCountRowByRowCut();
        return ShadeUprightRows(c, part, coverage);
    }
  }
  for (int row = 0; row < block.rows; ++row) {
    const std::int64_t rowU = u.start + u.rowStep * row, rowV = v.start + v.rowStep * row;
    if (!ReadsInside(t, coverage.region, rowU, u.step, rowV, v.step, block.count)) {
      ShadePart(c, block, row, 1, {0, block.count - 1});
      continue;
    }
    // A row along one texel row keeps to that row's texels; others to the box.
    TexelBox near = coverage.box;
    if (v.step == 0) {
      const TexelColumns columns = coverage.ColumnsOf(AddressTexel(rowV, t.height, false));
      if (columns.first > columns.last) continue;
      near = {columns.first, near.top, columns.last, near.bottom};
    }
    const TexelColumns pixels = PixelsNear(t, near, rowU, u.step, rowV, v.step, block.count);
    if (pixels.first <= pixels.last) ShadePart(c, block, row, 1, pixels);
  }
}
