// The main window's procedure: activation, painting, closing, display changes, keys
// and characters, the cursor and the window's geometry.
#include "core/character_input.h"
#include "core/input_devices.h"
#include "core/library_startup.h"
#include "core/log.h"
#include "core/main_window.h"
#include "core/sound_system.h"
#include "core/window_state.h"
#include "graphics/draw_state.h"
#include "graphics/graph_system.h"
#include "graphics/graphics_workers.h"
#include "graphics/movies.h"
#include "graphics/screen_mode.h"
#include "graphics/surface_2d.h"
#include "graphics/surface_3d_data.h"
#include "window/desktop.h"
#include "window/window.h"

namespace {

// When the window becomes active, the 2-D surfaces and 3-D data are restored first. In full
// screen, if the surfaces were lost while inactive and the library is initialised, the graphics
// objects are rebuilt and the flag is cleared; in every other case the paused movies resume.
// Deactivation pauses movies, unless a full-screen display mode has changed. In that case a
// missing restore hook closes the window and returns before the rumble step, and a registered hook
// marks the surfaces lost for the next activation.
void OnActivate(WindowStateBlock& state) {
  if (state.active) {
    RestoreAllSurface2D();
    RestoreAllSurface3DData();
    if (!state.windowed && state.surfacesLostWhileInactive && IsLibraryInitialised()) {
      RecreateGraphicsObjects();
      state.surfacesLostWhileInactive = 0;
    } else {
      ResumeAllGraphMovies();
    }
    AcquireInputDevices();
  } else if (state.windowed || !IsDisplayModeChanged() || GetDirectDrawObject() == nullptr) {
    PauseAllGraphMovies();
  } else if (!IsGraphRestoreHookSet()) {
    LogWrite("復元関数が登録されていないため終了します\n");
    PostCloseOnce();
    return;
  } else {
    state.surfacesLostWhileInactive = 1;
  }
  ApplyPadRumbleEffects();
}

// inPaint stays set for the whole handler. Before initialisation, BeginPaint/EndPaint fill the
// invalid area black and validate it. Afterwards, only a back-buffer draw target is presented
// here. MainWindowProc then still passes WM_PAINT on to DefWindowProcA.
void OnPaint(HWND window) {
  WindowStateBlock& state = GetWindowStateBlock();
  state.inPaint = 1;
  if (!IsLibraryInitialised()) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
  } else if (GetDrawTarget() == kDrawTargetBack) {
    // The vertical-blank setting is saved and turned off so that presenting from inside WM_PAINT
    // does not wait, then restored.
    const int sync = GetSyncToVBlank();
    SetSyncToVBlankBody(0);
    PresentScreenBody();
    SetSyncToVBlankBody(sync);
  }
  state.inPaint = 0;
}

// A display mode the graphics can follow is taken over; any other closes the window.
void OnDisplayChange(WindowStateBlock& state, WPARAM wParam, LPARAM lParam) {
  // A change seen in full screen, or one made by the library's own mode change, is only recorded.
  if (!state.windowed || state.modeChangeInProgress) {
    state.displayChangeSeen = 1;
    return;
  }
  // For WM_DISPLAYCHANGE, wParam holds the new bits per pixel, and lParam holds the width in its
  // low word and the height in its high word.
  const int newBits = static_cast<int>(wParam);
  const int newWidth = LOWORD(lParam);
  const int newHeight = HIWORD(lParam);
  int width = 0;
  int height = 0;
  int bits = 0;
  QueryScreenMode(&width, &height, &bits);
  // The reported mode equals what QueryScreenMode gives, so nothing has to be rebuilt.
  if (newBits == bits && newWidth == width && newHeight == height) {
    state.displayChangeSeen = 1;
    return;
  }
  // The graphics are kept only when a restore hook is set, the depth is not 24, the depth is
  // unchanged or not 8, and the new size is at least the old one. For example, 32-bit 1920x1080 to
  // 16-bit 1920x1080 passes, while a change to 8-bit or to a smaller width fails.
  if (IsGraphRestoreHookSet() && newBits != 24 && (newBits == bits || newBits != 8) && newWidth >= width &&
      newHeight >= height) {
    // Movie objects are released before the pixel format is rebuilt and the graphics are
    // recreated, then resumed.
    ReleaseAllMovieObjects();
    SetupScreenPixelFormat();
    RecreateGraphicsObjects();
    ResumeAllGraphMovies();
    state.displayChangeSeen = 1;
    return;
  }
  LogWrite("復元関数が登録されていないためか画面が２４ビットカラーに変更されたため終了します\n");
  LogWrite("またはスクリーンが小さすぎるためか色ビット数の違いが大きいためか終了します\n");
  PostCloseOnce();
}

void OnKeyDown(WPARAM virtualKey) {
  if (IsInputCharRingFull()) return;
  // A zero result means the key has no control character, and nothing is pushed; a full ring drops
  // the key before mapping.
  const int character = ControlCharacterOfKey(static_cast<int>(virtualKey));
  if (character != 0) PushInputChar(static_cast<unsigned char>(character));
}

