// The frames the browser build's tests (tests/web/page_test.mjs) hold the page at and
// compare with these goldens: the program from its start, on the clock of these tests
// and with two drawing threads, whatever the environment asks (the clock steps with
// every reading, and the drawing threads' count changes how many a frame takes), at a frame of the title, and
// after action 1 held for a few frames there, at a frame of the main menu. The frames
// are counted as shown.
#include <gtest/gtest.h>

#include <string>

#include "../support/save_frame.h"
#include "core/game_state.h"
#include "game_session.h"
#include "golden_frame.h"
#include "png_file.h"
#include "testing.h"
#include "workers/tile_frame.h"

namespace {

// As tests/web/page_test.mjs has them.
constexpr unsigned kTitleFrame = 1000;
constexpr unsigned kHeldFrames = 4;
constexpr unsigned kMenuFrame = 1060;

// Frames are counted from the session's start: the count is the process's.
void PassTo(GameSession& game, unsigned before, unsigned frame, int padWord) {
  while (DDrawTestPresentCount() - before < frame) ASSERT_TRUE(game.Pass(padWord));
  ASSERT_EQ(DDrawTestPresentCount() - before, frame);
}

void ExpectShownFrame(const std::string& name) {
  DDrawTestImage shown;
  ASSERT_TRUE(DDrawTestLastPresentedFrame(&shown));
  Canvas canvas(shown.width, shown.height, Colour{});
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    const std::uint32_t pixel = shown.pixels[i];
    canvas.pixels[i] = Colour{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                              static_cast<std::uint8_t>(pixel)};
  }
  const std::string path = (TestFrameFolder() / (name + ".png")).string();
  ASSERT_TRUE(WritePngFile(path, canvas));
  ExpectGoldenFrame(path, name);
}

TEST(BrowserFrames, TheTitleAndAfterAction1TheMainMenu) {
  const int threads = DrawThreads();
  SetDrawThreads(2);
  GameSession game;
  DDrawTestCapturePresents(true);
  const unsigned before = DDrawTestPresentCount();
  ASSERT_EQ(game.Start(), 0);
  PassTo(game, before, kTitleFrame, 0);
  EXPECT_EQ(Scene, kSceneTitle);
  EXPECT_EQ(MenuState.page, 3.0f) << "the title picture";
  ExpectShownFrame("browser-title-device");
  PassTo(game, before, kTitleFrame + kHeldFrames, kPadFire);
  PassTo(game, before, kMenuFrame, 0);
  EXPECT_EQ(MenuState.page, 6.0f) << "the main menu";
  ExpectShownFrame("browser-menu-device");
  DDrawTestCapturePresents(false);
  game.End();
  SetDrawThreads(threads);
}

}  // namespace
