// Game over: the pictures fade in, the continue question while credits remain, and
// the fade towards the results or towards the continue.
#include "core/display.h"
#include "core/game_state.h"
#include "core/resource_loaders.h"
#include "core/sound_control.h"
#include "game_library.h"
#include "screens/menu_common.h"
#include "screens/results.h"

namespace {

// Slots of StageImages. GameOverSetUp loads kGameOverFiles[i] into slot i, so this order and the
// file order must match.
enum GameOverPicture : int { kFullPicture = 0, kBand = 1, kCursor = 2 };
constexpr const char* kGameOverFiles[] = {"data\\image011\\gameover01-01.png", "data\\image011\\gameover02-01.png",
                                          "data\\image011\\gameover03-01.png"};
constexpr int kBandY = 214;
constexpr int kCursorY = 371;
// ContinueCursor holds one of these two values and is added to kCursorY when the cursor is drawn:
// 371 for YES, 411 for NO.
constexpr int kYes = 0;
constexpr int kNo = 40;  // also the cursor picture's offset

// The picture's alpha is t, so it reaches 255 on frame 255, and the question begins after frame
// 260.
constexpr int kFadeInFrames = 260;

void Draw(int picture, int y) { DrawGraphAt(0, y, StageImages[picture], 1); }

// Each entry draws the band once more with additive blending, so two draws at the same strength
// add its brightness twice.
void DrawBand(int times, const int* parameters) {
  for (int i = 0; i < times; ++i) {
    SetBlendMode(kBlendAdd, parameters[i]);
    Draw(kBand, kBandY);
  }
}

void BlackBackground() {
  SetBlendMode(kBlendAlpha, 255);
  FillScreen(0, 0, 0);
}

void DrawFullPicture(int parameter) {
  SetBlendMode(kBlendAlpha, parameter);
  Draw(kFullPicture, 0);
}

void DrawCredits(int parameter) {
  SetBlendMode(kBlendAdd, parameter);
  DrawNumber(552, 462, Credits, 1);
}

// PhaseTimer is reset with the phase, so the next phase's pre-increment gives t = 1 on its first
// frame.
void ToPhase(int phase) {
  ScenePhase = phase;
  PhaseTimer = 0;
}

}  // namespace

void GameOverSetUp() {
  FreeStageImages();
  // The old stage pictures are freed first, so slots 0 to 2 can be reloaded without keeping the
  // earlier handles.
  for (int picture : {kFullPicture, kBand, kCursor}) StageImages[picture] = LoadGraphFile(kGameOverFiles[picture]);
  if (VSyncOffOption == 0) SetSyncToVBlank(1);
  FrameWaitOffset = 0;
  StopPadRumble(1);
  SlowdownMs = 0.0f;
  SetBgmFade(2, kFadeOutStop);
  SetBgmFade(6, kFadeOutStop);
  ScenePhase = kPhaseGameOverFadeIn;
}

void GameOverFadeIn() {
  const int t = ++PhaseTimer;
  BlackBackground();
  const int band[] = {2 * t, 2 * t};
  DrawBand(2, band);
  DrawFullPicture(t);
  DrawCredits(t);
  if (t >= kFadeInFrames) ToPhase(kPhaseContinueQuestion);
}

void ContinueQuestion() {
  const int t = ++PhaseTimer;
  BlackBackground();
  // The band dims by one step every third frame. At t = 300 both draws use 155.
  const int band[] = {255 - t / 3, 255 - t / 3};
  DrawBand(2, band);
  DrawFullPicture(255);
  SetBlendMode(kBlendAdd, 255);
  DrawGraphAt(227, kCursorY + ContinueCursor, StageImages[kCursor], 1);
  DrawCredits(255);

  // Up works only from NO and Down only from YES, so the cursor has two places and does not wrap.
  if (Up() && ContinueCursor == kNo) ContinueCursor = kYes;
  if (Down() && ContinueCursor == kYes) ContinueCursor = kNo;
  // With no credits left, the question shows for one frame and then moves on. The cursor is put
  // back on YES for the next time.
  if (Credits == 0) {
    ToPhase(kPhaseToResults);
    ContinueCursor = kYes;
    return;
  }
  // Decide is true only on a press's first frame, so holding the button cannot choose twice.
  if (!Decide()) return;
  if (ContinueCursor == kYes) {
    ToPhase(kPhaseSpendCredit);
    ++ContinuesUsed;
  } else {
    ToPhase(kPhaseToResults);
    ContinueCursor = kYes;
  }
}

void FadeToResults() {
  // The timer rises by two a frame, so reaching kGameOverFadeEnd (300) takes 150 frames.
  PhaseTimer += 2;
  const int t = PhaseTimer;
  BlackBackground();
  const int band[] = {2 * t};
  DrawBand(1, band);
  DrawFullPicture(255 - t);
  DrawCredits(255 - t);
  // A blue wash is added at strength t, then black is laid over everything at alpha t. Both grow
  // as the fade goes on.
  SetBlendMode(kBlendAdd, t);
  FillScreen(0, 0, t);
  SetBlendMode(kBlendAlpha, t);
  FillScreen(0, 0, 0);
  if (t >= kGameOverFadeEnd) ToPhase(kPhaseResultsSetUp);
}

// PhaseTimer was already zeroed by the ToPhase that chose this phase, so the continue fade starts
// counting from zero.
void SpendCredit() {
  --Credits;
  ScenePhase = kPhaseContinueFade;
}

// The continue's own fade; at its end the stage restarts (continue_restart.cpp).
void DrawContinueFade(int t) {
  BlackBackground();
  // The three band draws brighten at different rates. At t = 50 their strengths are 150, 100 and
  // 50.
  const int band[] = {3 * t, 2 * t, t};
  DrawBand(3, band);
  DrawFullPicture(255 - t);
  DrawCredits(255 - t);
  SetBlendMode(kBlendAdd, t);
  // White is added at strength t, which lifts the whole screen towards white.
  FillScreen(255, 255, 255);
}
