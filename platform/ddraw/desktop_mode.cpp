/*
 * Asks SDL for display 0's desktop mode; true when SDL succeeds.
 */
#include "ddraw/desktop_mode.h"

bool ReadDesktopMode(SDL_DisplayMode* mode) { return SDL_GetDesktopDisplayMode(0, mode) == 0; }
