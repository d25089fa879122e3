// Boss wrecks, arrival rings and the stage 8 end objects, run frame by frame.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "behaviour_fixture.h"
#include "core/game_state.h"

namespace {

// Forwarding of SpawnDeathEffects is switched off, so those calls are only recorded and counted.
class BossObjects : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    SetForwarding(Call::SpawnDeathEffects, false);
  }
  // Counts the log entries of `call`. A non-negative firstArgument keeps only entries whose first
  // int argument equals it; each bool match adds 0 or 1.
  static int Count(const std::vector<RecordedCall>& log, Call call, int firstArgument = -1) {
    int count = 0;
    for (const RecordedCall& entry : log)
      count += entry.call == call && (firstArgument < 0 || entry.Int(0) == firstArgument);
    return count;
  }
};

// Each wreck's schedule, from the wreck family's table.
struct WreckRow {
  int behaviour;
  bool chipsEachFrame;
  int firstBursts, ringsAt, rings, chipsPerRain, rainEvery, flaresAt, flares, endAt, endBursts;
  int endRings, blastRings, handOvers, whiteFlash;
  float blueFlash;
  int sound, sounds;
  bool whitesOut;
};
// One row per wreck behaviour; 4107 has no sound, no blast ring and no white flash.
const WreckRow kWreckRows[] = {{4104, true, 20, 100, 1, 1, 3, 250, 1, 300, 40, 1, 1, 0, 200, 0.0f, 89, 1, false},
                               {4106, true, 20, 100, 2, 2, 3, 250, 1, 300, 40, 1, 1, 0, 200, 0.0f, 89, 1, false},
                               {4107, false, 15, 100, 1, 0, 1, 200, 1, 250, 20, 1, 0, 0, 0, 0.0f, 0, 0, false},
                               {4108, true, 20, 200, 3, 3, 3, 350, 3, 400, 40, 1, 2, 0, 200, 0.0f, 89, 2, false},
                               {4123, true, 20, 200, 3, 3, 3, 350, 3, 400, 40, 0, 0, 0, 200, 0.0f, 114, 1, true},
                               {4133, true, 20, 200, 3, 0, 3, 350, 3, 400, 40, 0, 0, 1, 0, 255.0f, 114, 1, true}};

// The wreck's expected fade on each frame before its end, chosen by frame % 4.
constexpr float kStrobe[] = {130.0f, 30.0f, 180.0f, 80.0f};

