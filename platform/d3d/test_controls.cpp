/*
 * Holds the test switches and counters as file-scope state: tests set them through the D3DTest
 * functions, and the Direct3D code reads them through the D3D functions. Injected failures come
 * from per-call rules kept in g_deviceFailures. Calls are logged only while recording is on.
 * Counts only ever go up.
 */
#include "d3d/test_controls.h"

#include <atomic>

#include "d3d/d3d_types.h"
#include "failure_rules.h"

namespace {

FailureRules<D3DTestCall, HRESULT> g_deviceFailures;
bool g_recording = false;
std::vector<D3DTestCallRecord> g_log;
bool g_generalPathOnly = false;
int g_specialisedDraws = 0;
bool g_sse2Only = false;
bool g_visitTransparent = false;
bool g_trianglesApart = false;
// These three counts are atomic and bumped with relaxed ordering, so concurrent increments are not
// lost; tests read only their totals. g_specialisedDraws is a plain int.
std::atomic<int> g_joinedPairs{0};  // counted where pairs are set up
std::atomic<int> g_addendPairs{0};
std::atomic<int> g_rowByRowCuts{0};
std::vector<DDPIXELFORMAT> g_offeredFormats;

}  // namespace

HRESULT D3DInjectedFailure(D3DTestCall call) { return g_deviceFailures.Take(call, D3D_OK); }

void D3DRecordCall(D3DTestCall call, std::uint64_t first, std::uint64_t second, std::uint64_t third) {
  if (g_recording) g_log.push_back({call, {first, second, third}});
}

bool D3DUsesGeneralPathOnly() { return g_generalPathOnly; }

void D3DCountSpecialisedDraw() { ++g_specialisedDraws; }

bool D3DUsesSse2Only() { return g_sse2Only; }

bool D3DVisitsTransparentTexels() { return g_visitTransparent; }

bool D3DDrawsTrianglesApart() { return g_trianglesApart; }

void D3DCountJoinedPair() { g_joinedPairs.fetch_add(1, std::memory_order_relaxed); }

void D3DCountAddendPair() { g_addendPairs.fetch_add(1, std::memory_order_relaxed); }

void D3DCountRowByRowCut() { g_rowByRowCuts.fetch_add(1, std::memory_order_relaxed); }

// An empty list yields nullptr, so offering an empty vector brings back the usual formats.
const std::vector<DDPIXELFORMAT>* D3DOfferedTextureFormats() {
  return g_offeredFormats.empty() ? nullptr : &g_offeredFormats;
}

void D3DTestRecordCalls(bool on) {
  // Turning recording on clears the log, so each recording starts empty. Turning it off keeps the
  // log readable.
  if (on) g_log.clear();
  g_recording = on;
}

// Returns a copy, so later recording does not change a log already taken.
std::vector<D3DTestCallRecord> D3DTestCallLog() { return g_log; }

void D3DTestFailCall(D3DTestCall call, int skip, int count, HRESULT result) {
  g_deviceFailures.Add(call, skip, count, result);
}

void D3DTestOfferTextureFormats(const std::vector<DDPIXELFORMAT>& formats) { g_offeredFormats = formats; }

void D3DTestUseGeneralPathOnly(bool on) { g_generalPathOnly = on; }

int D3DTestSpecialisedDraws() { return g_specialisedDraws; }

void D3DTestUseSse2Only(bool on) { g_sse2Only = on; }

void D3DTestVisitTransparentTexels(bool on) { g_visitTransparent = on; }

void D3DTestDrawTrianglesApart(bool on) { g_trianglesApart = on; }

int D3DTestJoinedPairs() { return g_joinedPairs; }

int D3DTestAddendPairs() { return g_addendPairs; }

int D3DTestRowByRowCuts() { return g_rowByRowCuts; }
