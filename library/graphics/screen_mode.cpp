/*
 * Sets and changes the screen mode and converts colours to and from the screen's pixel format.
 * ChangeScreenMode tears down the graphs, the graph system, Direct3D, the palette and the screen
 * surfaces, changes the display mode, then reads the new pixel format and rebuilds everything in
 * order. The first change goes through ChangeDisplayMode; later ones replace the DirectDraw object
 * and set the mode directly. Both fall back to the old mode and then to 640 x 480 x 16, and
 * changes are paced about two seconds apart. ScreenMode, RenderModeFlags and the format read by
 * SetupScreenPixelFormat are the shared state that the colour helpers and flag queries read.
 */
#include "graphics/screen_mode.h"

#include <algorithm>

#include "core/library_startup.h"
#include "core/log.h"
#include "core/main_window.h"
#include "core/screen_log.h"
#include "graphics/dd_pixel_format.h"
#include "graphics/draw_state.h"
#include "graphics/font_record.h"
#include "graphics/fonts.h"
#include "graphics/graph_records.h"
#include "graphics/graph_system.h"
#include "graphics/graphics_fatal.h"
#include "graphics/device_services.h"
#include "graphics/surface_2d.h"
#include "kernel/threads.h"
#include "winmm/time.h"

ScreenModeRecord ScreenMode;
RenderModeFlagsRecord RenderModeFlags;
ScreenSurfacesRecord ScreenSurfaces;
VBlankTimingRecord VBlankTiming = kVBlankTimingUnmeasured;
int ScreenColorKind = SCREEN_OTHER;

