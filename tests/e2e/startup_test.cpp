// The program as a whole: start-up, the title, quitting, the files it leaves.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/strict_cp932.h"
#include "core/game_state.h"
#include "core/resource_loaders.h"
#include "game_session.h"

namespace {

TEST(Program, StartsAtTheTitleWritesItsSaveFileAndQuitsOnEscape) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  EXPECT_EQ(game.folder().Read("SaveData.dat").size(), 360u);
  EXPECT_EQ(Scene, kSceneTitle);
  EXPECT_TRUE(game.Hold(0, 30));
  EXPECT_EQ(Scene, kSceneTitle);
  EXPECT_FALSE(game.Pass(0, /*escape=*/true));
}

// The save file is read before the log is opened; what went wrong must still reach it,
// naming the file that could not be read: through a link, the file the link names,
// which is kept in its own folder while the new save goes through the link. A link, by
// a relative or an absolute path, into a folder named in UTF-8 is named in the log's
// Shift-JIS, "?" for each character it lacks, and the whole log reads as Shift-JIS.
TEST(Program, KeepsASaveFileItCannotReadAndLogsWhy) {
  struct Unread {
    std::string file, logged;  // from the game's folder, and as the log names it
    std::string why;           // the log's reason
    std::string kept, keptLogged;
    bool linkedByPath;  // the save a link to the file by its absolute path, which the log names
  };
  const std::string elsewhere = reinterpret_cast<const char*>(u8"ñ€ë😀 かな漢字 [1] (c)");
  const std::string elsewhereLogged = "???? かな漢字 [1] (c)";
  for (const Unread& unread :
       {Unread{"SaveData.dat", "SaveData.dat", "（Is a directory）", "SaveData.unreadable.dat", "SaveData.unreadable.dat",
               false},
        Unread{"synced/save.dat", "synced/save.dat", "（Permission denied）", "synced/save.unreadable.dat",
               "synced/save.unreadable.dat", false},
        Unread{elsewhere + "/save.dat", elsewhereLogged + "/save.dat", "（Permission denied）",
               elsewhere + "/save.unreadable.dat", elsewhereLogged + "/save.unreadable.dat", false},
        Unread{elsewhere + "/save.dat", elsewhereLogged + "/save.dat", "（Permission denied）",
               elsewhere + "/save.unreadable.dat", elsewhereLogged + "/save.unreadable.dat", true}}) {
    SCOPED_TRACE(unread.file + (unread.linkedByPath ? " by its path" : ""));
    GameSession game;
    const bool linked = unread.file != "SaveData.dat";
    const std::string path = unread.linkedByPath ? std::filesystem::canonical(game.folder().path()).string() + "/" : "";
    game.folder().Write(linked ? unread.file : unread.file + "/progress", "old");  // a folder opens, then fails to read
    if (linked) ::chmod(unread.file.c_str(), 0), std::filesystem::create_symlink(path + unread.file, "SaveData.dat");
    ASSERT_EQ(game.Start(), 0);
    const std::string log = game.folder().Read("Log.txt");
    EXPECT_NE(log.find("右記のファイルの読み込みに失敗しました：" + path + unread.logged + unread.why + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("読み込めなかったファイルを右記の名前で残しました：" + path + unread.keptLogged + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(StrictlyFromCp932(log).has_value()) << log;
    EXPECT_TRUE(std::filesystem::exists(game.folder().path() / unread.kept));
    EXPECT_EQ(game.folder().Read(unread.file).size(), 360u);
  }
}

// A FIFO under the save's or a replay's name is no file: the start goes on without
// waiting for a writer, the save is moved aside as an unreadable one is, and the
// replay's slot cannot be played.
TEST(Program, StartsPastFifosUnderItsFilesNames) {
  GameSession game;
  game.folder().MakeFifo("SaveData.dat");
  game.folder().MakeFifo("VTReplaydata03.dat");
  ASSERT_EQ(game.Start(), 0);
  EXPECT_NE(game.folder().Read("Log.txt").find("右記のファイルの読み込みに失敗しました：SaveData.dat（Not a regular file）\r\n"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_fifo(game.folder().path() / "SaveData.unreadable.dat"));
  EXPECT_EQ(game.folder().Read("SaveData.dat").size(), 360u);
  EXPECT_FALSE(PlayReplay(game, 3));
  EXPECT_EQ(ReplaySlot, kReplayNoSlot);
}

TEST(Program, EscapeQuitsFromEveryScene) {
  for (int scene : {kScenePlay, kSceneLoadout, kSceneTitle, kSceneResults, kSceneEnding}) {
    GameSession game;
    ASSERT_EQ(game.Start(), 0);
    Scene = scene;
    Paused = 1;
    EXPECT_FALSE(game.Pass(0, /*escape=*/true)) << "scene " << scene;
  }
}

TEST(Program, TheTitleStartsAGameThatIsRecorded) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  StartAGame(game);
  EXPECT_EQ(Scene, kScenePlay);
  EXPECT_EQ(ReplayMode, kReplayRecording);
  EXPECT_TRUE(game.Hold(kPadRight | kPadFire, 100));
  EXPECT_EQ(ReplayFrameCount, 100);
  EXPECT_EQ(StageFrame, 100);
}

TEST(Program, AQuitRequestEndsTheLoopAfterThePass) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  QuitRequest = 1;
  EXPECT_FALSE(game.Pass(0));
}

TEST(Program, AMissingReplayLeavesTheTitleAsItWas) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  EXPECT_FALSE(PlayReplay(game, 5));
  EXPECT_EQ(Scene, kSceneTitle);
  EXPECT_EQ(ReplaySlot, kReplayNoSlot);
  EXPECT_EQ(ReplayMode, kReplayOff);
}

std::vector<std::string> Screenshots(const ScratchDirectory& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("VT", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".bmp") names.push_back(name);
  }
  return names;
}

