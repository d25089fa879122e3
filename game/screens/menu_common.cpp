/*
 * Shared menu helpers. The input tests read the hold counters ActionHold and BitHold and count a
 * press only when its counter is exactly 1. ConsumeLeft and ConsumeRight raise that counter so
 * later code in the same frame no longer sees the press. MoveAlongRows walks a row cursor through
 * a fixed row order. BackdropStep scrolls and darkens the title backdrop through a repeating cycle
 * kept in MenuState, one step per call.
 */
#include "screens/menu_common.h"

#include "core/display.h"
#include "core/game_state.h"
#include "core/input.h"
#include "float_to_int.h"
#include "game_library.h"

namespace {

constexpr int kPlayOnce = 1;

constexpr float kBackdropCycleEnd = 3900.0f;
constexpr float kBackdropDarkenFrom = 3300.0f;
constexpr float kBackdropBrightenUntil = 600.0f;
constexpr int kBackdropOffsetRange = 600;

}  // namespace

int SelectionMarker() { return SpriteHandles[3 * kCellsPerSet + 30]; }

// Each test is true only while the counter equals 1, which is the first frame of the press.
bool Decide() { return ActionHold[kActionFire] == 1 || ActionHold[kActionSpecial] == 1; }
bool Back() { return ActionHold[kActionSecond] == 1; }
bool ManualKey() { return ActionHold[kActionFacing] == 1; }
bool Up() { return BitHold[kHoldUp] == 1; }
bool Down() { return BitHold[kHoldDown] == 1; }
bool Left() { return BitHold[kHoldLeft] == 1; }
bool Right() { return BitHold[kHoldRight] == 1; }
// A counter above 1 makes Left() false for the rest of the frame. A phase set during this call,
// which runs in the same call, then does not act on the same press.
void ConsumeLeft() { ++BitHold[kHoldLeft]; }
void ConsumeRight() { ++BitHold[kHoldRight]; }

// Finds row in order and steps one place, wrapping at both ends. With order {33, …, 624}, Down
// from 624 gives 33 and Up from 33 gives 624. Down wins if both are held. A row not in order stays
// unchanged.
void MoveAlongRows(int& row, std::span<const int> order) {
  const int count = static_cast<int>(order.size());
  for (int i = 0; i < count; ++i) {
    if (order[i] != row) continue;
    if (Down()) {
      row = order[(i + 1) % count];
    } else if (Up()) {
      row = order[(i + count - 1) % count];
    }
    return;
  }
}

void PlayMenuSe(int se) { StartSound(SeHandles[se], kPlayOnce, 1); }

void Blend(int mode, double parameter) { SetBlendMode(mode, DoubleToInt(parameter)); }

void DrawTitlePicture(int picture, int x, int y) { DrawGraphAt(x, y, StageImages[picture], 1); }

unsigned White() { return MakeScreenColor(255, 255, 255); }

// The timer rises by 2 a frame to 3900, so a cycle lasts 1950 frames, and the picture slides left
// by timer/1.5.
void BackdropStep() {
  MenuState.backdropTimer += 2.0f;
  Blend(kBlendAlpha, 255.0 - MenuState.backdropDarken);
  DrawTitlePicture(kPictureBackdrop, DoubleToInt(-(MenuState.backdropTimer / 1.5)),
                   FloatToInt(-MenuState.backdropOffsetY));
  // From timer 3300 the darkening rises by 1 a frame until the cycle ends. After the restart it
  // falls by 1 a frame while the timer is below 600.
  if (MenuState.backdropTimer >= kBackdropDarkenFrom) MenuState.backdropDarken += 1.0f;
  if (MenuState.backdropTimer < kBackdropBrightenUntil) MenuState.backdropDarken -= 1.0f;
  if (MenuState.backdropTimer >= kBackdropCycleEnd) {
    MenuState.backdropTimer = 0.0f;
    // Each new cycle draws the backdrop at a fresh vertical offset taken from RandomInRange(600).
    const int offset = RandomInRange(kBackdropOffsetRange);
    MenuState.backdropOffsetY = static_cast<float>(offset);
  }
  // The clamp keeps the alpha, 255 minus the darkening, within 0 to 255.
  if (MenuState.backdropDarken < 0.0f) MenuState.backdropDarken = 0.0f;
  if (MenuState.backdropDarken > 255.0f) MenuState.backdropDarken = 255.0f;
}

void DrawMenuFrame(double alpha) {
  Blend(kBlendAlpha, alpha);
  DrawTitlePicture(kPictureMenuFrame, 0, 490);
}

void DrawMenuLines(double alpha, double topY, double bottomY) {
  Blend(kBlendAdd, alpha);
  DrawTitlePicture(kPictureMenuLineTop, 0, DoubleToInt(topY));
  DrawTitlePicture(kPictureMenuLineBottom, 0, DoubleToInt(bottomY));
}

void SlideIntoMenu() {
  MenuState.page = 5.0f;
  MenuState.cursor = 0.0f;
  MenuState.blinkTimer = 0.0f;
  MenuState.fade = 26.0f;
}

void ResetPracticeValues() {
  PracticeModeIndex = 0;
  StartStage = 1;
  StartShotLevel = 1;
  StartOptionLevel = 0;
  StartSpeedLevel = 1;
  StartTurboLevel = 1;
  StartLevelUps = 1;
}

void DrawLowFrameRateNotice() {
  // The notice appears only below 40 measured FPS. It says the frame rate is low and suggests
  // restarting or trying lighter config settings.
  if (MeasuredFps >= 40) return;
  DrawFormattedText(70, 100, White(),
                    "フレームレートが低い状態になっています。ゲームを再起動すると改善される場合があります。");
  DrawFormattedText(70, 120, White(),
                    "他のアプリケーションを終了させる、又はコンフィグから軽量モードや16bitモード等を試してみて下さい。");
  DrawFormattedText(70, 140, White(), "%d / 60 FPS", MeasuredFps);
}