namespace {

constexpr int kMaxScreenSide = 8192;
constexpr DWORD kModeChangeGap = 2060;

// Both are filled by SetupScreenPixelFormat after each mode change; the query functions hand out
// pointers to them, whose contents change at the next mode change.
PixelFormat g_screenFormat;
DDPIXELFORMAT g_screenDDFormat;

bool SameMode(int width, int height, int bits, int refresh) {
  return width == ScreenMode.width && height == ScreenMode.height && bits == ScreenMode.bits &&
         refresh == ScreenMode.refresh;
}

// Mode changes keep at least 2060 ms between them (60 ms after a long pause).
void PaceModeChange() {
  const DWORD now = timeGetTime();
  const DWORD last = static_cast<DWORD>(VBlankTiming.lastModeChange);
  // lastModeChange 0 means no change yet, and the unsigned subtraction keeps the gap right across
  // a timeGetTime wrap. Example: last 10000 and now 11000 sleeps 1060 ms; now 12500 is a pause
  // over 1999 ms and sleeps only 60.
  if (VBlankTiming.lastModeChange == 0 || now - last > 1999) {
    Sleep(60);
  } else if (last + kModeChangeGap > now) {
    Sleep(last + kModeChangeGap - now);
  }
  VBlankTiming.lastModeChange = static_cast<int>(timeGetTime());
  // Stored as 1 rather than 0 so that a change made at timer value 0 is not taken for no change at
  // all.
  if (VBlankTiming.lastModeChange == 0) VBlankTiming.lastModeChange = 1;
}

// The first change, before DirectDraw is initialised: tries the requested mode, then the old one,
// then 640 x 480 x 16; returns 0 for the request or the old mode, -2 for the default, and a fatal
// error when even that fails. Zero sizes and depth take the default values first.
int FirstDisplayModeChange(int oldWidth, int oldHeight, int oldBits, int oldRefresh) {
  if (!IsWindowed()) ApplyWindowStyle();
  int desktopWidth = 0;
  int desktopHeight = 0;
  GetDesktopMode(&desktopWidth, &desktopHeight, nullptr);
  if (ScreenMode.width == 0) ScreenMode.width = 640;
  if (ScreenMode.height == 0) ScreenMode.height = 480;
  if (ScreenMode.bits == 0) ScreenMode.bits = 16;
  const auto tryMode = [&]() {
    // ScreenMode.bits, the cooperative flags and displayModeChanged are passed as outputs.
    return ChangeDisplayMode(GetDirectDrawObject(), desktopWidth, desktopHeight, ScreenMode.width, ScreenMode.height,
                             ScreenMode.bits, &ScreenMode.bits, &RenderModeFlags.cooperativeFlags, IsWindowed(),
                             &RenderModeFlags.displayModeChanged, GetMainWindow());
  };
  if (tryMode() == 0) return 0;
  // An old mode equal to the request that just failed (with refresh 0) is not tried again, nor is
  // one with a zero side or depth.
  const bool oldIsRequest = oldWidth == ScreenMode.width && oldHeight == ScreenMode.height &&
                            oldBits == ScreenMode.bits && oldRefresh == 0;
  ScreenMode.width = oldWidth;
  ScreenMode.height = oldHeight;
  ScreenMode.bits = oldBits;
  ScreenMode.refresh = oldRefresh;
  if (!IsWindowed()) ApplyWindowStyle();
  if (!oldIsRequest && oldWidth > 0 && oldHeight > 0 && oldBits > 0 && tryMode() == 0) return 0;
  ScreenMode.width = 640;
  ScreenMode.height = 480;
  ScreenMode.bits = 16;
  ScreenMode.refresh = 0;
  if (IsWindowed()) ApplyWindowStyle();
  if (tryMode() != 0) return GraphicsFatalError("予期せぬ画面モード変更不能現象が起きました\n");
  return -2;
}

bool CooperativeLevelAccepted(HRESULT result) {
  return result == DD_OK || result == DDERR_EXCLUSIVEMODEALREADYSET || result == DDERR_HWNDALREADYSET ||
         result == DDERR_HWNDSUBCLASSED;
}

// A later change: the old 2-D surfaces, clipper and DirectDraw object go, and a new object is made
// with its cooperative level set; windowed mode stops there and returns 0, while full screen goes
// on to set the display mode.
int LaterDisplayModeChange(int oldWidth, int oldHeight, int oldBits) {
  DeleteAllSurface2D();
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放します\n");
  ReleaseWindowClipper();
  ReleaseDirectDrawObjectOnly();
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放しました\n");
  IDirectDraw7* dd = nullptr;
  if (CreateDirectDrawWithInfo(&dd) != 0) {
    return GraphicsFatalError("DirectDraw オブジェクトの作成処理時にエラーが発生しました");
  }
  HWND window = GetMainWindow();
  if (IsWindowed()) {
    if (dd->SetCooperativeLevel(window, DDSCL_NORMAL) != DD_OK) {
      return GraphicsFatalError("DirectDrawの協調レベルの設定に失敗しました、ソフトを終了します");
    }
    RenderModeFlags.cooperativeFlags = DDSCL_NORMAL;
  } else {
    if (!CooperativeLevelAccepted(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
      return GraphicsFatalError("DirectDrawの協調レベルの設定に失敗しました、ソフトを終了します");
    }
    RenderModeFlags.cooperativeFlags = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
  }
  // The old clipper died with the old object.
  CreateWindowClipper();
  // Stays 0 in windowed mode; only a display mode set below marks it 1.
  RenderModeFlags.displayModeChanged = 0;
  if (IsWindowed()) return 0;
  int result = 0;
  LogWrite("画面解像度を変更します... ");
  // Fallback chain: the request with its refresh, the request at refresh 0, the old size and
  // depth, then 640 x 480 x 16, which returns -2; refresh stays 0 after the first failure.
  // Example: a refused 24-bit request ends at the old mode with result 0 when that mode can be set
  // again.
  if (dd->SetDisplayMode(ScreenMode.width, ScreenMode.height, ScreenMode.bits, ScreenMode.refresh, 0) != DD_OK) {
    ScreenMode.refresh = 0;
    if (dd->SetDisplayMode(ScreenMode.width, ScreenMode.height, ScreenMode.bits, 0, 0) != DD_OK) {
      ScreenMode.width = oldWidth;
      ScreenMode.height = oldHeight;
      ScreenMode.bits = oldBits;
      if (dd->SetDisplayMode(oldWidth, oldHeight, oldBits, 0, 0) != DD_OK) {
        ScreenMode.width = 640;
        ScreenMode.height = 480;
        ScreenMode.bits = 16;
        result = -2;
        if (dd->SetDisplayMode(640, 480, 16, 0, 0) != DD_OK) {
          return GraphicsFatalError("予期せぬ画面モード変更不能現象が起きました2\n");
        }
      }
    }
  }
  RenderModeFlags.displayModeChanged = 1;
  LogWrite("成功しました\n");
  return result;
}

}  // namespace

// Returns 0 when the mode now in force is exactly the one asked for, -2 when it fell back to 640 x
// 480 x 16, and -1 otherwise, including when nothing changed; -1 in any argument keeps the current
// value.
int SetScreenModeBody(int width, int height, int bits, int refresh) {
  // Every graph is freed even when the arguments are rejected below.
  FreeAllGraphs(0);
  if (width == -1) width = ScreenMode.width;
  if (height == -1) height = ScreenMode.height;
  if (bits == -1) bits = ScreenMode.bits;
  if (refresh == -1) refresh = ScreenMode.refresh;
  // 24 bits passes here: the display-mode step refuses it and falls back.
  if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide || refresh < 0 ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    return -1;
  }
  const int oldWidth = ScreenMode.width;
  const int oldHeight = ScreenMode.height;
  const int oldBits = ScreenMode.bits;
  const int oldRefresh = ScreenMode.refresh;
  ScreenMode.requestedBits = bits;
  if (ChangeScreenMode(width, height, bits, 0, refresh) == -1) return -1;
  // ScreenMode now holds what SetupScreenPixelFormat read back, so a depth the display replaced
  // makes this false.
  if (SameMode(width, height, bits, refresh)) return 0;
  if (ScreenMode.width == oldWidth && ScreenMode.height == oldHeight && ScreenMode.bits == oldBits &&
      ScreenMode.refresh == oldRefresh) {
    return -1;
  }
  if (SameMode(640, 480, 16, 0)) return -2;
  return -1;
}

