// The AVX2 build of the specialised span routines (compiled with AVX2 enabled on x86;
// called only on processors that have it, so elsewhere it has none).
#ifdef __AVX2__

#include "d3d/span_lanes_avx2.h"
// (the lanes come first: the kernels are written against them)
#include "d3d/span_fast_kernels.h"

FastSpanRoutines FastSpanAvx2(int colour, int alpha, bool discard, int blend) {
  return FastSpanFor<Avx2Lanes>(colour, alpha, discard, blend);
}

#else

#include "d3d/span_fast_routines.h"

FastSpanRoutines FastSpanAvx2(int, int, bool, int) { return {}; }

#endif
