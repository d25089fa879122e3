// Writes the placeholder data folder the game runs on: every picture, sound effect
// and piece of music of the game's resource tables, under <folder>/data/; or the
// program's icon at each size given, as <folder>/<size>.png.
//   make_game_data <folder>
//   make_game_data --icons <folder> <size>...
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cell_roles.h"
#include "core/resource_table.h"
#include "placeholder_art.h"
#include "png_file.h"
#include "sound_synthesis.h"
#include "text_drawing.h"

namespace {

int WriteIcons(const std::filesystem::path& folder, int sizeCount, char** sizes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool ok = !error;
  for (int i = 0; i < sizeCount && ok; ++i) {
    const int size = std::atoi(sizes[i]);
    ok = size > 0 && WritePngFile((folder / (std::to_string(size) + ".png")).string(), DrawIcon(size), true);
  }
  if (!ok) std::fprintf(stderr, "make_game_data: the icons could not be written in %s\n", folder.c_str());
  return ok ? 0 : 1;
}

// Runs every file's writer, each once, on as many threads as there are processors;
// true when all succeed.
bool WriteAll(const std::vector<std::function<bool()>>& files) {
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> ok = true;
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      if (!files[i]()) ok = false;
    }
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
  for (std::thread& thread : threads) thread = std::thread(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--icons") return WriteIcons(argv[2], argc - 3, argv + 3);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_game_data <folder> | make_game_data --icons <folder> <size>...\n");
    return 2;
  }
  const std::filesystem::path data = std::filesystem::path(argv[1]) / "data";
  const std::filesystem::path pictures = data / "image011";
  const std::filesystem::path sounds = data / "se";
  const std::filesystem::path music = data / "bgm";
  std::error_code error;
  for (const auto& folder : {pictures, sounds, music}) std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", data.c_str(), error.message().c_str());
    return 1;
  }

  if (!TextFaceReady()) return 1;

  // Every file is drawn on its own: the files go to every processor at once.
  std::vector<std::function<bool()>> files;
  const CellRoleMap roles = FindCellRoles();
  const std::vector<PictureFile> pictureFiles = AllPictureFiles();
  for (const PictureFile& picture : pictureFiles) {
    files.emplace_back([&roles, &picture, path = (pictures / picture.name).string()] {
      return WritePngFile(path, DrawPlaceholder(picture, roles));
    });
  }
  int seed = 0;
  for (const char* name : AllSoundFiles()) {
    files.emplace_back([path = (sounds / name).string(), seed = seed++] { return WriteEffectWav(path, seed); });
  }
  seed = 0;
  for (const char* name : AllMusicFiles()) {
    files.emplace_back([path = (music / name).string(), seed = seed++] { return WriteMusicOgg(path, seed); });
  }
  const bool ok = WriteAll(files);
  const int written = static_cast<int>(files.size());
  std::printf("make_game_data: %d files in %s\n", written, data.c_str());
  return ok ? 0 : 1;
}
