// A DirectDraw object on an SDL window (SDL's dummy video in tests), with helpers to make
// surfaces and read their pixels.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ddraw/ddraw.h"
#include "testing.h"
#include "window/hwnd.h"

// An RGB pixel format with the given bit count and masks (alpha pixels when a != 0).
inline DDPIXELFORMAT FormatOf(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
  // The descriptor is zero-initialised, so every field not set here stays 0. DDPF_ALPHAPIXELS is
  // added only when an alpha mask is given; for example, FormatOf(32, 0xFF0000, 0xFF00, 0xFF)
  // yields plain DDPF_RGB.
  DDPIXELFORMAT format{};
  format.dwSize = sizeof(format);
  format.dwFlags = DDPF_RGB | (a != 0 ? DDPF_ALPHAPIXELS : 0);
  format.dwRGBBitCount = bits;
  format.dwRBitMask = r;
  format.dwGBitMask = g;
  format.dwBBitMask = b;
  format.dwRGBAlphaBitMask = a;
  return format;
}

// Each test gets its own SDL video, window, COM apartment and DirectDraw7 object at the normal
// cooperative level. TearDown undoes them in reverse order and resets the test hooks.
class DDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The steps run in order: SDL video before the window, and the window before
    // SetCooperativeLevel, because hwnd() points at window_. A failed ASSERT ends SetUp early, so
    // TearDown checks dd_ and sdlWindow for null before using them.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_.sdlWindow = SDL_CreateWindow("ddraw test", 0, 0, 640, 480, 0);
    ASSERT_NE(window_.sdlWindow, nullptr);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectDraw7, nullptr, 7, IID_IDirectDraw7, reinterpret_cast<void**>(&dd_)), S_OK);
    // Initialize runs before any other call on the new object.
    ASSERT_EQ(dd_->Initialize(nullptr), DD_OK);
    ASSERT_EQ(dd_->SetCooperativeLevel(hwnd(), DDSCL_NORMAL), DD_OK);
  }

  void TearDown() override {
    // The DirectDraw object is released before CoUninitialize and before its window is destroyed.
    if (dd_ != nullptr) dd_->Release();
    CoUninitialize();
    if (window_.sdlWindow != nullptr) SDL_DestroyWindow(window_.sdlWindow);
    SDL_Quit();
    // Hooks are reset last, so capture or fake-desktop settings from one test do not reach the
    // next.
    DDrawTestResetHooks();
  }

  // The handle is the address of window_, so it is valid only for the fixture's lifetime.
  HWND hwnd() { return &window_; }

  static DDPIXELFORMAT Format(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) { return FormatOf(bits, r, g, b, a); }
  // 5 bits red, 6 bits green and 5 bits blue in 16; for example, raw 0xF800 is full red.
  static DDPIXELFORMAT Rgb565() { return Format(16, 0xF800, 0x7E0, 0x1F); }
  // There is no alpha mask, so the top byte of each 32-bit pixel carries nothing.
  static DDPIXELFORMAT Xrgb8888() { return Format(32, 0xFF0000, 0xFF00, 0xFF); }
  // A depth format rather than RGB, for surfaces that are cleared with DepthFill.
  static DDPIXELFORMAT ZBuffer16() {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    format.dwFlags = DDPF_ZBUFFER;
    format.dwZBufferBitDepth = 16;
    format.dwZBitMask = 0xFFFF;
    return format;
  }

  // EXPECT rather than ASSERT, so a failed creation returns nullptr and the test carries on. The
  // caller must Release the surface.
  IDirectDrawSurface7* MakeSurface(DWORD width, DWORD height, const DDPIXELFORMAT& format,
                                   DWORD caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, DWORD caps2 = 0) {
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description.dwWidth = width;
    description.dwHeight = height;
    description.ddpfPixelFormat = format;
    description.ddsCaps = {caps, caps2};
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&description, &surface, nullptr), DD_OK);
    return surface;
  }

  // Only caps are given, so the primary takes its size and pixel format from the display.
  IDirectDrawSurface7* MakePrimary(DWORD caps = DDSCAPS_PRIMARYSURFACE) {
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps = {caps, 0};
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&description, &surface, nullptr), DD_OK);
    return surface;
  }

  // Full screen at width x height x bits with a flipping chain of one back buffer, for
  // the fixture's window unless another is given.
  IDirectDrawSurface7* MakeFlippingChain(DWORD width, DWORD height, DWORD bits, IDirectDrawSurface7** back,
                                         HWND window = nullptr) {
    // The shared dd_ object switches to exclusive full screen before the mode is set. With no
    // window given, this is the fixture's window.
    EXPECT_EQ(dd_->SetCooperativeLevel(window != nullptr ? window : hwnd(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    EXPECT_EQ(dd_->SetDisplayMode(width, height, bits, 0, 0), DD_OK);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    description.dwBackBufferCount = 1;
    // COMPLEX with a back-buffer count of 1 builds a front surface with one attached back buffer.
    // 3DDEVICE lets the chain be a render target.
    description.ddsCaps = {DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE, 0};
    IDirectDrawSurface7* front = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&description, &front, nullptr), DD_OK);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0};
    // The back buffer is written to *back.
    EXPECT_EQ(front->GetAttachedSurface(&caps, back), DD_OK);
    return front;
  }

  // The colour is in the surface's raw pixel format, not 0xRRGGBB. On RGB565, red is 0xF800. A
  // null rect fills the whole surface.
  static HRESULT Fill(IDirectDrawSurface7* surface, DWORD colour, RECT* rect = nullptr) {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = colour;
    return surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }

  static HRESULT DepthFill(IDirectDrawSurface7* surface, DWORD depth) {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillDepth = depth;
    return surface->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL | DDBLT_WAIT, &fx);
  }

  // One raw pixel (2 or 4 bytes) read through Lock.
  static DWORD PixelAt(IDirectDrawSurface7* surface, LONG x, LONG y) {
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    // Locking a 1 × 1 rect makes lpSurface point at pixel (x, y) itself, so the pitch never comes
    // into play.
    RECT one{x, y, x + 1, y + 1};
    EXPECT_EQ(surface->Lock(&one, &description, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    DWORD value = 0;
    // 16 bits gives 2 bytes and 32 bits gives 4. The remaining bytes of value stay 0.
    std::memcpy(&value, description.lpSurface, description.ddpfPixelFormat.dwRGBBitCount / 8);
    EXPECT_EQ(surface->Unlock(&one), DD_OK);
    return value;
  }

  static void PutPixel(IDirectDrawSurface7* surface, LONG x, LONG y, DWORD value) {
    RECT one{x, y, x + 1, y + 1};
    // The pixel is written by a colour fill rather than a lock, so writes to the primary take the
    // Blt path. On failure, the ASSERT returns from this function only.
    ASSERT_EQ(Fill(surface, value, &one), DD_OK);
  }

  // window_ is zero-initialised; SetUp fills in sdlWindow.
  HWND__ window_{};
  IDirectDraw7* dd_ = nullptr;
};
