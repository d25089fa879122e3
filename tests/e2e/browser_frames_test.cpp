// The frames the browser build's tests (tests/web/) hold the page at and
// compare with these goldens: the program from its start, on the clock of these tests
// and with two drawing threads, whatever the environment asks (the clock steps with
// every reading, and the drawing threads' count changes how many a frame takes). On
// each drawing path: a frame of the title, and after action 1 held for a few frames
// there, a frame of the main menu. Then a short recorded run, chosen in the replay
// browser by the page's keys and played back: the digest of every frame shown while it
// plays. Frames are counted as shown.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/save_frame.h"
#include "core/game_state.h"
#include "core/replay_files.h"
#include "game_session.h"
#include "golden_frame.h"
#include "png_file.h"
#include "testing.h"
#include "workers/tile_frame.h"

namespace {

// As tests/web/page.mjs and replay_test.mjs have them.
constexpr unsigned kTitleFrame = 1000;
constexpr unsigned kHeldFrames = 4;
constexpr unsigned kMenuFrame = 1060;

// A key of the page's (its pad bit here) pressed at a shown frame for `held` frames.
struct Press {
  int padWord;
  unsigned at;
  unsigned held;
};
// From the title: action 1 into the main menu, down to the records, decide, right to the
// replay tab, and decide on the first slot (arrow keys and X in the page).
constexpr Press kToTheReplay[] = {{kPadFire, kTitleFrame, kHeldFrames},
                                  {kPadDown, 1060, 2}, {kPadDown, 1064, 2}, {kPadDown, 1068, 2},
                                  {kPadDown, 1072, 2}, {kPadFire, 1076, 2}, {kPadRight, 1120, 2},
                                  {kPadFire, 1124, 2}};
// The frames whose digest is taken: the playback from its first frame to its results.
constexpr unsigned kPlaybackFrom = 1128;
constexpr unsigned kPlaybackTo = 1500;
constexpr unsigned kPlaybackInPlay = 1300;  // saved to be looked at
// The recorded run: seeded play from the start of stage 1, saved to the first slot.
constexpr int kRecordedFrames = 300;
constexpr unsigned kRecordingSeed = 11;

// Frames are counted from the session's start: the count is the process's.
void PassTo(GameSession& game, unsigned before, unsigned frame, int padWord) {
  while (DDrawTestPresentCount() - before < frame) ASSERT_TRUE(game.Pass(padWord));
  ASSERT_EQ(DDrawTestPresentCount() - before, frame);
}

// The program from its start with two drawing threads, its frames captured, until the
// session ends; the environment's thread count comes back afterwards.
class BrowserSession {
 public:
  explicit BrowserSession(DrawingPath path) : threads_(DrawThreads()), path_(path) { SetDrawThreads(2); }
  ~BrowserSession() {
    DDrawTestCapturePresents(false);
    game_.End();
    SetDrawThreads(threads_);
  }
  void Start() {
    DDrawTestCapturePresents(true);
    before_ = DDrawTestPresentCount();
    ASSERT_EQ(game_.Start(path_), 0);
  }
  void PassTo(unsigned frame, int padWord = 0) { ::PassTo(game_, before_, frame, padWord); }
  GameSession& game() { return game_; }

 private:
  int threads_;
  DrawingPath path_;
  GameSession game_;
  unsigned before_ = 0;
};

const char* PathName(DrawingPath path) { return path == DrawingPath::kDevice ? "device" : "software"; }

std::string ShownFramePng(const std::string& name) {
  DDrawTestImage shown;
  if (!DDrawTestLastPresentedFrame(&shown)) return "";
  Canvas canvas(shown.width, shown.height, Colour{});
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    const std::uint32_t pixel = shown.pixels[i];
    canvas.pixels[i] = Colour{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                              static_cast<std::uint8_t>(pixel)};
  }
  const std::string path = (TestFrameFolder() / (name + ".png")).string();
  return WritePngFile(path, canvas) ? path : "";
}

void ExpectShownFrame(const std::string& name) { ExpectGoldenFrame(ShownFramePng(name), name); }

class BrowserFrames : public testing::TestWithParam<DrawingPath> {};

TEST_P(BrowserFrames, TheTitleAndAfterAction1TheMainMenu) {
  const std::string path = PathName(GetParam());
  BrowserSession session(GetParam());
  session.Start();
  session.PassTo(kTitleFrame);
  EXPECT_EQ(Scene, kSceneTitle);
  EXPECT_EQ(MenuState.page, 3.0f) << "the title picture";
  ExpectShownFrame("browser-title-" + path);
  session.PassTo(kTitleFrame + kHeldFrames, kPadFire);
  session.PassTo(kMenuFrame);
  EXPECT_EQ(MenuState.page, 6.0f) << "the main menu";
  ExpectShownFrame("browser-menu-" + path);
}

INSTANTIATE_TEST_SUITE_P(Paths, BrowserFrames, testing::Values(DrawingPath::kDevice, DrawingPath::kSoftware),
                         [](const testing::TestParamInfo<DrawingPath>& info) { return PathName(info.param); });

std::string RecordedRun() {
  GameSession recorder;
  EXPECT_EQ(recorder.Start(), 0);
  StartAGame(recorder);
  PlayScript(recorder, RandomPlay(kRecordedFrames, kRecordingSeed));
  SaveTheRecording(1);
  return recorder.folder().Read(ReplayFileName(1));
}

// The page is given the recorded file (browser-replay.dat) in its first slot.
TEST(BrowserReplay, ARecordedRunChosenByKeysPlaysBackToTheSameFrames) {
  const std::string replay = RecordedRun();
  ASSERT_FALSE(replay.empty());
  ExpectGoldenBytes("browser-replay.dat", replay);

  BrowserSession session(DrawingPath::kDevice);
  session.game().folder().Write(ReplayFileName(1), replay);
  session.Start();
  for (const Press& press : kToTheReplay) {
    session.PassTo(press.at);
    session.PassTo(press.at + press.held, press.padWord);
  }
  session.PassTo(kPlaybackFrom);
  ASSERT_EQ(ReplayMode, kReplayPlayback) << "the keys did not start the playback";
  DDrawTestCapturePresents(true);
  session.PassTo(kPlaybackInPlay);
  EXPECT_EQ(Scene, kScenePlay);
  ShownFramePng("browser-replay-play");
  session.PassTo(kPlaybackTo);
  EXPECT_EQ(Scene, kSceneResults) << "the playback has not ended";
  char digest[64];
  std::snprintf(digest, sizeof digest, "%016" PRIx64 "\n", DDrawTestCapturedFramesDigest());
  ExpectGoldenBytes("browser-replay-frames.txt", digest);
  ShownFramePng("browser-replay-end");
}

}  // namespace