// Holding Backspace saves one screenshot; pressing it again saves another, under a
// name of its own even within the same second.
TEST(Program, BackspaceSavesOneScreenshotPerPress) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  ASSERT_TRUE(game.Hold(0, 3));
  for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(game.Pass(0, false, /*backspace=*/true));
  EXPECT_EQ(Screenshots(game.folder()).size(), 1u);
  ASSERT_TRUE(game.Pass(0));
  ASSERT_TRUE(game.Pass(0, false, /*backspace=*/true));
  const std::vector<std::string> shots = Screenshots(game.folder());
  ASSERT_EQ(shots.size(), 2u);
  // A whole screen as a 24-bit BMP.
  EXPECT_EQ(game.folder().Read(shots[0]).size(), 54u + 3u * 1024u * 768u);
}

// Every picture, sound and piece of music of the title, the stages, the ending and the
// results loads from the generated data, and shutting down leaves nothing allocated.
TEST(Program, LoadsEveryFileItNamesAndLeavesNoLeak) {
  GameSession game;
  ASSERT_EQ(game.Start(), 0);
  StartAGame(game);
  ASSERT_EQ(Scene, kScenePlay);
  ASSERT_TRUE(game.Hold(kPadRight, 30));
  for (int stage = 1; stage <= 9; ++stage) {
    Stage = stage;
    FreeStageImages();
    LoadStageResources(stage);
    ASSERT_TRUE(game.Pass(0));
  }
  LoadResultsResources();
  LoadResultsMusic(1);
  RestartGame();
  ASSERT_TRUE(game.Hold(0, 5));
  game.End();
  const std::string log = game.folder().Read("Log.txt");
  EXPECT_EQ(log.find("がありません"), std::string::npos);  // a file the library could not find
  EXPECT_EQ(log.find("失敗"), std::string::npos);
  EXPECT_NE(log.find("Alloc num:0"), std::string::npos);  // the leak report
}

}  // namespace
