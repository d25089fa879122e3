// The 32-bit texels of a short row of a turned pair (two runs side by side, each pixel
// with its own triangle's coordinates), eight pixels at a time with one AVX2 gather:
// such rows are a few dozen pixels, and fetching each part on its own costs more than
// the texels themselves. Point-sampled and clamped, as the one-at-a-time fetch takes
// them. Only span_lanes_avx2.h, built for AVX2, includes this.
#pragma once

#include <immintrin.h>

#include <climits>
#include <cstdint>

#include "d3d/draw_context.h"
#include "d3d/texel_lanes_avx2.h"

namespace {

class PairRowTexels {
 public:
  // False where the row is not fetched so: a pitch the lanes cannot index, or texel
  // indices beyond 32 bits.
  bool Start(const TextureSampler& t, const TexelWalk& first, const TexelWalk& second) {
    const std::int64_t pitchWords = t.pitch / 4;
    if (t.pitch <= 0 || t.pitch % 4 != 0 || pitchWords * t.height > INT_MAX || !Fits(first) || !Fits(second)) {
      return false;
    }
    base_ = reinterpret_cast<const int*>(t.bits);
    lastColumn_ = _mm256_set1_epi32(t.width - 1);
    lastRow_ = _mm256_set1_epi32(t.height - 1);
    pitchWords_ = _mm256_set1_epi32(static_cast<int>(pitchWords));
    firstCount_ = first.count;
    parts_[0] = Part::Of(first, 0);
    parts_[1] = Part::Of(second, -first.count);
    return true;
  }

  // The texels of pixels [pixel, pixel + 8); those past the row's end read clamped
  // texels too.
  __m256i At(int pixel) const {
    __m256i u[2], v[2];
    for (int half = 0; half < 2; ++half) {
      const __m256i lanes = _mm256_add_epi64(_mm256_set1_epi64x(pixel), _mm256_setr_epi64x(0, 1, 4, 5));
      const __m256i pixels = _mm256_add_epi64(lanes, _mm256_set1_epi64x(2 * half));
      const __m256i inFirst = _mm256_cmpgt_epi64(_mm256_set1_epi64x(firstCount_), pixels);
      u[half] = Select(inFirst, parts_[0].U(pixel, half), parts_[1].U(pixel, half));
      v[half] = Select(inFirst, parts_[0].V(pixel, half), parts_[1].V(pixel, half));
    }
    const __m256i columns = ClampedIndices(TexelIndices(u), lastColumn_);
    const __m256i rows = ClampedIndices(TexelIndices(v), lastRow_);
    return _mm256_i32gather_epi32(base_, _mm256_add_epi32(_mm256_mullo_epi32(rows, pitchWords_), columns), 4);
  }

 private:
  // One run's coordinates at the lanes of a group: the run's pixel i is the row's pixel
  // i - `from`.
  struct Part {
    __m256i u[2], v[2];  // at the row's pixels 0, 1, 4, 5 and 2, 3, 6, 7
    std::int64_t du, dv;

    static Part Of(const TexelWalk& run, int from) {
      Part p;
      p.du = run.du;
      p.dv = run.dv;
      SpreadCoordinate(run.u + from * run.du, run.du, p.u);
      SpreadCoordinate(run.v + from * run.dv, run.dv, p.v);
      return p;
    }
    __m256i U(int pixel, int half) const { return _mm256_add_epi64(u[half], _mm256_set1_epi64x(du * pixel)); }
    __m256i V(int pixel, int half) const { return _mm256_add_epi64(v[half], _mm256_set1_epi64x(dv * pixel)); }
  };

  static bool Fits(const TexelWalk& run) {
    return IndicesFit(run.u, run.du, run.count) && IndicesFit(run.v, run.dv, run.count);
  }
  static __m256i Select(__m256i mask, __m256i ifSet, __m256i otherwise) {
    return _mm256_castpd_si256(
        _mm256_blendv_pd(_mm256_castsi256_pd(otherwise), _mm256_castsi256_pd(ifSet), _mm256_castsi256_pd(mask)));
  }

  const int* base_ = nullptr;
  __m256i lastColumn_, lastRow_, pitchWords_;
  std::int64_t firstCount_ = 0;
  Part parts_[2];
};

}  // namespace
