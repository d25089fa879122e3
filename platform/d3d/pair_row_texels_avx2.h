// The 32-bit texels of a short row of a turned pair (two runs side by side, each pixel
// with its own triangle's coordinates), eight pixels at a time with one AVX2 gather:
// such rows are a few dozen pixels, and fetching each part on its own costs more than
// the texels themselves. Point-sampled and clamped, as the one-at-a-time fetch takes
// them. Only span_lanes_avx2.h, built for AVX2, includes this.
#pragma once

#include <immintrin.h>

#include <climits>
#include <cstdint>
#include <initializer_list>

#include "d3d/draw_context.h"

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
      // Lanes 0, 1, 4, 5 of the group in the first register, 2, 3, 6, 7 in the second,
      // so that one shuffle takes their indices (the high words) in order.
      const __m256i lanes = _mm256_add_epi64(_mm256_set1_epi64x(pixel), _mm256_setr_epi64x(0, 1, 4, 5));
      const __m256i pixels = _mm256_add_epi64(lanes, _mm256_set1_epi64x(2 * half));
      const __m256i inFirst = _mm256_cmpgt_epi64(_mm256_set1_epi64x(firstCount_), pixels);
      u[half] = Select(inFirst, parts_[0].U(pixel, half), parts_[1].U(pixel, half));
      v[half] = Select(inFirst, parts_[0].V(pixel, half), parts_[1].V(pixel, half));
    }
    const __m256i columns = Clamped(HighWords(u), lastColumn_);
    const __m256i rows = Clamped(HighWords(v), lastRow_);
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
      Spread(run.u + from * run.du, run.du, p.u);
      Spread(run.v + from * run.dv, run.dv, p.v);
      return p;
    }
    // A coordinate `at` pixel 0 over the lanes of both registers.
    static void Spread(std::int64_t at, std::int64_t step, __m256i (&lanes)[2]) {
      lanes[0] = _mm256_setr_epi64x(at, at + step, at + 4 * step, at + 5 * step);
      lanes[1] = _mm256_add_epi64(lanes[0], _mm256_set1_epi64x(2 * step));
    }
    __m256i U(int pixel, int half) const { return _mm256_add_epi64(u[half], _mm256_set1_epi64x(du * pixel)); }
    __m256i V(int pixel, int half) const { return _mm256_add_epi64(v[half], _mm256_set1_epi64x(dv * pixel)); }
  };

  // Whether the run's texel indices fit 32 bits: the lanes clamp their low words.
  static bool Fits(const TexelWalk& run) {
    for (std::int64_t at : {run.u, run.u + run.du * (run.count - 1), run.v, run.v + run.dv * (run.count - 1)}) {
      const std::int64_t index = at >> kTexelFractionBits;
      if (index < INT_MIN || index > INT_MAX) return false;
    }
    return true;
  }
  static __m256i Select(__m256i mask, __m256i ifSet, __m256i otherwise) {
    return _mm256_castpd_si256(
        _mm256_blendv_pd(_mm256_castsi256_pd(otherwise), _mm256_castsi256_pd(ifSet), _mm256_castsi256_pd(mask)));
  }
  static __m256i HighWords(const __m256i (&coordinates)[2]) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(coordinates[0]),
                                                 _mm256_castsi256_ps(coordinates[1]), _MM_SHUFFLE(3, 1, 3, 1)));
  }
  static __m256i Clamped(__m256i index, __m256i highest) {
    return _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), highest);
  }

  const int* base_ = nullptr;
  __m256i lastColumn_, lastRow_, pitchWords_;
  std::int64_t firstCount_ = 0;
  Part parts_[2];
};

}  // namespace