// force 1 rebuilds everything even for the current mode. Before the library starts, or with no
// DirectDraw object, only the values are stored and 0 is returned.
int ChangeScreenMode(int width, int height, int bits, int force, int refresh) {
  const bool layerUp = RenderModeFlags.directDrawInitialised != 0;
  const std::uint32_t keptTransparent = DrawState.transparentColor;
  if (width == -1) width = ScreenMode.width;
  if (height == -1) height = ScreenMode.height;
  if (bits == -1) bits = ScreenMode.bits;
  if (refresh == -1) refresh = ScreenMode.refresh;
  if (SameMode(width, height, bits, refresh) && force == 0) return 0;

  const int oldWidth = ScreenMode.width;
  const int oldHeight = ScreenMode.height;
  const int oldBits = ScreenMode.bits;
  const int oldRefresh = ScreenMode.refresh;
  ScreenMode.width = width;
  ScreenMode.height = height;
  ScreenMode.bits = bits;
  if ((!IsLibraryInitialised() && !IsLibraryInitialising()) || GetDirectDrawObject() == nullptr) {
    ScreenMode.refresh = refresh;
    return 0;
  }
  LogWrite("画面モード変更処理を開始します\n");
  IncreaseLogIndent();
  // The built-in font is made again at the new mode with the same size and thickness.
  char fontFace[kFontFaceSize] = "";
  int fontSize = -1;
  int fontThickness = -1;
  // Asked before the teardown below frees the fonts; only a successful query makes the font be
  // rebuilt afterwards.
  const bool hadBuiltinFont = QueryFontInfo(fontFace, &fontSize, &fontThickness, GetBuiltinFontHandle()) == 0;
  // -1 matches neither 0 nor 1, so the next SetFlipToGdiMode call is not skipped as unchanged.
  RenderModeFlags.effectiveFlipToGdi = -1;
  ScreenMode.refresh = refresh;
  PaceModeChange();

  FreeAllGraphs(0);
  EndGraphSystem();
  EndDirect3D();
  ReleaseScreenPalette();
  ReleaseScreenSurfaces();

  const int result =
      layerUp ? LaterDisplayModeChange(oldWidth, oldHeight, oldBits) : FirstDisplayModeChange(oldWidth, oldHeight, oldBits, oldRefresh);
  if (result == -1) {
    DecreaseLogIndent();
    return -1;
  }

  // Read before the surfaces are made; it also sets ScreenMode.bits to the display's real depth.
  SetupScreenPixelFormat();
  if (IsWindowed()) ApplyWindowStyle();
  if (CreateScreenSurfaces() != 0) {
    DecreaseLogIndent();
    return LogWrite("DirectDrawSurface の初期化に失敗しました\n");
  }
  // Direct3D is started only for hardware rendering to video-memory surfaces, and before
  // StartGraphSystem, whose device check sets what Is3DPathUsable reports.
  if (!RenderModeFlags.systemMemorySurfaces && !RenderModeFlags.softwareRender) InitDirect3D();
  StartGraphSystem();
  if (hadBuiltinFont) RebuildDefaultFont(fontFace, fontSize, fontThickness);
  InitScreenLog();
  CreateScreenPalette();

  if (!IsMemImgScreenMode()) ChooseBlitMethod();
  MeasureFrameTime();

  // StartGraphSystem zeroed the draw state, so the transparent colour from before is put back; on
  // the first change it is left as the start set it.
  if (layerUp) DrawState.transparentColor = keptTransparent;
  DecreaseLogIndent();
  LogWrite("画面モード変更処理は正常に終了しました\n");
  ProcessMessageBody();
  ResetPresentCount();
  return result;
}

