/*
 * Lets tests make GDI calls fail: GdiTestFailCall adds rules, and each GdiCallFails consumes them
 * under one lock, returning true when a rule fires.
 */
#include "gdi/gdi_failure_injection.h"

#include <mutex>

#include "failure_rules.h"

namespace {

std::mutex g_fontFailuresLock;
FailureRules<GdiTestCall, bool> g_fontFailures;

}  // namespace

bool GdiCallFails(GdiTestCall call) {
  std::lock_guard<std::mutex> lock(g_fontFailuresLock);
  return g_fontFailures.Take(call, false);
}

void GdiTestFailCall(GdiTestCall call, int skip, int count) {
  std::lock_guard<std::mutex> lock(g_fontFailuresLock);
  g_fontFailures.Add(call, skip, count, true);
}
