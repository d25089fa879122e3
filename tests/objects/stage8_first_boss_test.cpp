// The first stage 8 boss and the composite boss with its drones and gunship.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "behaviour_fixture.h"
#include "core/game_state.h"

namespace {

class StageEightBosses : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    // Both calls are still logged, and the tests below count SpawnDeathEffects through CallsOf.
    SetForwarding(Call::SpawnDeathEffects, false);
    SetForwarding(Call::PlaySe, false);
    ObjectPool[0].x = 3000.0f;
    ObjectPool[0].y = 800.0f;
  }
  // A member riding on a body at the player's position.
  static GameObject& PutMember(int slot, int behaviour, int coins) {
    // The body goes in slot 10 at the same spot as the member, which is also where the player
    // stands.
    Put(10, kCategoryEnemy, 0, 3000.0f, 800.0f);
    return PutEnemy(slot, behaviour, coins);
  }
  static GameObject& PutEnemy(int slot, int behaviour, int coins) {
    GameObject& enemy = Put(slot, kCategoryEnemy, behaviour, 3000.0f, 800.0f);
    enemy.coinDrop = coins;
    enemy.width = 600;
    enemy.height = 400;
    return enemy;
  }
  // The frames (of `count`) on which `templateId` was made, and how many in all.
  static std::vector<int> FramesMaking(int templateId, int count, int& made) {
    std::vector<int> frames;
    made = 0;
    for (int frame = 1; frame <= count; ++frame) {
      // The cycle runs 1, 2, 3, 0 across the frames, so behaviour gated by it sees every phase.
      FrameCycle4 = frame % 4;
      // The log is cleared before each frame, so the count below covers only that frame's
      // CreateObject calls whose first argument is templateId.
      ClearCallLog();
      Frames(1);
      int now = 0;
      for (const RecordedCall& call : CallsOf(Call::CreateObject)) now += call.Int(0) == templateId;
      if (now > 0) frames.push_back(frame);
      made += now;
    }
    return frames;
  }
};

TEST_F(StageEightBosses, MainBodyLaunchesEscortsOnA1010CycleAndRunsKind10At4080) {
  PutEnemy(10, 3082, 50);
  int made = 0;
  std::vector<int> expected = {200, 220, 240, 400, 420, 440, 600, 620, 640, 800, 820, 840, 1210};
  EXPECT_EQ(FramesMaking(1091, 1210, made), expected);
  // Because FramesMaking clears the log each frame, only the calls from frame 1210, the last one
  // run, remain to be checked here.
  for (const RecordedCall& call : CallsOf(Call::CreateObject)) EXPECT_EQ(call.Int(4), 2);
  // SetUp is called again to restart from a fresh pool and call log within the same test.
  SetUp();
  PutEnemy(10, 3082, 50);
  FramesMaking(1092, 1010, made);
  EXPECT_EQ(made, 7);
  SetUp();
  PutEnemy(10, 3082, 50);
  // The first 4079 frames spawn no death effects; the 4080th frame spawns exactly one and sets the
  // flash to 250.
  for (int frame = 1; frame < 4080; ++frame) Frames(1);
  EXPECT_TRUE(CallsOf(Call::SpawnDeathEffects).empty());
  Frames(1);
  EXPECT_EQ(CallsOf(Call::SpawnDeathEffects).size(), 1u);
  EXPECT_EQ(ScreenFlash, 250.0f);
}

TEST_F(StageEightBosses, TwinFiresNearOrFarByThe3000PixelLineAndWithdrawsOn4681) {
  struct Case {
    float playerX;
    int timer;
    std::vector<int> made;
    int draws;  // the sway's one draw included
  };
  // The twin creeps 0.001 toward the player first: from 3000 to 2999.9990234375.
  for (const Case& c : {Case{3000.0f, 240, {5028, 5017}, 4}, Case{3000.0f, 300, {5030, 5030}, 7},
                        Case{3000.0f, 942, {5027, 5027}, 7}, Case{-0.0009765625f, 240, {}, 1},
                        Case{-1.0f, 102, {5029}, 3}, Case{-1.0f, 1400, {5021}, 1}}) {
    SetUp();
    GameObject& twin = PutEnemy(16, 3083, 60);
    // The timer is set one below the case's value ahead of the single frame run below.
    twin.timer = c.timer - 1;
    ObjectPool[0].x = c.playerX;
    Frames(1);
    std::vector<int> made;
    for (const RecordedCall& call : CallsOf(Call::CreateObject)) made.push_back(call.Int(0));
    EXPECT_EQ(made, c.made) << c.playerX << " at " << c.timer;
    EXPECT_EQ(RandomDrawsSinceSeed(), c.draws) << c.playerX << " at " << c.timer;
  }
  SetUp();
  GameObject& twin = PutEnemy(13, 3083, 60);
  Frames(1);
  EXPECT_EQ(twin.coinDrop, 59) << "a coin lost on the first frame";
  // The log is cleared in the loop step, so it does not build up over the 4680 frames.
  for (int frame = 2; frame < 4681; ++frame, ClearCallLog()) Frames(1);
  EXPECT_EQ(twin.behaviour, 3083);
  Frames(1);
  EXPECT_EQ(twin.behaviour, 4059);
}

