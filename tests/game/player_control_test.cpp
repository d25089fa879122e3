// Flight and camera: bounds under any input, the push windows, the trail and the gauge;
// the pause page's quit to the title and the live pad during a playback.
#include <algorithm>
#include <random>
#include <tuple>
#include <utility>

#include "../support/scripted_input.h"
#include "core/sound_control.h"
#include "graphics/screen_mode.h"
#include "player_fixture.h"

namespace {

using PlayerControlTest = PlayerTest;

TEST_F(PlayerControlTest, RandomFlightKeepsCameraAndPlayerInBounds) {
  // The fixed seed 7 makes every run fly the same 10000 frames.
  std::mt19937 random(7);
  auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  const int locks[] = {0, 1, 50};
  GameObject& player = ObjectPool[kPlayerSlot];
  for (int frame = 0; frame < 10000; ++frame) {
    const unsigned bits = random();
    BitHold[0] = bits & 1 ? BitHold[0] + 1 : 0;
    // Bits 0 and 1 are opposite directions, and so are bits 2 and 3. The second of each pair
    // counts only while the first is not held, so opposing directions are never held together.
    BitHold[1] = bits & 2 && BitHold[0] == 0 ? BitHold[1] + 1 : 0;
    BitHold[2] = bits & 4 ? BitHold[2] + 1 : 0;
    BitHold[3] = bits & 8 && BitHold[2] == 0 ? BitHold[3] + 1 : 0;
    TurnSpeed = uniform(-40.0f, 40.0f);
    BoostSpeed = uniform(0.0f, 60.0f);
    // bits % 3 picks a FacingLock of 0, 1 or 50 for the frame.
    FacingLock = locks[bits % 3];
    // Every 500 frames the player is moved to a spot that may lie outside the bounds, so the
    // clamping is tested as well as the flight.
    if (frame % 500 == 0) player.x = uniform(-100.0f, 6500.0f), player.y = uniform(-100.0f, 2000.0f);
    UpdatePlayerControl();
    ASSERT_TRUE(CameraX >= 0.01f && CameraX <= 5375.99f && CameraY >= 0.01f && CameraY <= 1151.9f)
        << frame << ": " << CameraX << ", " << CameraY;
    ASSERT_TRUE(player.x >= 32.0f && player.x <= 6368.0f && player.y >= 32.0f && player.y <= 1888.0f) << frame;
  }
}

TEST_F(PlayerControlTest, TheCameraIsPushedOnlyWithinItsWindows) {
  struct Case {
    int hold;
    float at;  // the player's y for up and down, x for left and right
    int lock;
    float push;  // expected camera move
  };
  // Holds 0 and 1 move the camera along y and holds 2 and 3 along x. Each push happens only inside
  // a window of player positions whose edges are tested to a tenth. A facing lock of 1 or 50 lets
  // the push reach the wall at 32 or 6368. For hold 2, a lock of 1 still stops the push just past
  // 6080. For hold 3, a lock of 50 still stops it just below 320.
  const Case cases[] = {
      {0, 320.0f, 0, -10}, {0, 319.9f, 0, 0},     {0, 1470.0f, 0, -10},  {0, 1470.1f, 0, 0},
      {1, 340.0f, 0, 10},  {1, 339.9f, 0, 0},     {1, 1472.0f, 0, 10},   {1, 1472.1f, 0, 0},
      {2, 160.0f, 0, -10}, {2, 159.9f, 0, 0},     {2, 6080.0f, 0, -10},  {2, 6080.1f, 0, 0},
      {2, 32.0f, 1, -10},  {2, 32.0f, 50, -10},   {2, 6080.1f, 1, 0},    {3, 6240.0f, 0, 10},
      {3, 6240.1f, 0, 0},  {3, 320.0f, 0, 10},    {3, 319.9f, 0, 0},     {3, 6368.0f, 1, 10},
      {3, 6368.0f, 50, 10}, {3, 319.9f, 50, 0},
  };
  for (const Case& c : cases) {
    BitHold[0] = BitHold[1] = BitHold[2] = BitHold[3] = 0;
    BitHold[c.hold] = 1;
    FacingLock = c.lock;
    (c.hold < 2 ? ObjectPool[0].y : ObjectPool[0].x) = c.at;
    // The camera starts at 1000 on both axes, so a push either way shows as a signed difference.
    CameraX = CameraY = 1000.0f;
    ControlFrame frame;
    // The push distance is 10, matching the plus or minus 10 expected in the cases.
    frame.push = 10.0;
    PushCameraByInput(frame);
    EXPECT_EQ((c.hold < 2 ? CameraY : CameraX) - 1000.0f, c.push) << c.hold << " at " << c.at << " lock " << c.lock;
  }
}

TEST_F(PlayerControlTest, AnIdlePlayerSlidesItsTrailWithTheScroll) {
  struct Case {
    int speedLevel;
    float drift;  // whole sixteenths of the level, plus 0.6
    float gauge;  // at rest: drift x 321
  };
  // Speed 5 gives 0 whole sixteenths, so the drift is 0.6 a frame and the gauge 192.6. Speed 16
  // gives 1, so the drift is 1.6 and the gauge 513.6.
  for (const Case& c : {Case{5, 0.6f, 192.6f}, Case{16, 1.6f, 513.6f}}) {
    SetUp();
    SpeedLevel = c.speedLevel;
    const float drift = c.drift;
    for (int i = 0; i < kTrailLength; ++i) PlayerTrailX[i] = PlayerTrailY[i] = 100.0f + i;
    for (int frame = 0; frame < 60; ++frame) UpdatePlayerControl();
    for (int i = 1; i < kTrailLength; ++i) {
      // After 60 idle frames, every trail point but the first has moved 60 times the drift along x
      // and not at all along y.
      EXPECT_NEAR(PlayerTrailX[i], 100.0f + i + 60 * drift, 1e-3) << i;
      EXPECT_EQ(PlayerTrailY[i], 100.0f + i);
    }
    // The first trail point is the player's own x.
    EXPECT_EQ(PlayerTrailX[0], ObjectPool[0].x);
    EXPECT_FLOAT_EQ(SpeedGauge, c.gauge);
  }
}

TEST_F(PlayerControlTest, HoldingActions1And3For121PausedFramesQuitsToTheTitle) {
  for (const int held : {120, 121}) {
    SetUp();
    const bool quits = held == 121;
    Paused = 1;
    BgmFadeMode[0] = BgmFadeMode[2] = kFadeNone;
    ActionHold[kActionFire] = ActionHold[kActionSpecial] = held;
    // Holding actions 1 and 3 for 120 frames is not enough; 121 leaves the pause page. Quitting
    // goes to the title, fades track 2 out and stops it, and fades track 0 in.
    EXPECT_EQ(ServePausePage(), quits) << held;
    EXPECT_EQ(Scene, quits ? kSceneTitle : kScenePlay) << held;
    EXPECT_EQ(BgmFadeMode[2], quits ? kFadeOutStop : kFadeNone) << held;
    EXPECT_EQ(BgmFadeMode[0], quits ? kFadeIn : kFadeNone) << held;
    if (!quits) continue;
    EXPECT_EQ(MenuState.page, 3.0f);
    EXPECT_EQ(MenuState.blinkTimer, 101.0f);
  }
}

// The viewer's own pad paces a playback: of actions 1, 2, 3 held the last one wins, none
// held restores the pace, and action 5 held for 100 frames ends the playback.
TEST_F(PlayerControlTest, TheLivePadPacesAndEndsAPlayback) {
  // These are the key bits of actions 1 to 5.
  const int keys[kActionCount] = {32, 16, 64, 128, 256};
  std::ranges::copy(keys, KeyConfig);
  std::tie(ReplayMode, VSyncOffOption) = std::tuple(kReplayPlayback, 0);
  struct Pace { int pad, waitOffset, sync; };
  // Action 1 alone sets the wait offset to -8, action 2 to -1000 and action 3 to 50. Each case
  // turns vblank sync off. When two are held, the later action wins. With nothing held, or only
  // action 5, the offset is 0 and sync is back on.
  for (const Pace& pace : {Pace{32, -8, 0}, Pace{16, -1000, 0}, Pace{64, 50, 0}, Pace{0, 0, 1}, Pace{32 | 16, -1000, 0},
                           Pace{32 | 64, 50, 0}, Pace{256, 0, 1}}) {
    SetScriptedInput(pace.pad);
    ReadPlaybackSpeedKeys();
    EXPECT_EQ(std::pair(FrameWaitOffset, GetSyncToVBlank()), std::pair(pace.waitOffset, pace.sync)) << pace.pad;
  }
  // The 256 case was action 5's first held frame. The loop adds frames 2 to 100, and the end
  // becomes due only after the 100th.
  for (int held = 2; held <= 100; ++held) {
    EXPECT_EQ(PlaybackEndDue, 0) << held;
    ReadPlaybackSpeedKeys();
  }
  EXPECT_EQ(PlaybackEndDue, 1);
  // The pad, replay mode and end flag are reset so later tests start from a plain state.
  SetScriptedInput(0);
  std::tie(ReplayMode, PlaybackEndDue) = std::tuple(kReplayOff, 0);
}

}  // namespace
