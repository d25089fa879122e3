// An added draw without discard tests adds to each pixel what its texel alone decides
// (see DrawContext::addends). A glow drawn many times its size shades each texel for
// dozens of pixels: the addends of the texels it reads are made once, a texel row at a
// time as the tiles that draw it first need them, and its pixels add them as they are,
// the same to the byte.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "d3d/draw_context.h"
#include "d3d/texel_coverage.h"

class TexelAddends {
 public:
  // What the addends are made from: a region of a texture's content, and the draw's
  // colour and alpha sources (its addends routine) under its flat diffuse.
  struct Version {
    std::uint64_t stamp;
    const BYTE* bits;
    int width, height;
    TexelBox region;
    DWORD diffuse;
    AddendsFunction addends;
    bool operator==(const Version&) const = default;
  };

  // The texels a version's copy takes.
  static std::size_t Texels(const Version& version);

  TexelAddends(const DrawContext& c, const Version& version);
  // Made anew for another version (no draw may read them meanwhile).
  void Reuse(const DrawContext& c, const Version& version);
  const Version& Of() const { return version_; }
  bool Allocated() const { return texels_ != nullptr; }

  // Makes the region's texel rows from `top` to `bottom` (clamped to it) that are not
  // made yet; safe to call from any number of threads at once.
  void MakeRows(int top, int bottom) const;
  // A draw like `c` (of this version) that reads the addends in place of its texels and
  // adds them: it reads the region's texels as `c` does, once their rows are made.
  DrawContext Context(const DrawContext& c) const;

 private:
  struct FreeTexels {
    void operator()(DWORD* texels) const;
  };
  enum RowState : std::uint8_t { kNotMade, kBeingMade, kMade };

  DrawContext source_{};  // the draw the addends are made for
  Version version_{};
  // Laid out as the texture's texels, each row as wide as the region: texel (x, y) of
  // the region at y x its width + x, so that any texel the sampler reaches lies in it.
  std::unique_ptr<DWORD[], FreeTexels> texels_;
  std::size_t capacity_ = 0;
  std::unique_ptr<std::atomic<RowState>[]> rows_;  // per row of the region
  std::size_t rowCapacity_ = 0;
};

// The addends of the region a pair of `c` with this flat diffuse reads, where the draw
// has them; else null. Kept at least until the recorded draws are run (drawing
// serially: until the next call).
const TexelAddends* FindTexelAddends(const DrawContext& c, DWORD diffuse, const TexelBox& region);