// While the cursor is not shown, mouse messages take it away again.
void KeepCursorHidden(const WindowStateBlock& state) {
  if (state.cursorShown) return;
  // SetCursor(nullptr) removes the shape. ShowCursor(FALSE) lowers the display counter and returns
  // it, so the loop runs until the counter is negative, however many shows came before.
  SetCursor(nullptr);
  while (ShowCursor(FALSE) >= 0) {
  }
}

// Window mode: the client area keeps the screen mode's aspect ratio while its edges
// are dragged; the window scale follows the width.
void OnSizing(WindowStateBlock& state, WPARAM edge, RECT* rect) {
  // Top or bottom drags let the height lead and move the right edge. Other edges let the width
  // lead: top corners move the top so the bottom stays put, and the rest move the bottom. Example:
  // a 640x480 screen mode with the right edge dragged to width 800 gives height 600 and
  // windowScale 1.25. The screen mode's size must be nonzero.
  if (!state.windowed || rect == nullptr) return;
  int screenWidth = 0;
  int screenHeight = 0;
  GetScreenModeSizeBody(&screenWidth, &screenHeight);
  int width = rect->right - rect->left;
  int height = rect->bottom - rect->top;
  const bool heightLeads = edge == WMSZ_TOP || edge == WMSZ_BOTTOM;
  if (heightLeads) {
    width = height * screenWidth / screenHeight;
    rect->right = rect->left + width;
  } else {
    height = width * screenHeight / screenWidth;
    if (edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) {
      rect->top = rect->bottom - height;
    } else {
      rect->bottom = rect->top + height;
    }
  }
  // In both branches, the scale is taken from the width, which is derived when the height leads.
  state.windowScale = static_cast<double>(width) / screenWidth;
}

}  // namespace

// Handled messages fall through to DefWindowProcA unless they return early. WM_CLOSE returns 0
// because the window is already destroyed, a screen-saver request returns 1 so it never starts,
// and IME messages return their handler's result.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowStateBlock& state = GetWindowStateBlock();
  switch (message) {
    case WM_DESTROY:
      LogWrite("ウインドウが破棄されようとしています\n");
      state.windowDestroyed = 1;
      LogWrite("ソフトを終了する準備が整いました\n");
      // PostQuitMessage ends the message loop; the quit flag lets code outside the loop see the
      // same.
      PostQuitMessage(0);
      state.quit = 1;
      break;
    case WM_MOVE:
      // Moves made in full screen or during the library's own mode change are not tracked.
      if (state.windowed && !state.modeChangeInProgress) WindowMoved(lParam);
      break;
    case WM_SIZE:
      if (wParam != SIZE_MAXIMIZED) FitWindowToScreenMode();
      break;
    case WM_ACTIVATE:
      // WA_INACTIVE is 0, so any other low word counts as active. OnActivate is skipped while the
      // window is being created, but the flag still follows the message.
      state.active = LOWORD(wParam) != 0 ? 1 : 0;
      if (!state.creating) OnActivate(state);
      break;
    case WM_PAINT:
      OnPaint(window);
      break;
    case WM_CLOSE:
      LogWrite("ウインドウを閉じようとしています\n");
      DestroyWindow(window);
      // 4 is stored only when no other ending value was recorded first.
      if (state.ending == 0) state.ending = 4;
      return 0;
    case WM_DISPLAYCHANGE:
      OnDisplayChange(state, wParam, lParam);
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      break;
    case WM_CHAR:
      PushInputChar(static_cast<unsigned char>(wParam));
      break;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are used by the system, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 1;
      break;
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      KeepCursorHidden(state);
      break;
    case WM_MOUSEWHEEL:
      // Each message moves the counter by exactly one step, whatever the delta: +120 gives +1,
      // -240 gives -1, and a zero delta gives -1.
      state.wheelCounter += static_cast<short>(HIWORD(wParam)) > 0 ? 1 : -1;
      break;
    case WM_SIZING:
      OnSizing(state, wParam, reinterpret_cast<RECT*>(lParam));
      break;
    case WM_MOVING:
      // In full screen, the proposed rectangle is overwritten with the current one, so dragging
      // cannot move the window.
      if (!state.windowed && lParam != 0) GetWindowRect(window, reinterpret_cast<RECT*>(lParam));
      break;
    case MM_MCINOTIFY:
      OnMciMusicNotify();
      break;
    default:
      if (IsImeMessage(message)) return HandleImeMessage(window, message, wParam, lParam);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WindowMoved(LPARAM lParam) {
  WindowStateBlock& state = GetWindowStateBlock();
  // The coordinates are cast to short so positions left of or above the primary monitor stay
  // negative.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  const int width = state.clientRect.right - state.clientRect.left;
  const int height = state.clientRect.bottom - state.clientRect.top;
  // The client rectangle keeps its size and only moves to the new position.
  state.clientRect = RECT{x, y, x + width, y + height};
  if (GetDrawTarget() == kDrawTargetFront) SetDefaultDrawArea(&state.clientRect);
  RECT clip{};
  // The current clip rectangle is applied again through SetClipRectBody, so anything derived from
  // the moved draw area is recomputed. The function always returns 0.
  GetClipRect(&clip);
  SetClipRectBody(clip.left, clip.top, clip.right, clip.bottom);
  return 0;
}
