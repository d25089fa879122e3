// The places in the build folder that the game's test programs use. They are defined in
// a small source of their own (build_places.cpp, given them by the build), so that the
// rest of a program compiles alike in every build folder: the test command's two builds
// share the whole-game program's objects.
#pragma once

namespace build_places {

// "test-frames": each test saves its frames in a folder of its own below it.
extern const char kTestFrames[];
// The data generated for the whole-game runs (the game's "data" folder is below it).
extern const char kGeneratedData[];
// The game program, and the runner that starts a program with a /tmp and /run/user of
// its own.
extern const char kGameProgram[];
extern const char kPrivateTemporaryRunner[];

}  // namespace build_places
