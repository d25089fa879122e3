/*
 * Sets each place declared in build_places.h to its path, taken from a macro the build defines
 * when it compiles this file.
 */
#include "build_places.h"

namespace build_places {

// Each macro must expand to a string literal, whose bytes fill the array unchanged.
const char kTestFrames[] = TEST_FRAMES;
const char kGeneratedData[] = GENERATED_DATA;
const char kGameProgram[] = GAME_PROGRAM;
const char kPrivateTemporaryRunner[] = PRIVATE_TEMPORARY_RUNNER;
const char kMuaPack[] = MUA_PACK;
const char kFrameGoldens[] = FRAME_GOLDENS;
const char kGraphicsGoldens[] = GRAPHICS_GOLDENS;
const char kSoftrenderGoldens[] = SOFTRENDER_GOLDENS;
const char kPictureSeeds[] = PICTURE_SEEDS;
const char kEndingFrames[] = ENDING_FRAMES;
const char kObjectTemplates[] = OBJECT_TEMPLATES;
const char kStageEvents[] = STAGE_EVENTS;

}  // namespace build_places
