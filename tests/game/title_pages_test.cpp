// Title pages one frame at a time, the presses set on the hold counters as the input
// mapping leaves them: the replay browser's details and back tab, the title's prompt.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../support/call_recorder.h"
#include "core/game_state.h"
#include "core/input.h"
#include "screens/menu_common.h"

namespace {

TEST(TitlePages, TheReplayBrowserNamesTheMarkedSlotsShotsByTheirCodes) {
  const std::string names[] = {"WindForce",          "GhostFlame",         "StomeSpike",         "CloudClack",
                               "DragonScale",        "GoldStrike",         "WindForce-Variant",  "GhostFlame-Variant",
                               "StomeSpike-Variant", "CloidClack-Variant", "DragonScale-Variant", "GoldStrike-Variant",
                               " "};  // codes 10, 20, ..., 130
  ClearInputHoldCounters();
  MenuState = MenuStateRecord{};
  MenuState.page = 18.0f, MenuState.cursor = 543.0f, MenuCursorY = 143 + 30;  // the replays tab, slot 2
  for (int type = 1; type <= 13; ++type) {
    ReplayList[2].mainShot = ReplayList[2].secondShot = 10 * type;
    ClearCallLog();
    RecordDrawing(true);
    RunRecordsPage(18);
    RecordDrawing(false);
    std::vector<std::string> shots;
    for (const RecordedCall& call : CallsOf(Call::DrawFormattedText)) {
      if (call.Int(0) == 212 && (call.Int(1) == 520 || call.Int(1) == 540)) shots.push_back(call.text);
    }
    const std::string& name = names[type - 1];
    EXPECT_EQ(shots, std::vector<std::string>({"NSHOT      :" + name, "TSHOT      :" + name})) << 10 * type;
  }
  ReplayList[2] = ReplayListEntry{};
  ResetCallRecorder();
}

// Decide on the back tab counts once the browser has faded in past 255 (15 a frame);
// the browser then fades out for 18 frames into the main menu's slide.
TEST(TitlePages, TheBrowsersBackTabWaitsForTheFadeIn) {
  SetForwarding(Call::StartSound, false);
  const int backSound = std::exchange(SeHandles[2], 902);
  ClearInputHoldCounters();
  ActionHold[kActionFire] = 1;
  MenuState = MenuStateRecord{};
  MenuState.page = 18.0f, MenuState.cursor = 658.0f, MenuState.fade = 240.0f;
  RunRecordsPage(18);
  EXPECT_EQ(MenuState.page, 18.0f);
  RunRecordsPage(18);
  EXPECT_EQ(std::pair(MenuState.page, MenuState.fade), std::pair(19.0f, 0.0f));
  ASSERT_EQ(CallsOf(Call::StartSound).size(), 1u);
  EXPECT_EQ(CallsOf(Call::StartSound)[0].Int(0), 902);
  for (int frame = 1; frame <= 17; ++frame) RunRecordsPage(19);
  EXPECT_EQ(MenuState.page, 19.0f);
  RunRecordsPage(19);
  EXPECT_EQ(std::tuple(MenuState.page, MenuState.cursor, MenuState.fade), std::tuple(5.0f, 0.0f, 26.0f));
  SeHandles[2] = backSound;
  ResetCallRecorder();
}

// Left waiting, the prompt (from 101, as the build-up leaves it) fades out above 130,
// and at 230 its blink starts again from nothing.
TEST(TitlePages, TheTitlePromptsBlinkStartsAgainAt230) {
  ClearInputHoldCounters();
  MenuState = MenuStateRecord{};
  MenuState.page = 3.0f, MenuState.blinkTimer = 101.0f;
  for (int frame = 0; frame < 128; ++frame) RunIntroPage(3);
  EXPECT_EQ(std::pair(MenuState.blinkTimer, MenuState.fade), std::pair(229.0f, -297.0f));
  RunIntroPage(3);
  EXPECT_EQ(std::pair(MenuState.blinkTimer, MenuState.fade), std::pair(0.0f, 0.0f));
  RunIntroPage(3);
  EXPECT_EQ(std::tuple(MenuState.page, MenuState.blinkTimer, MenuState.fade), std::tuple(3.0f, 1.0f, 3.0f));
}

}  // namespace
