// The ordinary enemies of stages 1 to 7 at the numbers their behaviours name.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "behaviour_fixture.h"
#include "core/game_state.h"

namespace {

// The enemy's pool slot, which shots are expected to carry as their parent argument; kPlayerX and
// kPlayerY are the player's place that aims and recorded positions are checked against.
constexpr int kSlot = 60;
constexpr float kPlayerX = 1000.0f, kPlayerY = 500.0f;

class Enemies : public BehaviourTest {
 protected:
  // Every enemy goes into kSlot, so a new call replaces the previous enemy, and a reference kept
  // from an earlier call then sees the new one.
  static GameObject& Enemy(int behaviour, float x, float y, float vx = 0.0f, float vy = 0.0f) {
    GameObject& enemy = Put(kSlot, kCategoryEnemy, behaviour, x, y);
    enemy.vx = vx, enemy.vy = vy;
    return enemy;
  }
  // The updates (1-based) of the next `frames` in which `templateId` was made.
  static std::vector<int> ShotFrames(int frames, int templateId) {
    // Clearing the log before each update credits each call to exactly one update; an update that
    // makes the template twice appears twice.
    std::vector<int> fired;
    for (int update = 1; update <= frames; ++update) {
      ClearCallLog();
      Frames(1);
      for (const RecordedCall& call : CallsOf(Call::CreateObject)) {
        if (call.Int(0) == templateId) fired.push_back(update);
      }
    }
    return fired;
  }
};

TEST_F(Enemies, SteeringSpeedsByTimerThenStraightFlight) {
  struct Case {
    int behaviour, timer;
    double speed;
    float oldSpeed = 1.0f;  // the direct course wins once o.d beats o.(o turned)
  };
  // Each case starts level with the player, moving straight at it, so only the speed changes: 3022
  // has speed 3 at update 200 (timer 199) and 4 at update 201 (timer 200).
  for (const Case& c : {Case{3022, 199, 3.0}, Case{3022, 200, 4.0}, Case{3022, 600, 8.0}, Case{3022, 698, 8.0},
                        Case{3032, 300, 8.0}, Case{3032, 598, 10.0}, Case{3034, 0, 10.0}, Case{3020, 1, 0.2, 0.1f}}) {
    GameObject& enemy = Enemy(c.behaviour, 400.0f, kPlayerY, c.oldSpeed);
    enemy.timer = c.timer;
    Frames(1);
    EXPECT_NEAR(std::hypot(enemy.vx, enemy.vy), c.speed, 1e-5) << c.behaviour << " at " << c.timer + 1;
  }
  GameObject& late = Enemy(3022, 400.0f, kPlayerY, 3.0f);
  late.timer = 699;
  // The player moves far below, yet over updates 700 to 702 the enemy does not steer.
  ObjectPool[0].y = 1500.0f;
  Frames(3);
  EXPECT_EQ(late.vx, 3.0f);  // from 700 on the course stays
  EXPECT_EQ(late.vy, 0.0f);
}

TEST_F(Enemies, ChargerFansTenBulletsAtTheBrakingPointMovesTwiceAndAgesOut) {
  GameObject& charger = Enemy(3030, 900.0f, 500.0f, -0.5f);
  // work[2] at 128 makes the next update the braking update 129.
  charger.work[1] = 1.0f, charger.work[2] = 128.0f, charger.timer = 50;
  Frames(1);  // braking update 129 records the player's position
  // Moving the player afterwards shows that the aim stays on the place recorded at update 129.
  ObjectPool[0].x = ObjectPool[0].y = 100.0f;
  std::vector<float> speeds;
  for (int update = 130; update <= 250; ++update) {
    ClearCallLog();
    Frames(1);
    if (CallsOf(Call::CreateObject).empty()) continue;
    EXPECT_EQ(CallsOf(Call::CreateObject)[0].Int(0), 2112);
    EXPECT_EQ(CallsOf(Call::CreateObject)[0].Int(4), kSlot);
    EXPECT_TRUE(charger.phase == kPlayerX && charger.phase2 == kPlayerY) << update;
    speeds.push_back(charger.work[0]);
  }
  // Ten 2112 shots, work[0] rising by 1 to a cap of 8, after which the cycle ends with timer 0.
  EXPECT_EQ(speeds, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_EQ(charger.timer, 0);

  GameObject& far = Enemy(3030, 500.0f, 500.0f, 2.0f);
  // phase at 3000 puts the braking point 2500 away; workInt at 1799 makes the next two updates its
  // 1800th and 1801st.
  far.work[1] = 1.0f, far.timer = 20, far.phase = 3000.0f, far.phase2 = 500.0f, far.workInt = 1799;
  Frames(1);
  EXPECT_EQ(far.x, 504.0f);  // 100 or more from its point while braking: two moves
  EXPECT_EQ(far.behaviour, 3030);
  Frames(1);
  EXPECT_EQ(far.behaviour, 4059);  // its 1801st update

  GameObject& onPlayer = Enemy(3030, 100.0f, 100.0f, 1.5f, -0.5f);  // where the player now is
  onPlayer.timer = 9;
  // Four listed draws feed the jitters, and the old velocity (1.5, -0.5) ends up shifted by (1.2,
  // -0.6).
  ScriptRandom(RandomScript::Listed, {12, 0, 0, 6});
  ClearCallLog();
  Frames(1);  // the aim keeps the old course, the four jitters still drawn
  EXPECT_EQ(CallsOf(Call::RandomInRange).size(), 4u);
  EXPECT_FLOAT_EQ(onPlayer.vx, 2.7f);
  EXPECT_FLOAT_EQ(onPlayer.vy, -1.1f);
}

TEST_F(Enemies, HunterWithin200WeavesAtOnceAndFiresEight) {
  // Placed 150 left of the player: eight 5014 shots three updates apart from update 60, with
  // work[3] ending at 2.
  GameObject& hunter = Enemy(3038, 850.0f, kPlayerY, -1.0f);
  EXPECT_EQ(ShotFrames(90, 5014), (std::vector<int>{60, 63, 66, 69, 72, 75, 78, 81}));
  EXPECT_EQ(hunter.work[3], 2.0f);
}

TEST_F(Enemies, HunterFartherThan200TurnsTwoDegreesTowardThePlayer) {
  // 600 left of the player and moving up at speed 1; one update turns it 2 degrees toward +x at
  // the same speed.
  GameObject& hunter = Enemy(3038, kPlayerX - 600.0f, kPlayerY, 0.0f, -1.0f);  // heading across its line
  Frames(1);
  const double turn = 2.0 * M_PI / 180.0;
  EXPECT_NEAR(hunter.vx, std::sin(turn), 1e-6);
  EXPECT_NEAR(hunter.vy, -std::cos(turn), 1e-6);
  EXPECT_EQ(hunter.work[3], 0.0f);
}

TEST_F(Enemies, CycleShooterAimsItsThreeShotsAtThePlayersPlaceOfUpdate100) {
  // With timer 99 the first update is update 100: it fires at once, stores the player's place in
  // phase and phase2, and sets work[0] to 3.
  GameObject& shooter = Enemy(3024, 600.0f, 400.0f, 1.0f);
  shooter.timer = 99, shooter.facing = 1;
  EXPECT_EQ(ShotFrames(1, 2112), std::vector<int>{1});
  EXPECT_TRUE(shooter.phase == kPlayerX && shooter.phase2 == kPlayerY && shooter.work[0] == 3.0f);
  // After the player moves, the shots at updates 8 and 16 still aim at the place from update 100;
  // the last shot's fourth argument is 0 and its fifth is the enemy's slot.
  ObjectPool[0].x = 100.0f, shooter.work[0] = 0.0f;
  ASSERT_EQ(ShotFrames(16, 2112), (std::vector<int>{8, 16}));
  EXPECT_TRUE(shooter.phase == kPlayerX && shooter.work[0] == 3.0f && shooter.timer == 0);
  const RecordedCall last = CallsOf(Call::CreateObject)[0];
  EXPECT_TRUE(last.Int(3) == 0 && last.Int(4) == kSlot) << testing::PrintToString(last);
}

TEST_F(Enemies, SpeedStepsOnTheirFramesDriftsAndTheCosineWave) {
  struct Case {
    int behaviour, timer, facing;
    float vx, vy, newVx, newVy;
    bool movesAfter;  // by the new velocity, else by the old one
  };
  // About 2.4989, the vy that 3107 takes on in its first update.
  const float wave = static_cast<float>(std::cos(0.03) * 2.5);
  // 3012 halves its velocity at updates 200 and 800 and moves by the new one; 3027 scales it by
  // 1.2 at 400 and 1400, but not at 1600, and moves by the old one; 3080 adds 0.02 in the
  // direction it faces, with nothing added at speed 8.
  for (const Case& c : std::vector<Case>{
           {3012, 199, 0, 2, -1, 1, -0.5f, true}, {3012, 799, 0, 2, -1, 1, -0.5f, true},
           {3027, 399, 0, 2, -1, 2.4f, -1.2f, false}, {3027, 1399, 0, 2, -1, 2.4f, -1.2f, false},
           {3027, 1599, 0, 2, -1, 2, -1, false}, {3080, 0, 0, 2, 0, 2.02f, 0, false},
           {3080, 0, 1, -2, 0, -2.02f, 0, false}, {3080, 0, 0, 8, 0, 8, 0, false},
           {3107, 0, 0, 2.4f, 0, 2.4f, wave, true}}) {
    SCOPED_TRACE(testing::Message() << c.behaviour << " at " << c.timer + 1);
    GameObject& enemy = Enemy(c.behaviour, 500.0f, 400.0f, c.vx, c.vy);
    enemy.timer = c.timer, enemy.facing = c.facing;
    Frames(1);
    EXPECT_NEAR(enemy.vx, c.newVx, 1e-5);
    EXPECT_NEAR(enemy.vy, c.newVy, 1e-5);
    // The position shows whether the move used the velocity from before or after the change.
    EXPECT_NEAR(enemy.x, 500.0f + (c.movesAfter ? c.newVx : c.vx), 1e-4);
    EXPECT_NEAR(enemy.y, 400.0f + (c.movesAfter ? c.newVy : c.vy), 1e-4);
  }
}

TEST_F(Enemies, HuntersTurnIntoTheCancelledBulletFadeAtFrame400) {
  FrameCycle4 = 1;  // a blink frame: the fade is 0 only by the fade-out
  // Each of the three becomes, at update 400, an effect running 4059 with fade 0.
  for (int behaviour : {3054, 3055, 3056}) {
    GameObject& hunter = Enemy(behaviour, 600.0f, 400.0f);
    hunter.timer = 399;
    Frames(1);
    EXPECT_TRUE(hunter.fade == 0.0f && hunter.behaviour == 4059 && hunter.category == kCategoryEffect)
        << behaviour << ": fade " << hunter.fade << ", behaviour " << hunter.behaviour;
  }
}

TEST_F(Enemies, ModeBoundShotsFireOnlyInTheirModeAndOnlyModes0And1RestartCycles) {
  struct Case {
    int behaviour, mode, frames, shotTemplate;
    std::vector<int> shots;
    int timerAfter;
  };
  // For example, 3060 in mode 0 fires once at 250 and has counted 50 more updates by 300, while in
  // mode 2 it never fires and its timer runs on to 300.
  for (const Case& c : std::vector<Case>{{3039, 1, 150, 5016, {130, 150}, 0},
                                         {3039, 3, 150, 5016, {150}, 0},
                                         {3053, 0, 160, 5019, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}, 0},
                                         {3053, 2, 300, 5019, {}, 300},
                                         {3062, 3, 300, 5019, {}, 300},
                                         {3060, 2, 300, 5014, {}, 300},
                                         {3060, 0, 300, 5014, {250}, 50},
                                         {3060, 1, 300, 5014, {150, 300}, 0},
                                         {3054, 0, 40, 5014, {30, 31, 32}, 40},
                                         {3054, 1, 40, 5014, {30, 32, 34}, 40},
                                         {3054, 2, 40, 5014, {}, 40},
                                         {3056, 3, 40, 5038, {}, 40},
                                         {3056, 1, 40, 5027, {30}, 40},
                                         {3061, 0, 240, 5016, {120, 240}, 0},
                                         {3061, 1, 240, 5016, {100, 120, 220, 240}, 0}}) {
    GameMode = c.mode;
    GameObject& enemy = Enemy(c.behaviour, 600.0f, 400.0f);
    EXPECT_EQ(ShotFrames(c.frames, c.shotTemplate), c.shots) << c.behaviour << " mode " << c.mode;
    EXPECT_EQ(enemy.timer, c.timerAfter) << c.behaviour << " mode " << c.mode;
  }
}

TEST_F(Enemies, AgeLimitsEndOnTheirLastUpdate) {
  // For example, 3017 still runs 3017 after 4000 updates and becomes 4059 on update 4001.
  for (auto [behaviour, lastUpdate] :
       {std::pair{3017, 4001}, {3021, 3001}, {3052, 2401}, {3062, 2001}, {3043, 1801}, {3044, 1801}}) {
    Enemy(behaviour, 600.0f, 400.0f);
    Frames(lastUpdate - 1);
    EXPECT_EQ(ObjectPool[kSlot].behaviour, behaviour);
    Frames(1);
    EXPECT_EQ(ObjectPool[kSlot].behaviour, 4059) << behaviour;
  }
}

TEST_F(Enemies, HomingInCyclesStopsAfterTheEighth) {
  GameObject& enemy = Enemy(3013, 600.0f, 400.0f);
  // After eight 360-update cycles the player moves far below, and 200 more updates leave the
  // velocity unchanged while the timer keeps counting.
  Frames(8 * 360);
  EXPECT_EQ(enemy.timer, 365);
  const float vx = enemy.vx, vy = enemy.vy;
  ObjectPool[0].y = 1800.0f;
  Frames(200);
  EXPECT_TRUE(enemy.timer == 565 && enemy.vx == vx && enemy.vy == vy);
}

TEST_F(Enemies, AimsAndFacings) {
  // The player is to its right, so facing becomes 0, and angle points at the player from where it
  // ends the update.
  GameObject& mover = Enemy(3010, 700.0f, 300.0f, -2.5f);
  mover.facing = 1;
  Frames(1);
  EXPECT_EQ(mover.facing, 0);
  EXPECT_FLOAT_EQ(mover.angle, std::atan2(kPlayerY - mover.y, kPlayerX - mover.x));

  // Level with the player at x 600: sixteen 5010 shots in 80 updates while it backs off in -x with
  // facing 1.
  GameObject& backer = Enemy(3055, 600.0f, kPlayerY);
  EXPECT_EQ(ShotFrames(80, 5010).size(), 16u);
  EXPECT_FLOAT_EQ(backer.vx, -1.0f);  // backs away at 1 pixel a frame
  EXPECT_EQ(backer.facing, 1);

  // A zero vx after the aim still leaves facing at 1.
  GameObject& level = Enemy(3054, kPlayerX - 1.0f, 300.0f, 1.0f);
  level.timer = 79;
  Frames(1);  // on the player's x after its move: vx 0.0 after the aim
  EXPECT_EQ(level.vx, 0.0f);
  EXPECT_EQ(level.facing, 1);
}

TEST_F(Enemies, HomerJumpsToSpeed14WithinItsAngle) {
  // Each pair brackets the angle off the player's line beyond which the homer no longer jumps: at
  // speed 5 it lies between 68.9 and 69.3 degrees, at 14 between 0.4 and 0.6.
  for (auto [speed, degreesOff, aims] : {std::tuple{5.0, 68.9, true}, {5.0, 69.3, false}, {8.0, 55.0, true},
                                         {8.0, 55.4, false}, {14.0, 0.4, true}, {14.0, 0.6, false}}) {
    const double off = degreesOff * M_PI / 180.0;
    GameObject& homer = Enemy(3058, 400.0f, kPlayerY, static_cast<float>(speed * std::cos(off)),
                              static_cast<float>(speed * std::sin(off)));
    Frames(1);
    // The distance moved in one update is 14 if it aimed, else its old speed.
    EXPECT_NEAR(std::hypot(homer.x - 400.0f, homer.y - kPlayerY), aims ? 14.0 : speed, 1e-3) << degreesOff;
  }
}

// Moving straight down with the player level to the right, a spinner turns by its full
// limit toward the player; it stops homing and firing on its frame T, the spin goes on.
TEST_F(Enemies, SpinnersHomeAndFireUntilFrameTThenOnlySpin) {
  struct Case { int behaviour, homingFrames; double degrees; int shotEvery, bullet, bulletFacing; double spin; };
  // 3041 has T 1200, turns by 0.3 degrees and fires 5019 every 21 frames with facing argument 0;
  // 3045 has T 400, turns by 0.4 degrees and fires 5010 every 31 frames with facing argument 1.
  for (const Case& c : {Case{3041, 1200, 0.3, 21, 5019, 0, 0.1}, Case{3045, 400, 0.4, 31, 5010, 1, 0.05}}) {
    GameObject& spinner = Enemy(c.behaviour, 600.0f, kPlayerY, 0.0f, 4.0f);
    spinner.facing = 1;
    spinner.timer = c.homingFrames - 1 - 2 * c.shotEvery;  // frame 1 + 2 x shotEvery reaches T
    spinner.work[0] = static_cast<float>(c.shotEvery - 1);  // so that frame 1 fires
    ClearCallLog();
    Frames(1);
    // A 0.3-degree turn at speed 4 gives vx of about 0.0209.
    EXPECT_NEAR(spinner.vx, 4.0 * std::sin(c.degrees * M_PI / 180.0), 1e-5) << c.behaviour;
    const std::vector<RecordedCall> shot = CallsOf(Call::CreateObject);
    ASSERT_EQ(shot.size(), 1u) << c.behaviour;
    EXPECT_EQ(std::tuple(shot[0].Int(0), shot[0].Int(3), shot[0].Int(4)), std::tuple(c.bullet, c.bulletFacing, 3))
        << c.behaviour;
    // One shot at frame shotEvery and none at 2 × shotEvery, which is T.
    EXPECT_EQ(ShotFrames(2 * c.shotEvery, c.bullet), std::vector<int>{c.shotEvery}) << c.behaviour;
    const float vx = spinner.vx, vy = spinner.vy, angle = spinner.angle;
    Frames(1);
    // After T the velocity holds while the angle gains the spin each frame.
    EXPECT_EQ(std::tuple(spinner.vx, spinner.vy, spinner.angle), std::tuple(vx, vy, static_cast<float>(angle + c.spin)))
        << c.behaviour;
  }
}

// A chaser's direct course is nearly flat (a hundredth of its speed vertically); heading
// away from the player it turns by its limit, keeping its speed. Its 181-frame cycle
// fires 5014 on the even frames 150 to 174, the speed parameter rising from 42 to 56.
TEST_F(Enemies, SlowChasersAimFlatTurnByTheirLimitAndFireOnTheirCycle) {
  struct Case { int behaviour; double speed, degrees; };
  for (const Case& c : {Case{3043, 1.0, 0.08}, Case{3044, 2.0, 1.2}}) {
    // The player 400 across and 300 up: the direct course (0.8 S, -0.006 S), 0.02 degrees
    // off the old one, is taken.
    const double off = 0.02 * M_PI / 180.0, directVx = 0.8 * c.speed, directVy = -0.006 * c.speed;
    // The direct course rotated by 0.02 degrees, inside both turn limits.
    GameObject& chaser = Enemy(c.behaviour, 600.0f, 800.0f,
                               static_cast<float>(std::cos(off) * directVx - std::sin(off) * directVy),
                               static_cast<float>(std::sin(off) * directVx + std::cos(off) * directVy));
    Frames(1);
    EXPECT_FLOAT_EQ(chaser.angle, std::atan2(-300.0f, 400.0f)) << c.behaviour;
    EXPECT_EQ(chaser.phase, 500.0f) << c.behaviour;
    EXPECT_NEAR(chaser.vx, 0.8 * c.speed, 1e-6) << c.behaviour;
    EXPECT_NEAR(chaser.vy, -0.006 * c.speed, 1e-6) << c.behaviour;
    // It moves by the new velocity within the same update.
    EXPECT_NEAR(chaser.x, 600.0 + 0.8 * c.speed, 1e-4) << c.behaviour;

    // Replaces the chaser in kSlot, so the chaser reference now reads this enemy, which heads
    // straight away at speed 3.
    Enemy(c.behaviour, 600.0f, 800.0f, -3.0f);
    Frames(1);
    const double t = c.degrees * 0.01745329238474369;
    EXPECT_NEAR(chaser.vx, -3.0 * std::cos(t), 1e-6) << c.behaviour;
    EXPECT_NEAR(chaser.vy, -3.0 * std::sin(t), 1e-6) << c.behaviour << ": turned toward the player above";

    GameObject& still = Enemy(c.behaviour, 600.0f, 400.0f);
    std::vector<int> parameters;
    for (int update = 1; update <= 181; ++update) {
      ClearCallLog();
      Frames(1);
      for (const RecordedCall& call : CallsOf(Call::CreateObject)) {
        EXPECT_EQ(std::tuple(call.Int(0), call.Int(3)), std::tuple(5014, 0)) << c.behaviour;
        // Update and parameter packed into one number: 150042 is update 150 with parameter 42.
        parameters.push_back(update * 1000 + call.Int(4));
      }
    }
    EXPECT_EQ(parameters, (std::vector<int>{150042, 152044, 154046, 156048, 158050, 160052, 162054, 164056,
                                            166056, 168056, 170056, 172056, 174056}))
        << c.behaviour;
    // After 181 updates the cycle has restarted.
    EXPECT_EQ(still.timer, 0) << c.behaviour;
  }
}

// Fires 5010 on the even frames between 30 and 70, then speeds away to 8 the way it faces.
TEST_F(Enemies, SineDrifterFiresThenSpeedsAway) {
  std::vector<int> evenFrames;
  // The frames 32 to 68.
  for (int frame = 32; frame < 70; frame += 2) evenFrames.push_back(frame);
  for (const float way : {1.0f, -1.0f}) {
    GameObject& drifter = Enemy(3071, 600.0f, 400.0f, way);
    drifter.facing = way > 0.0f ? 0 : 1;
    EXPECT_EQ(ShotFrames(80, 5010), evenFrames);
    EXPECT_NEAR(drifter.vx, way * 1.3, 1e-5);  // 0.03 more on each of the frames 71 to 80
    // Just under 8 it still gains 0.03 once, reaching 8.02, and then stops gaining.
    drifter.vx = way * 7.99f;
    Frames(2);
    EXPECT_NEAR(drifter.vx, way * 8.02, 1e-5);
  }
  GameObject& flier = Enemy(3077, 600.0f, 400.0f, -2.0f);
  // After one update x has moved by vx, and y sits at 0.5 · sin of the phase advanced by 0.03.
  flier.phase = 4.712389f;
  Frames(1);
  EXPECT_EQ(flier.x, 598.0f);
  EXPECT_NEAR(flier.y, 400.0 + 0.5 * std::sin(4.712389 + 0.03), 1e-4);
}

// 120 stopped frames, then the dash: triple vx, moving at once, ageing twice a frame.
TEST_F(Enemies, CloserDashesOnItsStoppedFrame120) {
  GameObject& closer = Enemy(3047, 1200.0f, kPlayerY, -2.5f, 1.0f);
  // timer 119 with phase2 at 1 makes this update the stopped frame 120.
  closer.phase2 = 1.0f, closer.timer = 119;
  Frames(1);
  // vx triples from -2.5 to -7.5 and vy stays 1; the same update moves it to (1192.5, 501) with
  // workInt 2.
  EXPECT_EQ(std::tuple(closer.phase2, closer.animation, closer.vx, closer.vy), std::tuple(2.0f, 277, -7.5f, 1.0f));
  EXPECT_EQ(std::tuple(closer.x, closer.y, closer.workInt), std::tuple(1192.5f, kPlayerY + 1.0f, 2));
}

TEST_F(Enemies, CloserStopsAtOnceAndTheGunnerStaysLevel) {
  GameObject& closer = Enemy(3047, 1200.0f, kPlayerY, -2.5f);
  Frames(1);
  // Its first update stops it: phase2 becomes 1, and it stays put for the next five updates.
  EXPECT_TRUE(closer.phase2 == 1.0f && closer.timer == 1);
  const float x = closer.x;
  Frames(5);
  EXPECT_EQ(closer.x, x);

  GameObject& gunner = Enemy(3049, 600.0f, 400.0f, 2.0f, 3.0f);
  // One 5014 shot at update 200, and y stays 400 despite vy 3.
  EXPECT_EQ(ShotFrames(200, 5014), std::vector<int>{200});
  EXPECT_EQ(gunner.y, 400.0f);
}

}  // namespace
