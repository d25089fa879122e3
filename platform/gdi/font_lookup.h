// Finding the font file behind a face name and character set through fontconfig.
#pragma once

#include <string>

#include "kernel/win_types.h"

struct FontFileChoice {
  std::string path;
  int index = 0;  // face index inside the file
};

// Loads fontconfig's configuration, once per process; false when it cannot. fontconfig
// loses a few blocks while it parses it: the leak checker of sanitizer builds is told
// that what it allocates there is not ours. Call it before any other fontconfig call.
bool InitFontconfig();

// The default face (empty name) is IPA Gothic, or failing that the fixed-pitch (or
// proportional) generic family, in both cases with the language coverage of the
// character set; a named face (CP932) must be a family name of the font found. False
// when nothing installed qualifies.
bool FindFontFile(const char* face, DWORD charSet, bool fixedPitch, FontFileChoice* choice);