int SetHardwareRenderFlag(int useHardware) {
  RenderModeFlags.softwareRender = useHardware ? 0 : 1;
  if (GetDirectDrawObject() == nullptr) return 0;
  const int target = DrawState.target;
  FreeAllGraphs(0);
  // The draw target is chosen again afterwards because StartGraphSystem resets it to the front.
  ChangeScreenMode(-1, -1, -1, 1, -1);
  if (target == kDrawTargetFront || target == kDrawTargetBack) SetDrawTargetBody(target);
  return 0;
}

int SetSystemMemorySurfaceFlag(int flag) {
  RenderModeFlags.systemMemorySurfaces = flag;
  return 0;
}

int SetSyncToVBlankBody(int flag) {
  RenderModeFlags.syncToVBlank = flag;
  return 0;
}

int SetFlipToGdiMode(int flag) {
  // There is no window menu, so only the flag turns the mode on.
  const int effective = flag == 1 ? 1 : 0;
  if (effective == RenderModeFlags.effectiveFlipToGdi) return 0;
  RenderModeFlags.flipToGdi = flag;
  if (GetDirectDrawObject() == nullptr) return 0;
  // Noted before the targets are chosen again: choosing one waits while the window is
  // inactive in full screen, and every pass of that wait's pump sets the mode again.
  RenderModeFlags.effectiveFlipToGdi = effective;
  if (effective == 1) GetDirectDrawObject()->FlipToGDISurface();
  const RECT clip = DrawState.clip;
  const int target = DrawState.target;
  SetDrawTargetBody(kDrawTargetBack);
  SetDrawTargetBody(kDrawTargetFront);
  SetDrawTargetBody(target);
  // The clip saved before the targets were chosen again is put back.
  SetClipRectBody(clip.left, clip.top, clip.right, clip.bottom);
  return 0;
}

int ReapplyScreenDisplayMode() {
  int desktopWidth = 0;
  int desktopHeight = 0;
  GetDesktopMode(&desktopWidth, &desktopHeight, nullptr);
  return ChangeDisplayMode(GetDirectDrawObject(), desktopWidth, desktopHeight, ScreenMode.width, ScreenMode.height,
                           ScreenMode.bits, &ScreenMode.bits, &RenderModeFlags.cooperativeFlags, IsWindowed(),
                           &RenderModeFlags.displayModeChanged, GetMainWindow());
}

int SetupScreenPixelFormat() {
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  GetDirectDrawObject()->GetDisplayMode(&description);
  g_screenDDFormat = description.ddpfPixelFormat;
  g_screenFormat = PixelFormat{};
  PixelFormatFromDDPixelFormat(&g_screenDDFormat, &g_screenFormat);
  LogWrite("カラー情報\n");
  IncreaseLogIndent();
  LogPrintf("A:%08x  B:%08x  G:%08x  B:%08x", g_screenFormat.maskA, g_screenFormat.maskR, g_screenFormat.maskG,
            g_screenFormat.maskB);
  DecreaseLogIndent();
  ScreenMode.bits = static_cast<int>(g_screenDDFormat.dwRGBBitCount);
  const std::uint32_t r = g_screenFormat.maskR;
  const std::uint32_t g = g_screenFormat.maskG;
  const std::uint32_t b = g_screenFormat.maskB;
  if (r == 0xF800 && g == 0x7E0 && b == 0x1F) {
    ScreenColorKind = SCREEN_RGB565;
  } else if (r == 0x7C00 && g == 0x3E0 && b == 0x1F) {
    ScreenColorKind = SCREEN_RGB555;
  } else if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
    ScreenColorKind = SCREEN_XRGB8888;
  } else {
    ScreenColorKind = SCREEN_OTHER;
  }
  return 0;
}

const PixelFormat* QueryScreenPixelFormat() { return &g_screenFormat; }
DDPIXELFORMAT* GetScreenDDPixelFormatBody() { return &g_screenDDFormat; }

const PixelFormat* QueryMemImgScreenPixelFormat() {
  return GetStandardPixelFormat(MemImgKindForDepth(GetRequestedColorBitDepth()), 0, 0);
}

