#include "workers/usable_processors.h"

#include <sched.h>

// The processors the program is allowed, not all the machine has (taskset, a container's
// share).
int UsableProcessors() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return 1;
  return CPU_COUNT(&allowed) > 0 ? CPU_COUNT(&allowed) : 1;
}
