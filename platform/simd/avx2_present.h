// Whether the processor runs AVX2, which picks the drawing paths' eight-pixel forms
// over their four-pixel ones. Only x86 has it. Include it in files built for the
// baseline processor alone, so that no copy of it is compiled with AVX2.
#pragma once

inline bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
