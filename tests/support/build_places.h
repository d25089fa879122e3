// The places of the tree and of the build folder that the test programs use. They are
// given by the build to a small library of their own (build_places.cpp), compiled apart
// from the tests' code: without its Shift-JIS literals, so that a path keeps the bytes the
// file system names it by whatever the folders' names, and so that the rest of a program
// compiles alike in every build folder (the test command's two builds share the
// whole-game program's objects).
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
// The packer tool, which the archive tests also run.
extern const char kMuaPack[];
// Golden pictures: the whole game's frames, the graphics core's and the software
// renderer's scenes; and the seed pictures of the picture loaders' fuzz targets.
extern const char kFrameGoldens[];
extern const char kGraphicsGoldens[];
extern const char kSoftrenderGoldens[];
extern const char kPictureSeeds[];
// The ending frame by frame, typed from its frame table; the object templates' records
// (player_templates.txt among them); the stage events as an independent reading of the
// timetables gives them.
extern const char kEndingFrames[];
extern const char kObjectTemplates[];
extern const char kStageEvents[];

}  // namespace build_places
