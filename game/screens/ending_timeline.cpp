// The ending's timeline: rows of (frame, action) in frame order, a frame's rows
// performed in the order written. Frames without a row do nothing.
#include <algorithm>
#include <array>

#include "core/game_state.h"
#include "core/object_pool.h"
#include "core/sound_control.h"
#include "float_to_int.h"
#include "game_library.h"
#include "objects/objects.h"
#include "screens/ending_steps.h"

namespace {

// This is passed as StartSound's second argument when the ending music starts.
constexpr int kPlayInBackground = 1;
// Both figure acts read or write this slot.
constexpr int kFigureSlot = 12;
constexpr int kSecondSceneBackdrop = 1;
constexpr int kSecondSceneFadeIn = 260;

// Each act reads its values from EndingRow::values as noted; acts without a note do not use them.
enum class Act {
  kSpawn,            // template, x, y, page (the fifth argument; parent slot 0 without one)
  kSpawnAtFigure,    // template, at the slot-12 figure's position
  kStopRecording,
  kFadeToBlack,
  kCreditPictures,   // fader state
  kStartMusic,
  kSecondScene,      // the second backdrop fades in over an emptied pool
  kJump,             // frames skipped
  kFigureAnimation,  // animation row of the slot-12 figure
  kSound,            // sound effect, volume
  kHandOver,
};

// values defaults to zeros, so unused positions stay 0, and a Spawn without a page passes 0 as
// CreateObject's fifth argument.
struct EndingRow {
  int frame;
  Act act;
  std::array<int, 4> values{};
};

constexpr EndingRow Spawn(int frame, int templateId, int x, int y, int page = 0) {
  return {frame, Act::kSpawn, {templateId, x, y, page}};
}
constexpr EndingRow Sound(int frame, int se, int volume) { return {frame, Act::kSound, {se, volume}}; }
// The single value lands in values[0], the only position that the acts built through Do read.
constexpr EndingRow Do(int frame, Act act, int value = 0) { return {frame, act, {value}}; }

// Text pages of the first series (image set 22) on the right, of the second (set 23)
// on the left.
constexpr EndingRow FirstPage(int frame, int page) { return Spawn(frame, 2244, 770, 500, page); }
// Pages run 0 to 12 in this series and 0 to 14 in the first.
constexpr EndingRow SecondPage(int frame, int page) { return Spawn(frame, 2245, 260, 200, page); }

// clang-format off
constexpr EndingRow kTimeline[] = {
    Spawn(1, 2235, 260, 0), Do(1, Act::kStopRecording),
    Do(1400, Act::kFadeToBlack),
    Do(1700, Act::kCreditPictures, 1), Do(1700, Act::kStartMusic),
    Do(2500, Act::kSecondScene), Spawn(2500, 2241, 500, -200),
    FirstPage(3150, 0),
    Spawn(3250, 2242, 600, -100), Do(3250, Act::kJump, 240),
    Spawn(3820, 2243, 440, 800), Spawn(3820, 2247, 440, 800),
    FirstPage(4000, 1),
    Do(4100, Act::kFigureAnimation, 452),
    Spawn(4300, 2246, 512, 700),
    FirstPage(4600, 2),
    Do(4700, Act::kFigureAnimation, 456),
    SecondPage(4850, 0),
    FirstPage(5050, 3), SecondPage(5300, 1), FirstPage(5550, 4), SecondPage(5800, 2),
    FirstPage(6050, 5), SecondPage(6300, 3), FirstPage(6550, 6), SecondPage(6800, 4),
    FirstPage(7050, 7), SecondPage(7300, 5), FirstPage(7550, 8),
    Do(7700, Act::kFigureAnimation, 452),
    SecondPage(7800, 6), FirstPage(8050, 9),
    Do(8250, Act::kFigureAnimation, 456),
    SecondPage(8301, 7), FirstPage(8550, 10), SecondPage(8800, 8), FirstPage(9050, 11),
    Do(9200, Act::kSpawnAtFigure, 2248), Do(9200, Act::kFigureAnimation, 453),
    SecondPage(9300, 9), FirstPage(9550, 12),
    Do(9800, Act::kFigureAnimation, 454),
    SecondPage(9801, 10), FirstPage(10050, 13), SecondPage(10300, 11), FirstPage(10550, 14),
    SecondPage(10800, 12),
    Sound(11600, 48, 255), Do(11600, Act::kFadeToBlack),
    Sound(11730, 48, 200), Sound(11760, 48, 155), Sound(11790, 48, 100), Sound(11820, 48, 80),
    Sound(11830, 8, 250), Sound(11850, 48, 50), Sound(11881, 48, 20),
    Do(12100, Act::kCreditPictures, 5),
    Do(13300, Act::kHandOver),
};
// clang-format on
static_assert(std::is_sorted(std::begin(kTimeline), std::end(kTimeline),
                             [](const EndingRow& a, const EndingRow& b) { return a.frame < b.frame; }));

// Setting DeathFrames to 0 cancels the fade to black started at frame 1400. The pool is emptied
// last, so in the 2500 rows the spawn of 2241, written after kSecondScene, survives.
void StartSecondScene() {
  EndingBackdrop = kSecondSceneBackdrop;
  EndingScroll = 0;
  DeathFrames = 0;
  EndingFadeIn = kSecondSceneFadeIn;
  for (int slot = 0; slot < kPoolSize; ++slot) ResetObject(slot);
}

void StartMusic() {
  // The volume is set even when no handle is loaded; only the start needs a handle.
  BgmVolume[kEndingMusicChannel] = 255.0f;
  if (BgmHandles[kEndingMusicChannel] != kNoHandle) StartSound(BgmHandles[kEndingMusicChannel], kPlayInBackground, 1);
}

void SetFigureAnimation(int animation) {
  ObjectPool[kFigureSlot].animation = animation;
  // Resetting animStep to 0 makes the new animation run from its first step instead of the old
  // step position.
  ObjectPool[kFigureSlot].animStep = 0;
}

void Perform(const EndingRow& row) {
  // The four names bind by reference to the row's values; each act uses as many as it needs.
  const auto& [first, second, third, fourth] = row.values;
  const GameObject& figure = ObjectPool[kFigureSlot];
  switch (row.act) {
    case Act::kSpawn: CreateObject(first, second, third, 0, fourth); break;
    // The figure's position is read when the row runs, so the spawn follows wherever the figure
    // has moved.
    case Act::kSpawnAtFigure: CreateObject(first, FloatToInt(figure.x), FloatToInt(figure.y), 0, 0); break;
    case Act::kStopRecording: ReplayMode = kReplayOff; break;
    case Act::kFadeToBlack: DeathFrames = 1; break;
    case Act::kCreditPictures: CreditPictureState = first; break;
    case Act::kStartMusic: StartMusic(); break;
    case Act::kSecondScene: StartSecondScene(); break;
    // This adds to StageTimeline. The timeline has no rows between 3250 and 3820, so the 240
    // skipped frames pass over nothing.
    case Act::kJump: StageTimeline += first; break;
    case Act::kFigureAnimation: SetFigureAnimation(first); break;
    case Act::kSound: PlaySe(first, second); break;
    case Act::kHandOver: HandEndingOverToResults(); break;
  }
}

}  // namespace

void PerformEndingRows(int frame) {
  const auto byFrame = [](const EndingRow& row, int f) { return row.frame < f; };
  // lower_bound lands on the first row whose frame is at least frame, which relies on the order
  // that the static_assert checks. For frame 1701 it lands on the first 2500 row, so the loop runs
  // nothing.
  const EndingRow* row = std::lower_bound(std::begin(kTimeline), std::end(kTimeline), frame, byFrame);
  // Every row of this frame runs in written order; for frame 1700 that is kCreditPictures with 1,
  // then kStartMusic. The rows of a frame value that is never passed in never run.
  for (; row != std::end(kTimeline) && row->frame == frame; ++row) Perform(*row);
}
