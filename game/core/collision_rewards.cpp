/*
 * Pays out an enemy killed by a player shot. KillEnemy adds kill EXP and spawns the death effects.
 * Where the pass's rules allow, it pays the burst shot's kill and unlocks a variant. It then pays
 * either the power mode's chain or a plain kill. Only then does it reset the enemy's record, since
 * every payment reads that record's score, EXP, drop and position fields.
 */
#include "core/collision_steps.h"
#include "core/display.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/object_pool.h"
#include "core/sound_control.h"
#include "game_library.h"
#include "objects/objects.h"

namespace {

constexpr int kCoin = 1009;
constexpr int kScoreChip = 1080;
constexpr int kExpChip = 1081;
constexpr int kBurstShot = 4067;
constexpr int kBurstKillEffect = 2177;
constexpr int kBurstKillsPerBonus = 256;
constexpr int kVariantTargetGroup = 99;
constexpr int kVariantLocked = 999;
constexpr int kKillPanelFrames = 150;

// A coin or chip around the enemy's sprite; the four draws in this order make replays.
void DropAround(const GameObject& enemy, int templateId, int parentSlot) {
  const int halfHeight = enemy.height / 2;
  const int halfWidth = enemy.width / 2;
  const int r1 = RandomInRange(halfHeight);
  const int r2 = RandomInRange(halfHeight);
  const int r3 = RandomInRange(halfWidth);
  const int r4 = RandomInRange(halfWidth);
  // Example: height 40 gives halfHeight 20; draws of 5 and 10 put the drop at the enemy's y - 15.
  const float y = enemy.y + r1 - 2 * r2;
  const float x = enemy.x - r3 + 2 * r4;
  CreateObject(templateId, FloatToInt(x), FloatToInt(y), 0, parentSlot);
}

void PayBurstKill(const GameObject& enemy, const GameObject& shot, bool pays) {
  CreateObject(kBurstKillEffect, FloatToInt(shot.x), FloatToInt(shot.y), shot.facing, 0);
  // The effect shows whatever the rules; only rules with burstKillPays, the main pass's, count and
  // pay the kill.
  if (!pays) return;
  VibratePad(1000, 6);
  ++BurstKills;
  // Pays on every 256th burst kill: at 256, 512 and so on.
  if (BurstKills % kBurstKillsPerBonus == 0) AddInfoBonus(31, 51200);
  if (enemy.weight == kHeavyWeight) AddInfoBonus(30, 25600);
}

// A stage's target destroyed in a recorded normal game unlocks that stage's variant.
void UnlockVariant(const GameObject& enemy) {
  if (enemy.group != kVariantTargetGroup || GameMode != 0 || ReplayMode != kReplayRecording) return;
  const int variant = VariantUnlockedInStage(Stage);
  // Only a still-locked entry (999) is set to 1, so a second kill shows no notice; stages outside
  // 2 to 7 give -1.
  if (variant < 0 || VariantShotFlags[variant] != kVariantLocked) return;
  VariantShotFlags[variant] = 1;
  ShowRecordingNotice(kUnlockNoticeIcon);
  PlaySe(97, 255);
}

void PayScore(int enemySlot, int popupValue) {
  const int score = ObjectPool[enemySlot].scoreValue;
  Score += static_cast<float>(score);
  BonusAccumulator += static_cast<float>(score);
  PushBonusHistory(score);
  KillScore += score;
  SpawnScorePopup(enemySlot, popupValue);
}

void DropMany(int enemySlot, int templateId, double count) {
  // A fractional count rounds up: EXP 3 times 1.8 is 5.4, so 6 drops; a count of 0 or less drops
  // none.
  for (int dropped = 0; dropped < count; ++dropped) DropAround(ObjectPool[enemySlot], templateId, 0);
}

// Under the power mode a kill raises the chain, pays chips for it and, by action 2,
// coins or EXP chips for its EXP value.
void PayChainKill(int enemySlot) {
  // The chain rises before the popup: score 100 at a new chain of 3 shows 300, but Score gains
  // only 100, and 3 chips drop.
  ++KillChain;
  PowerKillScore += ObjectPool[enemySlot].scoreValue;
  PayScore(enemySlot, ObjectPool[enemySlot].scoreValue * KillChain);
  for (int chip = 0; chip < KillChain; ++chip) {
    DropAround(ObjectPool[enemySlot], kScoreChip, enemySlot);
    ++ChipCount;
  }
  const int exp = ObjectPool[enemySlot].expValue;
  if (ActionHold[kActionSecond] == 0) {
    DropMany(enemySlot, kCoin, exp * 1.8);
  } else {
    DropMany(enemySlot, kExpChip, exp * 4.2);
  }
}

void PayKill(int enemySlot) {
  PayScore(enemySlot, ObjectPool[enemySlot].scoreValue);
  DropMany(enemySlot, kCoin, ObjectPool[enemySlot].coinDrop);
  DropMany(enemySlot, kExpChip, ObjectPool[enemySlot].expValue);
}

}  // namespace

void KillEnemy(int enemySlot, int shotSlot, const ShotPassRules& rules) {
  const GameObject& enemy = ObjectPool[enemySlot];
  ExpGauge += rules.expByStage ? KillExpForStage(Stage) : kWidePassKillExp;
  CheckLevelUp();
  SpawnDeathEffects(enemySlot);
  ++EnemiesDestroyed;
  LastHitPanel[4] = kKillPanelFrames;
  const GameObject& shot = ObjectPool[shotSlot];
  if (shot.behaviour == kBurstShot) PayBurstKill(enemy, shot, rules.burstKillPays);
  if (rules.unlocksVariants) UnlockVariant(enemy);
  if (PowerModeB == 1) {
    PayChainKill(enemySlot);
  } else {
    PayKill(enemySlot);
  }
  // The reset comes after all payments, which read the record through enemySlot and the enemy
  // reference.
  ResetObject(enemySlot);
  StageKills += 1.0f;
}
