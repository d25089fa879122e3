/*
 * Holds the game's asset catalogue as compile-time tables of sound effects, music tracks, single
 * pictures and sprite sheets. Each entry is tagged with the slot or image set number it is loaded
 * into, and the tables are grouped by the screen or stage that loads them. The per-stage tables
 * are bundled into kStageTable and read through StageResources. Names computes the title-card and
 * stage 8 caption file names once, on first use. AllPictureFiles, AllSoundFiles and AllMusicFiles
 * walk the tables and return each file name once; AddPicture and AddName drop repeats by string
 * comparison, so a file shared by several tables is reported through its first entry.
 */
#include "core/resource_table.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/game_state.h"

namespace {

using Art = PictureArt;

// Aggregate initialization fills PictureFile's fields in this order. After the art kind come width
// and height; the Boss helper passes one cell size for both. Then come how many cells the sheet
// holds and how they are laid out across and down. The count may fall short of across × down:
// Aimage2561.png has 49 cells in a 10 × 5 grid.
constexpr PictureFile Sheet(const char* name, Art art, int width, int height, int count, int across, int down) {
  return {name, art, width, height, count, across, down};
}

// ---- Sound effects ----------------------------------------------------------------

constexpr SoundFile kCommonSoundTable[] = {
    {0, "ok01.wav"},           {1, "titleselect01.wav"},   {2, "cancel01.wav"},
    {3, "enter01.wav"},        {4, "dragon01.wav"},        {5, "dragon02.wav"},
    {6, "dragon03.wav"},       {7, "dragon04.wav"},        {8, "dragon05.wav"},
    {9, "dragon06.wav"},       {10, "dragon07.wav"},       {11, "dragon08.wav"},
    {12, "windforcefire03.wav"}, {13, "windforcefire04.wav"}, {16, "buzz04.wav"},
    {26, "buzz01.wav"},        {27, "buzz02.wav"},         {28, "buzz03.wav"},
    {29, "buzz04.wav"},        {30, "coinkakudai01.wav"},  {31, "coinsyukusyou01.wav"},
    {32, "shotlvup01.wav"},    {33, "speedlvup01.wav"},    {34, "ssbuy.wav"},
    {35, "grbuy01.wav"},       {36, "coinuse01.wav"},      {38, "exp15.wav"},
    {39, "exp16.wav"},         {40, "exp17.wav"},          {41, "exp18.wav"},
    {42, "exp19.wav"},         {43, "exp20.wav"},          {44, "exp21.wav"},
    {45, "exp22.wav"},         {47, "wing02.wav"},         {48, "wing05.wav"},
    {49, "chargeok01.wav"},    {50, "lvup03.wav"},         {51, "gard01.wav"},
    {52, "damage03.WAV"},      {53, "gardheal01.wav"},     {54, "wing06.wav"},
    {55, "wing04.wav"},        {56, "wing07.wav"},         {57, "wing08.wav"},
    {58, "coinuse02.wav"},     {59, "coinuse03.wav"},      {61, "enemyin04.wav"},
    {62, "enemyin05.wav"},     {63, "kotei01.wav"},        {64, "kotei02.wav"},
    {65, "bonus01.wav"},       {66, "bonus02.wav"},        {67, "bonus03.wav"},
    {68, "bonus04.wav"},       {69, "bonus05.wav"},        {70, "bonus06.wav"},
    {71, "bonus07.wav"},       {72, "bonus08.wav"},        {73, "bonus09.wav"},
    {74, "bonus10.wav"},       {76, "wingkill02.wav"},     {77, "wkillefe01.wav"},
    {78, "wkillefe02.wav"},    {79, "wkillefe03.wav"},     {80, "ssset08.wav"},
    {81, "ssset09.wav"},       {82, "ssset07.wav"},        {83, "ssset10.wav"},
    {84, "ssset11.wav"},       {85, "bss01.wav"},          {86, "gardheal02.wav"},
    {89, "exp25.wav"},         {90, "gffire03.wav"},       {91, "dsfire02.wav"},
    {92, "enemyin01.wav"},     {95, "dsvfire02.wav"},      {96, "LWHit02.wav"},
    {97, "newopen01.wav"},     {98, "OPext03.wav"},        {99, "Lifearat07.wav"},
    {104, "screenshot01.wav"}, {105, "LifeUp01.wav"},      {107, "gard02.wav"},
    {115, "Bosshit01.wav"},
};
// The ids skip numbers (14, 15 and 17 to 25, among others), and ids 16 and 29 both name
// buzz04.wav. The assert counts entries, not distinct ids or names, so adding or removing an entry
// means changing 85 as well.
static_assert(std::size(kCommonSoundTable) == 85, "85 common sound effects");

// Stage 4's extra sounds. Ids 20 to 23 are absent from the common table, so they don't share an id
// with a common effect.
constexpr SoundFile kRisingSounds[] = {
    {20, "rising01.wav"}, {21, "rising02.wav"}, {22, "rising03.wav"}, {23, "rising04.wav"}};
// Stage 3 repeats the four rising sounds and adds the two laser sounds at 87 and 88. Stage 8
// reuses those same ids and names.
constexpr SoundFile kStage3Sounds[] = {
    {20, "rising01.wav"}, {21, "rising02.wav"}, {22, "rising03.wav"}, {23, "rising04.wav"},
    {87, "3bosslaser03.wav"}, {88, "3bosslaser02.wav"}};
// Stage 5's two sounds. Stage 8 repeats id 93 but not 94.
constexpr SoundFile kStage5Sounds[] = {{93, "5bossbool01.wav"}, {94, "5bossboolfire01.wav"}};
// Used by the ending set. Stage 7 repeats these four and then adds its own.
constexpr SoundFile kWind[] = {
    {100, "wind01.wav"}, {101, "wind02.wav"}, {102, "wind03.wav"}, {103, "wind04.wav"}};
constexpr SoundFile kStage7Sounds[] = {
    {100, "wind01.wav"},   {101, "wind02.wav"},   {102, "wind03.wav"}, {103, "wind04.wav"},
    {106, "kurukuruset01.wav"}, {108, "7dora01.wav"}, {109, "7dora02.wav"}, {110, "7dora03.wav"},
    {111, "7kill01.wav"},  {112, "7kill02.wav"},  {113, "7kill03.wav"}, {114, "7bossend03.wav"}};
// Ids 116 to 119 occur only in stage 8.
constexpr SoundFile kStage8Sounds[] = {
    {87, "3bosslaser03.wav"}, {88, "3bosslaser02.wav"}, {93, "5bossbool01.wav"},
    {116, "82yure01.wav"},    {117, "83syutugen01.wav"}, {118, "83syutugen03.wav"},
    {119, "83laser01.wav"}};
// Union of the per-stage sound lists above, with each id once (24 entries). AllSoundFiles reads
// only this table for stage sounds, so a sound added to a stage list must also be added here to be
// listed.
constexpr SoundFile kAllStageSoundTable[] = {
    {20, "rising01.wav"},      {21, "rising02.wav"},      {22, "rising03.wav"},
    {23, "rising04.wav"},      {87, "3bosslaser03.wav"},  {88, "3bosslaser02.wav"},
    {93, "5bossbool01.wav"},   {94, "5bossboolfire01.wav"}, {100, "wind01.wav"},
    {101, "wind02.wav"},       {102, "wind03.wav"},       {103, "wind04.wav"},
    {106, "kurukuruset01.wav"}, {108, "7dora01.wav"},     {109, "7dora02.wav"},
    {110, "7dora03.wav"},      {111, "7kill01.wav"},      {112, "7kill02.wav"},
    {113, "7kill03.wav"},      {114, "7bossend03.wav"},   {116, "82yure01.wav"},
    {117, "83syutugen01.wav"}, {118, "83syutugen03.wav"}, {119, "83laser01.wav"}};

// ---- Common pictures ----------------------------------------------------------------

// Sheets of the menus: loaded with the common pictures and again with the title.
constexpr SpriteSheet kMenuLabels = {8, Sheet("tmode02-02A.png", Art::kText, 260, 26, 11, 1, 11)};
// kRankingHeaders fills set 11. kResultsRankingHeaders below also uses set 11, but with another
// file.
constexpr SpriteSheet kOptionLabels = {10, Sheet("titleconfig05-01.png", Art::kText, 620, 25, 18, 1, 18)};
constexpr SpriteSheet kRankingHeaders = {11, Sheet("ScoreRanking04-01.png", Art::kText, 875, 157, 3, 1, 3)};

// Keyed by image set number: 0 to 16, then 40 to 43. The three menu sheets fill 8, 10 and 11, and
// set 9 belongs to kResultsLabels.
constexpr SpriteSheet kCommonSheetTable[] = {
    {0, Sheet("Aimage00032.png", Art::kBullet, 32, 32, 100, 10, 10)},
    {1, Sheet("Aimage00164.png", Art::kEffect, 64, 64, 100, 10, 10)},
    {2, Sheet("Aimage00296.png", Art::kEffect, 96, 96, 100, 10, 10)},
    {3, Sheet("Aimage003128.png", Art::kEffect, 128, 128, 100, 10, 10)},
    {4, Sheet("Aimage00464.png", Art::kDragon, 64, 64, 100, 10, 10)},
    {5, Sheet("SelectWeaponParts.png", Art::kText, 128, 128, 30, 10, 3)},
    {6, Sheet("Aimage2561.png", Art::kEffect, 256, 256, 49, 10, 5)},
    {7, Sheet("Aimage00032no2.png", Art::kBullet, 32, 32, 100, 10, 10)},
    kMenuLabels,
    kOptionLabels,
    kRankingHeaders,
    {12, Sheet("JikiWindLight.png", Art::kDragon, 64, 64, 65, 10, 7)},
    {13, Sheet("Aimage00164part2.png", Art::kShot, 64, 64, 59, 10, 6)},
    {14, Sheet("WingBlack.png", Art::kDragon, 64, 64, 65, 10, 7)},
    {15, Sheet("E6464.png", Art::kEnemy, 64, 64, 79, 10, 8)},
    {16, Sheet("E128128.png", Art::kEnemy, 128, 128, 10, 10, 1)},
    {40, Sheet("Aimage00032no3.png", Art::kShot, 32, 32, 100, 10, 10)},
    {41, Sheet("sideinfo05.png", Art::kText, 200, 32, 33, 1, 33)},
    {42, Sheet("Aimage003128no2.png", Art::kEffect, 128, 128, 30, 10, 3)},
    // The shop's cursor: a cell per place, in the order of its items.
    {43, Sheet("shopframe01.png", Art::kPanel, 250, 40, 7, 1, 7)},
};

// Four digit fonts keyed 0 to 3, each a single row of ten cells.
constexpr TablePicture kDigitFontTable[] = {
    {0, Sheet("fontmini.png", Art::kDigits, 8, 10, 10, 10, 1)},
    {1, Sheet("fontmidle.png", Art::kDigits, 14, 22, 10, 10, 1)},
    {2, Sheet("fontmodeselect.png", Art::kDigits, 13, 19, 10, 10, 1)},
    {3, Sheet("fontbig.png", Art::kDigits, 22, 30, 10, 10, 1)},
};

// Keyed by the named role constants rather than bare numbers.
constexpr TablePicture kCommonPictureTable[] = {
    {kImagePausePanel, {"pause.png", Art::kPanel, 800, 120}},
    {kImageLastLifeWarning, {"LifeArato01-01.png", Art::kText, 1024, 128}},
    // The warning kept small beside the lives for the rest of the last life.
    {kImageLastLifeNote, {"LifeArato01-02.png", Art::kText, 136, 24}},
    {kImageHudBottomPanel, {"hudpanel01.png", Art::kPanel, 1024, 176}},
    {kImageHudExtraPanel, {"hudpanel02.png", Art::kPanel, 204, 26}},
    {kImageHudCounterLabels, {"hudlabel01.png", Art::kText, 200, 90}},
    {kImageHudTimedNotice, {"hudnotice01.png", Art::kText, 230, 40}},
    {kImageLastHitFrame, {"lasthit01.png", Art::kPanel, 200, 110}},
    {kImageStage1Notice, {"sousa01-03.png", Art::kText, 280, 152}},
    {kImageBackdropTile, {"backlayer01.png", Art::kBackdrop, 1000, 750}},
    {kImageTallyPanel, {"tally01-01.png", Art::kPanel, 1024, 240}},
    // The shop's ground, drawn side by side every 10 pixels: as high as the screen.
    {kImageShopTile, {"shop01-01.png", Art::kBackdrop, 10, 768}},
    {kImageShopEmblem, {"emblem01.png", Art::kPanel, 400, 400}},
    {kImageClearDecoration, {"clear01.png", Art::kEffect, 300, 300}},
};
// Checks only the entry count, not that each role appears exactly once. A role whose key is
// repeated or left out still compiles as long as the count matches.
static_assert(std::size(kCommonPictureTable) == kCommonImageCount, "one picture per role");

// ---- Title, menus and results -------------------------------------------------------

constexpr PictureFile kTitleBackdrop = {"back1-1.png", Art::kBackdrop, 3712, 1344};
// Shared by title entry 11 and results entry 4.
constexpr PictureFile kRowHighlight = {"titleconfig03-01.png", Art::kPanel, 1024, 30};

// Keyed 0 to 18 in order. Entry 0 is the same backdrop that stage 1 uses as its background 0, so
// AllPictureFiles lists back1-1.png once.
constexpr TablePicture kTitlePictureTable[] = {
    {0, kTitleBackdrop},
    {1, {"title01-01.png", Art::kScreen, 1024, 768}},
    {2, {"title02-01.png", Art::kScreen, 1024, 768}},
    {3, {"title03-01.png", Art::kScreen, 1024, 768}},
    {4, {"title04-01.png", Art::kScreen, 1024, 768}},
    {5, {"title05-01.png", Art::kText, 800, 60}},
    {6, {"tmode01-01.png", Art::kPanel, 1024, 278}},
    {7, {"tmode05-01.png", Art::kPanel, 560, 240}},
    {8, {"tmode04-01.png", Art::kPanel, 560, 240}},
    {9, {"titleconfig01-01.png", Art::kScreen, 1024, 768}},
    {10, {"titleconfig02-01.png", Art::kScreen, 1024, 768}},
    {11, kRowHighlight},
    // The records, replays and practice pages are drawn 40 rows up: 40 rows more reach
    // the screen's bottom.
    {12, {"ScoreRanking01-01.png", Art::kScreen, 1024, 808}},
    {13, {"Replay01-01.png", Art::kScreen, 1024, 808}},
    {14, {"titlemodeline1.png", Art::kPanel, 1024, 20}},
    {15, {"titlemodeline2.png", Art::kPanel, 1024, 20}},
    {16, {"sousa01-04.png", Art::kText, 1024, 150}},
    {17, {"title01-03.png", Art::kScreen, 1024, 768}},
    {18, {"practice01-01.png", Art::kScreen, 1024, 808}},  // the practice set-up's row names
};

// Uses slots 0, 1 and 3. Every stage set puts its main track in slot 2, and the results tracks use
// slot 4.
constexpr MusicFile kTitleMusicTable[] = {{0, "title01.ogg"}, {1, "select01.ogg"}, {3, "shop01.ogg"}};

// Keyed by the menu role constants, with the count checked against kMenuImageCount below.
constexpr TablePicture kMenuPictureTable[] = {
    {kImageWeaponFrame, {"SelectWeaponFrame02.png", Art::kPanel, 1024, 768}},
    {kImageLoadoutBackdrop, {"Simage006.png", Art::kBackdrop, 1024, 768}},
    {kImageLoadoutStrip, {"Simage007.png", Art::kBackdrop, 1024, 200}, true},
    {kImageLogo, {"circle.png", Art::kScreen, 1024, 768}},  // drawn at the top left: the screen's size
    {kImageNotice, {"warning04.png", Art::kScreen, 1024, 768}},
};
static_assert(std::size(kMenuPictureTable) == kMenuImageCount, "one picture per menu role");

// Repeats three entries of kCommonSheetTable. AllPictureFiles doesn't walk this table, because the
// common walk already lists these files.
constexpr SpriteSheet kMenuSheetTable[] = {kMenuLabels, kOptionLabels, kRankingHeaders};

// Keyed 0 to 4. Entry 4 reuses the title screen's row highlight.
constexpr TablePicture kResultsPictureTable[] = {
    {0, {"resalt01-01.png", Art::kPanel, 512, 512}, true},
    {1, {"resalt02-02.png", Art::kBackdrop, 10, 768}},
    {2, {"resalt03-03.png", Art::kText, 1024, 180}},
    {3, {"resalt05-01.png", Art::kText, 1024, 180}},
    {4, kRowHighlight},
};

// Both tracks target slot 4, and which one plays is decided by the caller. AllMusicFiles lists
// both because it compares names, not slots.
constexpr MusicFile kResultsMusicTable[] = {{4, "result01.ogg"}, {4, "result02.ogg"}};

// Plain pictures with no slot or set number, unlike the tables above.
constexpr PictureFile kOnDemandPictureTable[] = {
    {"Manual01.png", Art::kScreen, 1024, 768},
    {"gameover01-01.png", Art::kScreen, 1024, 768},
    {"gameover02-01.png", Art::kPanel, 1024, 340},
    {"gameover03-01.png", Art::kPanel, 570, 60},
    {"coming.png", Art::kScreen, 1024, 768},
};

// ---- Stages -------------------------------------------------------------------------

constexpr int kSceneryCells = 10;
// Ten 256 × 256 cells in five columns and two rows.
constexpr SpriteSheet Scenery(int imageSet, const char* name) {
  return {imageSet, Sheet(name, Art::kBackdrop, 256, 256, kSceneryCells, 5, 2)};
}
// The cell argument is passed as both width and height. For example, Boss(17, "BOSS2.png", 512, 4,
// 2, 2) gives four 512 × 512 cells in a 2 × 2 grid.
constexpr SpriteSheet Boss(int imageSet, const char* name, int cell, int count, int across, int down) {
  return {imageSet, Sheet(name, Art::kBoss, cell, cell, count, across, down)};
}
// Two cells side by side, each width × height.
constexpr SpriteSheet TallBoss(int imageSet, const char* name, int width, int height) {
  return {imageSet, Sheet(name, Art::kBoss, width, height, 2, 2, 1)};
}
// The drifting sky sprites step through cells 1 to 3 of their stage's sheet.
constexpr int kSkyCells = 4;
// Four 64 × 64 cells in one row. The sprites cycle through cells 1 to 3, so cell 0 is outside
// their cycle.
constexpr SpriteSheet Sky(int imageSet, const char* name) {
  return {imageSet, Sheet(name, Art::kSky, 64, 64, kSkyCells, kSkyCells, 1)};
}

// Background slots per stage need not be contiguous: stage 5 uses 0 to 3 and 7, and stage 7 uses
// 0, 6, 7 and 10.
constexpr TablePicture kStage1Backgrounds[] = {
    {0, kTitleBackdrop}, {1, {"back1-2.png", Art::kBackdrop, 2001, 768}}};
constexpr TablePicture kStage2Backgrounds[] = {
    {0, {"back2-1.png", Art::kBackdrop, 3712, 1344}}, {1, {"back2-2.png", Art::kBackdrop, 2001, 768}}};
constexpr TablePicture kStage3Backgrounds[] = {
    {0, {"back3-1.png", Art::kBackdrop, 1201, 1056}},
    {1, {"back3-2.png", Art::kBackdrop, 2501, 768}},
    {2, {"back3-3.png", Art::kBackdrop, 1024, 768}, true}};
constexpr TablePicture kStage4Backgrounds[] = {
    {0, {"back4-1.png", Art::kBackdrop, 1024, 1056}},
    {1, {"back4-2.png", Art::kBackdrop, 2001, 768}},
    {2, {"back4-3.png", Art::kBackdrop, 1024, 768}, true}};
constexpr TablePicture kStage5Backgrounds[] = {
    {0, {"back5-1.png", Art::kBackdrop, 2048, 1024}},
    {1, {"back5-2.png", Art::kBackdrop, 1025, 768}},
    {2, {"back5-3.png", Art::kBackdrop, 1025, 768}},
    {3, {"back5-4.png", Art::kBackdrop, 1025, 768}},
    {7, {"back5-5.png", Art::kBackdrop, 1024, 768}, true}};
constexpr TablePicture kStage6Backgrounds[] = {
    {0, {"back6-1.png", Art::kBackdrop, 2048, 1024}},
    {1, {"back6-2.png", Art::kBackdrop, 1024, 1056}},
    {2, {"back6-3.png", Art::kBackdrop, 2001, 768}},
    {3, {"back6-4.png", Art::kBackdrop, 1024, 768}, true},
    {4, {"back6-5.png", Art::kBackdrop, 1001, 768}},
    {5, {"back6-6.png", Art::kBackdrop, 1024, 768}, true}};
constexpr TablePicture kStage7Backgrounds[] = {
    {0, {"back7-1.png", Art::kBackdrop, 2048, 1344}},
    {6, {"back7-2.png", Art::kBackdrop, 2001, 768}},
    {7, {"back7-3.png", Art::kBackdrop, 1024, 768}, true},
    {10, {"back7-4.png", Art::kBackdrop, 1024, 768}, true}};
// Stage 8 fills only slots 0 to 3. The hand-over list below frees slot 0 and keeps 1 to 3.
constexpr TablePicture kStage8Backgrounds[] = {
    {0, {"back8-1.png", Art::kBackdrop, 1024, 1056}},
    {1, {"back8-2.png", Art::kBackdrop, 1024, 1056}},
    {2, {"back8-3.png", Art::kBackdrop, 1024, 1056}},
    {3, {"back8-4.png", Art::kBackdrop, 1024, 1056}}};
// The hand-over to stage 8's second half frees ten entries: the first backdrop and
// the entries the stage leaves to its first half. The backdrops of phases 2 to 4
// (entries 1 to 3) stay.
constexpr int kStage8HandOverPictureTable[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Ending backgrounds, the ninth entry of kStageTable.
constexpr TablePicture kEndingBackgrounds[] = {
    {0, {"back9-01-01.png", Art::kBackdrop, 2048, 768}},
    {1, {"back9-02-01.png", Art::kBackdrop, 1024, 1536}},
    {2, {"back9-03-01.png", Art::kBackdrop, 1024, 768}},
    {3, {"back9-04-01.png", Art::kBackdrop, 1024, 768}}};

// Each stage's sky sheet takes image set 20. Stage 7 adds a second sky at 21.
constexpr SpriteSheet kStage1Sheets[] = {Sky(20, "sky1.png")};
constexpr SpriteSheet kStage2Sheets[] = {Boss(17, "BOSS2.png", 512, 4, 2, 2), Sky(20, "sky2.png")};
constexpr SpriteSheet kStage3Sheets[] = {Boss(18, "BOSS4.png", 768, 2, 2, 1), Scenery(21, "scenery3-1.png"),
                                         Sky(20, "sky3.png")};
constexpr SpriteSheet kStage4Sheets[] = {
    Scenery(21, "scenery4-1.png"), Scenery(22, "scenery4-2.png"), Scenery(23, "scenery4-3.png"), Sky(20, "sky4.png")};
constexpr SpriteSheet kStage5Sheets[] = {
    Boss(19, "BOSS5.png", 768, 2, 2, 1), Scenery(21, "scenery5-1.png"), Scenery(22, "scenery5-2.png"),
    Scenery(23, "scenery5-3.png"),       Scenery(24, "scenery5-4.png"), Scenery(25, "scenery5-5.png"),
    Scenery(26, "scenery5-6.png"),       Sky(20, "sky5.png")};
constexpr SpriteSheet kStage6Sheets[] = {Boss(17, "E512512.png", 512, 4, 2, 2), Sky(20, "sky6.png")};
// BOSS4.png appears under set 18 in stages 3, 7 and 8. AllPictureFiles reports it once, through
// stage 3's entry.
constexpr SpriteSheet kStage7Sheets[] = {Boss(17, "BOSS7.png", 512, 4, 2, 2), Boss(18, "BOSS4.png", 768, 2, 2, 1),
                                         Boss(22, "BOSS7-2.png", 512, 4, 2, 2), Sky(20, "sky7.png"),
                                         Sky(21, "sky7-2.png")};
// Besides sky set 20, stage 8 fills sets 17 to 19, 21 to 27 and 50 to 57. All of these are in
// kStageImageSetTable.
constexpr SpriteSheet kStage8Sheets[] = {
    Boss(17, "BOSS8-2.png", 512, 4, 2, 2),
    Boss(18, "BOSS4.png", 768, 2, 2, 1),
    {19, Sheet("BOSS8-1.png", Art::kBoss, 2600, 1700, 1, 1, 1)},
    // Stage 8's second sky sprites read cells 1 to 3 of this sheet.
    {21, Sheet("BOSS-LAST-02.png", Art::kBossAndSky, 600, 1000, kSkyCells, 2, 2)},
    TallBoss(22, "BOSS-LAST02-02.png", 600, 1000),
    TallBoss(23, "BOSS-LAST03-02.png", 600, 1000),
    TallBoss(24, "BOSS-LAST04-02.png", 600, 1000),
    TallBoss(25, "BOSS-LAST05-02.png", 600, 1000),
    TallBoss(26, "BOSS-LAST06-02.png", 600, 1000),
    TallBoss(27, "BOSS-LAST07-02.png", 480, 960),
    TallBoss(50, "BOSS-LAST08-02.png", 480, 640),
    TallBoss(51, "BOSS-LAST09-02.png", 480, 480),
    Boss(52, "BOSS-LAST10-02.png", 256, 4, 4, 1),
    Boss(53, "BOSS-LAST11-02.png", 256, 4, 4, 1),
    Boss(54, "BOSS-LAST12-02.png", 240, 4, 4, 1),
    Boss(55, "BOSS-LAST13-02.png", 512, 4, 2, 2),
    Boss(56, "BOSS-LAST14-02.png", 256, 10, 5, 2),
    Boss(57, "BOSS-LAST14R-02.png", 400, 4, 2, 2),
    Sky(20, "sky8.png")};
// Sets 22 and 23 each appear twice, once tagged Variant::kFirst and once Variant::kSecond, so each
// set has two alternative files chosen by variant. All four names differ, so AllPictureFiles lists
// each of them.
constexpr SpriteSheet kEndingSheets[] = {
    {20, Sheet("edback01-01.png", Art::kBackdrop, 1024, 256, 4, 1, 4), true},
    {21, Sheet("endnyarura01.png", Art::kEnemy, 64, 64, 100, 10, 10), true},
    {22, Sheet("edserif01-02.png", Art::kText, 400, 100, 20, 1, 20), false, Variant::kFirst},
    {23, Sheet("edserif02-02.png", Art::kText, 400, 100, 20, 1, 20), false, Variant::kFirst},
    {22, Sheet("edserif01-01.png", Art::kText, 400, 100, 20, 1, 20), false, Variant::kSecond},
    {23, Sheet("edserif02-01.png", Art::kText, 400, 100, 20, 1, 20), false, Variant::kSecond},
    {24, Sheet("edstuff01-01.png", Art::kText, 500, 74, 30, 1, 30)}};

// Each stage's main track uses slot 2. Stage 4 adds slot 6, and stage 8 adds slots 8 and 9.
constexpr MusicFile kStage1Music[] = {{2, "stage01.ogg"}};
constexpr MusicFile kStage2Music[] = {{2, "stage02.ogg"}};
constexpr MusicFile kStage3Music[] = {{2, "stage03.ogg"}};
constexpr MusicFile kStage4Music[] = {{2, "stage04.ogg"}, {6, "rain01.ogg"}};
constexpr MusicFile kStage5Music[] = {{2, "stage05.ogg"}};
constexpr MusicFile kStage6Music[] = {{2, "stage06.ogg"}};
constexpr MusicFile kStage7Music[] = {{2, "stage07.ogg"}};
constexpr MusicFile kStage8Music[] = {{2, "stage08.ogg"}, {8, "stage08b.ogg"}, {9, "lastboss01.ogg"}};
constexpr MusicFile kEndingMusic[] = {{2, "ending01.ogg"}};

// Indexed by stage - 1, with the ending as a ninth entry, so StageResources(9) returns it. An
// empty {} means the stage brings no sounds of its own. Stage 4 takes kRisingSounds, while stage
// 3's list already contains those four sounds.
const StageResourceSet kStageTable[] = {
    {kStage1Backgrounds, kStage1Sheets, kStage1Music, 6, {}},
    {kStage2Backgrounds, kStage2Sheets, kStage2Music, 6, {}},
    {kStage3Backgrounds, kStage3Sheets, kStage3Music, 6, kStage3Sounds},
    {kStage4Backgrounds, kStage4Sheets, kStage4Music, 2, kRisingSounds},
    {kStage5Backgrounds, kStage5Sheets, kStage5Music, 0, kStage5Sounds},
    {kStage6Backgrounds, kStage6Sheets, kStage6Music, 2, {}},
    {kStage7Backgrounds, kStage7Sheets, kStage7Music, 6, kStage7Sounds},
    {kStage8Backgrounds, kStage8Sheets, kStage8Music, 0, kStage8Sounds},
    {kEndingBackgrounds, kEndingSheets, kEndingMusic, 0, kWind},
};

// The twenty set numbers exported as kStageImageSets. Every set number used by the stage and
// ending sheet tables above (17 to 27 and 50 to 57) is among them.
constexpr int kStageImageSetTable[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 45,
                                       50, 51, 52, 53, 54, 55, 56, 57};

// Names built once: the title cards of stages 1..8 and the stage 8 captions.
struct NamedPictures {
  // Indexed [stage - 1][picture - 1][variant]; variant 1 adds "j" before ".png". 32 bytes hold the
  // longest name, "StageTitle08-02j.png", which is 20 characters plus the terminator.
  char titleCards[8][2][2][32];  // stage - 1, picture - 1, variant
  // Indexed [caption][variant]. Captions 0 to 2 name stage 8 files 03 to 05.
  char captions[3][2][32];
};

// A function-local static builds the table on the first call, and C++ initializes it once even
// with concurrent callers. The returned pointers therefore stay valid for the rest of the program.
const NamedPictures& Names() {
  static const NamedPictures names = [] {
    NamedPictures built{};
    for (int stage = 1; stage <= 8; ++stage) {
      for (int picture = 1; picture <= 2; ++picture) {
        for (int variant = 0; variant < 2; ++variant) {
          // For example, stage 3, picture 2, variant 1 gives "StageTitle03-02j.png".
          std::snprintf(built.titleCards[stage - 1][picture - 1][variant], 32, "StageTitle%02d-%02d%s.png", stage,
                        picture, variant ? "j" : "");
        }
      }
    }
    for (int caption = 0; caption < 3; ++caption) {
      for (int variant = 0; variant < 2; ++variant) {
        // Caption 0 without variant gives "StageTitle08-03.png"; caption 2 with variant gives
        // "StageTitle08-05j.png".
        std::snprintf(built.captions[caption][variant], 32, "StageTitle08-%02d%s.png", caption + 3,
                      variant ? "j" : "");
      }
    }
    return built;
  }();
  return names;
}

// Linear scan by name. The first picture added under a name is kept, and later entries with that
// name are dropped even if their art or size differ. The scan is quadratic in the number of
// entries, which stays small here.
void AddPicture(std::vector<PictureFile>& all, const PictureFile& picture) {
  for (const PictureFile& known : all) {
    if (std::strcmp(known.name, picture.name) == 0) return;
  }
  all.push_back(picture);
}

// Same first-wins de-duplication as AddPicture, applied to sound and music names.
void AddName(std::vector<const char*>& all, const char* name) {
  for (const char* known : all) {
    if (std::strcmp(known, name) == 0) return;
  }
  all.push_back(name);
}

}  // namespace

// Spans over the internal arrays, so callers see the entries and their count while the arrays
// themselves keep internal linkage.
const std::span<const SoundFile> kCommonSounds = kCommonSoundTable;
const std::span<const SpriteSheet> kCommonSheets = kCommonSheetTable;
const std::span<const TablePicture> kDigitFontPictures = kDigitFontTable;
const std::span<const TablePicture> kCommonPictures = kCommonPictureTable;
const std::span<const TablePicture> kTitlePictures = kTitlePictureTable;
// Sixteen cells stacked in one column. kOptionDescriptions below is laid out the same way with
// four cells.
const PictureFile kWeaponDescriptions = Sheet("wepsetumei01.png", Art::kText, 300, 95, 16, 1, 16);
const PictureFile kOptionDescriptions = Sheet("opsetumei01.png", Art::kText, 150, 100, 4, 1, 4);
const std::span<const MusicFile> kTitleMusic = kTitleMusicTable;
const std::span<const TablePicture> kMenuPictures = kMenuPictureTable;
const std::span<const SpriteSheet> kMenuSheets = kMenuSheetTable;
const std::span<const TablePicture> kResultsPictures = kResultsPictureTable;
// Uses set 11, the same set as kRankingHeaders in the common and menu sheets, but with a different
// file.
const SpriteSheet kResultsRankingHeaders = {11, Sheet("ScoreRanking05-01.png", Art::kText, 875, 157, 3, 1, 3)};
// Fills set 9, which the common sheet table leaves free.
const SpriteSheet kResultsLabels = {9, Sheet("resalt04-01.png", Art::kText, 300, 16, 12, 1, 12)};
const std::span<const MusicFile> kResultsMusic = kResultsMusicTable;
// Two full-screen loading pictures.
const PictureFile kLoadingPictures[2] = {{"loading04-01.png", Art::kScreen, 1024, 768},
                                         {"loading04-02.png", Art::kScreen, 1024, 768}};
const std::span<const PictureFile> kOnDemandPictures = kOnDemandPictureTable;
const std::span<const SoundFile> kAllStageSounds = kAllStageSoundTable;
const std::span<const int> kStageImageSets = kStageImageSetTable;
const std::span<const int> kStage8HandOverPictures = kStage8HandOverPictureTable;

// stage must be 1 to 8 and picture 1 or 2; the values index the array directly. variant chooses
// the "j" name.
const char* TitleCardName(int stage, int picture, bool variant) {
  return Names().titleCards[stage - 1][picture - 1][variant ? 1 : 0];
}

// caption must be 0 to 2.
const char* Stage8CaptionName(int caption, bool variant) { return Names().captions[caption][variant ? 1 : 0]; }

// stage must be 1 to 9, where 9 is the ending.
const StageResourceSet& StageResources(int stage) { return kStageTable[stage - 1]; }

// Walks the tables in a fixed order, so the first table to name a file decides which entry is
// returned. kMenuSheetTable is skipped because it repeats common sheets, and the hand-over list is
// skipped because it holds slot numbers, not files.
std::vector<PictureFile> AllPictureFiles() {
  std::vector<PictureFile> all;
  for (const SpriteSheet& sheet : kCommonSheetTable) AddPicture(all, sheet.picture);
  for (const TablePicture& font : kDigitFontTable) AddPicture(all, font.picture);
  for (const TablePicture& picture : kCommonPictureTable) AddPicture(all, picture.picture);
  for (const TablePicture& picture : kTitlePictureTable) AddPicture(all, picture.picture);
  AddPicture(all, kWeaponDescriptions);
  AddPicture(all, kOptionDescriptions);
  for (const TablePicture& picture : kMenuPictureTable) AddPicture(all, picture.picture);
  for (const TablePicture& picture : kResultsPictureTable) AddPicture(all, picture.picture);
  AddPicture(all, kResultsRankingHeaders.picture);
  AddPicture(all, kResultsLabels.picture);
  for (const PictureFile& picture : kLoadingPictures) AddPicture(all, picture);
  for (const PictureFile& picture : kOnDemandPictureTable) AddPicture(all, picture);
  // The ending set is walked here too, so both variant files of sets 22 and 23 are included.
  for (const StageResourceSet& stage : kStageTable) {
    for (const TablePicture& picture : stage.backgrounds) AddPicture(all, picture.picture);
    for (const SpriteSheet& sheet : stage.sheets) AddPicture(all, sheet.picture);
  }
  // Adds the 32 title cards (8 stages × 2 pictures × 2 variants), each passed through
  // TitleCardPicture.
  for (int stage = 1; stage <= 8; ++stage) {
    for (int picture = 1; picture <= 2; ++picture) {
      for (bool variant : {false, true}) AddPicture(all, TitleCardPicture(TitleCardName(stage, picture, variant)));
    }
  }
  // Adds the six stage 8 captions (3 captions × 2 variants).
  for (int caption = 0; caption < 3; ++caption) {
    for (bool variant : {false, true}) AddPicture(all, TitleCardPicture(Stage8CaptionName(caption, variant)));
  }
  return all;
}

// buzz04.wav, listed under both 16 and 29, comes out once.
std::vector<const char*> AllSoundFiles() {
  std::vector<const char*> all;
  for (const SoundFile& sound : kCommonSoundTable) AddName(all, sound.name);
  // Stage sounds come from the union table rather than from kStageTable's per-stage lists.
  for (const SoundFile& sound : kAllStageSoundTable) AddName(all, sound.name);
  return all;
}

// Order is title music, then results music, then each stage's music.
std::vector<const char*> AllMusicFiles() {
  std::vector<const char*> all;
  for (const MusicFile& music : kTitleMusicTable) AddName(all, music.name);
  for (const MusicFile& music : kResultsMusicTable) AddName(all, music.name);
  for (const StageResourceSet& stage : kStageTable) {
    for (const MusicFile& music : stage.music) AddName(all, music.name);
  }
  return all;
}