std::uint32_t MakeScreenColorBody(int r, int g, int b) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  // In 8-bit modes the result is the palette index nearest in squared RGB distance; ties keep the
  // lowest index, and with no palette every entry reads as black, giving 0.
  if (ScreenMode.bits == 8) {
    std::uint32_t best = 0;
    int bestDistance = 0xFFFFFF;
    PALETTEENTRY entries[256] = {};
    if (GetScreenPalette() != nullptr) GetScreenPalette()->GetEntries(0, 0, 256, entries);
    for (std::uint32_t i = 0; i < 256; ++i) {
      const int dr = r - entries[i].peRed;
      const int dg = g - entries[i].peGreen;
      const int db = b - entries[i].peBlue;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    return best;
  }
  // Software rendering builds colours in the in-memory format of the requested depth, not the
  // display's.
  const PixelFormat* format = IsSoftwareRenderMode() ? QueryMemImgScreenPixelFormat() : &g_screenFormat;
  // Keeps the top width bits of each 8-bit channel and shifts them into place; noUseMask sets the
  // unused bits. Example for RGB565 (shifts 11, 5, 0): 255, 128, 0 gives 0xF800 + 0x400 + 0 =
  // 0xFC00.
  const auto channel = [](int value, int width, int shift) -> std::uint32_t {
    return width == 0 ? 0 : (static_cast<std::uint32_t>(value) >> (8 - width)) << shift;
  };
  return channel(r, format->widthR, format->shiftR) + channel(g, format->widthG, format->shiftG) +
         channel(b, format->widthB, format->shiftB) + format->noUseMask;
}

int SplitScreenColor(std::uint32_t colour, int* r, int* g, int* b) {
  if (ScreenMode.bits == 8) {
    if (colour > 255) return -1;
    PALETTEENTRY entries[256] = {};
    if (GetScreenPalette() != nullptr) GetScreenPalette()->GetEntries(0, 0, 256, entries);
    *r = entries[colour].peRed;
    *g = entries[colour].peGreen;
    *b = entries[colour].peBlue;
    return 0;
  }
  // Colours of software rendering are made in the in-memory format.
  const PixelFormat* format = IsSoftwareRenderMode() ? QueryMemImgScreenPixelFormat() : &g_screenFormat;
  // Scales each field back to 0-255. Example for RGB565: green field 32 gives 32 * 255 / 63 = 129,
  // so MakeScreenColorBody's 128 comes back as 129.
  const auto channel = [colour](std::uint32_t mask, int shift, int width) {
    if (width == 0) return 0;
    return static_cast<int>(((colour & mask) >> shift) * 255 / ((1u << width) - 1));
  };
  *r = channel(format->maskR, format->shiftR, format->widthR);
  *g = channel(format->maskG, format->shiftG, format->widthG);
  *b = channel(format->maskB, format->shiftB, format->widthB);
  return 0;
}

int GetScreenModeSizeBody(int* width, int* height) {
  if (width != nullptr) *width = ScreenMode.width != 0 ? ScreenMode.width : 640;
  if (height != nullptr) *height = ScreenMode.height != 0 ? ScreenMode.height : 480;
  return 0;
}

int GetSyncToVBlank() { return RenderModeFlags.syncToVBlank; }
int GetFlipToGdiMode() { return RenderModeFlags.flipToGdi; }
int GetSystemMemorySurfaceFlag() { return RenderModeFlags.systemMemorySurfaces; }
int IsSoftwareRenderMode() { return RenderModeFlags.softwareRender; }
int IsDisplayModeChanged() { return RenderModeFlags.displayModeChanged; }
int GetRequestedColorBitDepth() { return ScreenMode.requestedBits != 0 ? ScreenMode.requestedBits : 16; }
int IsMemImgScreenMode() { return RenderModeFlags.softwareRender && ScreenMode.bits != 8; }
int IsDirectDrawInUse() { return 1; }
IDirectDrawSurface7* GetDrawTargetSurface() { return ScreenSurfaces.targetSurface; }
IDirectDrawSurface7* GetPrimarySurface() { return ScreenSurfaces.primary; }
IDirectDrawSurface7* GetBackSurface() { return ScreenSurfaces.back; }
IDirectDrawSurface7* GetWorkSurface() { return ScreenSurfaces.work; }
int IsDrawTargetPrimaryInWindow() {
  return IsWindowed() && ScreenSurfaces.targetSurface != nullptr && ScreenSurfaces.targetSurface == ScreenSurfaces.primary;
}
