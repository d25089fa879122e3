#include "build_places.h"

namespace build_places {

const char kTestFrames[] = TEST_FRAMES;
const char kGeneratedData[] = GENERATED_DATA;
const char kGameProgram[] = GAME_PROGRAM;
const char kPrivateTemporaryRunner[] = PRIVATE_TEMPORARY_RUNNER;

}  // namespace build_places