// Each part copies its body's place; a glow rising past its top turns down in the same
// frame (the falling test sees the flag the rising one set), one falling below its
// bottom turns up from the next frame; an overlay turns and flickers by the frame cycle.
TEST_F(StageEightBosses, PartsRideOnTheirBodiesPulsingOrFlickering) {
  struct Part { int behaviour, slot, body; bool glow; float top, bottom; };
  for (const Part& p : {Part{4126, 12, 10, true, 240.0f, 170.0f}, Part{4127, 14, 13, false, 0.0f, 0.0f},
                        Part{4128, 17, 16, false, 0.0f, 0.0f}, Part{4129, 15, 13, true, 250.0f, 150.0f},
                        Part{4130, 18, 16, true, 250.0f, 150.0f}}) {
    SetUp();
    // Each body sits at (100 times slot, 7.5 times slot), so every part has its own expected
    // place: body 13 is at (1300, 97.5).
    Put(p.body, kCategoryEnemy, 0, 100.0f * p.body, 7.5f * p.body);
    GameObject& part = Put(p.slot, kCategoryEffect, p.behaviour, 0.0f, 0.0f);
    if (!p.glow) {
      for (const float fade : {0.0f, 50.0f, 0.0f, 30.0f}) {
        // The angle is read before the frame; the expected angle adds 0.002 in double and rounds
        // back to float.
        const float angle = part.angle;
        Frames(1);
        EXPECT_EQ(std::tuple(part.fade, part.angle), std::tuple(fade, static_cast<float>(angle + 0.002)))
            << p.behaviour << " at cycle " << FrameCycle4;
        FrameCycle4 += 1;
      }
    } else {
      // (fade, phase) before and after one frame.
      for (const auto& [fade, phase, fadeAfter, phaseAfter] :
           {std::tuple(p.top - 1.0f, 0.0f, p.top, 0.0f), std::tuple(p.top, 0.0f, p.top, 1.0f),
            std::tuple(p.bottom + 1.0f, 1.0f, p.bottom, 1.0f), std::tuple(p.bottom, 1.0f, p.bottom - 1.0f, 0.0f)}) {
        part.fade = fade, part.phase = phase;
        Frames(1);
        EXPECT_EQ(std::tuple(part.fade, part.phase), std::tuple(fadeAfter, phaseAfter))
            << p.behaviour << " from " << fade << ", " << phase;
      }
    }
    EXPECT_EQ(std::tuple(part.x, part.y), std::tuple(100.0f * p.body, 7.5f * p.body)) << p.behaviour;
  }
}

