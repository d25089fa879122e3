// The last boss: the body on slot 10 running its two scripts of attack modes and
// marks, its glow on slot 13, the escorts that fire the body's mode, the orbiters
// that keep it shielded and the shield core that breaks when they are gone.
#include <array>
#include <cmath>
#include <span>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/object_pool.h"
#include "core/sound_control.h"
#include "objects/behaviours/behaviour_dispatch.h"
#include "objects/behaviours/behaviour_steps.h"
#include "objects/behaviours/attack_schedule.h"

namespace {

// The body always lives in this pool slot; the escorts, glow, orbiters and core all find it
// through Body() instead of keeping a slot of their own.
constexpr int kBodySlot = 10;
// The body's frame count is checked against this every frame, so one coin is lost every 90 frames.
constexpr int kCoinEvery = 90;
// The open phase mends the body only while its hit points are below this, so one heal can carry
// them a few points past it.
constexpr int kMendsBelow = 99999;
// These three rows go to DropDamageDebris every frame, together with the body's frame count.
constexpr DamageDebrisStep kSmoke[] = {{30000, 30}, {20000, 20}, {10000, 15}};

GameObject& Body() { return ObjectPool[kBodySlot]; }

// Sets where PlaceMark drops a 2228 marker. Player and ColumnTop also store the bullet target, and
// Again reuses the stored target.
enum class Mark { None, Player, Again, ColumnTop, Column };

// One row of a script: what happens when the body's timer equals `timer`.
struct ScriptEvent {
  // This must equal the body's timer exactly, so a jump that passes a row skips it.
  int timer;
  float mode = -1.0f;  // the escorts' attack mode; -1 leaves it
  Mark mark = Mark::None;
  int markY = 0;       // a column mark's y
  bool alarm = false;  // sound 119 and a red flash
  // When nonzero, this is handed to RequestSlowdown.
  int slowdown = 0;
  bool gunships = false;  // two 1101 500 px to either side
  // When nonzero, this replaces ScreenFlash rather than adding to it.
  float flash = 0.0f;
  // This is added to the timer after the row runs. For example, 2400 + 300 gives 2700, and since
  // the next shielded row is at 3500, the jump only shortens the wait.
  int jump = 0;
  // This is applied after `jump`, so it wins. For example, 12000 becomes 0, the next frame makes
  // it 1, and the row at 10 sets mode 0 again.
  int restartAt = -1;
};

// The shielded script runs while the body is not collidable. Each pair of modes 1 and 2 is
// preceded by three player marks: the player's spot at N-100, then the same spot again at N-50 and
// N-1.
constexpr ScriptEvent kShieldedScript[] = {
    {.timer = 10, .mode = 0.0f},
    {.timer = 200, .mark = Mark::Player},
    {.timer = 250, .mark = Mark::Again},
    {.timer = 299, .mark = Mark::Again},
    {.timer = 300, .mode = 1.0f},
    {.timer = 600, .mode = 0.0f},
    {.timer = 900, .mark = Mark::Player},
    {.timer = 950, .mark = Mark::Again},
    {.timer = 999, .mark = Mark::Again},
    {.timer = 1000, .mode = 2.0f},
    {.timer = 1300, .mode = 0.0f},
    {.timer = 1700, .mode = 3.0f, .slowdown = 16},
    {.timer = 2400, .mode = 0.0f, .jump = 300},
    {.timer = 3500, .mark = Mark::Player},
    {.timer = 3550, .mark = Mark::Again},
    {.timer = 3599, .mark = Mark::Again},
    {.timer = 3600, .mode = 1.0f},
    {.timer = 3900, .mode = 0.0f},
    {.timer = 4200, .mark = Mark::Player},
    {.timer = 4250, .mark = Mark::Again},
    {.timer = 4299, .mark = Mark::Again},
    {.timer = 4300, .mode = 2.0f},
    {.timer = 4600, .mode = 0.0f},
    {.timer = 5000, .mode = 5.0f, .slowdown = 16},
    {.timer = 6000, .mode = 0.0f},
    {.timer = 6600, .mode = 4.0f},
    {.timer = 7000, .mode = 0.0f},
    {.timer = 12000, .restartAt = 0}};

// BreakTheShield sets the timer to 2500, so the first open frame is 2501 and the first row reached
// is mode 8 at 2700. The restart to 290 resumes at 291, so only the rows from 300 on repeat.
constexpr ScriptEvent kOpenScript[] = {
    {.timer = 300, .mark = Mark::ColumnTop},
    {.timer = 305, .mark = Mark::Column, .markY = 300},
    {.timer = 310, .mark = Mark::Column, .markY = 500},
    {.timer = 315, .mark = Mark::Column, .markY = 700},
    {.timer = 320, .mark = Mark::Column, .markY = 900},
    {.timer = 325, .mark = Mark::Column, .markY = 1100},
    {.timer = 330, .mark = Mark::Column, .markY = 1300},
    {.timer = 335, .mark = Mark::Column, .markY = 1500},
    {.timer = 340, .mark = Mark::Column, .markY = 1700},
    {.timer = 360, .mode = 6.0f},
    {.timer = 900, .mode = 0.0f},
    {.timer = 1500, .mode = 7.0f},
    {.timer = 1900, .mode = 0.0f, .alarm = true, .slowdown = 20},
    {.timer = 2700, .mode = 8.0f},
    {.timer = 2800, .mode = 0.0f, .jump = 250},
    {.timer = 3100, .mode = 9.0f, .slowdown = 18, .gunships = true},
    {.timer = 3200, .mode = 0.0f, .jump = 300},
    {.timer = 4400, .mode = 10.0f},
    {.timer = 4900, .slowdown = 12, .flash = 200.0f},
    {.timer = 5000, .mode = 0.0f},
    {.timer = 6200, .restartAt = 290}};

void PlaceMark(const GameObject& body, const ScriptEvent& event) {
  switch (event.mark) {
    case Mark::None:
      return;
    case Mark::Player:
      // The player's position is stored here, so the Again marks land on the same spot even after
      // the player has moved.
      CreateObject(2228, FloatToInt(Player().x), FloatToInt(Player().y), 0, 0);
      BulletTargetX = Player().x;
      BulletTargetY = Player().y;
      return;
    case Mark::Again:
      CreateObject(2228, FloatToInt(BulletTargetX), FloatToInt(BulletTargetY), 0, 0);
      return;
    case Mark::ColumnTop:
      // The marker sits at y 0, but the stored target y is 100. AttackInTheOpen then walks that
      // target down by 4 a frame over frames 501 to 799, reaching 1296 if nothing else writes it.
      CreateObject(2228, FloatToInt(body.x), 0, 0, 0);
      BulletTargetX = body.x;
      BulletTargetY = 100.0f;
      return;
    case Mark::Column:
      CreateObject(2228, FloatToInt(body.x), event.markY, 0, 0);
      return;
  }
}

// The whole script is scanned and the last row matching the timer is kept. Rows without a match
// leave every field alone.
void RunScript(GameObject& body, std::span<const ScriptEvent> script) {
  const ScriptEvent* event = nullptr;
  for (const ScriptEvent& row : script) {
    if (row.timer == body.timer) event = &row;
  }
  if (event == nullptr) return;
  // A mode of -1 leaves work[1], the attack mode, as it is. The escorts read work[1] in
  // FireTheMode.
  if (event->mode >= 0.0f) body.work[1] = event->mode;
  PlaceMark(body, *event);
  if (event->alarm) {
    PlaySe(119, 255);
    // This adds to the red flash, so alarms close together build it up.
    RedFlashAlpha += 80;
  }
  if (event->slowdown != 0) RequestSlowdown(event->slowdown);
  if (event->gunships) {
    Fire(1101, body, 500.0, 0.0, 0, 2);
    Fire(1101, body, -500.0, 0.0, 0, 2);
  }
  if (event->flash != 0.0f) ScreenFlash = event->flash;
  body.timer += event->jump;
  if (event->restartAt >= 0) body.timer = event->restartAt;
}

// The storm: 15 bullets a frame, 5036 and 5035 in turn, the last five slower.
constexpr std::array<ScheduledShot, 15> StormShots() {
  std::array<ScheduledShot, 15> rows{};
  for (int i = 0; i < 15; ++i) {
    // The first ten rows use 150. Rows 10 to 14 drop by 10 each, to 140, 130, 120, 110 and 100.
    const int base = i < 10 ? 150 : 150 - 10 * (i - 9);
    // Even rows fire 5036 and odd rows 5035. Apart from that, only the base value differs between
    // the rows.
    rows[i] = {5001, 5999, 1, i % 2 == 0 ? 5036 : 5035, 1, -100, 200, -100, 200, 0, base, 100, 0};
  }
  return rows;
}
constexpr auto kStorm = StormShots();
constexpr ScheduledShot kSalvo[] = {{5300, 5600, 1, 5037, 5, -200, 400, -200, 400, 0, 50, 50, 0}};
constexpr ScheduledShot kCrossfire[] = {{6001, 6079, 1, 5037, 1, -200, 400, -200, 400, 0, 50, 50, 0},
                                        {6001, 6079, 1, 5035, 1, -200, 400, -200, 400, 0, 50, 50, 0}};

// This runs only when the body's collidable is 2, after the open script has run for the frame and
// applied any jump or restart.
void AttackInTheOpen(int slot) {
  GameObject& body = ObjectPool[slot];
  const int t = body.timer;
  if (t > 500 && t < 800) BulletTargetY = static_cast<float>(BulletTargetY + 4.0);
  if (t > 4700 && t < 5000) {
    // For t from 4701 to 4999, 2151 is fired every frame, and sound 93 starts only when it is not
    // already playing.
    Fire(2151, body, 0.0, 0.0, 0, 0);
    PlaySeIfIdle(93, 255);
  }
  if (t == 5000) {
    PlaySe(119, 255);
    RequestSlowdown(18);
  }
  // The storm is handed over every frame of this phase, and the choice of frames is left to
  // FireSchedule and the rows.
  FireSchedule(kStorm, slot, t);
  if (t == 5300 || t == 5600) {
    RequestSlowdown(16);
    FireSchedule(kSalvo, slot, t);
  }
  // Each frame from 6001 to 6079 asks for a slowdown and the crossfire. The open script's restart
  // at 6200 comes after this window.
  if (t > 6000 && t < 6080) {
    RequestSlowdown(20);
    FireSchedule(kCrossfire, slot, t);
  }
}

void ConductTheEnsemble(int slot) {
  GameObject& body = ObjectPool[slot];
  // This frame count drives the flicker, the coin loss and the damage debris alike.
  body.workInt += 1;
  // The fade alternates +30 and -30, so it flickers with no net change over two frames.
  body.fade = static_cast<float>(body.fade + (body.workInt % 2 == 0 ? 30.0 : -30.0));
  // For example, with coinDrop 3 the count falls to 2, 1 and 0 at frames 90, 180 and 270, and
  // reaches -1 at frame 360, when the death effects spawn and the slot is reset.
  if (body.workInt % kCoinEvery == 0) body.coinDrop -= 1;
  if (body.coinDrop < 0) {
    SpawnDeathEffects(slot);
    ResetObject(slot);
  }
  DropDamageDebris(slot, body.workInt, kSmoke);
  // Collidable 0 is the shielded state. Any other value runs the open script.
  if (body.collidable == 0) {
    body.timer += 1;
    RunScript(body, kShieldedScript);
  } else {
    // The heal is 2 × ShotLevel + TurboLevel − 3 × GuardHealLevel. For example, levels 3, 1 and 2
    // give 6 + 1 − 6 = 1 point a frame, and a negative sum lowers the hit points instead.
    if (body.hitPoints < kMendsBelow) body.hitPoints += 2 * ShotLevel + TurboLevel - 3 * GuardHealLevel;
    // The timer goes up before the script is read, so the row at N runs on the frame the timer
    // becomes N.
    body.timer += 1;
    RunScript(body, kOpenScript);
  }
  if (body.collidable == 2) AttackInTheOpen(slot);
  // At 0.006 rad a frame, the vertical sway lasts about 1047 frames and reaches about 0.5 / 0.006
  // ≈ 83 px from its centre. The horizontal sway, at 0.003 rad, reaches 0.3 / 0.003 = 100 px.
  body.phase = static_cast<float>(body.phase + 0.006);
  body.y = static_cast<float>(body.y + std::sin(body.phase) * 0.5);
  body.phase2 = static_cast<float>(body.phase2 + 0.003);
  body.x = static_cast<float>(body.x + std::sin(body.phase2) * 0.3);
  FreeObjectIfOffWorld(slot);
  PulseFade(body.fade, body.work[0], 0.5, 300.0f, -50.0f);
}

void ShineAgainstTheBody(int slot) {
  GameObject& glow = ObjectPool[slot];
  glow.x = Body().x;
  glow.y = Body().y;
  // The glow follows the body and mirrors its fade, so when the body dims the glow brightens.
  glow.fade = static_cast<float>(255.0 - Body().fade);
}

// What an escort fires in each attack mode 1..10.
struct ModeShot {
  // A shot fires on frames where the escort's timer is a multiple of this. A value of 1 fires
  // every frame.
  int every;
  int templateId;
  double dx;
  int facing;
  int parameter;
  // When nonzero, a draw of R(spread) is added to the parameter.
  int parameterSpread;
  // A sound of 0 plays nothing.
  int sound, volume;
};
using ModeTable = std::array<ModeShot, 10>;

// Row k serves attack mode k+1. Only mode 3's period, the whole of mode 5 and mode 7's sound
// differ between the two escorts.
constexpr ModeTable EscortModes(int enemyEvery, ModeShot fifth, int sound, int volume) {
  return {{{3, 5031, 0, 0, 60, 0, 0, 0},
           {1, 5031, 0, 0, 90, 0, 0, 0},
           {enemyEvery, 1109, 0, 0, 2, 0, 0, 0},
           {10, 5027, 0, 0, 50, 0, 0, 0},
           fifth,
           {3, 5033, 0, 0, 60, 0, 0, 0},
           {3, 5034, 0, 0, 5, 20, sound, volume},
           {15, 5012, 0, 0, 15, 0, 0, 0},
           {80, 1101, 300, 0, 2, 0, 0, 0},
           {2, 5010, 0, 1, 3, 3, 0, 0}}};
}

struct Escort {
  int id;
  double ax, cx, ay, cy;  // acceleration and top speed toward the body, per axis
  ModeTable modes;
};
constexpr Escort kEscorts[] = {
    {3099, 0.1, 30.0, 0.1, 18.0, EscortModes(14, {8, 1109, 0, 0, 2, 0, 0, 0}, 88, 100)},
    {3100, 0.05, 40.0, 0.1, 12.0, EscortModes(13, {5, 5032, 0, 0, 40, 30, 0, 0}, 87, 20)}};
constexpr double kEscortBand = 80.0;

// The speed is stepped by the acceleration toward the body and clamped at ±top only on the side it
// is moving toward. For example, 29.95 + 0.1 = 30.05 is cut to 30.
float HomeBy(float speed, bool forward, double acceleration, double top) {
  const double next = forward ? speed + acceleration : speed - acceleration;
  if (forward && next > top) return static_cast<float>(top);
  if (!forward && next < -top) return static_cast<float>(-top);
  return static_cast<float>(next);
}

// The band's edges are worked in double: player + 80 is not always a float.
bool OutsideBand(float position, float player) {
  // Both edges are compared in double because kEscortBand is a double.
  return position < player - kEscortBand || position > player + kEscortBand;
}

void FireTheMode(int slot) {
  GameObject& escort = ObjectPool[slot];
  // The escort fires only when it is more than 80 px from the player on both axes. An escort at
  // (player.x + 100, player.y + 50) stays quiet.
  if (!OutsideBand(escort.x, Player().x) || !OutsideBand(escort.y, Player().y)) return;
  const int mode = FloatToInt(Body().work[1]);
  // Mode 0, set throughout the quiet stretches of both scripts, fires nothing.
  if (mode < 1 || mode > 10) return;
  const ModeShot& shot = RowFor(kEscorts, escort.behaviour).modes[mode - 1];
  if (escort.timer % shot.every != 0) return;
  // No draw is taken when the spread is 0, which leaves the random sequence as it is.
  const int spread = shot.parameterSpread == 0 ? 0 : RandomInRange(shot.parameterSpread);
  Fire(shot.templateId, escort, shot.dx, 0.0, shot.facing, shot.parameter + spread);
  if (shot.sound != 0) PlaySe(shot.sound, shot.volume);
}

void EscortTheBody(int slot) {
  GameObject& escort = ObjectPool[slot];
  const Escort& row = RowFor(kEscorts, escort.behaviour);
  if (EndBackdropPhase == 4) ResetObject(slot);
  // The escort moves with last frame's velocity, so the homing below takes effect from the next
  // frame.
  MoveStraight(escort);
  Fire(2227, escort, 0.0, 0.0, escort.facing, 0);
  escort.vx = HomeBy(escort.vx, Body().x > escort.x, row.ax, row.cx);
  escort.vy = HomeBy(escort.vy, Body().y > escort.y, row.ay, row.cy);
  escort.timer += 1;
  FireTheMode(slot);
}

struct Orbiter {
  int id;
  float xMax, yMax;
};
constexpr Orbiter kOrbiters[] = {{3101, 1400.0f, 600.0f}, {3103, 1800.0f, 200.0f}};
constexpr int kOrbiterCoinEvery = 210;

// The ellipse's x radius lives in phase2 and its y radius in work[0]. Each grows by 5 a frame up
// to the row's limit; for example, from 0 the 3101 orbiter reaches 1400 in 280 frames and 600 in
// 120. At 0.012 rad a frame, one lap takes about 524 frames.
void OrbitTheBody(int slot) {
  GameObject& orbiter = ObjectPool[slot];
  const Orbiter& row = RowFor(kOrbiters, orbiter.behaviour);
  orbiter.workInt += 1;
  // As with the body, one coin is lost every 210 frames, and the orbiter cancels itself once
  // coinDrop drops below zero.
  if (orbiter.workInt % kOrbiterCoinEvery == 0) orbiter.coinDrop -= 1;
  if (orbiter.coinDrop < 0) {
    SpawnDeathEffects(slot);
    CancelBullet(slot);
  }
  orbiter.fade = ByFrameCycle(0.0f, 60.0f, 160.0f, 120.0f, orbiter.fade);
  orbiter.phase = static_cast<float>(orbiter.phase + 0.012);
  // The sine is single precision; the rest is worked in double and rounded once.
  orbiter.x = static_cast<float>(Body().x + static_cast<double>(std::sin(orbiter.phase)) * orbiter.phase2);
  orbiter.y = static_cast<float>(Body().y + static_cast<double>(std::cos(orbiter.phase)) * orbiter.work[0]);
  if (orbiter.phase2 < row.xMax) orbiter.phase2 = static_cast<float>(orbiter.phase2 + 5.0);
  if (orbiter.work[0] < row.yMax) orbiter.work[0] = static_cast<float>(orbiter.work[0] + 5.0);
}

constexpr int kShieldHoldsAbove = 2;  // the body and the core itself
constexpr int kBreakBursts = 20;
constexpr int kBreakSparks = 400;

// Setting the timer to 2500, collidable to 2 and work[1] to 0 starts the open script at 2501,
// enables AttackInTheOpen and silences the escorts until the next mode row.
void BreakTheShield(int slot) {
  GameObject& core = ObjectPool[slot];
  GameObject& body = Body();
  EndBackdropTimer = 140;
  PlaySe(118, 255);
  body.timer = 2500;
  body.work[1] = 0.0f;
  body.collidable = 2;
  CancelAllBullets();
  // This adds to any flash already on screen, where the script rows replace it.
  ScreenFlash = static_cast<float>(ScreenFlash + 100.0);
  Fire(2186, core, 0.0, 0.0, core.facing, 0);
  Fire(2185, core, 0.0, 0.0, core.facing, 0);
  Explode(slot, kBreakBursts);
  for (int i = 0; i < kBreakSparks; ++i) {
    // y is drawn before x, and this order fixes the random sequence. The 400 sparks land within
    // -200 to +200 in x and -200 to +400 in y of the body.
    const int dy = RandomInRange(600);
    const int dx = RandomInRange(400);
    Fire(2211, body, -200.0 + dx, -200.0 + dy, 0, 1);
  }
  CancelBullet(slot);
}

void HoldTheShield(int slot) {
  GameObject& core = ObjectPool[slot];
  core.fade = ByFrameCycle(0.0f, 10.0f, 20.0f, 30.0f, core.fade);
  // The count is checked before the core follows the body. The shield holds while any member
  // beyond the two named above remains.
  if (CountEnemiesInGroup1() <= kShieldHoldsAbove) BreakTheShield(slot);
  core.x = Body().x;
  core.y = Body().y;
}

// This maps behaviour ids to steppers: 3099 and 3100 to the escorts, 3101 and 3103 to the
// orbiters, 3098 to the body, 3102 to the core and 4139 to the glow.
constexpr auto kEntries = JoinEntries(EntriesFor(kEscorts, &EscortTheBody), EntriesFor(kOrbiters, &OrbitTheBody),
                                      std::array<BehaviourEntry, 3>{{{3098, &ConductTheEnsemble},
                                                                     {3102, &HoldTheShield},
                                                                     {4139, &ShineAgainstTheBody}}});

}  // namespace

REGISTER_BEHAVIOURS(kEntries);
