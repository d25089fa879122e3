// The desktop's mode as SDL reports it, in the screen's own pixels.
#pragma once

#include <SDL.h>

// False when SDL cannot tell.
bool ReadDesktopMode(SDL_DisplayMode* mode);
