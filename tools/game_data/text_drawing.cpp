/*
 * Renders text onto a canvas with FreeType, using one font family found through fontconfig. Face
 * opens the font once per thread. TextWidth measures a string by summing glyph advances, and
 * FittingSize shrinks a size until the string fits. VisitInk lays glyphs out from a pen position
 * and reports each inked pixel with its coverage to a callback. DrawText calls VisitInk twice:
 * first to stamp an outline-coloured rim around every inked pixel, then to blend the text colour
 * over it, with Blend keeping faint edges off the transparent green.
 */
#include "text_drawing.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <string>

#include "gdi/font_lookup.h"

namespace {

constexpr const char* kFamily = "IPAPGothic";
// Below this coverage an edge pixel over the transparent green stays transparent.
constexpr int kEdgeCoverage = 72;

// Returns the file of fontconfig's best match for kFamily, which may be a substitute, or an empty
// string when fontconfig cannot start or the match has no file.
std::string FaceFile() {
  if (!InitFontconfig()) return {};
  FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  FcConfigSubstitute(nullptr, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, request, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(request);
  return file;
}

// The face a thread draws with: each thread opens its own, as a face may not be used by
// two threads at once.
class OpenFace {
 public:
  // On any failure face_ stays null; every function below then draws nothing and measures widths
  // as 0.
  OpenFace() {
    const std::string file = FaceFile();
    if (FT_Init_FreeType(&library_) != 0 || file.empty() || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
      std::fprintf(stderr, "make_game_data: cannot open the %s font\n", kFamily);
      face_ = nullptr;
    }
  }
  ~OpenFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  OpenFace(const OpenFace&) = delete;
  OpenFace& operator=(const OpenFace&) = delete;

  FT_Face face() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

FT_Face Face() {
  // thread_local: built the first time each thread calls Face and destroyed when that thread ends.
  thread_local const OpenFace open;
  return open.face();
}

TextObserver g_observer = nullptr;

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int coverage) {
  // Linear mix with rounding: Mix(0, 255, 128) = (32640 + 127) / 255 = 128.
  return static_cast<std::uint8_t>((from * (255 - coverage) + to * coverage + 127) / 255);
}

void Blend(Canvas& canvas, int x, int y, Colour colour, int coverage) {
  if (coverage == 0 || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  Colour& pixel = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
  if (IsTransparent(pixel)) {
    // Over the key colour, faint edges are dropped and stronger ones blend as though over black,
    // so coverage of 72 or more gives a dark edge instead of a green fringe.
    if (coverage < kEdgeCoverage) return;
    pixel = {0, 0, 0};
  }
  pixel = {Mix(pixel.r, colour.r, coverage), Mix(pixel.g, colour.g, coverage), Mix(pixel.b, colour.b, coverage)};
  // A blend must never land on the key colour itself.
  if (IsTransparent(pixel)) pixel.g = 254;
}

}  // namespace

bool TextFaceReady() { return Face() != nullptr; }

void ObserveTexts(TextObserver observer) { g_observer = observer; }

int TextWidth(std::string_view text, int size) {
  FT_Face face = Face();
  if (face == nullptr) return 0;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  long width = 0;
  // Each char is one byte code; advances are 26.6 fixed point, summed before the final shift, e.g.
  // 640 + 704 = 1344 gives 21 pixels.
  for (char character : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(character), FT_LOAD_DEFAULT) == 0) {
      width += face->glyph->advance.x;
    }
  }
  return static_cast<int>(width >> 6);
}

int FittingSize(std::string_view text, int size, int width) {
  while (size > 8 && TextWidth(text, size) > width) --size;
  return size;
}

void VisitInk(int x, int y, std::string_view text, int size, Align align, const InkVisitor& visit) {
  FT_Face face = Face();
  if (face == nullptr) return;
  if (align != Align::kLeft) {
    const int width = TextWidth(text, size);
    // Centring shifts left by half the width, right alignment by all of it: text 40 pixels wide,
    // centred at x = 100, starts at 80.
    x -= align == Align::kCentre ? width / 2 : width;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  // y is the top of the line; the baseline sits one ascender below it.
  const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
  long pen = static_cast<long>(x) << 6;
  for (char character : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(character), FT_LOAD_DEFAULT) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    // A little weight keeps thin strokes readable at caption sizes.
    FT_Outline_Embolden(&glyph->outline, size * 2);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
    const int top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
      for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
        // Rows are indexed by pitch, which can be larger than the bitmap's width.
        const int coverage = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column];
        if (coverage != 0) visit(left + static_cast<int>(column), top + static_cast<int>(row), coverage);
      }
    }
    // The pen keeps 26.6 units, so fractional advances accumulate instead of being rounded per
    // glyph.
    pen += glyph->advance.x;
  }
}

// Rim thickness in pixels: 1 up to size 24, 2 up to 56, 3 above.
int OutlineWidth(int size) { return size <= 24 ? 1 : size <= 56 ? 2 : 3; }

void DrawText(Canvas& canvas, int x, int y, std::string_view text, int size, Colour colour, Align align,
              bool rimmed) {
  // The observer sees every string, even when no font could be opened.
  if (g_observer != nullptr) g_observer(text);
  if (rimmed) {
    const int rim = OutlineWidth(size);
    VisitInk(x, y, text, size, align, [&](int px, int py, int) {
      // Every inked pixel, however faint, stamps a (2 * rim + 1) square; at size 30 that is 5 by
      // 5, which the text pass then blends over.
      canvas.FillRect(px - rim, py - rim, 2 * rim + 1, 2 * rim + 1, kOutlineColour);
    });
  }
  VisitInk(x, y, text, size, align,
           [&](int px, int py, int coverage) { Blend(canvas, px, py, colour, coverage); });
}
