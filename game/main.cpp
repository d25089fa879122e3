// The game program. Its only options are --help and --version; it then plays in the
// folders the library settles for it.
#include <cstdio>
#include <cstring>

#include "core/frame_loop.h"
#include "game_library.h"

namespace {

constexpr char kUsage[] =
    "Usage: vantorel [--help | --version]\n"
    "A side-scrolling shooting game. Started in a folder that holds data/, it keeps its\n"
    "save, replays, log and screenshots there; otherwise it reads the data installed\n"
    "with it and keeps them in $XDG_DATA_HOME/vantorel (~/.local/share/vantorel).\n"
    "Keys and more: man 6 vantorel\n";

// The exit status of a start with arguments: 0 for --help or --version, 2 for anything else.
int AnswerArguments(int count, char** arguments) {
  if (count == 2 && std::strcmp(arguments[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (count == 2 && std::strcmp(arguments[1], "--version") == 0) {
    std::printf("vantorel %s\n", VANTOREL_VERSION);
    return 0;
  }
  std::fprintf(stderr, "vantorel: unknown option: %s\nTry 'vantorel --help'.\n", arguments[1]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return AnswerArguments(argc, argv);
  if (SettleProgramFolders(VANTOREL_DATA_FROM_PROGRAM) != 0) return -1;
  return WinMain();
}
