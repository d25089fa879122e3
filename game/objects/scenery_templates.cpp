// Stage scenery and shop objects: sky sprites, drifting particles, the stage 3 to 5
// background pieces, the flashes of the shop and the stage-clear tally. Every record
// is an effect; nearly all ignore their arguments.
#include "core/game_state.h"
#include "core/sound_control.h"
#include "game_library.h"
#include "objects/drawn_terms.h"
#include "objects/effect_rows.h"

namespace {

// Turns template calls into effect records for stage scenery and shop flashes. Most ids look up a
// SceneryRow whose Terms CreateRowRecord evaluates field by field. Before that, DrawnLayer sets
// the layer as the row's LayerRule says: kConstant keeps the row's layer, while kThreeOrSix and
// kSixIfTen each make one draw. Ids 2163 and 2169 build that row record and then adjust it or add
// a glow; the rain, the stage 7 particles and the flashes are filled in by hand. The flash helpers
// build layer 6 rows and place them on the player or on the call's parent. kSceneryEntries ties
// each id to its creator, and the creators read Stage and the player slot of ObjectPool and share
// the order of random draws.
enum class LayerRule {
  kConstant,
  kThreeOrSix,  // R(1): 0 gives 3, 1 gives 6
  kSixIfTen,    // R(10): exactly 10 gives 6, else 3
};

// Fields are drawn in the order they are declared here.
struct SceneryRow {
  // SceneryRowOf finds rows by this key, so each id sent to CreateSceneryRow, CreateRockPiece2163
  // or CreateFarPiece2169 needs a row here.
  int templateId;
  int behaviour;
  int blendMode;
  // Only DrawnLayer reads this; with kConstant the row's layer is used as is, and with the other
  // rules layer is ignored.
  LayerRule layerRule = LayerRule::kConstant;
  // The default 3 holds for every row that sets neither a layer nor a rule; the background pieces
  // set 1 or 2.
  int layer = 3;
  // A Term left as {} is not written, so that field keeps whatever NewRecord gave it; row 2163,
  // for example, writes no vx or vy and leaves them to CreateRockPiece2163.
  Term x{}, y{}, imageSet{}, animation{}, scaleDelta{}, fade{}, angle{}, facing{}, vx{}, vy{};
  // Only one of vx and this term is evaluated for a record, so a row that has both makes one vx
  // draw, not two.
  Term vxOutsideStage4{};  // written: vx when Stage is not 4
};

// These terms are shared by many rows, so changing one changes every row that names it.
constexpr Term kSkyRow = WholeDraw(177, 2);
constexpr Term kSkyScale = WholeDraw(1, 500, 1, 100);
// Used only for facing.
constexpr Term kCoin = WholeDraw(0, 1);
constexpr Term kSparkRow = WholeDraw(180, 1);
// kParticleScale serves rows 2106, 2107, 2203, 2204 and 2224, and kEndingScale serves only rows
// 2234 and 2240.
constexpr Term kParticleScale = ScaledDraw(0.01, 250, 1, 1.0, 100);
constexpr Term kEndingScale = ScaledDraw(-1.0, 200, 1, 0.01);
// Used for vx, not vy, by rows 2203, 2204, 2224, 2234 and 2240.
constexpr Term kRise = ScaledDraw(-0.7, 7, 1, 0.1);

// clang-format off
const SceneryRow kSceneryRows[] = {
  // Sky sprites.
  {.templateId = 2105, .behaviour = 4058, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = Constant(7500.0), .y = WholeDraw(0, 1900), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(170, 40), .facing = kCoin, .vx = WholeDraw(-10, 5, -1)},
  {.templateId = 2115, .behaviour = 4058, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = Constant(7500.0), .y = WholeDraw(0, 1900), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(200, 40), .facing = kCoin, .vx = WholeDraw(-30, 10, -1)},
  {.templateId = 2131, .behaviour = 4058, .blendMode = 1, .layerRule = LayerRule::kThreeOrSix, .x = Constant(7500.0), .y = WholeDraw(0, 1900), .imageSet = Constant(21), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(130, 50), .facing = kCoin, .vx = WholeDraw(-20, 10, -1)},
  {.templateId = 2162, .behaviour = 4087, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = WholeDraw(0, 9500), .y = Constant(2400.0), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(200, 40), .facing = kCoin, .vx = WholeDraw(-12, 10, -1), .vy = WholeDraw(-5, 5, -1)},
  {.templateId = 2170, .behaviour = 4058, .blendMode = 1, .layerRule = LayerRule::kSixIfTen, .x = Constant(7500.0), .y = WholeDraw(0, 1900), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(100, 220), .facing = kCoin, .vx = WholeDraw(-28, 20, -1)},
  {.templateId = 2176, .behaviour = 4058, .blendMode = 1, .layerRule = LayerRule::kSixIfTen, .x = Constant(7500.0), .y = WholeDraw(0, 1900), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(100, 220), .facing = kCoin, .vx = WholeDraw(-18, 10, -1)},
  {.templateId = 2233, .behaviour = 4156, .blendMode = 1, .x = WholeDraw(0, 8000), .y = Constant(-400.0), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = Constant(210.0), .facing = kCoin, .vx = WholeDraw(-38, 10, -1), .vy = WholeDraw(30, 10)},
  {.templateId = 2236, .behaviour = 4058, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = Constant(2000.0), .y = WholeDraw(-500, 1000), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(200, 10), .facing = kCoin, .vx = WholeDraw(-10, 5, -1)},
  {.templateId = 2239, .behaviour = 4160, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = WholeDraw(-500, 2000), .y = Constant(1500.0), .imageSet = Constant(20), .animation = kSkyRow, .scaleDelta = kSkyScale, .fade = WholeDraw(180, 40), .facing = kCoin, .vy = WholeDraw(-30, 20, -1)},
  // Particles.
  {.templateId = 2106, .behaviour = 4059, .blendMode = 2, .x = WholeDraw(0, 6900), .y = WholeDraw(0, 1900), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kParticleScale, .fade = Constant(254.0), .vx = ScaledDraw(-0.1, 2, 1, 0.1), .vy = ScaledDraw(-0.1, 2, 1, 0.1)},
  {.templateId = 2107, .behaviour = 4060, .blendMode = 2, .x = WholeDraw(0, 6900), .y = WholeDraw(1000, 1000), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kParticleScale, .fade = Constant(254.0), .vx = ScaledDraw(-1.0, 1, 1, 0.1), .vy = ScaledDraw(-1.0, 1, 1, 0.1)},
  {.templateId = 2203, .behaviour = 4119, .blendMode = 2, .x = WholeDraw(0, 6900), .y = WholeDraw(1000, 1000), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kParticleScale, .fade = Constant(254.0), .vx = kRise, .vy = ScaledDraw(-5.0, 80, -1, 0.1)},
  {.templateId = 2204, .behaviour = 4120, .blendMode = 2, .x = WholeDraw(0, 6900), .y = WholeDraw(1000, 1000), .imageSet = Constant(40), .animation = WholeDraw(357, 1), .scaleDelta = kParticleScale, .fade = Constant(254.0), .vx = kRise, .vy = ScaledDraw(-5.0, 80, -1, 0.1)},
  {.templateId = 2224, .behaviour = 4119, .blendMode = 2, .x = WholeDraw(0, 6900), .y = WholeDraw(1000, 1000), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kParticleScale, .fade = Constant(254.0), .vx = kRise, .vy = ScaledDraw(-10.0, 80, -1, 0.2)},
  {.templateId = 2234, .behaviour = 4119, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = WholeDraw(-200, 1500), .y = WholeDraw(1000, 1000), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kEndingScale, .fade = Constant(254.0), .vx = kRise, .vy = ScaledDraw(-2.0, 30, -1, 0.2)},
  {.templateId = 2240, .behaviour = 4119, .blendMode = 2, .layerRule = LayerRule::kThreeOrSix, .x = WholeDraw(-200, 1500), .y = WholeDraw(1000, 1000), .imageSet = Constant(0), .animation = kSparkRow, .scaleDelta = kEndingScale, .fade = Constant(254.0), .vx = kRise, .vy = ScaledDraw(-30.0, 40, -1, 0.2)},
  // Stage 3 to 5 background pieces.
  {.templateId = 2132, .behaviour = 4029, .blendMode = 2, .layer = 2, .x = WholeDraw(0, 5500), .y = WholeDraw(900, 400, -1, 1, 400), .imageSet = Constant(21), .animation = WholeDraw(255, 4), .scaleDelta = ScaledDraw(1.0, 10, -1, 0.1), .fade = WholeDraw(-300, 200), .facing = kCoin},
  {.templateId = 2163, .behaviour = 4087, .blendMode = 1, .layer = 2, .x = WholeDraw(0, 200), .y = WholeDraw(2400, 100), .imageSet = Constant(21), .animation = WholeDraw(297, 8), .scaleDelta = ScaledDraw(0.0, 10, 1, -0.1), .facing = Constant(0)},
  {.templateId = 2164, .behaviour = 4087, .blendMode = 1, .layer = 2, .x = WholeDraw(2000, 8000), .y = Constant(2400.0), .imageSet = Constant(22), .animation = WholeDraw(307, 2), .angle = WholeDraw(0, 360), .facing = kCoin, .vx = Constant(-4.0), .vy = Constant(-3.0)},
  {.templateId = 2165, .behaviour = 4087, .blendMode = 1, .layer = 2, .x = Constant(6700.0), .y = Constant(2000.0), .imageSet = Constant(22), .animation = WholeDraw(307, 2), .angle = WholeDraw(80, 10), .facing = kCoin, .vx = WholeDraw(-6, 3, -1), .vxOutsideStage4 = WholeDraw(-12, 3, -1)},
  {.templateId = 2166, .behaviour = 4087, .blendMode = 1, .layer = 2, .x = Constant(6700.0), .y = WholeDraw(800, 1000), .imageSet = Constant(21), .animation = WholeDraw(297, 8), .scaleDelta = ScaledDraw(0.0, 10, 1, -0.1), .facing = kCoin, .vx = WholeDraw(-4, 2, -1), .vxOutsideStage4 = WholeDraw(-8, 8, -1)},
  {.templateId = 2169, .behaviour = 4087, .blendMode = 1, .layer = 1, .x = Constant(6700.0), .y = Constant(1500.0), .imageSet = Constant(23), .animation = WholeDraw(307, 2), .facing = Constant(0), .vx = Constant(-6.0), .vxOutsideStage4 = Constant(-16.0)},
  {.templateId = 2171, .behaviour = 4087, .blendMode = 1, .layer = 1, .x = Constant(7000.0), .y = Constant(1700.0), .imageSet = WholeDraw(24, 1), .animation = Constant(297), .facing = kCoin, .vx = Constant(-12.0)},
  {.templateId = 2172, .behaviour = 4087, .blendMode = 1, .layer = 1, .x = Constant(6700.0), .y = Constant(1700.0), .imageSet = Constant(26), .animation = Constant(297), .facing = kCoin, .vx = Constant(-12.0)},
};
// clang-format on

const SceneryRow& SceneryRowOf(int templateId) { return RowOf<SceneryRow>(kSceneryRows, templateId); }

// Makes at most one random draw, and it comes before any field draw, so a row with a rule uses one
// more draw than a kConstant row.
int DrawnLayer(const SceneryRow& row) {
  switch (row.layerRule) {
    case LayerRule::kConstant: return row.layer;
    case LayerRule::kThreeOrSix: {
      // RandomInRange(1) yields 0 or 1, so each layer comes from one of the two results.
      const int pick = RandomInRange(1);
      return pick == 0 ? 3 : 6;
    }
    case LayerRule::kSixIfTen: {
      const int pick = RandomInRange(10);
      return pick == 10 ? 6 : 3;
    }
  }
  // Reached only if layerRule holds a value outside the three enumerators, and the function still
  // needs a return after the switch.
  return row.layer;
}

// An unwritten term is never evaluated, so it makes no draw and leaves the field as it was.
void Write(float& field, const Term& term) {
  if (term.written) field = Evaluate(term);
}

void Write(int& field, const Term& term) {
  // Integer fields take the evaluated value through FloatToInt.
  if (term.written) field = FloatToInt(Evaluate(term));
}

// The row's record, its fields drawn in column order.
GameObject& CreateRowRecord(const SceneryRow& row) {
  // Only the state, category, blend mode and behaviour come from this call; every other field
  // starts at what NewRecord gives, until the writes below.
  GameObject& object =
      NewRecord({.state = 1, .category = kCategoryEffect, .blendMode = row.blendMode, .behaviour = row.behaviour});
  // The layer is drawn first and then the fields in the order SceneryRow declares them. This order
  // decides which draw each field receives, so reordering these lines changes the records made
  // from the same sequence of draws.
  object.layer = DrawnLayer(row);
  Write(object.x, row.x);
  Write(object.y, row.y);
  Write(object.imageSet, row.imageSet);
  Write(object.animation, row.animation);
  Write(object.scaleDelta, row.scaleDelta);
  Write(object.fade, row.fade);
  Write(object.angle, row.angle);
  Write(object.facing, row.facing);
  // Row 2169, for example, gets vx -6 in stage 4 and -16 in any other stage, while row 2171 has no
  // such term and gets -12 in every stage.
  Write(object.vx, Stage != 4 && row.vxOutsideStage4.written ? row.vxOutsideStage4 : row.vx);
  Write(object.vy, row.vy);
  return object;
}

// The call's own position and facing are not used; the row alone fills the record.
void CreateSceneryRow(const TemplateCall& call) { CreateRowRecord(SceneryRowOf(call.templateId)); }

// 2163: its first draw picks one of three velocities; x is the argument plus a draw.
void CreateRockPiece2163(const TemplateCall& call) {
  // Each pair is a vx and a vy, and pick 0, 1 or 2 selects one pair.
  constexpr float kVelocities[3][2] = {{-4.0f, -3.0f}, {-8.0f, -6.0f}, {-2.0f, -1.5f}};
  // This is drawn before the row record, so it is the first draw of the call, ahead of the row's
  // field draws.
  const int pick = RandomInRange(2);
  GameObject& piece = CreateRowRecord(SceneryRowOf(2163));
  // The row's drawn x is added to the call's x: a call x of 1000 and a row x of 150 give 1150.
  piece.x = static_cast<float>(call.x + FloatToInt(piece.x));
  // Written after the row record, so nothing the row draws is replaced here, because row 2163 has
  // no vx or vy terms.
  piece.vx = kVelocities[pick][0];
  piece.vy = kVelocities[pick][1];
}

// 2169 in stage 5 adds a glow beside a piece of row 307.
void CreateFarPiece2169(const TemplateCall& call) {
  // The piece is read after it is created, because its drawn animation decides whether a glow
  // follows.
  const GameObject& piece = CreateRowRecord(SceneryRowOf(call.templateId));
  // Row 2169 draws its animation with WholeDraw(307, 2), so only a stage 5 record whose animation
  // came out as 307 gets the glow.
  if (Stage != 5 || piece.animation != 307) return;
  // In stage 5 the piece takes its vxOutsideStage4 of -16 and starts at x 6700, which are the same
  // x and vx the glow gets, so the two start side by side.
  GameObject& glow = NewRecord({.state = 1, .layer = 1, .category = kCategoryEffect, .vx = -16.0f, .imageSet = 6,
                                .blendMode = 2, .animation = 319, .facing = 0, .behaviour = 4091});
  glow.x = 6700.0f;
  glow.y = 940.0f;
}

// 2161: stage 4 rain around the player.
void CreateRain2161(const TemplateCall&) {
  GameObject& drop = NewRecord({.state = 1, .layer = 6, .category = kCategoryEffect, .collidable = 0, .width = 32,
                                .height = 32, .imageSet = 6, .blendMode = 2, .behaviour = 4086});
  const int dx = RandomInRange(4000);
  // Six draws follow in a fixed order: dx, row, fade, vx, vy and scale. dx runs from 0 to 4000, so
  // x lands within 2000 either side of the player; a player x of 5000 and a dx of 500 give 3500.
  drop.x = static_cast<float>((ObjectPool[kPlayerSlot].x - 2000.0) + dx);
  drop.y = -200.0f;
  const int row = RandomInRange(2);
  // RandomInRange(2) gives 0 to 2, so the animation is 294, 295 or 296.
  drop.animation = 294 + row;
  const int fade = RandomInRange(100);
  // fade ends between 50 and 150, vx between -10 and 0, and vy between 50 and 100.
  drop.fade = static_cast<float>(50 + fade);
  const int vx = RandomInRange(10);
  drop.vx = static_cast<float>(-vx);
  const int vy = RandomInRange(50);
  drop.vy = static_cast<float>(50 + vy);
  const int scale = RandomInRange(10);
  // Multiplying by 0.1 gives a scaleDelta from 0.0 to 1.0 in steps of 0.1; a draw of 7 gives 0.7.
  drop.scaleDelta = static_cast<float>(scale * 0.1);
}

// 2201: stage 7 particles, faster as the background scrolls faster.
void CreateStage7Particle2201(const TemplateCall&) {
  GameObject& particle = NewRecord(
      {.state = 1, .layer = 3, .category = kCategoryEffect, .imageSet = 40, .blendMode = 2, .behaviour = 4117});
  // x spans 0 to 7200 wherever the player is, unlike the rain.
  const int x = RandomInRange(7200);
  particle.x = static_cast<float>(x);
  particle.y = -200.0f;
  const int row = RandomInRange(4);
  // The animation is 351 to 355.
  particle.animation = 351 + row;
  const int fade = RandomInRange(200);
  // fade rises with BackgroundBlendCounter: a draw of 100 with a counter of 700 gives 200.
  particle.fade = static_cast<float>(fade + BackgroundBlendCounter / 7);
  const int drift = RandomInRange(2);
  // A drift of 0 to 2 gives -1.0 to -1.2 before Stage7ScrollBoost is taken off; a drift of 2 with
  // a boost of 0.5 gives -1.7.
  particle.vx = static_cast<float>(-1.0 - drift * 0.1 - Stage7ScrollBoost);
  const int fall = RandomInRange(2);
  // vy is 1.0, 1.1 or 1.2.
  particle.vy = static_cast<float>(1.0 + fall * 0.1);
}

// ---------------------------------------------------------------------------------
// Flashes on the player and the options
// ---------------------------------------------------------------------------------

TemplateRow FlashRow(int imageSet, int animation, int behaviour, RowField<float> scaleDelta, float fade) {
  // Every flash row is layer 6 with blend mode 2; passing std::nullopt as scaleDelta gives the row
  // no scaleDelta value.
  return {.state = 1, .layer = 6, .category = kCategoryEffect, .imageSet = imageSet, .blendMode = 2, .fade = fade,
          .animation = animation, .scaleDelta = scaleDelta, .behaviour = behaviour};
}

void FlashesOnPlayer(const TemplateRow& row, int count, const TemplateCall& call) {
  // Each of the count records is placed at the player with its facing not written, and a count of
  // 0 makes none.
  for (int i = 0; i < count; ++i) PlaceRecord(NewRecord(row), Place::kPlayer, FacingFrom::kNotWritten, call);
}

// 2137 and 2139: two rings, then three of the bought item's row.
void CreateShopFlash(const TemplateCall& call) {
  // Any id other than 2137 takes 265, and only 2137 and 2139 are sent here.
  const int itemRow = call.templateId == 2137 ? 264 : 265;
  // The two row 168 records come first and then the three item records, so the call makes five
  // records in that order.
  FlashesOnPlayer(FlashRow(6, 168, 4077, 10.0f, 270.0f), 2, call);
  FlashesOnPlayer(FlashRow(6, itemRow, 4077, 10.0f, 270.0f), 3, call);
}

void CreateSsFlash2138(const TemplateCall& call) { FlashesOnPlayer(FlashRow(6, 168, 4077, 10.0f, 270.0f), 1, call); }

void CreateGuardHealFlash2140(const TemplateCall& call) {
  // Like the shop item flash, but with row 266 and a scaleDelta of 15.
  FlashesOnPlayer(FlashRow(6, 266, 4077, 15.0f, 270.0f), 3, call);
}

void CreateBonusFlash2195(const TemplateCall& call) {
  // The sound starts before any flash record exists.
  PlaySe(50, 255);
  FlashesOnPlayer(FlashRow(6, 339, 4056, 10.0f, 340.0f), 3, call);
}

void CreateWhiteFlash2202(const TemplateCall& call) {
  FlashesOnPlayer(FlashRow(6, 356, 4118, std::nullopt, 255.0f), 1, call);
}

void CreateOptionMarker2160(const TemplateCall& call) {
  for (int i = 0; i < 3; ++i) {
    // Each of the three markers makes its own angle draw after it is placed, so each one gets its
    // own angle.
    GameObject& marker = NewRecord(FlashRow(6, 168, 4085, 0.0f, 300.0f));
    // Placed on the parent rather than on the player.
    PlaceRecord(marker, Place::kParent, FacingFrom::kNotWritten, call);
    const int turn = RandomInRange(360);
    marker.angle = static_cast<float>(turn);
    // work[0] holds the parent's slot number, stored as a float.
    marker.work[0] = static_cast<float>(call.parentSlot);
  }
}

void CreateStageClearFlash2175(const TemplateCall&) {
  // imageSet 1 is used here, where the other flashes use 6, and collidable and facing are set to 0
  // on the row before the record is made.
  TemplateRow row = FlashRow(1, 325, 4095, std::nullopt, 255.0f);
  row.collidable = 0;
  row.facing = 0;
  GameObject& flash = NewRecord(row);
  // Placed by hand rather than through PlaceRecord, at the player's x minus 100 and the player's y
  // plus 32.
  flash.x = static_cast<float>(ObjectPool[kPlayerSlot].x - 100.0);
  flash.y = static_cast<float>(ObjectPool[kPlayerSlot].y + 32.0);
}

// Each id appears once, and every id that is built from a row must also have a row in
// kSceneryRows.
const TemplateEntry kSceneryEntries[] = {
    {2105, CreateSceneryRow},          {2115, CreateSceneryRow},         {2131, CreateSceneryRow},
    {2162, CreateSceneryRow},          {2170, CreateSceneryRow},         {2176, CreateSceneryRow},
    {2233, CreateSceneryRow},          {2236, CreateSceneryRow},         {2239, CreateSceneryRow},
    {2106, CreateSceneryRow},          {2107, CreateSceneryRow},         {2203, CreateSceneryRow},
    {2204, CreateSceneryRow},          {2224, CreateSceneryRow},         {2234, CreateSceneryRow},
    {2240, CreateSceneryRow},          {2132, CreateSceneryRow},         {2163, CreateRockPiece2163},
    {2164, CreateSceneryRow},          {2165, CreateSceneryRow},         {2166, CreateSceneryRow},
    {2169, CreateFarPiece2169},        {2171, CreateSceneryRow},         {2172, CreateSceneryRow},
    {2161, CreateRain2161},            {2201, CreateStage7Particle2201}, {2137, CreateShopFlash},
    {2138, CreateSsFlash2138},         {2139, CreateShopFlash},          {2140, CreateGuardHealFlash2140},
    {2195, CreateBonusFlash2195},      {2202, CreateWhiteFlash2202},     {2160, CreateOptionMarker2160},
    {2175, CreateStageClearFlash2175},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const TemplateEntry> StageSceneryTemplates() { return kSceneryEntries; }
