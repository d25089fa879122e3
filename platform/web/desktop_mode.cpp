// The page's desktop is the screen in its own pixels: SDL reports it in the page's CSS
// pixels (a laptop screen of 1920x1080 shown at 150 % reports 1280x720). The page scales
// the frame it is given to its window, whatever the screen, so no screen is too small for
// the program's window: one smaller than the largest window the program makes (a small
// screen, or a browser that reports its window as the screen) is reported as that size.
#include "ddraw/desktop_mode.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLargestWindowWidth = 1024;
constexpr int kLargestWindowHeight = 768;

}  // namespace

bool ReadDesktopMode(SDL_DisplayMode* mode) {
  if (SDL_GetDesktopDisplayMode(0, mode) != 0) return false;
  const double scale = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  mode->w = std::max(static_cast<int>(std::lround(mode->w * scale)), kLargestWindowWidth);
  mode->h = std::max(static_cast<int>(std::lround(mode->h * scale)), kLargestWindowHeight);
  return true;
}
