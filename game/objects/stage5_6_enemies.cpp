// Stages 5 and 6: their enemies, wave spawners and group spawns, the stage 5 boss
// 1054, the stage 6 boss trio 1076-1078 and the shared enemy 1046.
#include <array>

#include "objects/enemy_templates.h"

namespace {

using M = EnemyMotion;

// Rows have the same layout as the stage 3 and 4 table. 1046 matches 1045 there except for
// behaviour 3044 against 3043 and speed 5.0 against 2.0. 1079 reuses 1041's behaviour 3039, with
// 18 rather than 38 as the second argument, 1100 hit points instead of 1000, weight 3 instead of 2
// and experience 8 instead of 4.
constexpr std::array<EnemyTemplate, 8> kStage56Enemies = {{
    {1046, 2002, EnemyRow(128, 60, 16, 274, 3044, 600, 2600, 4, 1, 2, 3), M::kVxByArgumentFacing0, 5.0f, true},
    {1048, 2002, EnemyRow(64, 20, 15, 273, 3045, 150, 1000, 4, 0, 1, 3), M::kTowardRandomPoint, 4.0f, true},
    {1067, 2002, EnemyRow(64, 6, 15, 249, 3058, 130, 300, 1, 0, 1, 0), M::kForwardVx, 5.0f, true},
    {1069, 2002, EnemyRow(64, 6, 15, 464, 3060, 120, 200, 1, 0, 1, 1), M::kForwardVx, 4.0f, true},
    {1071, 2002, EnemyRow(128, 18, 3, 237, 3061, 1500, 6000, 6, 1, 4, 4), M::kForwardVx, 1.5f, true},
    {1072, 2002, EnemyRow(64, 6, 15, 240, 3062, 300, 1600, 2, 0, 3, 2), M::kForwardVx, 1.5f, true},
    {1074, 2002, EnemyRow(64, 6, 15, 248, 3063, 120, 100, 0, 0, 1, 1), M::kForwardVx, 3.8f, true},
    {1079, 2002, EnemyRow(128, 18, 3, 237, 3039, 1100, 6000, 6, 1, 3, 8), M::kForwardVx, 2.5f, true},
}};

// Only 1049 sets the flag; both rows leave the last two fields empty.
constexpr std::array<SpawnerTemplate, 2> kStage56Spawners = {{
    {1049, true, 3046, 150, {}, {}},
    {1068, false, 3059, 120, {}, {}},
}};

// Five members in an arrow: the tip at (x, y), the others trailing behind it.
template <int Member>
constexpr GroupMember kArrow[] = {
    {Member, -40, -160, true}, {Member, -20, -80, true}, {Member, 0, 0, true},
    {Member, -20, 80, true},   {Member, -40, 160, true},
};

// This is the same wedge shape as the stage 3 and 4 one, led by 1071 with six 1072 as wings.
constexpr GroupMember kStage56Wedge[] = {
    {1071, 0, 0, true},    {1072, 140, -150, true}, {1072, 170, -100, true}, {1072, 200, -50, true},
    {1072, 200, 50, true}, {1072, 170, 100, true},  {1072, 140, 150, true},
};

// 1070 and 1075 use the five-point arrow with 1069 and 1074 as members; 1073 uses the wedge.
constexpr std::array<GroupSpawnTemplate, 3> kStage56Groups = {{
    {1070, kArrow<1069>},
    {1073, kStage56Wedge},
    {1075, kArrow<1074>},
}};

// The three stage 6 bosses share every field except behaviour.
constexpr TemplateRow Trio(int behaviour) {
  return {.state = 2, .layer = 3, .category = kCategoryEnemy, .collidable = 1, .width = 512, .height = 512,
          .hitWidth = 200, .hitHeight = 200, .imageSet = 17, .blendMode = 0, .animation = 245,
          .behaviour = behaviour, .timer = 185, .scoreValue = 40000, .coinDrop = 10, .deathEffect = 1, .weight = 99,
          .expValue = 12};
}

// 1054 carries its hit-point bands in the template, so nothing writes a band after creation as the
// stage 3 boss does. The trio leaves that field empty, and its hit points differ only in the third
// value: 800 for 1077 against 1200 for the other two. The second column is 2 for 1054 and 1 for
// the trio.
constexpr std::array<BossTemplate, 4> kStage56Bosses = {{
    {1054, 2,
     {.state = 2, .layer = 3, .category = kCategoryEnemy, .vx = 1.0f, .vy = -1.0f, .collidable = 1, .width = 768,
      .height = 768, .hitWidth = 256, .hitHeight = 210, .imageSet = 19, .blendMode = 0, .animation = 280,
      .behaviour = 3051, .timer = 185, .work1 = 0.0f, .scoreValue = 160000, .coinDrop = 80, .deathEffect = 0,
      .weight = 99, .expValue = 30},
     {4000, 20000, 4000, 1600}, HitPointBands{60000, 33000}},
    {1076, 1, Trio(3064), {14000, 3000, 1200, 600}, {}},
    {1077, 1, Trio(3065), {14000, 3000, 800, 600}, {}},
    {1078, 1, Trio(3066), {14000, 3000, 1200, 600}, {}},
}};

void CreateStage56Enemy(const TemplateCall& call) { CreateEnemyFrom(kStage56Enemies, call); }
void CreateStage56Spawner(const TemplateCall& call) { CreateSpawnerFrom(kStage56Spawners, call); }
void CreateStage56Group(const TemplateCall& call) { CreateGroupSpawnFrom(kStage56Groups, call); }
void CreateStage56Boss(const TemplateCall& call) { CreateBossFrom(kStage56Bosses, call); }

// The table is sorted by id, with one entry for each template in the four tables above.
constexpr TemplateEntry kStage56Entries[] = {
    {1046, CreateStage56Enemy}, {1048, CreateStage56Enemy},   {1049, CreateStage56Spawner}, {1054, CreateStage56Boss},
    {1067, CreateStage56Enemy}, {1068, CreateStage56Spawner}, {1069, CreateStage56Enemy},   {1070, CreateStage56Group},
    {1071, CreateStage56Enemy}, {1072, CreateStage56Enemy},   {1073, CreateStage56Group},   {1074, CreateStage56Enemy},
    {1075, CreateStage56Group}, {1076, CreateStage56Boss},    {1077, CreateStage56Boss},    {1078, CreateStage56Boss},
    {1079, CreateStage56Enemy},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const TemplateEntry> Stage5And6Templates() { return kStage56Entries; }
