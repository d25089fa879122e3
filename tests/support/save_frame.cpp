#include "save_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "build_places.h"
#include "call_recorder.h"
#include "canvas.h"
#include "core/library_lock.h"
#include "game_library.h"
#include "graphics/graphics_workers.h"
#include "png_file.h"

namespace {

// The clip rectangle the game last set (none: the whole screen). The library saves only
// what lies inside it, so a read of the screen sets its own and then puts this back.
std::optional<std::array<int, 4>> gameClip;

}  // namespace

extern "C" int __real__Z11SetClipRectiiii(int x1, int y1, int x2, int y2);
extern "C" int __wrap__Z11SetClipRectiiii(int x1, int y1, int x2, int y2) {
  gameClip = {x1, y1, x2, y2};
  return __real__Z11SetClipRectiiii(x1, y1, x2, y2);
}

std::filesystem::path TestFrameFolder() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test == nullptr ? "outside-tests" : std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::path(build_places::kTestFrames) / name;
  static std::filesystem::path emptied;
  if (emptied != folder) {
    std::filesystem::remove_all(folder);
    emptied = folder;
  }
  std::filesystem::create_directories(folder);
  return folder;
}

namespace {

std::string pendingName;
std::string savedPath;

}  // namespace

bool ReadBackScreen(int x, int y, Canvas& area) {
  // Straight from the draw target, as SaveScreenToBmp reads it, into rows kept from call
  // to call: word checks read the screen back for every checked draw.
  static std::vector<std::uint8_t> rows;
  const std::ptrdiff_t pitch = 3 * static_cast<std::ptrdiff_t>(area.width);
  rows.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area.height));
  __real__Z11SetClipRectiiii(x, y, x + area.width, y + area.height);
  AcquireLibraryLock();
  const int read = ReadScreenBgrBody(x, y, x + area.width, y + area.height, rows.data(), pitch);
  ReleaseLibraryLock();
  std::array<int, 4> clip = gameClip.value_or(std::array<int, 4>{});
  if (!gameClip) GetScreenModeSize(&clip[2], &clip[3]);
  __real__Z11SetClipRectiiii(clip[0], clip[1], clip[2], clip[3]);
  if (read != 0) return false;
  const std::uint8_t* bgr = rows.data();
  for (Colour& pixel : area.pixels) {
    pixel = Colour{bgr[2], bgr[1], bgr[0]};
    bgr += 3;
  }
  return true;
}

namespace {

Canvas lastSaved(0, 0, Colour{0, 0, 0});

}  // namespace

const Canvas& LastSavedFrame() { return lastSaved; }

std::string SaveFrame(const std::string& name) {
  const std::string png = (TestFrameFolder() / (name + ".png")).string();
  int width = 0;
  int height = 0;
  GetScreenModeSize(&width, &height);
  // Kept from frame to frame: a new canvas of the screen's size each time is a fresh
  // mapping for the sanitizers' allocator, faulted in page by page.
  Canvas& canvas = lastSaved;
  if (canvas.width != width || canvas.height != height) canvas = Canvas(width, height, Colour{0, 0, 0});
  if (!ReadBackScreen(0, 0, canvas)) {
    ADD_FAILURE() << "the screen could not be read for " << png;
    return "";
  }
  if (!WritePngFile(png, canvas)) {
    ADD_FAILURE() << "the frame could not be written to " << png;
    return "";
  }
  return png;
}

void SaveNextFrame(const std::string& name) {
  pendingName = name;
  savedPath.clear();
}

const std::string& SavedFramePath() { return savedPath; }

extern "C" int __real__Z13PresentScreenv();
extern "C" int __wrap__Z13PresentScreenv() {
  const bool forwards = RecordWrappedCall(Call::PresentScreen);
  if (!pendingName.empty()) {
    savedPath = SaveFrame(pendingName);
    pendingName.clear();
  }
  return forwards ? __real__Z13PresentScreenv() : 0;
}
