// How many processors this program may run on at once.
#pragma once

// At least 1.
int UsableProcessors();
