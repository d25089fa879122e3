// Turns triangles and lines into spans for the draw's span routine, inside the scissor.
// Coverage is exact integer arithmetic on positions snapped to 1/256 pixel; vertices far
// outside (beyond a million pixels) are first clipped to a guard square in doubles, so
// any finite input works. Attributes come from plane equations of the whole triangle.
#pragma once

#include <span>

#include "d3d/draw_context.h"
#include "d3d/texel_coverage.h"

class TexelAddends;

constexpr int kCoordinateSets = kStageCount;

struct Vertex {
  float x, y, z;
  DWORD diffuse, specular;
  float u[kCoordinateSets], v[kCoordinateSets];  // sets the vertex format lacks read 0
};

// The values a vertex gives the planes: texel coordinates per textured stage, Gouraud
// channels, depth in Z units; only those the draw uses are filled in.
struct Attributes {
  double u[kStageCount], v[kStageCount];
  double colour[8];
  double depth;
};

class Rasteriser {
 public:
  Rasteriser(const DrawContext& context, DWORD cullMode);
  // Writes only the pixels inside `tile` (part of the scissor), each as the rasteriser
  // without a tile would: a primitive's values come from the whole primitive.
  Rasteriser(const DrawContext& context, DWORD cullMode, const RECT& tile);

  // Hands `sink` each block the rasteriser would draw, whole and in place of drawing it,
  // so that it can be drawn later into any tile with DrawBlock. A block goes without its
  // coverage, which lives in a per-thread cache: `region` (null when none applies) is
  // the texel region whose coverage the drawing thread looks up (CuttingCoverage).
  using BlockSink = void (*)(void* owner, const SpanBlock& block, const TexelBox* region);
  void SendBlocksTo(BlockSink sink, void* owner);

  // The coverage of the region of the draw's stage-0 texture when blocks that sample it
  // are worth cutting by it, else null.
  static const TexelCoverage* CuttingCoverage(const DrawContext& context, const TexelBox& region);

  // Draws the part inside `tile` of a block handed to a sink; returns that part (empty
  // when the block misses the tile).
  static RECT DrawBlock(const DrawContext& context, const SpanBlock& block, const RECT& tile);

  // A box, inside the scissor, that holds every pixel a primitive with these corners
  // may write.
  static RECT Reach(const Vertex* vertices, int count, const RECT& scissor);

