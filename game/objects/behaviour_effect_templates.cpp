// Effects that behaviours create: the trails of player shots, pickup sparkles, the
// auras and sparks of the player's actions and bursts, boss and wreck effects, the
// trails of small debris, and a few effects no caller creates.
#include "core/game_state.h"
#include "core/sound_control.h"
#include "game_library.h"
#include "objects/effect_rows.h"

namespace {

// A row that writes no size.
constexpr TemplateRow Unsized(int layer, int imageSet, RowField<int> animation, int behaviour) {
  // The empty braces pass no size, so the size fields are left unwritten.
  return EffectRow(layer, {}, imageSet, animation, behaviour);
}

// Shared by the four parent-placed shot trails: not collidable, with a 5 by 16 hit box.
constexpr TemplateRow kNarrowHitBox = {.collidable = 0, .hitWidth = 5, .hitHeight = 16};
// Shared by 2187 and 2212: a slow drift, a negative fade and a scale delta of 2.
constexpr TemplateRow kWreckCloud = {.vx = 0.1f, .vy = 0.3f, .fade = -30.0f, .scaleDelta = 2.0f};

// clang-format off
const PlacedRow kBehaviourEffectRows[] = {
  // Player shot trails.
  {2027, Place::kArguments, FacingFrom::kArgument, Overlay(EffectRow(6, 64, 1, 107, 4019), kStill)},
  {2058, Place::kArguments, FacingFrom::kArgument, Overlay(EffectRow(6, 64, 1, 134, 4019), kStill)},
  {2048, Place::kParent, FacingFrom::kArgument, Overlay(EffectRow(3, 64, 1, 125, 4027), kNarrowHitBox)},
  {2050, Place::kParent, FacingFrom::kArgument, Overlay(EffectRow(3, 96, 2, 124, 4029), kNarrowHitBox)},
  {2079, Place::kParent, FacingFrom::kArgument, Overlay(EffectRow(6, 64, 3, 145, 4029), kNarrowHitBox)},
  {2080, Place::kParent, FacingFrom::kArgument, Overlay(EffectRow(3, 96, 2, 147, 4029), kNarrowHitBox)},
  // Boss, enemy and wreck effects.
  {2225, Place::kFixedPoint, FacingFrom::kNotWritten, Overlay(Unsized(3, 0, 180, 4137), {.fade = 255.0f}), 0.0f, 0.0f},
  {2227, Place::kArguments, FacingFrom::kNotWritten, EffectRow(3, 128, 0, 14, 4152)},
  {2004, Place::kArguments, FacingFrom::kNotWritten, Overlay(EffectRow(6, 128, 3, 5, 4005), {.collidable = 0, .scaleDelta = 0.1f, .phase = 0.2f})},
  {2187, Place::kArguments, FacingFrom::kNotWritten, Overlay(Unsized(6, 6, 337, 4105), kWreckCloud)},
  {2212, Place::kArguments, FacingFrom::kNotWritten, Overlay(Unsized(6, 6, 373, 4132), kWreckCloud)},
  // Created by no caller.
  {2174, Place::kPlayer, FacingFrom::kNotWritten, Overlay(Unsized(6, 1, 324, 4094), {.collidable = 0, .facing = 0})},
  {2191, Place::kPlayer, FacingFrom::kNotWritten, Overlay(Unsized(6, 3, 338, 4110), {.collidable = 0, .fade = 210.0f, .facing = 0})},
  {2209, Place::kPlayer, FacingFrom::kPlayer, Unsized(3, 13, 367, 4125)},
  {2237, Place::kFixedPoint, FacingFrom::kNotWritten, Overlay(Unsized(6, 1, 405, 4158), {.vx = 0.2f, .vy = -1.5f, .fade = 254.0f}), 500.0f, 1000.0f},
};
// clang-format on

void CreateBehaviourEffectRow(const TemplateCall& call) { CreatePlaced(kBehaviourEffectRows, call); }

// ---------------------------------------------------------------------------------
// Player shot effects that copy the shot's phase2
// ---------------------------------------------------------------------------------

void CreatePhaseTrail(const TemplateCall& call) {
  // CreatePhaseTrail serves 2028 and 2078; 2028 gets its own row and is placed at the call's
  // arguments, while 2078 is placed at the parent.
  const bool at2028 = call.templateId == 2028;
  const TemplateRow row = at2028 ? Overlay(EffectRow(6, 32, 3, 290, 4020), {.collidable = 0, .fade = 150.0f})
                                 : Overlay(EffectRow(6, 64, 1, 142, 4027), kStill);
  GameObject& trail = NewPlacedRecord(row, at2028 ? Place::kArguments : Place::kParent, FacingFrom::kArgument, call);
  // Copied only after placing, so the trail's phase2 matches the parent's whatever the row wrote.
  trail.phase2 = ParentRecord(call.parentSlot).phase2;
}

// ---------------------------------------------------------------------------------
// Pickup, player action and option effects
// ---------------------------------------------------------------------------------

void CreateCoinSparkle2014(const TemplateCall& call) {
  PlaySe(58, 255);
  // The sound plays before the sparkle is placed at the player.
  NewPlacedRecord(Overlay(EffectRow(6, 64, 1, 35, 4012), kStill), Place::kPlayer, FacingFrom::kNotWritten, call);
}

void CreateLifeRings2205(const TemplateCall& call) {
  PlaySe(105, 255);
  // Three rings from the same row, each given its own drawn angle.
  for (int i = 0; i < 3; ++i) {
    GameObject& ring = NewPlacedRecord(Overlay(Unsized(6, 6, 360, 4077), {.fade = 380.0f, .scaleDelta = 10.0f}), Place::kPlayer,
                                  FacingFrom::kNotWritten, call);
    ring.angle = DrawnAngle();
  }
}

// Both auras share size, sheet and animation; only the behaviour and the scale delta differ
// between callers.
TemplateRow Aura(int behaviour, float scaleDelta) {
  return Overlay(EffectRow(3, 256, 6, 327, behaviour), {.scaleDelta = scaleDelta});
}

void CreateActionAura2178(const TemplateCall& call) {
  // Two auras with different behaviours and scale deltas, the sound played between them; each gets
  // its own drawn angle.
  GameObject& first = NewPlacedRecord(Aura(4096, 1.03f), Place::kPlayer, FacingFrom::kNotWritten, call);
  first.angle = DrawnAngle();
  PlaySe(31, 255);
  GameObject& second = NewPlacedRecord(Aura(4098, 0.93f), Place::kPlayer, FacingFrom::kNotWritten, call);
  second.angle = DrawnAngle();
}

// parentSlot is the EXP gauge, 0 to 100: a fuller gauge gives a shorter countdown.
void CreateGaugeAura2194(const TemplateCall& call) {
  GameObject& aura = NewPlacedRecord(Aura(4113, 1.03f), Place::kPlayer, FacingFrom::kNotWritten, call);
  aura.angle = DrawnAngle();
  // The countdown falls by 11 for each point of the gauge: 0 gives 1100, 50 gives 550, 100 gives
  // 0.
  aura.timer = static_cast<int>(1100u - 11u * static_cast<unsigned>(call.parentSlot));
  PlaySe(31, 255);
}

void CreateAuraSpark2179(const TemplateCall& call) {
  const TemplateRow row = Overlay(EffectRow(6, 32, 0, 175, 4097), {.collidable = 0, .hitWidth = 0, .hitHeight = 0});
  GameObject& spark = NewPlacedRecord(row, Place::kPlayer, FacingFrom::kNotWritten, call);
  // The spark is placed at the player; its velocity is aimed from a random point within 300 of the
  // player on each axis.
  const GameObject& player = ObjectPool[kPlayerSlot];
  const int scale = RandomInRange(10);
  // A draw of 7 gives a scale delta of 0.7.
  spark.scaleDelta = static_cast<float>(scale * 0.1);
  const int offsetX = RandomInRange(600);
  const int qx = DoubleToInt(player.x - 300.0 + offsetX);
  const int offsetY = RandomInRange(600);
  const int qy = DoubleToInt(player.y - 300.0 + offsetY);
  const int speedX = RandomInRange(10);
  // The velocity is 10 times the draw, times the point's distance from the player, over 400: an
  // offset draw of 100 puts the point 200 left of the player, and a speed draw of 5 then gives 50
  // × 200 / 400 = 25, towards the player.
  spark.vx = static_cast<float>(static_cast<float>(10 * speedX) * (player.x - static_cast<float>(qx)) / 400.0);
  const int speedY = RandomInRange(10);
  spark.vy = static_cast<float>(static_cast<float>(10 * speedY) * (player.y - static_cast<float>(qy)) / 400.0);
  spark.angle = DrawnAngle();
}

void CreateOptionRing2192(const TemplateCall& call) {
  PlaySeIfIdle(98, 80);
  GameObject& ring = NewPlacedRecord(Overlay(Unsized(6, 6, 168, 4111), {.scaleDelta = -0.5f}), Place::kParent,
                                FacingFrom::kNotWritten, call);
  // The parent's slot number is kept in the ring's first work value, as a float.
  ring.work[0] = static_cast<float>(call.parentSlot);
}

// 2196: up to six sparks within the burst's hit box, more at higher speed and turbo.
void CreateBurstSparks2196(const TemplateCall& call) {
  // Sparks 1 and 2 are always made, spark 0 only with BurstBonusFlag set, and sparks 3 to 5 at the
  // speed plus turbo thresholds 9, 12 and 15. SpeedLevel 6 and TurboLevel 5 give 11, so sparks 1,
  // 2 and 3 are made, and spark 0 too if the flag is set.
  const int levels = SpeedLevel + TurboLevel;
  const bool made[6] = {BurstBonusFlag == 1, true, true, levels >= 9, levels >= 12, levels >= 15};
  const GameObject& burst = ParentRecord(call.parentSlot);
  for (int record = 0; record < 6; ++record) {
    if (!made[record]) continue;
    GameObject& spark = NewRecord(Unsized(6, 40, {}, 4115));
    spark.x = CentredSpread(burst.x, burst.hitWidth);
    spark.y = CentredSpread(burst.y, burst.hitHeight);
    const int row = RandomInRange(9);
    spark.animation = 340 + row;
    // Spark 3 fades from 50 plus a draw within 200; the others from 150 plus a draw within 100.
    const bool dim = record == 3;
    const int fade = RandomInRange(dim ? 200 : 100);
    spark.fade = static_cast<float>((dim ? 50 : 150) + fade);
    spark.facing = call.facing;
    const int half = RandomInRange(1);
    spark.scaleDelta = static_cast<float>(-0.5 * half);
    const int speedX = RandomInRange(150);
    // Facing 0 sends the spark to negative x; any other facing sends it to positive x.
    spark.vx = static_cast<float>(call.facing == 0 ? -0.1 * speedX : 0.1 * speedX);
    const int sign = RandomInRange(1);
    const int speedY = RandomInRange(100);
    spark.vy = static_cast<float>(sign == 0 ? -0.1 * speedY : 0.1 * speedY);
  }
}

// ---------------------------------------------------------------------------------
// Boss and enemy effects
// ---------------------------------------------------------------------------------

// 2130, 2206, 2147, 2148, 2149: a large sprite at a random fade.
void CreateBossGlow(const TemplateCall& call) {
  struct Glow {
    int templateId, size, imageSet, animation, behaviour, fadeBase;
    RowField<float> scaleDelta;
  };
  static constexpr Glow kGlows[] = {
      {2130, 512, 17, 246, 4029, 0, std::nullopt}, {2206, 512, 22, 363, 4029, 0, std::nullopt},
      {2147, 768, 19, 281, 4029, 150, std::nullopt}, {2148, 768, 19, 281, 4019, 0, std::nullopt},
      {2149, 256, 6, 286, 4029, 0, 2.0f},
  };
  // Only 2147 raises the fade base, to 150, and only 2149 passes a scale delta; the others pass
  // std::nullopt.
  const Glow& glow = RowOf<Glow>(kGlows, call.templateId);
  const TemplateRow row = Overlay(EffectRow(6, glow.size, glow.imageSet, glow.animation, glow.behaviour),
                                  {.collidable = 0, .scaleDelta = glow.scaleDelta});
  GameObject& sprite = NewPlacedRecord(row, Place::kArguments, FacingFrom::kArgument, call);
  const int fade = RandomInRange(100);
  sprite.fade = static_cast<float>(glow.fadeBase + fade);
}

void CreateBossFlare2151(const TemplateCall& call) {
  GameObject& flare = NewPlacedRecord(Overlay(EffectRow(6, 256, 6, 287, 4029), kStill), Place::kArguments, FacingFrom::kArgument, call);
  const int scale = RandomInRange(25);
  // Scale delta runs from the draw: 0 gives -0.5 and 25 gives 2.0.
  flare.scaleDelta = static_cast<float>(scale * 0.1 - 0.5);
  const int fade = RandomInRange(100);
  flare.fade = static_cast<float>(fade);
}

void CreateEnemyShard2210(const TemplateCall& call) {
  GameObject& shard = NewPlacedRecord(Unsized(3, 40, {}, 4001), Place::kParent, FacingFrom::kArgument, call);
  const int row = RandomInRange(2);
  shard.animation = 340 + row;
  const int speedX = RandomInRange(60);
  // As with the burst sparks, facing 0 gives a negative vx; vy is the negated draw, times 0.1.
  shard.vx = static_cast<float>(call.facing == 0 ? -speedX * 0.1 : speedX * 0.1);
  const int speedY = RandomInRange(40);
  shard.vy = static_cast<float>(-speedY * 0.1);
}

// 2211 and 2231: rising embers; they differ in row base, behaviour and scale sign.
void CreateEmber(const TemplateCall& call) {
  // 2211 takes behaviour 4134, rows from 375 and a negative scale step; 2231 takes 4154, rows from
  // 340 and a positive one.
  const bool boss = call.templateId == 2211;
  GameObject& ember = NewPlacedRecord(Unsized(6, 40, {}, boss ? 4134 : 4154), Place::kArguments,
                                 FacingFrom::kArgument, call);
  const int dx = RandomInRange(20);
  // The x is shifted by a draw less 10, about the call's point.
  ember.x = static_cast<float>(call.x + dx - 10);
  const int row = RandomInRange(9);
  ember.animation = (boss ? 375 : 340) + row;
  const int fade = RandomInRange(100);
  ember.fade = static_cast<float>(fade);
  const int half = RandomInRange(1);
  ember.scaleDelta = static_cast<float>((boss ? -0.5 : 0.5) * half);
  const int rise = RandomInRange(4000);
  // Every ember rises at least 2; a rise draw of 1000 gives a vy of -12.
  ember.vy = static_cast<float>(-2.0 - 0.01 * rise);
}

void CreateWreckSpark2232(const TemplateCall& call) {
  GameObject& spark = NewPlacedRecord(Unsized(6, 40, {}, 4155), Place::kArguments, FacingFrom::kArgument, call);
  const int dx = RandomInRange(200);
  // Both coordinates are shifted by a draw less 100, about the call's point.
  spark.x = static_cast<float>(call.x + dx - 100);
  const int dy = RandomInRange(200);
  spark.y = static_cast<float>(call.y + dy - 100);
  const int row = RandomInRange(1);
  spark.animation = 403 + row;
  const int fade = RandomInRange(100);
  spark.fade = static_cast<float>(fade);
  const int scale = RandomInRange(30);
  spark.scaleDelta = static_cast<float>(scale * 0.1);
  const int fall = RandomInRange(230);
  // A fall draw of 0 gives -10 and 230 gives 13; a drift draw of 60 gives a vx of 3.
  spark.vy = static_cast<float>(fall * 0.1 - 10.0);
  const int drift = RandomInRange(60);
  spark.vx = static_cast<float>(drift * 0.1 - 3.0);
}

// 2228: five passes of two core sparks each.
void CreateCoreSparks2228(const TemplateCall& call) {
  // Stage 8 uses sheet 42 with blend mode 2, other stages sheet 3 with blend mode 1, the same
  // split as the appearance swirls.
  const bool finalStage = Stage == 8;
  const TemplateRow row = Overlay(EffectRow(6, 128, finalStage ? 42 : 3, {}, 4003),
                                  {.collidable = 0, .blendMode = finalStage ? 2 : 1, .fade = 250.0f});
  // Five passes of two sparks make ten records from one call.
  for (int pass = 0; pass < 5; ++pass) {
    for (int record = 0; record < 2; ++record) {
      GameObject& spark = NewPlacedRecord(row, Place::kArguments, FacingFrom::kNotWritten, call);
      // The first spark of a pass keeps animation 2 and a scale delta of at least 2; the second
      // draws its animation and a scale delta that can be 0.
      if (record == 0) {
        spark.animation = 2;
        const int scale = RandomInRange(4);
        spark.scaleDelta = static_cast<float>(2 + scale);
      } else {
        // This int hides the TemplateRow named row only inside the else block; the next pass still
        // uses the TemplateRow.
        const int row = RandomInRange(2);
        spark.animation = 2 + row;
        const int scale = RandomInRange(4);
        spark.scaleDelta = static_cast<float>(scale);
      }
      spark.angle = DrawnAngle();
      const int spin = RandomInRange(20);
      spark.phase = static_cast<float>(spin * 0.001);
      const int way = RandomInRange(1);
      spark.phase2 = way == 0 ? 1.0f : -1.0f;
    }
  }
}

void CreateCurtain2238(const TemplateCall& call) {
  const TemplateRow row = Overlay(Unsized(5, 4, 412, 4159), {.vx = -1.0f, .blendMode = 0, .fade = 20.0f});
  // Unlike the other effects, the record comes from FixedRecord with 11 and is then placed by
  // PlaceRecord, not by NewPlacedRecord.
  PlaceRecord(FixedRecord(11, row), Place::kArguments, FacingFrom::kNotWritten, call);
}

// ---------------------------------------------------------------------------------
// Debris trails
// ---------------------------------------------------------------------------------

// 2142 and 2144 take their animation row from parentSlot.
void CreateDebrisTrail(const TemplateCall& call) {
  GameObject& trail = NewPlacedRecord(EffectRow(3, 32, 7, {}, 4029), Place::kArguments, FacingFrom::kNotWritten, call);
  trail.animation = call.parentSlot;  // stored as given; rows outside the table draw as row 0
  // Only 2144 adds a scale delta: a draw of 20 gives 1.0, and 0 gives -1.0.
  if (call.templateId == 2144) {
    const int scale = RandomInRange(20);
    trail.scaleDelta = static_cast<float>(scale * 0.1 - 1.0);
  }
}

void CreateAfterimage2110(const TemplateCall& call) {
  const GameObject& parent = ParentRecord(call.parentSlot);
  GameObject& image = NewPlacedRecord(Unsized(3, 0, {}, 4061), Place::kArguments, FacingFrom::kNotWritten, call);
  // The afterimage copies the parent's animation and scale; its fade is 2.3 times the parent's, so
  // a parent fade of 100 gives 230.
  image.animation = parent.animation;
  image.scaleDelta = parent.scaleDelta;
  image.fade = static_cast<float>(parent.fade * 2.3);
}

void CreateDust2199(const TemplateCall& call) {
  GameObject& dust = NewPlacedRecord(Unsized(6, 42, 350, 4116), Place::kParent, FacingFrom::kNotWritten, call);
  // A draw of 10 gives a scale delta of 1.0; the fade is a draw within 150.
  const int scale = RandomInRange(10);
  dust.scaleDelta = static_cast<float>(scale * 0.1);
  const int fade = RandomInRange(150);
  dust.fade = static_cast<float>(fade);
}

// Each of the 15 ids in kBehaviourEffectRows has an entry here pointing to
// CreateBehaviourEffectRow; a new row needs its entry too.
const TemplateEntry kBehaviourEffectEntries[] = {
    {2027, CreateBehaviourEffectRow}, {2058, CreateBehaviourEffectRow}, {2048, CreateBehaviourEffectRow},
    {2050, CreateBehaviourEffectRow}, {2079, CreateBehaviourEffectRow}, {2080, CreateBehaviourEffectRow},
    {2225, CreateBehaviourEffectRow}, {2227, CreateBehaviourEffectRow}, {2004, CreateBehaviourEffectRow},
    {2187, CreateBehaviourEffectRow}, {2212, CreateBehaviourEffectRow}, {2174, CreateBehaviourEffectRow},
    {2191, CreateBehaviourEffectRow}, {2209, CreateBehaviourEffectRow}, {2237, CreateBehaviourEffectRow},
    {2028, CreatePhaseTrail},         {2078, CreatePhaseTrail},         {2014, CreateCoinSparkle2014},
    {2205, CreateLifeRings2205},      {2178, CreateActionAura2178},     {2194, CreateGaugeAura2194},
    {2179, CreateAuraSpark2179},      {2192, CreateOptionRing2192},     {2196, CreateBurstSparks2196},
    {2130, CreateBossGlow},           {2206, CreateBossGlow},           {2147, CreateBossGlow},
    {2148, CreateBossGlow},           {2149, CreateBossGlow},           {2151, CreateBossFlare2151},
    {2210, CreateEnemyShard2210},     {2211, CreateEmber},              {2231, CreateEmber},
    {2232, CreateWreckSpark2232},     {2228, CreateCoreSparks2228},     {2238, CreateCurtain2238},
    {2142, CreateDebrisTrail},        {2144, CreateDebrisTrail},        {2110, CreateAfterimage2110},
    {2199, CreateDust2199},
};

}  // namespace

// Returns a span over the static table, so it stays valid for the whole run.
std::span<const TemplateEntry> BehaviourEffectTemplates() { return kBehaviourEffectEntries; }