TEST_F(BossObjects, EachWreckExplodesRainsChipsAndEndsOnItsSchedule) {
  for (const WreckRow& row : kWreckRows) {
    // SetUp runs again for each row, so every wreck starts from a fresh state.
    SetUp();
    TimelineHalt = 1.0f;  // no wind rolls
    GameObject& wreck = Put(60, kCategoryEffect, row.behaviour, 2000.0f, 800.0f);
    wreck.width = wreck.height = 512;
    wreck.vx = 0.1f;
    wreck.vy = 0.6f;
    Put(70, kCategoryEnemyBullet, 4063, 500.0f, 400.0f).timer = 1000;
    for (int frame = 1; frame <= row.endAt; ++frame) {
      ClearCallLog();
      FrameCycle4 = frame % 4;
      // The chip bounds use the position after this frame's move by vx 0.1 and vy 0.6.
      const float x = wreck.x + 0.1f, y = wreck.y + 0.6f;
      Frames(1);
      const std::vector<RecordedCall> log = CallLog();
      // Rain falls after ringsAt on every rainEvery-th frame. For 4104 that is frames 102, 105 and
      // so on. Frame 300 both rains and ends, so it expects 1 + 40 = 41 bursts.
      const bool rains = frame > row.ringsAt && frame % row.rainEvery == 0;
      int bursts = (frame == 1 ? row.firstBursts : 0) + (rains ? 1 : 0) + (frame == row.endAt ? row.endBursts : 0);
      EXPECT_EQ(Count(log, Call::SpawnDeathEffects), bursts) << row.behaviour << " frame " << frame;
      EXPECT_EQ(Count(log, Call::CreateObject, 1080), rains ? row.chipsPerRain : 0) << row.behaviour << " " << frame;
      EXPECT_EQ(Count(log, Call::CreateObject, 2186), frame == row.ringsAt ? row.rings : 0) << row.behaviour;
      EXPECT_EQ(Count(log, Call::CreateObject, 2185), frame == row.flaresAt ? row.flares : 0) << row.behaviour;
      for (const RecordedCall& chip : log) {
        if (chip.call != Call::CreateObject || chip.Int(0) != 1080) continue;
        // A chip must lie from 256 left to 512 right of the wreck, and from 512 above to 256 below
        // it.
        EXPECT_GE(chip.Int(1), static_cast<int>(x) - 256);
        EXPECT_LE(chip.Int(1), static_cast<int>(x) + 512);
        EXPECT_GE(chip.Int(2), static_cast<int>(y) - 512);
        EXPECT_LE(chip.Int(2), static_cast<int>(y) + 256);
        EXPECT_EQ(chip.Int(4), 60);  // the chips pay the wreck's score
      }
      if (frame == 1) {
        EXPECT_EQ(ObjectPool[70].behaviour, row.chipsEachFrame ? 3068 : 4063) << row.behaviour;
      }
      if (frame < row.endAt) {
        EXPECT_EQ(wreck.fade, kStrobe[frame % 4]);
      }
    }
    // The log is cleared every frame, so the end counts below come from the endAt frame alone.
    const std::vector<RecordedCall> log = CallLog();
    EXPECT_EQ(wreck.state, kStateFree) << row.behaviour;
    EXPECT_EQ(Count(log, Call::CreateObject, 2004), row.endRings) << row.behaviour;
    EXPECT_EQ(Count(log, Call::CreateObject, 2187), row.blastRings) << row.behaviour;
    EXPECT_EQ(Count(log, Call::CreateObject, 2212), row.handOvers) << row.behaviour;
    EXPECT_EQ(Count(log, Call::PlaySe, row.sound), row.sounds) << row.behaviour;
    EXPECT_EQ(WhiteFlashAlpha, row.whiteFlash) << row.behaviour;
    EXPECT_EQ(ScreenFlash, row.blueFlash) << row.behaviour;
    EXPECT_EQ(WhiteOutCounter, row.whitesOut ? 1 : 0) << row.behaviour;
  }
}

// Both rings must turn (phase2 1.0) or be freed from frame 153. Only 4100 makes 2181 sparks: 3 at
// frame 153, then 40 every five frames from 165 to 190.
TEST_F(BossObjects, ArrivalRingsTurnOnFrame153AndTheOuterOneSparks) {
  for (int behaviour : {4100, 4099}) {
    SetUp();
    GameObject& ring = Put(60, kCategoryDecoration, behaviour);
    ring.fade = 255.0f;
    ring.phase = 0.05f;
    std::map<int, int> sparks;
    for (int frame = 1; frame <= 200 && ring.state == kStateActive; ++frame) {
      ClearCallLog();
      Frames(1);
      EXPECT_EQ(ring.phase2 == 1.0f || ring.state == kStateFree, frame >= 153) << behaviour << " " << frame;
      const int made = Count(CallLog(), Call::CreateObject, 2181);
      if (made != 0) sparks[frame] = made;
    }
    const std::map<int, int> outer = {{153, 3}, {165, 40}, {170, 40}, {175, 40}, {180, 40}, {185, 40}, {190, 40}};
    const std::map<int, int> none;
    EXPECT_EQ(sparks, behaviour == 4100 ? outer : none) << behaviour;
  }
}

// The chip flash turns the bullets into chips with sound 89 on its 180th frame; the
// final flash makes two pairs of flares at 480 and at 540, where it also vanishes.
TEST_F(BossObjects, TheChipFlashesActOnTheirFrames) {
  // One frame takes the timer from 178 to 179, so the loop variable follows the flash's timer.
  Put(60, kCategoryEffect, 4136).timer = 178;
  Put(70, kCategoryEnemyBullet, 4063, 500.0f, 400.0f);
  for (int timer = 179; timer <= 180; ++timer) {
    ClearCallLog();
    Frames(1);
    EXPECT_EQ(Count(CallLog(), Call::PlaySe, 89), timer == 180 ? 1 : 0) << timer;
    EXPECT_EQ(ObjectPool[70].behaviour, timer == 180 ? 3068 : 4063) << timer;
  }
  SetForwarding(Call::RandomInRange, false);
  // Each pass puts a fresh flash in slot 22 with its timer preset. 479 must make no flares, while
  // 480 and 540 make two of each kind.
  for (int timer : {479, 480, 540}) {
    GameObject& flash = Put(22, kCategoryEffect, 4153, 3000.0f, 900.0f);
    flash.timer = timer;
    ClearCallLog();
    Frames(1);
    const std::vector<RecordedCall> log = CallLog();
    const std::pair flares(Count(log, Call::CreateObject, 2185), Count(log, Call::CreateObject, 2186));
    EXPECT_EQ(flares, timer == 479 ? std::pair(0, 0) : std::pair(2, 2)) << timer;
    EXPECT_EQ(flash.fade, timer == 540 ? 300.0f : 0.0f) << timer;
  }
}

