#include "workers/usable_processors.h"

#include <emscripten/threading.h>

// The browser's count of logical processors (navigator.hardwareConcurrency); the page
// keeps a worker ready for each drawing thread.
int UsableProcessors() { return emscripten_num_logical_cores() > 0 ? emscripten_num_logical_cores() : 1; }
