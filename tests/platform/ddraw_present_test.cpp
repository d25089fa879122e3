// Writes to the primary reach the window: the client area in window mode, the whole mode
// scaled to the window in full screen, only on the thread that set the cooperative level.
#include <thread>

#include "ddraw_fixture.h"
#include "window/window.h"

namespace {

std::uint32_t At(const DDrawTestImage& image, int x, int y) {
  // Row-major order: y is widened to size_t before it is multiplied by the row width.
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

}  // namespace

// Capture is switched on after the base SetUp, so each test can count presents and read the last
// frame. The base TearDown resets it.
class DDrawPresent : public DDrawTest {
 protected:
  void SetUp() override {
    DDrawTest::SetUp();
    DDrawTestCapturePresents(true);
  }
};

TEST_F(DDrawPresent, WindowShowsItsClientAreaOfThePrimary) {
  // With the window at (100, 50), point (100, 50) of the desktop-sized primary is client pixel (0,
  // 0).
  SDL_SetWindowPosition(window_.sdlWindow, 100, 50);
  IDirectDrawSurface7* primary = MakePrimary();
  unsigned before = DDrawTestPresentCount();
  // This rect lies wholly outside the client area, which covers 100..740 by 50..530.
  RECT elsewhere{900, 600, 1000, 700};
  ASSERT_EQ(Fill(primary, 0xFFFFFF, &elsewhere), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before);  // not in the window: nothing to show

  RECT client{100, 50, 740, 530};
  // Each fill that touches the client area presents once, giving the two counted below.
  ASSERT_EQ(Fill(primary, 0x203040, &client), DD_OK);
  RECT corner{100, 50, 110, 60};
  ASSERT_EQ(Fill(primary, 0xFF0000, &corner), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before + 2);
  DDrawTestImage frame;
  ASSERT_TRUE(DDrawTestLastPresentedFrame(&frame));
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  // corner covers primary 100..109 by 50..59, so client pixels 0..9 are red and pixel 10 already
  // shows the background.
  EXPECT_EQ(At(frame, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(frame, 9, 9), 0xFF0000u);
  EXPECT_EQ(At(frame, 10, 10), 0x203040u);
  EXPECT_EQ(At(frame, 639, 479), 0x203040u);
  primary->Release();
}

TEST_F(DDrawPresent, OnlyPrimaryWritesPresentAndReadOnlyLocksDoNot) {
  IDirectDrawSurface7* primary = MakePrimary();
  // An offscreen surface: writes to it never present.
  IDirectDrawSurface7* back = MakeSurface(640, 480, Xrgb8888(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
  unsigned before = DDrawTestPresentCount();
  ASSERT_EQ(Fill(back, 0x00FF00), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before);
  RECT client{0, 0, 640, 480};
  ASSERT_EQ(primary->Blt(&client, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before + 1);

  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  // A read-only lock and unlock leaves the count unchanged. The write-only lock that follows
  // presents once, on Unlock.
  ASSERT_EQ(primary->Lock(&client, &description, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  ASSERT_EQ(primary->Unlock(&client), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before + 1);
  ASSERT_EQ(primary->Lock(&client, &description, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
  // Only pixel (0, 0) is changed; pixel (1, 0) still shows the green copied in by the Blt.
  static_cast<std::uint32_t*>(description.lpSurface)[0] = 0x0000FF;
  ASSERT_EQ(primary->Unlock(&client), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before + 2);
  DDrawTestImage frame;
  ASSERT_TRUE(DDrawTestLastPresentedFrame(&frame));
  EXPECT_EQ(At(frame, 0, 0), 0x0000FFu);
  EXPECT_EQ(At(frame, 1, 0), 0x00FF00u);
  back->Release();
  primary->Release();
}

TEST_F(DDrawPresent, FullScreenModeIsScaledToTheWindow) {
  IDirectDrawSurface7* back = nullptr;
  // A 640 × 480 mode at 16 bits, so the fills below use raw 5-6-5 values.
  IDirectDrawSurface7* front = MakeFlippingChain(640, 480, 16, &back);
  // Left half red, right half blue, one green pixel at (320, 240).
  RECT left{0, 0, 320, 480};
  RECT right{320, 0, 640, 480};
  // In 5-6-5, 0xF800 is red, 0x001F is blue and 0x07E0 is green.
  ASSERT_EQ(Fill(back, 0xF800, &left), DD_OK);
  ASSERT_EQ(Fill(back, 0x001F, &right), DD_OK);
  PutPixel(back, 320, 240, 0x07E0);
  unsigned before = DDrawTestPresentCount();
  // The flip shows the back buffer and presents once.
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(DDrawTestPresentCount(), before + 1);

  // The dummy display's window is 1024 x 768 in full screen: a scale of 1.6.
  DDrawTestImage frame;
  ASSERT_TRUE(DDrawTestLastPresentedFrame(&frame));
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  EXPECT_EQ(At(frame, 0, 0), 0xFF0000u);
  // The centre of (510, 300) falls at source x = 510.5 / 1.6 − 0.5 ≈ 318.6, between two red
  // pixels.
  EXPECT_EQ(At(frame, 510, 300), 0xFF0000u);
  EXPECT_EQ(At(frame, 1023, 767), 0x0000FFu);
  // Centre 513.5 / 1.6 − 0.5 = 320.4375 and 385.5 / 1.6 − 0.5 = 240.4375, so pixel (320, 240)
  // weighs 0.5625 along each axis.
  EXPECT_EQ(At(frame, 513, 385), 0x0050AEu);  // bilinear: 0.5625² of the green pixel, the rest blue
  back->Release();
  front->Release();
}

// Default message handling only, for the window class registered in the test below.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The chain outlives its window: flips then show nothing and report the primary lost.
TEST_F(DDrawPresent, AWindowThatIsGoneIsNotPresentedTo) {
  // The class is unregistered at the end, so its name can be registered again.
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = "DDrawPresentGone";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  // A window apart from the fixture's, so it can be destroyed while the chain still uses it.
  HWND window = CreateWindowExA(0, "DDrawPresentGone", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  IDirectDrawSurface7* back = nullptr;
  IDirectDrawSurface7* front = MakeFlippingChain(640, 480, 32, &back, window);
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  const unsigned shown = DDrawTestPresentCount();
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);  // the flip that finds the window gone
  // Every later flip or fill on the chain reports the surface lost.
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(Fill(front, 0xFFFFFF), DDERR_SURFACELOST);
  // No frame was presented once the window was gone.
  EXPECT_EQ(DDrawTestPresentCount(), shown);
  back->Release();
  front->Release();
  EXPECT_TRUE(UnregisterClassA("DDrawPresentGone", nullptr));
}

TEST_F(DDrawPresent, WritesFromAnotherThreadWaitForTheGameThread) {
  IDirectDrawSurface7* primary = MakePrimary();
  unsigned before = DDrawTestPresentCount();
  RECT client{0, 0, 640, 480};
  // The fill from a thread that did not set the cooperative level succeeds but does not present.
  // Its grey still reaches the primary and shows at (600, 400) below.
  std::thread other([&] { EXPECT_EQ(Fill(primary, 0x808080, &client), DD_OK); });
  other.join();
  EXPECT_EQ(DDrawTestPresentCount(), before);

  RECT dot{5, 5, 6, 6};
  ASSERT_EQ(Fill(primary, 0xFFFFFF, &dot), DD_OK);  // shows the whole window again
  EXPECT_EQ(DDrawTestPresentCount(), before + 1);
  DDrawTestImage frame;
  ASSERT_TRUE(DDrawTestLastPresentedFrame(&frame));
  EXPECT_EQ(At(frame, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(At(frame, 600, 400), 0x808080u);
  primary->Release();
}

TEST_F(DDrawPresent, ReadPrimaryWidensSixteenBitPixels) {
  // A 16-bit fake desktop makes the primary's pixels 5-6-5.
  DDrawTestFakeDesktop(640, 480, 16);
  IDirectDrawSurface7* primary = MakePrimary();
  PutPixel(primary, 1, 0, 0xFFFF);
  PutPixel(primary, 2, 0, 0x8410);
  DDrawTestImage image;
  ASSERT_TRUE(DDrawTestReadPrimary(&image));
  EXPECT_EQ(image.width, 640);
  // A pixel that was never written reads as 0.
  EXPECT_EQ(At(image, 0, 0), 0u);
  EXPECT_EQ(At(image, 1, 0), 0xFFFFFFu);
  // 0x8410 splits into r = 16, g = 32 and b = 16. Widened, these become 16 << 3 | 16 >> 2 = 0x84
  // and 32 << 2 | 32 >> 4 = 0x82.
  EXPECT_EQ(At(image, 2, 0), 0x848284u);
  primary->Release();
}
