// Files the program could not write: the save file's and a replay's failures are
// logged, a screenshot that was not written is neither heard nor seen.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "../support/call_recorder.h"
#include "../support/file_limits.h"
#include "../support/small_disk.h"
#include "../support/strict_cp932.h"
#include "core/game_state.h"
#include "core/replay_files.h"
#include "core/save_data.h"
#include "game_library.h"
#include "game_session.h"
#include "testing.h"

namespace {

// The log names the file a write meant (through a link, its target) and why it failed,
// saying so when no temporary file could be made beside it, in Shift-JIS throughout;
// standard error says it once, with the name's own bytes.
TEST(FailedWrites, ASaveFileThatCannotBeWrittenIsLogged) {
  const std::string noTemporaryFile = "同じフォルダに一時ファイルを作れないため、右記のファイルの書き込みに失敗しました：";
  const std::string failed = "右記のファイルの書き込みに失敗しました：";
  // A folder that is not there, which a relative link leads into, and as the log names it.
  const std::string gone = reinterpret_cast<const char*>(u8"ñ€ë😀 かな漢字 [1] (c)/");
  const std::string goneLogged = "???? かな漢字 [1] (c)/";
  const std::string bracket = reinterpret_cast<const char*>(u8"（");  // as standard error spells it
  // (file, made read-only rather than a link into a folder that is not there, the log line)
  const std::tuple<std::string, bool, std::string> failures[] = {
      {"SaveData.dat", false, noTemporaryFile + goneLogged + "SaveData.dat（No such file or directory）"},
      {"SaveData.dat", true, failed + "SaveData.dat（Permission denied）"},
      {"VTReplaydata02.dat", false, noTemporaryFile + goneLogged + "VTReplaydata02.dat（No such file or directory）"}};
  for (const auto& [name, readOnly, line] : failures) {
    GameSession game;
    ASSERT_EQ(game.Start(), 0);
    const std::filesystem::path file = game.folder().path() / name;
    if (readOnly) std::filesystem::permissions(file, std::filesystem::perms(0444));
    if (!readOnly) std::filesystem::remove(file), std::filesystem::create_symlink(gone + name, file);
    ReplayMode = kReplayRecording;
    BeginReplayIo();
    ReplaySlot = 2;
    testing::internal::CaptureStderr();
    for (int tries = 0; tries < 3; ++tries, ReplayMode = kReplayRecording) {
      EXPECT_EQ(name == "SaveData.dat" ? WriteSaveData() : FinishReplay(), -1);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::string meant = readOnly ? name + bracket + "Permission denied" : gone + name + bracket + "No such file";
    EXPECT_NE(said.find(meant), std::string::npos) << said;
    const std::string log = game.folder().Read("Log.txt");
    EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_TRUE(StrictlyFromCp932(log).has_value()) << log;
  }
}

// A screenshot that could not be made (no folder) or not written whole (a full disk:
// faked by a file size limit, or a small disk of its own) leaves no file; one whose write
// failed names the file and the reason.
TEST(FailedWrites, AScreenshotGivesItsSoundAndFlashOnlyWhenItWasWritten) {
  enum Spoil { kNothing, kFolder, kFileSizeLimit, kSmallDisk };
  for (const Spoil spoil : {kNothing, kFolder, kFileSizeLimit, kSmallDisk}) {
    const bool writable = spoil == kNothing;
    GameSession game;
    // The log, the save and the data's links fit, the picture does not.
    std::optional<SmallDisk> disk;
    if (spoil == kSmallDisk && !disk.emplace(game.folder().path(), 256).missing().empty()) {
      GTEST_SKIP() << disk->missing();
    }
    ASSERT_EQ(game.Start(), 0);
    ASSERT_TRUE(game.Hold(0, 60));  // past the title's fade-in
    // Without its folder the picture has nowhere to go.
    if (spoil == kFolder) std::filesystem::remove_all(game.folder().path());
    // The title moves every frame, so the flash is found among the frame's last draws.
    ClearCallLog();
    RecordDrawing(true);
    {
      const FileLimit fullDisk(RLIMIT_FSIZE, spoil == kFileSizeLimit ? 1'000'000 : RLIM_INFINITY);  // the log fits
      ASSERT_TRUE(game.Pass(0, /*escape=*/false, /*backspace=*/true));
    }
    RecordDrawing(false);
    EXPECT_EQ(IsSoundPlaying(SeHandles[104]), writable ? 1 : 0) << "spoilt " << spoil;
    const std::vector<RecordedCall>& log = CallLog();
    const auto flash = std::find_if(log.begin(), log.end(), [](const RecordedCall& call) {
      return call.call == Call::SetBlendMode && call.Int(0) == 1 && call.Int(1) == 100;
    });
    // The box's colour is made between the blend and the box.
    const bool flashed = log.end() - flash > 2 && (flash + 2)->call == Call::DrawRect && (flash + 2)->Int(2) == 1024 &&
                         (flash + 2)->Int(3) == 768;
    EXPECT_EQ(flashed, writable) << "spoilt " << spoil;
    if (spoil == kNothing || spoil == kFolder) continue;
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(game.folder().path()), {},
                            [](const auto& entry) { return entry.path().extension() == ".bmp"; }), 0)
        << "spoilt " << spoil;
    const std::string said = game.folder().Read("Log.txt");
    const std::string reason = spoil == kSmallDisk ? "No space left on device" : "File too large";
    const std::regex failed("ＢＭＰセーブ用ファイルの書き込みに失敗しました：VT[0-9_]+\\.bmp（" + reason + "）\r\n");
    EXPECT_TRUE(std::regex_search(said, failed)) << said;
  }
}

