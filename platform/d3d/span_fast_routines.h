// The specialised span routines of each instruction set, as span_fast_kernels.h builds
// them.
#pragma once

#include "d3d/draw_context.h"

struct FastSpanRoutines {
  SpanFunction span;
  JoinedSpanFunction joined;
  TurnedRowsFunction turned;  // null on lanes that do not gather
  AddendsFunction addends;    // null but for an added draw without discard tests
};

// The routines of each instruction set for a colour source (0 texel, 1 texel x diffuse),
// an alpha source (0 texel, 1 diffuse, 2 texel x diffuse), the discard tests and a blend
// (0 off, 1 alpha, 2 add, 3 the texels' own addends: see AddendsFunction).
FastSpanRoutines FastSpanSse2(int colour, int alpha, bool discard, int blend);
FastSpanRoutines FastSpanAvx2(int colour, int alpha, bool discard, int blend);
