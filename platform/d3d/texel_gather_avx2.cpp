// Point-sampled, clamped 32-bit texels fetched eight at a time (AVX2 gathers, or loads
// of the nearby texel rows), for the stretched and turned runs that cannot be read in
// place. Compiled with AVX2 enabled on x86; called only on processors that have it,
// and elsewhere it takes no run.
#include "d3d/texel_gather.h"

#ifdef __AVX2__
#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "d3d/texel_lanes_avx2.h"
#include "texels/nearby_texels_avx2.h"

namespace {

constexpr int kLanes = kTexelLanes;

struct Coordinates {
  __m256i u[2], v[2];
};

// The group from the run's first pixel.
[[gnu::always_inline]] inline Coordinates FirstCoordinates(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv) {
  Coordinates at;
  SpreadCoordinate(u, du, at.u);
  SpreadCoordinate(v, dv, at.v);
  return at;
}

// The group `pixels` further on.
[[gnu::always_inline]] inline Coordinates MovedOn(Coordinates at, std::int64_t du, std::int64_t dv, int pixels) {
  const __m256i uBy = _mm256_set1_epi64x(du * pixels), vBy = _mm256_set1_epi64x(dv * pixels);
  for (int half = 0; half < 2; ++half) {
    at.u[half] = _mm256_add_epi64(at.u[half], uBy);
    at.v[half] = _mm256_add_epi64(at.v[half], vBy);
  }
  return at;
}

// Eight texels of the group from (u, v): read from the `Rows` nearby texel rows where
// they fit (0: never; `Fits`: known to), else gathered. `columns` and `rows` are its
// pixels' texel indices (rows from the run's own for an upright run).
template <bool Upright, int Rows, bool Fits>
[[gnu::always_inline]] inline __m256i FetchGroup(const TextureSampler& t, const int* base,
                                                 const NearbyTexelRun& nearby, std::int64_t u, std::int64_t v,
                                                 __m256i columns, __m256i rows) {
  std::int64_t start, top;
  const bool fits = NearbyGroupFits(nearby, u, Upright ? 0 : v, &start, &top);
  if (Rows > 0 && (Fits || fits)) {
    const auto* corner = reinterpret_cast<const std::uint8_t*>(base) + top * t.pitch + start * 4;
    return FetchNearbyTexels<Rows>(t.pitch, corner, _mm256_sub_epi32(columns, _mm256_set1_epi32(static_cast<int>(start))),
                                   _mm256_sub_epi32(rows, _mm256_set1_epi32(static_cast<int>(top))));
  }
  columns = ClampedIndices(columns, _mm256_set1_epi32(t.width - 1));
  if constexpr (!Upright) {
    columns = _mm256_add_epi32(
        _mm256_mullo_epi32(ClampedIndices(rows, _mm256_set1_epi32(t.height - 1)), _mm256_set1_epi32(static_cast<int>(t.pitch / 4))),
        columns);
  }
  return _mm256_i32gather_epi32(base, columns, 4);
}

// One run of at least eight pixels, in whole groups of eight and a last group that
// overlaps the one before (the same texels again); an upright run (dv 0) stays on one
// texel row. A run that moves at most a texel a pixel across (a sprite at its size or
// larger, turned or not) reads its `Rows` nearby texel rows instead of gathering, but
// where they reach past the texture (0: it always gathers).
template <bool Upright, int Rows>
void GatherRun(const TextureSampler& texture, const NearbyTexelRun& run, std::int64_t u, std::int64_t v,
               std::int64_t du, std::int64_t dv, int count, DWORD* out) {
  // Copies the stores into `out` cannot change: else every group reads them again.
  const TextureSampler t = texture;
  const NearbyTexelRun nearby = run;
  const int* base = reinterpret_cast<const int*>(t.bits);
  if constexpr (Upright) base += static_cast<std::ptrdiff_t>(AddressTexel(v, t.height, false)) * (t.pitch / 4);
  auto group = [&](const Coordinates& at, int first, auto fits) __attribute__((always_inline)) {
    const __m256i rows = Upright ? _mm256_setzero_si256() : TexelIndices(at.v);
    const __m256i texels = FetchGroup<Upright, Rows, fits()>(t, base, nearby, u + first * du, v + first * dv,
                                                             TexelIndices(at.u), rows);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + first), texels);
  };
  const int whole = count - count % kLanes;
  // Where the loads of a group start moves one way along the run: when the first and
  // the last whole group fit, every one between does.
  std::int64_t start, top;
  const int lastWhole = whole - kLanes;
  const bool everyGroupFits = Rows > 0 && NearbyGroupFits(nearby, u, Upright ? 0 : v, &start, &top) &&
                              NearbyGroupFits(nearby, u + lastWhole * du, Upright ? 0 : v + lastWhole * dv, &start, &top);
  const Coordinates first = FirstCoordinates(u, v, du, dv);
  auto wholeGroups = [&](auto fits) __attribute__((always_inline)) {
    Coordinates at = first;
    for (int pixel = 0; pixel < whole; pixel += kLanes) {
      group(at, pixel, fits);
      at = MovedOn(at, du, Upright ? 0 : dv, kLanes);
    }
  };
  if (everyGroupFits) {
    wholeGroups(std::true_type());
  } else {
    wholeGroups(std::false_type());
  }
  if (whole < count) group(MovedOn(first, du, dv, count - kLanes), count - kLanes, std::false_type());
}

}  // namespace

bool GatherTexels(const TextureSampler& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                  int count, DWORD* out) {
  const std::int64_t pitchWords = t.pitch / 4;
  if (count < kLanes || t.pitch <= 0 || t.pitch % 4 != 0 || pitchWords * t.height > INT_MAX ||
      !IndicesFit(u, du, count) || !IndicesFit(v, dv, count)) {
    return false;
  }
  NearbyTexelRun nearby{};
  const int rows = PrepareNearbyTexels(t.pitch, t.width, dv == 0 ? 1 : t.height, du, dv, kTexelFractionBits, &nearby)
                       ? nearby.rows
                       : 0;
  WithNearbyRows(rows, [&](auto fetchedRows) {
    // An upright run crosses one row at most.
    if constexpr (fetchedRows() <= 1) {
      if (dv == 0) return GatherRun<true, fetchedRows()>(t, nearby, u, v, du, dv, count, out);
    }
    GatherRun<false, fetchedRows()>(t, nearby, u, v, du, dv, count, out);
  });
  return true;
}

#else

bool GatherTexels(const TextureSampler&, std::int64_t, std::int64_t, std::int64_t, std::int64_t, int, DWORD*) {
  return false;
}

#endif