// A link (another user's, where the test may make one) comes just before a screenshot's
// file is made: at the first name only, or at every name the picture goes on to.
std::vector<std::string> linkedNames;
bool linksComeAtEveryName = false;
void LinkComesAt(const char* name) {
  EXPECT_EQ(::symlink("elsewhere.bmp", name), 0) << name;
  if (::geteuid() == 0) {
    EXPECT_EQ(::lchown(name, 2345, 2345), 0) << name;
  }
  linkedNames.emplace_back(name);
  if (!linksComeAtEveryName) TestSetCreateNewHook(nullptr);
}

// The link stays, never written through; the picture goes to the next name. Only with one
// at every name is the shot lost, unheard, and one log line names the last and its owner.
TEST(FailedWrites, AScreenshotGoesOnPastLinksThatComeAtItsName) {
  const std::string failed = "ＢＭＰセーブ用ファイルのオープンに失敗しました";
  const std::string stood = ::geteuid() == 0 ? "uid 2345）のリンクがあります）\r\n" : "（File exists）\r\n";
  for (const bool atEveryName : {false, true}) {
    GameSession game;
    ASSERT_TRUE(game.Start() == 0 && game.Hold(0, 60));
    linkedNames.clear(), linksComeAtEveryName = atEveryName;
    TestSetCreateNewHook(LinkComesAt);
    ASSERT_TRUE(game.Pass(0, /*escape=*/false, /*backspace=*/true));
    TestSetCreateNewHook(nullptr);
    const std::string first = linkedNames.at(0), next = first.substr(0, first.size() - 4) + "_2.bmp";
    for (const std::string& name : linkedNames) EXPECT_TRUE(std::filesystem::is_symlink(game.folder().path() / name));
    EXPECT_FALSE(std::filesystem::exists(game.folder().path() / "elsewhere.bmp"));
    EXPECT_EQ(game.folder().Read(next).size(), atEveryName ? 0u : 54u + 3072u * 768u) << atEveryName;
    EXPECT_EQ(IsSoundPlaying(SeHandles[104]), atEveryName ? 0 : 1) << atEveryName;
    const std::string log = game.folder().Read("Log.txt");
    const std::size_t line = log.find(failed + "：" + linkedNames.back() + "（");
    // One failure line, the last name's, only when every name was taken; it ends saying what stood there.
    EXPECT_EQ(line != std::string::npos, atEveryName) << log;
    EXPECT_TRUE(log.find(failed) == line && log.rfind(failed) == line) << log;
    EXPECT_TRUE(!atEveryName || log.find(stood, line) == log.find("\r\n", line) + 2 - stood.size()) << log;
  }
}

}  // namespace
