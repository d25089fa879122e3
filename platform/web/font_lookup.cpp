// A page has no fonts of the system's to look up: the one font the game draws with,
// IPA Gothic, comes with the page's data, where the installed package puts it.
#include "gdi/font_lookup.h"

#include <strings.h>

#include "gdi/gdi_font.h"
#include "kernel/code_page.h"

namespace {

constexpr char kFontFile[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// Its family names, as the font's own name table gives them.
constexpr const char* kFamilies[] = {"IPAGothic", "IPAゴシック"};

bool IsFamilyOfTheFont(const std::string& family) {
  for (const char* name : kFamilies) {
    if (strcasecmp(name, family.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

bool InitFontconfig() { return true; }

// The font covers Japanese (and the Latin letters), not Korean.
bool FindFontFile(const char* face, DWORD charSet, bool, FontFileChoice* choice) {
  if (charSet == HANGEUL_CHARSET) return false;
  const bool defaultFace = face == nullptr || face[0] == '\0';
  if (!defaultFace && !IsFamilyOfTheFont(Cp932ToUtf8(face))) return false;
  choice->path = kFontFile;
  choice->index = 0;
  return true;
}
