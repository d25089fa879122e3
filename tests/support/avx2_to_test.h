// Whether the AVX2 forms of the drawing paths run here, for the tests that check them and
// skip where they do not. The game's answer (ProcessorHasAvx2) is checked against the
// kernel's own reading of the processor: where the kernel lists avx2 among its flags
// and the game finds none, the game has lost its AVX2 forms and the test fails instead.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "simd/avx2_present.h"

// Whether /proc/cpuinfo lists avx2 among the processor's flags. Only for a program built
// for x86: one built for another processor and run under an emulator reads its host's.
inline bool KernelListsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (!line.starts_with("flags")) continue;
    std::istringstream flags(line.substr(line.find(':') + 1));
    for (std::string flag; flags >> flag;) {
      if (flag == "avx2") return true;
    }
  }
#endif
  return false;
}

inline bool Avx2ToTest() {
  const bool present = ProcessorHasAvx2();
  EXPECT_TRUE(present || !KernelListsAvx2()) << "the kernel lists avx2 among the processor's flags, "
                                                "ProcessorHasAvx2 finds none: the AVX2 forms are lost";
  return present;
}
