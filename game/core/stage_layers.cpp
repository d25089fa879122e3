/*
 * Holds the table of each stage's background layers: which stage picture, its tile offsets, camera
 * divisors, scroll word, blend and alpha. The stage drawing walks the rows whose stage matches, in
 * table order, so a later row of a stage is drawn over an earlier one. A layer's blend parameter
 * is alphaBase + alphaFactor × the alpha word's value.
 */
#include "core/stage_layers.h"

namespace {

// One tile at offset 0; other arrays repeat a picture at these x offsets before the camera and
// scroll are subtracted.
constexpr int kOnce[] = {0};
constexpr int kTiles2001[] = {0, 2001, 4002, 6003, 8004};
constexpr int kTiles2001Four[] = {0, 2001, 4002, 6003};
constexpr int kStage3Far[] = {0, 1201, 2402, 3603, 3604, 4805, 5006, 6207};
constexpr int kTiles2501[] = {0, 2501, 5002, 7503};
constexpr int kTiles1024[] = {0, 1024, 2048, 3072, 4096, 5120, 6144, 7168};
constexpr int kTiles1024Seven[] = {0, 1024, 2048, 3072, 4096, 5120, 6144};
constexpr int kStage4Strip[] = {1024, 0};
constexpr int kTiles1025[] = {0, 1025, 2050};
constexpr int kTiles1001[] = {0, 1001, 2002, 3003, 4004, 5005, 6006};
// Stage 7's far picture again beside itself: the camera and its scroll shift it by up
// to 5376 + 2048.
constexpr int kTiles2048[] = {0, 2048, 4096, 6144, 8192};

// With an alpha factor of 0.0 this word adds nothing, so such layers keep their base alpha.
constexpr StageWord kNoWord{};
constexpr StageWord kFlicker{2, 1};  // also stage 3 and 4's red flash counter
constexpr StageWord kStage6Progress{4, 3};

// Stage 5's picture 7 is -12200 + ProgressWord, so it shows only once stage 5's progress passes
// 12200. Stage 6's picture 0 is 255 - 0.05 × progress and fades out as progress grows.
const StageLayer kStageLayers[] = {
    {1, 0, kOnce, 2.0f, 2.0f, kNoWord, 1, 255, 0.0f, kNoWord},
    {1, 1, kTiles2001, 1.0f, 1.0f, kNearScroll, 1, 200, 1.0f, kFlicker},
    {2, 0, kOnce, 2.0f, 2.0f, kNoWord, 1, 255, 0.0f, kNoWord},
    {2, 1, kTiles2001, 1.0f, 1.0f, kNearScroll, 1, 200, 1.0f, kFlicker},
    {3, 0, kStage3Far, 4.0f, 4.0f, kNearScroll, 1, 255, 0.0f, kNoWord},
    {3, 1, kTiles2501, 1.0f, 1.0f, {1, 1}, 1, 255, 0.0f, kNoWord},
    {3, 2, kOnce, 0.0f, 0.0f, kNoWord, 1, 255, 0.0f, kNoWord},
    {4, 0, kTiles1024, 4.0f, 4.0f, kNearScroll, 1, 255, 0.0f, kNoWord},
    {4, 1, kTiles2001, 1.0f, 1.0f, {1, 1}, 1, 200, 1.0f, kFlicker},
    {4, 2, kStage4Strip, 0.0f, 0.0f, {1, 4}, 1, 170, 0.0f, kNoWord},
    {5, 0, kOnce, 5.8f, 5.8f, kNoWord, 1, 255, 0.0f, kNoWord},
    {5, 1, kTiles1025, 5.8f, 5.8f, {1, 1}, 1, 255, 0.0f, kNoWord},
    {5, 2, kTiles1025, 5.8f, 5.8f, {1, 2}, 1, 255, 0.0f, kNoWord},
    {5, 3, kTiles1025, 5.8f, 5.8f, {1, 4}, 1, 255, 0.0f, kNoWord},
    {5, 7, kOnce, 0.0f, 0.0f, kNoWord, 2, -12200, 1.0f, {4, 1}},
    {6, 1, kTiles1024Seven, 4.0f, 4.0f, kNoWord, 1, 255, 0.0f, kNoWord},
    {6, 4, kTiles1001, 2.0f, 2.0f, {1, 4}, 1, 255, 0.0f, kNoWord},
    {6, 0, kOnce, 6.5f, 6.5f, kNoWord, 1, 255, -0.05, kStage6Progress},
    {6, 2, kTiles2001Four, 1.2f, 1.2f, {1, 2}, 1, 180, -0.005, kStage6Progress},
    {6, 3, kOnce, 0.0f, 0.0f, kNoWord, 2, 255, -0.05, kStage6Progress},
    {6, 5, kOnce, 0.0f, 0.0f, kNoWord, 1, -255, 0.05, kStage6Progress},
    {7, 0, kTiles2048, 1.0f, 2.0f, {5, 1}, 1, 255, 0.0f, kNoWord, true},
    {7, 6, kTiles2001, 1.0f, 1.0f, {5, 4}, 1, 255, 0.0f, kNoWord},
    {7, 7, kOnce, 0.0f, 0.0f, kNoWord, 1, 0, 1.0f, {5, 3}},
    {7, 10, kOnce, 0.0f, 0.0f, kNoWord, 1, 0, 1.0f, {5, 5}},
};

// A divisor of 0.0 keeps the backdrop still across; it follows the camera up and down at a
// quarter.
constexpr StageLayer kStage8Backdrop = {8, 0, kOnce, 0.0f, 4.0f, kNoWord, 1, 255, 0.0f, kNoWord};

}  // namespace

std::span<const StageLayer> StageLayers() { return kStageLayers; }

const StageLayer& Stage8Backdrop() { return kStage8Backdrop; }

// Stage 8 counts every backdrop phase picture as ground; any other stage counts only its first
// row. For stage 6 that is picture 1, not 0. A stage with no row has none.
bool IsStageGround(int stage, int picture) {
  if (stage == 8) return picture >= 0 && picture < kStage8BackdropPhases;
  for (const StageLayer& layer : kStageLayers) {
    if (layer.stage == stage) return layer.picture == picture;
  }
  return false;
}
