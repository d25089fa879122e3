// In the browser SDL reports the screen in the page's CSS pixels: a laptop screen of
// 1920x1080 shown at 150 % reports 1280x720, too small for the game's window although
// the screen holds it. A window fits or not by the screen's own pixels, as on Linux.
#include "ddraw/desktop_mode.h"

#include <emscripten/html5.h>

#include <cmath>

bool ReadDesktopMode(SDL_DisplayMode* mode) {
  if (SDL_GetDesktopDisplayMode(0, mode) != 0) return false;
  const double scale = emscripten_get_device_pixel_ratio();
  if (scale > 1) {
    mode->w = static_cast<int>(std::lround(mode->w * scale));
    mode->h = static_cast<int>(std::lround(mode->h * scale));
  }
  return true;
}
