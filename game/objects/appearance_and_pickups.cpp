// The three-record flash where an enemy is about to appear (2002, 2168) and the
// pickups that destroyed enemies drop: the coin 1009 and the chips 1080, 1081, 1104.
#include <array>

#include "core/game_state.h"
#include "core/sound_control.h"
#include "game_library.h"
#include "objects/template_helpers.h"

namespace {

// ---- Appearance effect ----

constexpr int kAppearStage = 8;  // the stage whose effect uses its own sheets

// Every record of the appearance effect, both swirls and the centre, starts from this row: state
// 1, layer 6, not collidable, fade 250; the rows below are written over it.
constexpr TemplateRow kAppearRecord = {.state = 1, .layer = 6, .spare = 0.0f, .collidable = 0, .fade = 250.0f};
constexpr TemplateRow kSwirl = {.category = kCategoryEffect, .width = 128, .height = 128};
constexpr TemplateRow kSwirlStage8 = {.imageSet = 42, .blendMode = 2};
constexpr TemplateRow kSwirlOtherStages = {.imageSet = 3, .blendMode = 1};
constexpr TemplateRow kCentre = {.category = kCategoryDecoration, .width = 32, .height = 32,
                                 .angle = 0.0f, .scaleDelta = 4.0f, .phase = 0.0f, .phase2 = 0.0f};
constexpr TemplateRow kCentreStage8 = {.imageSet = 13, .blendMode = 2, .animation = 371};
constexpr TemplateRow kCentreOtherStages = {.imageSet = 1, .blendMode = 1, .animation = 1};

struct AppearBehaviours {
  int templateId;
  int swirl, centre;
};
// Maps each appearance template to the behaviours of its swirls and its centre; RowOf finds the
// row by templateId, so a new appearance id needs a row here and an entry in
// kAppearanceAndPickupEntries.
constexpr std::array<AppearBehaviours, 2> kAppearBehaviours = {{{2002, 4003, 4002}, {2168, 4090, 4089}}};

// Each random draw goes into its own local before it is used, which fixes the order the values are
// drawn in: animation, scale, angle, phase, turn.
void CreateSwirl(const TemplateCall& call, int behaviour) {
  GameObject& record = NewRecord(kAppearRecord);
  WriteRow(record, kSwirl);
  // Stage 8 swaps in image set 42 with blend mode 2; every other stage uses set 3 with blend mode
  // 1.
  WriteRow(record, Stage == kAppearStage ? kSwirlStage8 : kSwirlOtherStages);
  PlaceAt(record, call.x, call.y);
  record.behaviour = behaviour;
  const int animation = RandomInRange(2);
  record.animation = 2 + animation;
  const int scale = RandomInRange(4);
  record.scaleDelta = static_cast<float>(scale);
  const int angle = RandomInRange(360);
  record.angle = static_cast<float>(angle);
  const int phase = RandomInRange(20);
  // The draw becomes a small phase; a draw of 15 gives 0.015.
  record.phase = static_cast<float>(static_cast<double>(phase) * 0.001);
  const int turn = RandomInRange(1);
  record.phase2 = turn == 0 ? 1.0f : -1.0f;
}

// Plays the sound first, then makes two swirls that share a behaviour, then one centre: three
// records for each appearance.
void CreateAppearEffect(const TemplateCall& call) {
  const AppearBehaviours& behaviours = RowOf<AppearBehaviours>(kAppearBehaviours, call.templateId);
  const int sound = RandomInRange(1);
  PlaySeIfIdle(61 + sound, 255);
  CreateSwirl(call, behaviours.swirl);
  CreateSwirl(call, behaviours.swirl);
  GameObject& centre = NewRecord(kAppearRecord);
  WriteRow(centre, kCentre);
  WriteRow(centre, Stage == kAppearStage ? kCentreStage8 : kCentreOtherStages);
  PlaceAt(centre, call.x, call.y);
  centre.behaviour = behaviours.centre;
}

// ---- Pickups ----

constexpr TemplateRow kPickup = {.state = 2, .category = kCategoryPickup, .spare = 0.0f, .collidable = 1,
                                 .width = 32, .height = 32, .blendMode = 2};

// One pickup template: its id, the row written over kPickup, and how its offset from the call's
// point is drawn.
struct PickupTemplate {
  int templateId;
  TemplateRow row;
  bool spreadBothWays;  // x - R(w) + R(w) rather than x + R(w)
};
constexpr std::array<PickupTemplate, 4> kPickups = {{
    {1009, {.layer = 4, .hitWidth = 20, .hitHeight = 20, .imageSet = 0, .animation = 14, .behaviour = 3008}, false},
    {1080, {.layer = 0, .hitWidth = 160, .hitHeight = 160, .imageSet = 0, .animation = 328, .behaviour = 3068}, true},
    {1081, {.layer = 4, .hitWidth = 20, .hitHeight = 20, .imageSet = 40, .animation = 359, .behaviour = 3070}, false},
    {1104, {.layer = 0, .hitWidth = 160, .hitHeight = 160, .imageSet = 0, .animation = 328, .behaviour = 3068,
            .scoreValue = 100}, true},
}};

// A whole-number offset within `size`: R(size), or -R(size) + R(size) for the chips.
int SpreadOffset(int size, bool bothWays) {
  // Without bothWays the offset is one draw; with it, two draws are subtracted, so the chips can
  // land on either side of the point.
  if (!bothWays) return RandomInRange(size);
  const int back = RandomInRange(size);
  const int forth = RandomInRange(size);
  return forth - back;
}

// The score chip grows with the value it pays.
float ChipScale(int scoreValue) {
  struct Step {
    int atLeast;
    float scaleDelta;
  };
  // Checked from the largest threshold down, so the first threshold met wins: a value of 6000
  // passes 8000 by and stops at 5000, giving 1.4; anything under 500 falls through to 0.
  constexpr Step kSteps[] = {{10000, 2.6f}, {8000, 1.8f}, {5000, 1.4f}, {2000, 0.8f}, {1000, 0.6f}, {500, 0.2f}};
  for (const Step& step : kSteps) {
    if (scoreValue >= step.atLeast) return step.scaleDelta;
  }
  return 0.0f;
}

// Experience of the chip by stage (1 to 8), without and with PowerModeB.
int ChipExperience() {
  constexpr int kByStage[2][8] = {{40, 38, 36, 36, 36, 40, 32, 36}, {18, 17, 16, 16, 16, 18, 12, 16}};
  // A Stage or PowerModeB outside the table gives 0 experience rather than reading out of bounds.
  // Stage 7 with PowerModeB 1 reads 12.
  if (Stage < 1 || Stage > 8 || PowerModeB < 0 || PowerModeB > 1) return 0;
  return kByStage[PowerModeB][Stage - 1];
}

int PickupDelay(int templateId) {
  switch (templateId) {
    // Only 1080's delay grows with KillChain: with KillChain 40 the draw's bound is 40, and 2 is
    // added.
    case 1080: return RandomInRange(KillChain / 2 + 20) + 2;
    case 1104: return RandomInRange(10) + 5;
    default: return RandomInRange(15) + 2;
  }
}

// The offsets are drawn within the width and height of the record at call.parentSlot, and the
// timer is set before TossUpward is called.
void CreatePickup(const TemplateCall& call) {
  const PickupTemplate& pickup = RowOf<PickupTemplate>(kPickups, call.templateId);
  const GameObject& parent = ParentRecord(call.parentSlot);
  GameObject& record = NewRecord(kPickup);
  WriteRow(record, pickup.row);
  const int dx = SpreadOffset(parent.width, pickup.spreadBothWays);
  record.x = static_cast<float>(call.x + dx);
  const int dy = SpreadOffset(parent.height, pickup.spreadBothWays);
  record.y = static_cast<float>(call.y + dy);
  record.timer = PickupDelay(call.templateId);
  TossUpward(record);
  // Only 1080 copies the parent's score and scales with it; 1104 keeps the 100 from its row and no
  // scale.
  if (call.templateId == 1080) {
    record.scoreValue = parent.scoreValue;
    record.scaleDelta = ChipScale(record.scoreValue);
  }
  if (call.templateId == 1081) record.expValue = ChipExperience();
}

// Both appearance ids go to CreateAppearEffect and all four pickup ids to CreatePickup, the same
// ids that kAppearBehaviours and kPickups hold.
constexpr TemplateEntry kAppearanceAndPickupEntries[] = {
    {2002, CreateAppearEffect}, {2168, CreateAppearEffect}, {1009, CreatePickup},
    {1080, CreatePickup},       {1081, CreatePickup},       {1104, CreatePickup},
};

}  // namespace

std::span<const TemplateEntry> AppearanceAndPickupTemplates() { return kAppearanceAndPickupEntries; }
