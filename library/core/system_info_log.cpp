/*
 * Logs the library version, the OS name and the processor's vendor, name, MMX support and measured
 * clock. The CPU facts are kept in file-level state that the query functions read afterwards.
 * LogSystemInfo must run first: until it does, IsMmxInUse, HasTimeStampCounter, GetCpuClockHz and
 * GetDirectXVersion return 0. Before measuring the clock, it also sets the timer to the finest
 * period the timer device reports. Where the CPUID intrinsics are not compiled in, it logs only a
 * line saying CPUID is unavailable.
 */
#include "core/system_info_log.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VANTOREL_HAS_CPUID 1
#else
#define VANTOREL_HAS_CPUID 0
#endif

#include "core/log.h"
#include "float_to_int.h"
#include "kernel/system_info.h"
#include "winmm/time.h"

namespace {

constexpr char kLibraryVersion[] = "1.00";
constexpr std::uint32_t kDirectXVersion = 0x70000;

struct CpuFacts {
  int hasCpuid = 0;
  int hasMmx = 0;
  int mmxInUse = 0;
  int hasTimeStampCounter = 0;
  std::int64_t clockHz = 0;
  int clockMhz = 0;
};
CpuFacts g_cpu;
std::uint32_t g_directXVersion = 0;

void SetFinestTimerPeriod() {
  TIMECAPS caps{};
  // wPeriodMin is the finest period the device supports. This runs before LogCpu, so the clock
  // measurement's 100 ms wait is timed at that resolution.
  if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) timeBeginPeriod(caps.wPeriodMin);
}

#if VANTOREL_HAS_CPUID
// Counter ticks over at least 100 ms of the millisecond timer, times ten.
void MeasureCpuClock() {
  const std::int64_t startCount = static_cast<std::int64_t>(__rdtsc());
  const DWORD start = timeGetTime();
  while (timeGetTime() - start < 100) {
  }
  const std::int64_t ticks = static_cast<std::int64_t>(__rdtsc()) - startCount;
  // The wait can run past 100 ms, so the figure errs high. For example, 300,000,000 ticks gives
  // clockHz 3,000,000,000, clockMhz 3000 and a logged 3.00.
  g_cpu.clockHz = ticks * 10;
  g_cpu.clockMhz = DoubleToInt(static_cast<double>(ticks) * 0.00001);
  LogPrintf("ＣＰＵ動作速度：大体%.2fGHz", g_cpu.clockMhz * 0.001);
}

void LogCpu() {
  unsigned int eax = 0;
  unsigned int ebx = 0;
  unsigned int ecx = 0;
  unsigned int edx = 0;
  // A highest standard leaf of 0 is also what comes back when CPUID itself is missing; every fact
  // then stays zero.
  if (__get_cpuid_max(0, nullptr) == 0) {
    LogWrite("ＣＰＵＩＤ命令は使えません\n");
    return;
  }
  g_cpu.hasCpuid = 1;
  __get_cpuid(0, &eax, &ebx, &ecx, &edx);
  // Leaf 0 spells the vendor across EBX, EDX and ECX in that order, twelve characters in all.
  const unsigned int vendorWords[3] = {ebx, edx, ecx};
  __get_cpuid(1, &eax, &ebx, &ecx, &edx);
  // In leaf 1's EDX, bit 4 is the time-stamp counter and bit 23 is MMX.
  g_cpu.hasTimeStampCounter = (edx >> 4) & 1;
  g_cpu.hasMmx = (edx >> 23) & 1;
  // Leaves 0x80000002 to 0x80000004 give 16 bytes each, 48 in all, so the 49th byte stays the
  // terminator.
  char brand[49] = {};
  const bool hasBrand = __get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u;
  if (hasBrand) {
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
      unsigned int words[4];
      __get_cpuid(0x80000002u + leaf, &words[0], &words[1], &words[2], &words[3]);
      std::memcpy(brand + leaf * 16, words, sizeof(words));
    }
  }

  // Only with a counter is the clock measured; otherwise clockHz stays 0 and HasTimeStampCounter
  // reports 0.
  if (g_cpu.hasTimeStampCounter) MeasureCpuClock();
  if (g_cpu.hasMmx) {
    LogWrite("ＭＭＸ命令を使用します\n");
    g_cpu.mmxInUse = 1;
  } else {
    LogWrite("ＭＭＸは使えません\n");
  }
  // The processor names itself (a virtual one as its user chose), in no code page of ours.
  char vendor[sizeof vendorWords + 1] = {};
  std::memcpy(vendor, vendorWords, sizeof vendorWords);
  LogPrintf("ＣＰＵベンダ：%s", LoggedSystemName(vendor).c_str());
  if (hasBrand) LogPrintf("ＣＰＵ名：%s", LoggedSystemName(brand).c_str());
}
#else
void LogCpu() { LogWrite("ＣＰＵＩＤ命令は使えません\n"); }
#endif

}  // namespace

void LogSystemInfo() {
  LogWrite("システムの情報を出力します\n");
  LogPrintf("ＭＵライブラリ Ver%s", kLibraryVersion);
  LogWrite("ＯＳ  ");
  LogPrintf("%s", LoggedSystemName(GetOsVersionText()).c_str());
  g_directXVersion = kDirectXVersion;
  SetFinestTimerPeriod();
  LogCpu();
}

int IsMmxInUse() { return g_cpu.mmxInUse; }
int HasTimeStampCounter() { return g_cpu.hasTimeStampCounter != 0 && g_cpu.clockHz > 0 ? 1 : 0; }

std::int64_t ReadTimeStampCounter() {
#if VANTOREL_HAS_CPUID
  return static_cast<std::int64_t>(__rdtsc());
#else
  return 0;
#endif
}

std::int64_t GetCpuClockHz() { return g_cpu.clockHz; }
std::uint32_t GetOsCode() { return 0; }
std::uint32_t GetDirectXVersion() { return g_directXVersion; }

std::int64_t ScaleToMicroseconds(std::int64_t count, std::int64_t frequency) {
  if (frequency <= 0) return 0;
  // Dividing first keeps count times a million from overflowing. For example, count 2,500,000 at
  // 1,000,000 Hz gives 2 * 1,000,000 + 500,000 = 2,500,000.
  return (count / frequency) * 1000000 + (count % frequency) * 1000000 / frequency;
}
