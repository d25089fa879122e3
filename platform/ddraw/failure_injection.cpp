/*
 * Holds one table of failure rules for surface calls, shared by every surface: tests add rules
 * through DDrawTestFailCall, and surface methods ask InjectedFailure.
 */
#include "ddraw/failure_injection.h"

#include "ddraw/ddraw_types.h"
#include "failure_rules.h"

namespace {

FailureRules<DDrawTestCall, HRESULT> g_surfaceFailures;

}  // namespace

HRESULT InjectedFailure(DDrawTestCall call, DWORD surfaceCaps) { return g_surfaceFailures.Take(call, DD_OK, surfaceCaps); }

void ClearInjectedFailures() { g_surfaceFailures.Clear(); }

void DDrawTestFailCall(DDrawTestCall call, int skip, int count, HRESULT result, DWORD surfaceCaps) {
  g_surfaceFailures.Add(call, skip, count, result, surfaceCaps);
}
