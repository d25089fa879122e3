// Shared by the rasteriser's files (rasteriser.cpp and the triangle pair's path in
// rasteriser_triangle_pair.cpp): positions snapped to subpixels, planes' values in fixed
// point, vertices' values and the area written. Internal linkage, as in one file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "d3d/rasteriser.h"
#include "d3d/triangle_rows.h"

namespace {

constexpr std::int64_t kSubpixel = TriangleRows::kSubpixel;
// Vertices beyond this many pixels are clipped before snapping, so that edge products
// stay well inside 64 bits.
constexpr double kGuard = 1 << 20;
// Coordinates of upright rectangles are clamped here (far outside any surface).
constexpr double kFarAway = 1 << 30;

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

void Include(const RECT& area, RECT& written) {
  if (written.left >= written.right) {
    written = area;
  } else {
    written = {std::min(written.left, area.left), std::min(written.top, area.top), std::max(written.right, area.right),
               std::max(written.bottom, area.bottom)};
  }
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

}  // namespace
