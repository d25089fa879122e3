// How the program waits: for a while, for a frame to be seen, for its files to be
// stored. Where the program is a page's, the page's own thread must give the page its
// turn while it waits (its input, its drawing, its sound), and a frame shows only once it
// has; elsewhere these are the system's sleeps, and the rest nothing.
#pragma once

#include <cstdint>

// Waits `microseconds`; 0 only lets other threads run first.
void PauseFor(std::uint64_t microseconds);
// Waits until the monotonic clock (CLOCK_MONOTONIC) reads `microseconds`.
void PauseUntilMonotonic(std::uint64_t microseconds);
// A frame was just put on show: where it is seen only once the thread gives way, and
// no pause has since the last frame, gives way now.
void FrameShown();
// The thread that owns the windows found no input waiting: where input reaches the
// program only while that thread gives way, and it has not for a while, it gives way now
// and says so (input may have come meanwhile).
bool GaveWayForInput();
// A file of the user's was just written, by its name in the current folder: where the
// program's files live in memory until stored, this returns once the store has ended.
// Where the user cannot reach the program's files, a picture (BMP) written at the top of
// them, a screenshot, is offered to the user too.
void UserFileWritten(const char* name);
