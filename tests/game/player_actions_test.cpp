// The dash and turbo, the guard, the facing lock, slow-downs, spending level-ups, the
// blink, death, and the idle dragon's choices.
#include "player_fixture.h"

namespace {

using PlayerActionsTest = PlayerTest;

// Collects the chosen int argument of every recorded call of one kind, in the order the calls were
// made, so a test can compare them against a list of object, sound or draw numbers.
std::vector<int> IntsOf(Call call, int argument = 0) {
  std::vector<int> values;
  for (const RecordedCall& entry : CallsOf(call)) values.push_back(entry.Int(argument));
  return values;
}

TEST_F(PlayerActionsTest, HoldingAction2DashesEvery30FramesAndAnEarlyReleaseWaitsBelow18MinusTurbo) {
  // Action 2 is held through all 95 frames. A dash is recognised below as a RandomInRange draw
  // whose first argument is 1, tagged with the frame it happened on.
  for (int frame = 0; frame < 95; ++frame) Hold(kActionSecond, true), PlayFrame();
  std::vector<int> dashes;
  for (const RecordedCall& draw : CallsOf(Call::RandomInRange)) {
    if (draw.Int(0) == 1) dashes.push_back(draw.frame);
  }
  // The first dash comes on frame 0 and each later one exactly 30 frames on, so 95 frames give
  // four.
  EXPECT_EQ(dashes, (std::vector<int>{0, 30, 60, 90}));
  for (const int turbo : {1, 5}) {
    // The fixture's SetUp runs again so each turbo level starts from the same state as a fresh
    // test.
    SetUp();
    TurboLevel = turbo;
    Hold(kActionSecond, true);
    int frame = 0;
    // One update with the action held starts a dash; each loop step releases it and updates again.
    // The count is the number of released frames until DashCooldown reaches 0, which is 14 at
    // turbo 1 and 18 at turbo 5.
    for (UpdateDash(); DashCooldown != 0; ++frame) Hold(kActionSecond, false), UpdateDash();
    EXPECT_EQ(frame, 13 + turbo);
  }
}

TEST_F(PlayerActionsTest, OnlyACompleteChargeMakesAChargedDashAndTheBurstFollowsTheTurboLevel) {
  struct Case {
    int speedLevel, perk, charge, turboLevel;
    bool charged;
    float invulnerability;
    int burst, burstSe;
  };
  // The charge each case needs depends on speed level and perk: at speed 1 without the perk 131
  // charges and 130 does not; at speed 5 with the perk 73 does and 72 does not. Turbo levels 1 to
  // 9 pick bursts 2119 to 2128 (2122 is skipped), and level 10 makes no burst at all.
  const Case cases[] = {{1, 0, 131, 1, true, 30, 2119, 54},  {1, 0, 130, 2, false, 0, 2120, 55},
                        {5, 1, 73, 3, true, 64, 2121, 55},   {5, 1, 72, 4, false, 0, 2123, 56},
                        {9, 0, 81, 5, true, 80, 2124, 56},   {12, 1, 61, 6, true, 80, 2125, 57},
                        {2, 0, 0, 7, false, 0, 2126, 57},    {3, 0, 0, 8, false, 0, 2127, 57},
                        {4, 0, 0, 9, false, 0, 2128, 47},    {1, 0, 131, 10, true, 30, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    SpeedLevel = c.speedLevel, QuickChargePerk = c.perk, TurboCharge = c.charge, TurboLevel = c.turboLevel;
    Hold(kActionSecond, true);
    UpdateDash();
    // A charged dash first makes objects 2167 and 2136 and plays sound 47. Any burst comes after
    // them.
    std::vector<int> made = c.charged ? std::vector<int>{2167, 2136} : std::vector<int>{};
    std::vector<int> played = c.charged ? std::vector<int>{47} : std::vector<int>{};
    if (c.burst != 0) made.push_back(c.burst), played.push_back(c.burstSe);
    EXPECT_EQ(IntsOf(Call::CreateObject), made) << c.turboLevel;
    EXPECT_EQ(IntsOf(Call::PlaySe), played) << c.turboLevel;
    if (c.burst != 0) {
      // The burst's fifth int argument marks whether the dash was charged.
      EXPECT_EQ(CallsOf(Call::CreateObject).back().Int(4), c.charged ? 1 : 0);
    }
    EXPECT_EQ(InvulnFrames, c.invulnerability);
    // The charge is spent in every case, whether or not it was complete.
    EXPECT_EQ(TurboCharge, 0);
  }
}

TEST_F(PlayerActionsTest, TheGuardPaysWhenItRechargesIntoTheReadyWindow) {
  struct Case {
    float value, uses, lives;
    int bonus;
    float after;
  };
  // Only value 2.2 with 1.5 uses pays. The bonus follows the lives: 8000 at two and 24000 at one.
  const Case cases[] = {{2.2f, 1.5f, 2.0f, 8000, 0.0f},   {2.2f, 1.5f, 1.0f, 24000, 0.0f},
                        {3.0f, 0.15f, 2.0f, 0, 0.1f},      {1.2f, 1.5f, 2.0f, 0, 0.91f},
                        {5.0f, 0.0f, 2.0f, 0, 0.0f}};
  for (const Case& c : cases) {
    SetUp();
    GuardValue = c.value, GuardUses = c.uses, Lives = c.lives;
    RechargeGuard();
    EXPECT_EQ(InfoBonus, c.bonus) << c.value << " " << c.uses;
    EXPECT_NEAR(GuardValue, c.after, 1e-5);
    // A payment also makes object 2013.
    EXPECT_EQ(IntsOf(Call::CreateObject), c.bonus != 0 ? std::vector<int>{2013} : std::vector<int>{});
  }
  // With FrameCycle4 at 1 and the drain perk on, the fast recharge takes a guard of 5 straight to
  // 0 and makes object 2134.
  GuardValue = 5.0f, GuardUses = 0.0f, FrameCycle4 = 1, GuardDrainPerk = 1;
  FastGuardRecharge();
  EXPECT_EQ(GuardValue, 0.0f);
  EXPECT_EQ(IntsOf(Call::CreateObject), std::vector<int>{2134});
}

TEST_F(PlayerActionsTest, TheFacingLockModes) {
  struct Case {
    int mode;
    std::vector<int> facingHeld, fireHeld;  // per frame
    std::vector<int> lock;                  // FacingLock after each frame
    std::vector<int> made;
    int facing;
  };
  // In mode 0 a press sets the lock and a second press clears it. In mode 1 the lock counts the
  // frames the facing action is held and drops to 0 on release. In mode 2 the fire action drives
  // the lock instead: it keeps counting while facing takes over, a frame with nothing held clears
  // it, and a new fire press restarts it at 1. Only mode 2 turns the player, and it makes none of
  // objects 2020 to 2023.
  const Case cases[] = {
      {0, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {2020, 2021, 2022, 2023}, 0},
      {1, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {1, 2, 3, 0, 0}, {2020, 2021, 2022, 2023}, 0},
      {2, {0, 0, 1, 0, 0}, {1, 1, 0, 0, 1}, {1, 2, 3, 0, 1}, {}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    FacingLockControl = c.mode;
    // Facing starts at 0 so the final check shows whether the mode turned the player.
    ObjectPool[0].facing = 0;
    for (std::size_t frame = 0; frame < c.lock.size(); ++frame) {
      Hold(kActionFacing, c.facingHeld[frame]);
      Hold(kActionFire, c.fireHeld[frame]);
      UpdateFacingLock();
      EXPECT_EQ(FacingLock, c.lock[frame]) << "mode " << c.mode << " frame " << frame;
    }
    EXPECT_EQ(IntsOf(Call::CreateObject), c.made);
    EXPECT_EQ(ObjectPool[0].facing, c.facing);
  }
  EXPECT_EQ(ActionHold[kActionFire], 2);  // a fresh fire press in mode 2 counts on
}

TEST_F(PlayerActionsTest, SevenThousandChipsAskEightSlowdownsAndDecay) {
  SlowdownOption = 1;
  ChipCount = 7001;
  UpdateSlowdowns();
  // The requests climb by 6, 6, 6, 4, 4, 4, 3, 3. SlowdownMs ends at the last one, and the chip
  // count loses 40.
  EXPECT_EQ(IntsOf(Call::RequestSlowdown), (std::vector<int>{6, 12, 18, 22, 26, 30, 33, 36}));
  EXPECT_EQ(SlowdownMs, 36.0f);
  EXPECT_EQ(ChipCount, 6961);
}

TEST_F(PlayerActionsTest, TheThirdSpendOfTheLastLevelUpPaysBothBonuses) {
  // With one level-up left and two spends already made, this spend is the third.
  LevelUpCount = 1, LevelUpSpendCount = 2;
  // Slot 60 holds behaviour 3008, and the spend moves it to phase 2.
  ObjectPool[60].behaviour = 3008;
  ActionHold[kActionSpecial] = 1;
  SpendLevelUp();
  EXPECT_EQ(InfoBonus, 12345 + 23456);
  EXPECT_EQ(LevelUpCount, 0);
  EXPECT_EQ(LevelUpSpendCount, 0);
  EXPECT_EQ(ObjectPool[60].phase, 2.0f);
  EXPECT_EQ(IntsOf(Call::CreateObject), (std::vector<int>{2096, 2097, 2098}));
}

// The full-upgrade perk pays the level-ups in hand each frame the timeline runs.
TEST_F(PlayerActionsTest, TheFullUpgradePerkTricklesTheLevelUpsInHand) {
  struct Case { int perk; float halt; int levelUps, paid; };
  // Only the perk with the timeline running pays. It pays all the level-ups at once, 3 or 8, one
  // point each to Score, BonusAccumulator and InfoBonus. With the perk off or TimelineHalt at 2,
  // nothing is paid.
  for (const Case& c : {Case{1, 0.0f, 3, 3}, Case{1, 0.0f, 8, 8}, Case{0, 0.0f, 3, 0}, Case{1, 2.0f, 3, 0}}) {
    SetUp();
    std::tie(FullUpgradePerk, TimelineHalt, LevelUpCount) = std::tuple(c.perk, c.halt, c.levelUps);
    Score = 100.0f, BonusAccumulator = 10.0f, InfoBonus = 5;
    FullUpgradeTrickle();
    EXPECT_EQ(std::tuple(Score, BonusAccumulator, InfoBonus), std::tuple(100.0f + c.paid, 10.0f + c.paid, 5 + c.paid))
        << c.perk << ", " << c.halt << ", " << c.levelUps;
  }
}

TEST_F(PlayerActionsTest, TheLastInvulnerableFramesBlinkTwoHiddenTwoShown) {
  InvulnFrames = 100.0f;
  std::vector<int> fades;
  // The fade is sampled after each update. From 100 frames of invulnerability it cycles 254, 254,
  // 0, 0.
  for (int frame = 0; frame < 8; ++frame) BlinkWhileInvulnerable(), fades.push_back(FloatToInt(ObjectPool[0].fade));
  EXPECT_EQ(fades, (std::vector<int>{254, 254, 0, 0, 254, 254, 0, 0}));
}

TEST_F(PlayerActionsTest, DeathNeedsExactlyNoLivesAndTheRunOutLasts271Frames) {
  SetForwarding(Call::SpawnDeathEffects, false);  // its debris is the death effects' own business
  ObjectPool[0].animation = kHitTurnAnimation;
  PlayerIdleTimer = 5;
  // Half a life left does not count as death. Only exactly 0 starts the run-out, seen as
  // ScenePhase moving to 1.
  Lives = 0.5f;
  CheckPlayerDeath();
  EXPECT_EQ(ScenePhase, 0);
  Lives = 0.0f;
  CheckPlayerDeath();
  EXPECT_EQ(ScenePhase, 1);
  // Death makes object 2116 and four of object 2094. The death effects are spawned twice but are
  // not run.
  EXPECT_EQ(IntsOf(Call::CreateObject), (std::vector<int>{2116, 2094, 2094, 2094, 2094}));
  EXPECT_EQ(CallsOf(Call::SpawnDeathEffects).size(), 2u);
  // The scene stays in play for 271 updates after death and becomes the results scene only after
  // the last of them.
  for (int frame = 1; frame <= 271; ++frame) {
    EXPECT_EQ(Scene, kScenePlay) << frame;
    UpdatePlayerControl();
  }
  EXPECT_EQ(Scene, kSceneResults);
}

TEST_F(PlayerActionsTest, TheIdleDragonChoosesOnThe23rdFrameAndByTheDrawnRow) {
  // The first 22 updates draw nothing. The 23rd draws one number below 22.
  for (int frame = 0; frame < 22; ++frame) UpdatePlayerSprite();
  EXPECT_TRUE(CallsOf(Call::RandomInRange).empty());
  UpdatePlayerSprite();
  EXPECT_EQ(IntsOf(Call::RandomInRange), std::vector<int>{22});
  // Animation and frames of each drawn row as designed; rows 7 and 8 beat the wings.
  const int animation[23] = {17, 17, 17, 18, 18, 18, 19, 20, 21, 22, 23, 27, 30, 31, 31, 17, 17, 17, 17, 32, 32, 32, 33};
  const int frames[23] = {230, 460, 690, 261, 435, 609, 80, 30, 90, 90, 90, 77, 94, 47, 94, 23, 46, 69, 82, 29, 58, 87, 40};
  for (int r = 0; r <= 22; ++r) {
    SetUp();
    // With the idle timer at 1, the very next update makes the choice. ScriptRandom then hands out
    // row r as the first draw and 3 as any second draw.
    PlayerIdleTimer = 1;
    ScriptRandom(RandomScript::Listed, {r, 3});
    UpdatePlayerSprite();
    EXPECT_EQ(ObjectPool[0].animation, animation[r]) << r;
    EXPECT_EQ(PlayerIdleTimer, frames[r]) << r;
    EXPECT_EQ(IntsOf(Call::PlaySe), r == 7 || r == 8 ? std::vector<int>{48} : std::vector<int>{}) << r;
    // Only row 22 draws a second number, below 4.
    EXPECT_EQ(IntsOf(Call::RandomInRange), r == 22 ? (std::vector<int>{22, 4}) : std::vector<int>{22}) << r;
  }
}

TEST_F(PlayerActionsTest, AFastDragonsShadowPulsesFromAbove300ToBelowMinus50) {
  GameObject& shadow = ObjectPool[kWingShadowSlot];
  SpeedLevel = 3;
  TurboLevel = 3;
  shadow.imageSet = 0;
  // At speed 3 with turbo 3 the shadow stays on image set 0.
  UpdatePlayerSprite();
  EXPECT_EQ(shadow.imageSet, 0);
  // At 4 + 3 the fade moves by 7 x 2.6 = 18.2 a frame: 17 frames up to 309.4,
  // then 20 down to -54.6.
  SpeedLevel = 4;
  shadow.fade = 0.0f;
  WingShadowFadeDir = 0;
  std::vector<int> turns;
  std::vector<float> fades;
  // Records each frame on which the fade direction flips, together with the fade reached on that
  // frame.
  for (int frame = 1; frame <= 40; ++frame) {
    const int direction = WingShadowFadeDir;
    UpdatePlayerSprite();
    if (WingShadowFadeDir != direction) turns.push_back(frame), fades.push_back(shadow.fade);
  }
  EXPECT_EQ(turns, (std::vector<int>{17, 37}));
  ASSERT_EQ(fades.size(), 2u);
  EXPECT_NEAR(fades[0], 309.4f, 1e-3f);
  EXPECT_NEAR(fades[1], -54.6f, 1e-3f);
  // Once the shadow pulses it uses image set 14 with blend mode 1.
  EXPECT_EQ(shadow.imageSet, 14);
  EXPECT_EQ(shadow.blendMode, 1);
}

}  // namespace
