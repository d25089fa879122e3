// The 32-bit texels of short turned rows (see TurnedRows), eight pixels at a time with
// one AVX2 gather, each pixel from its own triangle's coordinates: such rows are a few
// dozen pixels, and fetching each triangle's part on its own costs more than the texels
// themselves. Point-sampled and clamped, as the one-at-a-time fetch takes them. Only
// span_lanes_avx2.h, built for AVX2, includes this.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "d3d/draw_context.h"
#include "d3d/texel_lanes_avx2.h"

namespace {

class TurnedRowTexels {
 public:
  // For the rows of `rows`, of a texture whose every texel a 32-bit index in words
  // reaches (see DrawContext::turnedRows).
  TurnedRowTexels(const TextureSampler& t, const TurnedRows& rows)
      : base_(reinterpret_cast<const int*>(t.bits)),
        lastColumn_(_mm256_set1_epi32(t.width - 1)),
        lastRow_(_mm256_set1_epi32(t.height - 1)),
        pitchWords_(_mm256_set1_epi32(static_cast<int>(t.pitch / 4))) {
    for (int k = 0; k < 2; ++k) {
      SpreadCoordinate(0, rows.du[k], steps_[k].u);
      SpreadCoordinate(0, rows.dv[k], steps_[k].v);
      steps_[k].uByGroup = _mm256_set1_epi64x(rows.du[k] * kTexelLanes);
      steps_[k].vByGroup = _mm256_set1_epi64x(rows.dv[k] * kTexelLanes);
    }
  }

  // Starts at the row's first pixel.
  void Start(const TurnedRows::Row& row) {
    for (int side = 0; side < 2; ++side) {
      const int k = side == 0 ? row.leftTriangle : 1 - row.leftTriangle;
      const __m256i u = _mm256_set1_epi64x(row.u[k]), v = _mm256_set1_epi64x(row.v[k]);
      for (int half = 0; half < 2; ++half) {
        lanes_[side].u[half] = _mm256_add_epi64(u, steps_[k].u[half]);
        lanes_[side].v[half] = _mm256_add_epi64(v, steps_[k].v[half]);
      }
      lanes_[side].uByGroup = steps_[k].uByGroup;
      lanes_[side].vByGroup = steps_[k].vByGroup;
    }
    split_ = _mm256_set1_epi32(row.split);
    pixels_ = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  }

  // The texels of the next eight pixels (those past the row's end read clamped texels
  // too).
  __m256i Next() {
    const __m256i inLeftPart = _mm256_cmpgt_epi32(split_, pixels_);
    const __m256i columns = _mm256_blendv_epi8(TexelIndices(lanes_[1].u), TexelIndices(lanes_[0].u), inLeftPart);
    const __m256i rows = _mm256_blendv_epi8(TexelIndices(lanes_[1].v), TexelIndices(lanes_[0].v), inLeftPart);
    for (int side = 0; side < 2; ++side) {
      for (int half = 0; half < 2; ++half) {
        lanes_[side].u[half] = _mm256_add_epi64(lanes_[side].u[half], lanes_[side].uByGroup);
        lanes_[side].v[half] = _mm256_add_epi64(lanes_[side].v[half], lanes_[side].vByGroup);
      }
    }
    pixels_ = _mm256_add_epi32(pixels_, _mm256_set1_epi32(kTexelLanes));
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(ClampedIndices(rows, lastRow_), pitchWords_),
                                           ClampedIndices(columns, lastColumn_));
    return _mm256_i32gather_epi32(base_, index, 4);
  }

 private:
  // A triangle's steps from a group's first pixel to its lanes, and on to the next
  // group; as lanes, the coordinates of the current group's pixels and those steps on.
  struct Steps {
    __m256i u[2], v[2];
    __m256i uByGroup, vByGroup;
  };
  using Lanes = Steps;

  const int* base_;
  __m256i lastColumn_, lastRow_, pitchWords_;
  Steps steps_[2];
  Lanes lanes_[2];  // of the row's left part and its right
  __m256i split_, pixels_;
};

}  // namespace