TEST_F(StageEightBosses, CompositeMembersFollowFlickerGateAndFireTheirWindows) {
  SetForwarding(Call::CreateObject, true);
  Put(10, kCategoryEnemy, 0, 3100.0f, 800.0f);
  // The members are placed relative to the body in slot 10 at 3100, not at the create position
  // 3000. For example, slot 11 lands at (2030, 351).
  CreateObject(1097, 3000, 800, 0, 1);
  const std::map<int, std::pair<float, float>> offsets = {
      {11, {-1070, -449}}, {12, {-849, 261}}, {13, {-469, 399}}, {14, {1282, 378}}, {15, {980, 172}},
      {16, {599, 131}},    {18, {-376, -424}}, {19, {-34, -611}}, {20, {-273, 537}}};
  // On cycle 3 each hit width is exactly half the width. On cycle 0, below, it shrinks by between
  // 50 and 200.
  FrameCycle4 = 3;
  Frames(1);
  for (const auto& [slot, offset] : offsets) {
    EXPECT_EQ(ObjectPool[slot].x, 3100.0f + offset.first) << slot;
    EXPECT_EQ(ObjectPool[slot].y, 800.0f + offset.second) << slot;
    EXPECT_EQ(ObjectPool[slot].hitWidth, ObjectPool[slot].width / 2) << slot;
  }
  FrameCycle4 = 0;
  Frames(1);
  for (const auto& [slot, offset] : offsets) {
    const int shrunk = ObjectPool[slot].width / 2 - ObjectPool[slot].hitWidth;
    EXPECT_TRUE(shrunk >= 50 && shrunk <= 200) << slot << " shrank by " << shrunk;
  }
  SetUp();
  int made = 0;
  GameObject& burner = PutMember(13, 3088, 30);
  std::vector<int> burns = FramesMaking(5021, 600, made);
  // The burner makes 199 burns in 600 frames, starting at frame 101.
  EXPECT_EQ(made, 199);
  EXPECT_EQ(burns.front(), 101);
  EXPECT_EQ(burner.coinDrop, 25) << "lost at 0, 120, 240, 360 and 480";
  SetUp();
  PutMember(18, 3095, 30);
  FramesMaking(5030, 600, made);
  EXPECT_EQ(made, 99);
  for (const int behaviour : {3086, 3093, 3090}) {
    SetUp();
    GameObject& member = PutMember(14, behaviour, 2);
    member.phase = 1600.0f;  // exactly 1600 px from the player
    Frames(3);
    // After three frames only 3090 has a timer of 3 and a coin left; the other two are down to 0
    // coins.
    EXPECT_EQ(member.timer, behaviour == 3090 ? 3 : 0) << behaviour;
    EXPECT_EQ(member.coinDrop, behaviour == 3090 ? 1 : 0) << "down to 0, never below";
  }
}

TEST_F(StageEightBosses, DronesBurstWhileTheLauncherLivesAndGunshipStreamsPairUp) {
  GameObject& launcher = Put(14, kCategoryEnemy, 0, 3100.0f, 800.0f);
  GameObject& drone = Put(60, kCategoryEnemy, 3089, 3000.0f, 900.0f);
  drone.vx = 2.0f;
  int made = 0;
  const std::vector<int> bursts = FramesMaking(5014, 230, made);
  ASSERT_EQ(made, 23 + 23);
  EXPECT_EQ(std::vector<int>(bursts.begin() + 21, bursts.begin() + 24), (std::vector<int>{66, 69, 163}));
  // Once the launcher's slot is freed, the drone spends two draws on a new wander point.
  launcher.state = kStateFree;
  const int before = RandomDrawsSinceSeed();
  Frames(1);
  EXPECT_EQ(RandomDrawsSinceSeed(), before + 2) << "a new wander point";
  // Slot 14 now holds an effect rather than a free slot, and the drone makes no further draws
  // while following it.
  Put(14, kCategoryEffect, 0, 3100.0f, 800.0f);  // the slot reused
  drone.workInt = 600;
  Frames(1);
  EXPECT_EQ(RandomDrawsSinceSeed(), before + 2) << "it follows the reused slot";
  EXPECT_EQ(drone.behaviour, 4059) << "ended after 600 frames";
  SetUp();
  Put(60, kCategoryEnemy, 3092);
  ScriptRandom(RandomScript::Zero);
  std::vector<int> pairs;
  // The frames that create exactly two 5019 streams are collected; with draws scripted to zero, 36
  // such frames fall between 251 and 469.
  for (int frame = 1; frame <= 481; ++frame, ClearCallLog()) {
    Frames(1);
    int streams = 0;
    for (const RecordedCall& call : CallsOf(Call::CreateObject)) streams += call.Int(0) == 5019;
    if (streams == 2) pairs.push_back(frame);
  }
  EXPECT_EQ(pairs.size(), 36u);
  EXPECT_EQ(pairs.front(), 251);
  EXPECT_EQ(pairs.back(), 469);
  SetUp();
  GameObject& gunship = Put(60, kCategoryEnemy, 3092);
  // With draws scripted to their maximum and the timer at 499, 61 frames leave the timer at -60.
  gunship.timer = 499;
  ScriptRandom(RandomScript::Max);
  Frames(61);
  EXPECT_EQ(gunship.timer, -60) << "after the longest jump 660 still comes";
}

}  // namespace
