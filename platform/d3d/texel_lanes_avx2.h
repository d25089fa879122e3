// How the AVX2 texel fetches hold eight side-by-side pixels' texel coordinates: each in
// 64 bits, four to a register (pixels 0, 1, 4 and 5 in the first, 2, 3, 6 and 7 in the
// second), so that one shuffle takes their texel indices, the high words, in order.
// Included only by code built for AVX2.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "d3d/draw_context.h"

namespace {

constexpr int kTexelLanes = 8;

// A coordinate that is `at` on the first pixel and moves by `step` a pixel.
[[gnu::always_inline]] inline void SpreadCoordinate(std::int64_t at, std::int64_t step, __m256i (&lanes)[2]) {
  lanes[0] = _mm256_setr_epi64x(at, at + step, at + 4 * step, at + 5 * step);
  lanes[1] = _mm256_add_epi64(lanes[0], _mm256_set1_epi64x(2 * step));
}

inline __m256i TexelIndices(const __m256i (&lanes)[2]) {
  return _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(lanes[0]), _mm256_castsi256_ps(lanes[1]), _MM_SHUFFLE(3, 1, 3, 1)));
}

inline __m256i ClampedIndices(__m256i index, __m256i highest) {
  return _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), highest);
}

}  // namespace