  // The corners' order decides the winding for culling; `flat` gives the colours under
  // flat shading.
  void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat);

  // Six vertices as two triangles (top-left, top-right, bottom-left) and (bottom-right,
  // bottom-left, top-right): when they form an upright rectangle (corners sharing their
  // x and y exactly) whose second triangle continues the first one's attributes, draws
  // it as one block of rows (the pixels both triangles would cover) and returns true;
  // else draws nothing and returns false.
  bool DrawRectanglePair(const Vertex* six);

  struct Plane {
    double atOrigin;  // value at (originX, originY)
    double dx;
    double dy;
  };

  // The same six vertices forming any other pair of triangles that share the edge from
  // bottom-left to top-right and a flat colour, in a draw whose span routine shades two
  // blocks side by side as one row (with no value but stage 0's texel coordinates, and
  // not reading its own target): what drawing the pair in any tile needs, set up once.
  // Each triangle's pixels keep their own triangle's values.
  struct PairSetUp {
    struct Triangle {
      double originX, originY;
      Plane u, v;
      Interpolant<std::int64_t> uSteps, vSteps;  // the steps (starts unused)
      RECT checkedBox;
      std::int64_t x[3], y[3];  // corners in subpixels
    };
    Triangle triangles[2];
    DWORD diffuse, specular;
    // Rows are cut to the pixels that may show a texel of `shown` and of the octagon
    // `shownDiagonals` cut from it, where the texels the pair reads that are not
    // transparent lie (when it is empty, the pair changes nothing).
    bool cutsRows;
    TexelBox shown;
    TexelDiagonals shownDiagonals;
    // The addends its pixels add in place of shading their texels (see
    // texel_addends.h), or null.
    const TexelAddends* addends;
  };
  // False when the pair cannot be set up so (nothing is then drawn).
  bool SetUpTrianglePair(const Vertex* six, PairSetUp* pair);
  // The pair's rows in the tile, a row of both at a time.
  void DrawTrianglePair(const PairSetUp& pair);
  // Both at once; false when the pair cannot be set up (nothing is then drawn).
  bool DrawTrianglePair(const Vertex* six);

  void DrawLine(const Vertex& a, const Vertex& b);

  // The area drawn so far (empty when nothing was).
  const RECT& Written() const { return written_; }

 private:
  struct Planes {
    double originX, originY;
    Plane u[kStageCount], v[kStageCount];
    Plane colour[8];
    Plane depth;
  };
  // What the blocks of one primitive share: its planes; the block being emitted, of
  // which the shared part is set once and each block fills in its place and starting
  // values (interpolants the draw does not use stay 0); the box in which every start is
  // known to fit; its sampled region, for blocks sent to the sink.
  struct Primitive {
    Planes planes{};
    SpanBlock block{};
    RECT checkedBox{0, 0, 0, 0};
    TexelBox sampledRegion{};
    bool regionSampled = false;
  };
  // `block`: the primitive is drawn as one block of rows, which alone pays for cutting
  // its spans to the texels that show (a triangle's rows would each pay). `reach`: a box
  // that holds every pixel the primitive may write.
  bool SetUpPlanes(Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat,
                   const RECT& reach, bool block = false);
  // The planes the draw uses, each from three vertices' values.
  template <typename MakePlane>
  void SetPlanes(Planes& planes, const Attributes& a, const Attributes& b, const Attributes& c, MakePlane plane);
  // The region of stage-0 texels that coordinates from the least of the corners' to the
  // most fall in, each end moved out by `margin` texels (along u, along v), when the draw
  // has transparent texels and those coordinates are within the limits. With
  // `mostExcluded` they stop short of the most (a whole most's own texel is left out).
  bool SampledRegion(std::span<const Attributes> corners, const double (&margin)[2], bool mostExcluded,
                     TexelBox* region) const;
  // Calls `visit(plane, interpolant, fraction bits, limit)` for each interpolant the
  // draw uses, with its place in `block`.
  template <typename Visit>
  void ForEachInterpolant(const Planes& planes, SpanBlock& block, Visit visit) const;
  // The values of the primitive's blocks that do not depend on where they start, and the
  // box in which every start is known to fit (empty when unknown).
  void SetUpBlock(Primitive& p, const RECT& reach);
  // A triangle's culling and set-up; false when it draws nothing in the tile.
  bool SetUpTriangle(Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& flat);
  void CoverTriangle(const std::int64_t (&x)[3], const std::int64_t (&y)[3]);
  // Sets p.block to the row y, pixels [left, right], when the values there are known to
  // fit; else false.
  bool StartInCheckedBox(Primitive& p, int left, int right, int y);
  // The part in the tile of a block of `rows` rows of pixels [left, right] from row y.
  void Emit(Primitive& p, int left, int right, int y, int rows);
  // Emit for blocks outside the checked box: each value checked (and a row that does
  // not fit clamped at its ends).
  void EmitChecked(Primitive& p, int left, int right, int y, int rows);
  // Hands `block` (set for the whole block) to the sink, where there is one, else to the
  // span routine, cut to the tile.
  void SendOrDraw(const Primitive& p, const SpanBlock& block);

  // The triangle pair's path (rasteriser_triangle_pair.cpp).
  // One row of a triangle pair: the columns each triangle covers (none: left > right),
  // and of them those that may show a texel.
  struct PairRow {
    int y;
    std::int64_t left[2], right[2];
    std::int64_t firstShown[2], lastShown[2];
  };
  // The region of stage-0 texels any pixel of a set-up pair reads (see SampledRegion).
  bool PairRegion(const Vertex* six, const PairSetUp& pair, TexelBox* region) const;
  // The pixels of a pair's row that may show a texel, drawn as blocks (where their
  // values fit, by `shading`).
  void EmitPairRow(const DrawContext& shading, const PairRow& row);
  // Makes the pair's addends that its rows [top, bottom] in the tile read.
  void MakeAddendsRead(const PairSetUp& pair, std::int64_t top, std::int64_t bottom) const;
  // Adds the row's pixels that may show a texel to `rows` when they are few and inside
  // the tile, and their values are known to fit; else false.
  bool AddShortRow(TurnedRows& rows, const PairRow& row);

  const DrawContext& context_;
  DWORD cullMode_;
  RECT tile_;
  // The primitive being drawn, and a triangle pair's second triangle.
  Primitive primitives_[2];
  RECT written_{0, 0, 0, 0};
  BlockSink sink_ = nullptr;
  void* sinkOwner_ = nullptr;
};
