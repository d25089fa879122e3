/*
 * Finds generated pictures by name and works out, per cell, the words drawn in it and the facts of
 * its frame. Those facts are which pixels the words' glyphs and rims explain, which other visible
 * pixels form the frame and its lines, and whether any pixel is transparent green. Results are
 * cached in function-local static maps keyed by picture name and cell. References stay valid
 * because std::map nodes never move on insertion. The cached FactsOfCell reads a sheet's PNG only
 * when the requested picture changes.
 */
#include "word_check_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "../support/build_places.h"
#include "canvas.h"
#include "placeholder_art.h"
#include "png_file.h"

const PictureFile* PictureNamed(const std::string& name) {
  // Built once on first use; returned pointers point into this static vector.
  static const std::vector<PictureFile> pictures = AllPictureFiles();
  for (const PictureFile& picture : pictures) {
    if (name == picture.name) return &picture;
  }
  return nullptr;
}

const std::vector<WordInk>& WordsOfCell(const PictureFile& picture, int cell) {
  static std::map<std::pair<std::string, int>, std::vector<WordInk>> known;
  const auto key = std::make_pair(std::string(picture.name), cell);
  const auto found = known.find(key);
  // Computed and inserted only on a miss; later calls return the stored vector.
  return found != known.end() ? found->second : known.emplace(key, WordsInCell(picture, cell)).first->second;
}

CellFacts FactsOfCell(const PictureFile& picture, int cell, const Canvas& drawn, const std::vector<WordInk>& words) {
  // A picture with count 0 is one cell; the max keeps the division safe. Example: across 4, width
  // 100, height 50, cell 6 gives left 200, top 50.
  const int across = picture.count > 0 ? std::max(1, picture.across) : 1;
  const int left = cell % across * picture.width, top = cell / across * picture.height;
  CellFacts facts;
  facts.cell = {0, 0, picture.width, picture.height};
  // What the words explain: their glyphs and the rims drawn within their reach.
  std::vector<char> explained(static_cast<std::size_t>(picture.width) * picture.height);
  for (const WordInk& word : words) {
    std::vector<char> ink(explained.size());
    for (int y = std::max(word.y, 0); y < std::min(word.y + word.height, picture.height); ++y) {
      for (int x = std::max(word.x, 0); x < std::min(word.x + word.width, picture.width); ++x) {
        ink[facts.cell.Index(x, y)] = word.At(x, y) > 0;
      }
    }
    // Each word is grown by its own reach before merging, so a wide rim of one word never widens
    // another's.
    const std::vector<char> rimmed = Grown(ink, picture.width, picture.height, word.reach);
    for (std::size_t i = 0; i < explained.size(); ++i) explained[i] |= rimmed[i];
  }
  // Only cursor and selection-mark cells get a line map; for others lines stays empty and
  // LineAt-style queries see none.
  if (CellIsACursor(picture, cell) || IsSelectionMark(picture, cell)) facts.lines.assign(explained.size(), 0);
  // Clipped to the drawn sheet, so a failed read (a 0×0 canvas) yields no frame pixels.
  for (int y = 0; y < picture.height && top + y < drawn.height; ++y) {
    for (int x = 0; x < picture.width && left + x < drawn.width; ++x) {
      const Colour& c = drawn.pixels[static_cast<std::size_t>(top + y) * drawn.width + left + x];
      if (Same(c, kTransparentGreen)) {
        facts.opaque = false;
      } else if (!explained[facts.cell.Index(x, y)]) {
        facts.frame.Add(x, y);
        if (!facts.lines.empty()) facts.lines[facts.cell.Index(x, y)] = 1;
      }
    }
  }
  return facts;
}

const CellFacts& FactsOfCell(const PictureFile& picture, int cell) {
  static std::map<std::pair<std::string, int>, CellFacts> known;
  const auto key = std::make_pair(std::string(picture.name), cell);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  // A frame asks for the cells of a sheet one after another: its picture is read once.
  static std::string readName;
  static Canvas read(0, 0, {});
  if (readName != picture.name) {
    const std::filesystem::path file = std::filesystem::path(build_places::kGeneratedData) / "data" / "image011" / picture.name;
    // On failure readName becomes empty, so the next request for this picture reads it again.
    readName = ReadPngFile(file.string(), read) ? picture.name : "";
    EXPECT_FALSE(readName.empty()) << file;
  }
  return known.emplace(key, FactsOfCell(picture, cell, read, WordsOfCell(picture, cell))).first->second;
}
