// The game program. Its only options are --help and --version; it then plays in the
// folders the library settles for it.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/frame_loop.h"
#include "game_library.h"

namespace {

constexpr char kUsage[] =
    "Usage: vantorel [--help | --version]\n"
    "A side-scrolling shooting game. Installed, it reads the data installed with it and\n"
    "keeps its save, replays, log and screenshots in $XDG_DATA_HOME/vantorel\n"
    "(~/.local/share/vantorel), whatever folder it starts in; a program with no data\n"
    "installed beside it keeps them in the folder it starts in.\n"
    "Keys and more: man 6 vantorel\n";

// The exit status of a start with arguments: --help anywhere answers first; then the
// first argument that is not --version is refused with 2; else --version answers.
int AnswerArguments(std::span<char* const> arguments) {
  if (std::find(arguments.begin(), arguments.end(), std::string_view("--help")) != arguments.end()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const auto unknown =
      std::find_if(arguments.begin(), arguments.end(), [](std::string_view a) { return a != "--version"; });
  if (unknown != arguments.end()) {
    std::fprintf(stderr, "vantorel: unknown option: %s\nTry 'vantorel --help'.\n", *unknown);
    return 2;
  }
  std::printf("vantorel %s\n", VANTOREL_VERSION);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return AnswerArguments(std::span(argv + 1, argc - 1));
  if (SettleProgramFolders(VANTOREL_DATA_FROM_PROGRAM) != 0) return -1;
  return WinMain();
}
