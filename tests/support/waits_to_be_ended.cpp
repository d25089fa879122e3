// A test program's start and a wait to be ended, as in a test that a signal ends while a
// copy it forked holds its claim: prints its temporary folder, with its lock folders in
// it, then waits for ever, and so does the child it forked.
#include <unistd.h>

#include <cstdio>

#include "process_temporary_folder.h"

int main() {
  std::printf("%s\n", ProcessTemporaryFolder().c_str());
  std::fflush(stdout);
  fork();
  for (;;) pause();
}