TEST_F(BossObjects, TheFinalFlashEndsTheGameExceptInPractice) {
  for (int practice : {0, 1}) {
    SetUp();
    PracticeFlag = practice;
    EndFadeFlag = 0;
    SetForwarding(Call::RandomInRange, false);  // 700 sparks a frame: keep the draws cheap
    // Two frames run from timer 619 and the log is not cleared between them, so 2 * 700 sparks are
    // counted. Only the second frame frees the flash and, outside practice, sets EndFadeFlag.
    Put(22, kCategoryEffect, 4153, 3000.0f, 900.0f).timer = 619;
    Frames(1);
    EXPECT_EQ(EndFadeFlag, 0);
    Frames(1);
    EXPECT_EQ(ObjectPool[22].state, kStateFree);
    EXPECT_EQ(EndFadeFlag, practice == 1 ? 0 : 1);
    EXPECT_EQ(Count(CallLog(), Call::CreateObject, 2231), 2 * 700);
  }
}

TEST_F(BossObjects, TheCurtainsSpreadGoesNegativeAndTheHandOverBringsTheBody) {
  GameObject& curtain = Put(60, kCategoryEffect, 4137);
  curtain.phase = 3184.0f;
  std::vector<int> spreads;
  for (int frame = 0; frame < 16; ++frame) {
    ClearCallLog();
    Frames(1);
    const std::vector<RecordedCall> draws = CallsOf(Call::RandomInRange);
    // The second RandomInRange draw carries the spread. It falls from 8 in steps of 8 to -96 over
    // 14 frames; after that there are no draws, which 9999 marks.
    spreads.push_back(draws.empty() ? 9999 : draws.at(1).Int(0));
    EXPECT_EQ(draws.size(), draws.empty() ? 0u : 120u);
  }
  EXPECT_EQ(spreads, std::vector<int>({8, 0, -8, -16, -24, -32, -40, -48, -56, -64, -72, -80, -88, -96, 9999, 9999}));

  // Every entry is set to a value that FreeGraph refuses, so an entry reads -1 only if the
  // hand-over cleared it. Exactly 10 entries must be cleared, and entries 1 to 3 left alone.
  constexpr int kNotAGraph = 12345;  // FreeGraph refuses it
  for (int entry = 0; entry < kStageImageCount; ++entry) StageImages[entry] = kNotAGraph;
  GameObject& handOver = Put(61, kCategoryEffect, 4132, 100.0f, 100.0f);
  handOver.phase = 1.0f;
  handOver.timer = 349;
  ClearCallLog();
  Frames(1);
  const std::vector<RecordedCall> made = CallsOf(Call::CreateObject);
  // The hand-over's fourth created object is 1103 at (3000, 800).
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[3].Int(0), 1103);
  EXPECT_EQ(made[3].Int(1), 3000);
  EXPECT_EQ(made[3].Int(2), 800);
  EXPECT_EQ(EndBackdropPhase, 2);
  EXPECT_EQ(RedFlashAlpha, 150);
  EXPECT_EQ(BgmFadeMode[8], 6);
  int freed = 0;
  for (int entry = 0; entry < kStageImageCount; ++entry) freed += StageImages[entry] == -1;
  EXPECT_EQ(freed, 10);
  for (int entry = 1; entry <= 3; ++entry) EXPECT_EQ(StageImages[entry], kNotAGraph);  // backdrops of phases 2-4
}

}  // namespace
