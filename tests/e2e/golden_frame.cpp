/*
 * Compares saved frames and byte strings with golden files in the goldens folder, or rewrites
 * those files when VANTOREL_UPDATE_GOLDEN is exactly "1". In update mode both checks write and
 * return without comparing anything.
 */
#include "golden_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../support/build_places.h"
#include "png_file.h"

namespace {

// Only the exact value "1" turns updating on; unset, "0" or "true" all leave comparison on.
bool UpdatingGoldens() {
  const char* update = std::getenv("VANTOREL_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

void ExpectGoldenBytes(const std::string& name, const std::string& bytes) {
  const std::filesystem::path golden = std::filesystem::path(build_places::kFrameGoldens) / name;
  // The check passes unconditionally here, so whatever the test produced becomes the new
  // expectation.
  if (UpdatingGoldens()) {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  std::ifstream file(golden, std::ios::binary);
  ASSERT_TRUE(file) << "no golden file " << golden;
  // Reads the file whole as raw bytes, so whitespace and line endings are kept.
  const std::string expected{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(bytes, expected) << name << " differs from " << golden;
}

void ExpectGoldenFrame(const std::string& framePath, const std::string& goldenName) {
  ASSERT_FALSE(framePath.empty()) << "no frame saved for " << goldenName;
  const std::filesystem::path golden = std::filesystem::path(build_places::kFrameGoldens) / (goldenName + ".png");
  if (UpdatingGoldens()) {
    // The frame's PNG file is copied as it is, not decoded and re-encoded.
    std::filesystem::copy_file(framePath, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  Canvas expected(0, 0, Colour{});
  Canvas actual(0, 0, Colour{});
  ASSERT_TRUE(ReadPngFile(golden.string(), expected)) << "no golden picture " << golden;
  ASSERT_TRUE(ReadPngFile(framePath, actual)) << framePath;
  // The sizes are asserted first so the loop below can index both canvases with the same offsets.
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const Colour& a = actual.pixels[static_cast<std::size_t>(y) * actual.width + x];
      const Colour& e = expected.pixels[static_cast<std::size_t>(y) * expected.width + x];
      if (a.r == e.r && a.g == e.g && a.b == e.b) continue;
      // Every differing pixel is counted, but only the first in row order (top row, then left to
      // right) goes into the message.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(differing, 0) << framePath << " differs from " << golden << " first at (" << firstX << ", " << firstY
                          << ")";
}
