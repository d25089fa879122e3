#pragma once

#include <algorithm>

#include "workers/tile_frame.h"

// Row work on pixels the tile frame knows as `pixels` (a surface of width x height):
// when the frame is drawn in tiles it is recorded, each band's rows done after that
// band's draws, by whichever thread holds the band; else everything recorded is drawn
// and the work done at once. work(first, end) does rows [first, end) of [top, bottom).
template <typename Work>
void WorkInBands(const void* pixels, DWORD width, DWORD height, LONG top, LONG bottom, const Work& work) {
  if (!TiledDrawing()) {
    FlushTileFrame();
    work(top, bottom);
    return;
  }
  UseDrawTarget(pixels, static_cast<int>(width), static_cast<int>(height));
  RecordDraw(RECT{0, top, static_cast<LONG>(width), bottom}, [work, top, bottom](const DrawTile& tile) {
    const LONG first = std::max(top, tile.area.top), end = std::min(bottom, tile.area.bottom);
    if (first < end) work(first, end);
  });
}
