// SSE2's intrinsics (__m128i, _mm_...) on every processor: x86's own, elsewhere SIMDe's
// translation of each to the processor's vectors (NEON on arm64) under the same names.
// The lanes written against them build, and draw the same bytes, on either.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#else
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
#endif
