// The game library's entry points: the game's only way in. Every entry point takes
// the library lock, runs its worker and returns the worker's result unchanged; only
// SettleProgramFolders (run before the library starts), BuildPixelFormat,
// BuildDDPixelFormat and ClipRectangle run without the lock (the last three serve
// library code that already holds it). Results: 0 success, -1 failure; handles are
// non-negative, -1 is failure.
#pragma once

#include <cstdint>

#include "float_to_int.h"

// Records the game passes through by pointer only; the library defines them.
struct PixelFormat;
struct DDPIXELFORMAT;
struct RECT;

// Draw targets for SetDrawTarget besides graph handles.
constexpr int kDrawTargetBackScreen = -2;
constexpr int kDrawTargetFrontScreen = -4;

// Blend modes for SetBlendMode.
enum BlendMode : int {
  kBlendNone = 0,
  kBlendAlpha = 1,
  kBlendAdd = 2,
  kBlendSubtract = 3,
  kBlendMultiply = 4,
};

// ---- Library, window and time ----
// Settles, before anything is read or written, where the program reads its data and
// keeps its files: the folder it started in where that holds "data" or where no data is
// installed at `installedData` (relative to the program's own folder); else that data
// and the user's own folder. Runs without the lock, before the library starts. 0, or -1
// after one line on standard error naming the user's folder that cannot be used and why.
int SettleProgramFolders(const char* installedData);
int InitLibrary();
int EndLibrary();         // also destroys the lock afterwards
int ProcessMessage();     // 0 go on, -1 quit
int ChangeWindowMode(int windowed);  // 1 window, 0 full screen
int SetWindowTitle(const char* text);
int SetRunWhileInactive(int flag);
std::uint32_t GetMilliseconds();     // the multimedia timer
int GetLocalDateTime(int out[6]);    // year, month, day, hour, minute, second
int WriteLog(const char* text);      // appends the program's own text to the library's log; always -1
// Appends a line to the log and, the first time the program reports that line, writes
// it on standard error: for what the user must hear of though no log be written.
// `format` is the program's own text (its own names go in it); each "%s" of it (the only
// conversion) takes the next argument, a name the system gave (a path, a link's target,
// a user): standard error shows it with its own bytes and the words around it in UTF-8,
// the log the whole line in Shift-JIS, the name converted from UTF-8 with "?" for each
// character Shift-JIS lacks. -1.
int ReportProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line of the log alone, of one name the system gave.
int WriteLogNaming(const char* format, const char* name);
// Sleeps the calling thread, without the library lock (the pump thread runs meanwhile),
// until the multimedia timer reads `deadline`: to the first microsecond of that
// millisecond, not in whole-millisecond steps. At once when the timer is already there
// or past (the wrapping difference taken as signed). 0.
int SleepUntilMilliseconds(std::uint32_t deadline);

// ---- Archives ----
int SetArchiveAccess(int flag);  // 1 = look into archives
int SetArchiveFileExtension(const char* extension);  // without the dot
int SetArchiveKey(const char* key);                  // null clears it

// ---- Random generator ----
int RandomInRange(int max);  // 0..max inclusive
int SeedRandom(std::uint32_t seed);

// ---- Input ----
int IsKeyDown(int key);        // scan code 0..255: 1 down, 0 up
int ReadPadBits(int input);    // pad 1..8, plus 0x1000 to merge the keyboard
int StartPadRumble(int pad, int power, int durationMs);  // power -1 keeps it; duration < 0: until stopped
int StopPadRumble(int pad);

// ---- Screen ----
int SetSyncToVBlank(int flag);
int GetScreenModeSize(int* width, int* height);  // either may be null
DDPIXELFORMAT* GetScreenDDPixelFormat();
std::uint32_t MakeScreenColor(int r, int g, int b);
int BuildPixelFormat(PixelFormat* out, int bits, std::uint32_t maskR, std::uint32_t maskG, std::uint32_t maskB,
                     std::uint32_t maskA);
int BuildDDPixelFormat(DDPIXELFORMAT* out, std::uint32_t bits, std::uint32_t maskR, std::uint32_t maskG,
                       std::uint32_t maskB, std::uint32_t maskA);
int PresentScreen();
int SetScreenMode(int width, int height, int colourBits, int refreshHz);
int SaveScreenToBmp(int x1, int y1, int x2, int y2, const char* file);
// Saves as SaveScreenToBmp does, but only into a file it makes new: at the first of the
// `count` names where nothing stands, whatever stands at a name (an earlier picture, a
// link another user put there since the name was chosen) left as it is. -1 also when
// something stood at every name; the log then names the last one and why.
int SaveScreenToNewBmp(int x1, int y1, int x2, int y2, const char* const* files, int count);

// ---- Graphs and drawing ----
int FreeGraph(int graph, int logFlag);
int LoadGraphFile(const char* file);
int LoadDivGraphFile(const char* file, int count, int xCount, int yCount, int tileWidth, int tileHeight,
                     int* handles);
int ClearDrawTarget();
int DrawGraphFileAt(int x, int y, const char* file, int transparent);
int DrawGraphAt(int x, int y, int graph, int transparent);
int DrawGraphRotated(int x, int y, double scale, double angle, int graph, int transparent, int mirror);
int DrawGraphMirrored(int x, int y, int graph, int transparent);
int DrawLineSegment(int x1, int y1, int x2, int y2, std::uint32_t colour);
int DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, int fill);
int DrawTextAt(int x, int y, const char* text, std::uint32_t colour, std::uint32_t edgeColour);
// Formats first (at most 1023 bytes, cut on a whole character), then draws with
// edge colour 0.
int DrawFormattedText(int x, int y, std::uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int SetBlendMode(int mode, int parameter);  // parameter 0..255
int SetDrawTarget(int target);
int SetClipRect(int x1, int y1, int x2, int y2);
int SetTransparentColor(int r, int g, int b);
int SetDitherMode(int mode);  // 0 none, 1 ordered, 2 error diffusion
int ClipRectangle(RECT* r, const RECT* clip);

// ---- Sound ----
int LoadSoundFile(const char* file, int bufferCount, int shareHandle);
int FreeSound(int sound, int unused);
int StartSound(int sound, int playType, int fromStart);  // 0 wait until finished, 1 background, 3 loop
int StopSound(int sound);
int IsSoundPlaying(int sound);  // 1 playing, 0 not, -1 bad handle
int SetSoundVolume(int volume, int sound);  // volume first, 0..255
