// How windows show what is drawn in them, chosen before any window is made. SDL makes a
// window anew (gone for a moment, a new window in its place) when a renderer needs flags
// the window was made without; every window is therefore made with the flags of the
// output chosen here, and nothing is ever put on a window that lacks them.
#pragma once

#include <cstdint>

struct WindowOutput {
  // SDL's index of the accelerated render driver whose renderers draw on graphics
  // hardware, or -1: windows show through their own surface.
  int renderDriver = -1;
  // What a window must be made with for that driver's renderer.
  std::uint32_t windowFlags = 0;  // SDL_WindowFlags
};

// Decided once, on first call, by a renderer tried on a hidden window of its own, so
// that the windows shown are never made anew. SDL's video must be started.
const WindowOutput& ChosenWindowOutput();
