#include "core/screenshot.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "core/display.h"
#include "game_library.h"

namespace {

// Names a picture may go on to when something comes at each name before its file is
// made there: far more than anyone racing it at a few names takes.
constexpr int kNameTries = 16;

// Anything at the name takes it, of whoever's and of any kind (a FIFO, a link that leads
// nowhere): looked at, never opened, so nothing is waited on.
bool NameTaken(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0;
}

}  // namespace

std::string ScreenshotFileName(const int dateTime[6], int* copy) {
  char stem[96];
  std::snprintf(stem, sizeof stem, "VT%d%d%d%d%d%d", dateTime[0], dateTime[1], dateTime[2], dateTime[3],
                dateTime[4], dateTime[5]);
  int number = copy != nullptr ? *copy : 1;
  const auto name = [&stem](int n) { return std::string(stem) + (n == 1 ? "" : "_" + std::to_string(n)) + ".bmp"; };
  while (NameTaken(name(number))) ++number;
  if (copy != nullptr) *copy = number;
  return name(number);
}

int SaveScreenshot(const int dateTime[6]) {
  std::vector<std::string> names(kNameTries);
  for (int i = 0, copy = 1; i < kNameTries; ++i, ++copy) names[i] = ScreenshotFileName(dateTime, &copy);
  std::vector<const char*> files;
  for (const std::string& name : names) files.push_back(name.c_str());
  return SaveScreenToNewBmp(0, 0, kScreenWidth, kScreenHeight, files.data(), kNameTries);
}
