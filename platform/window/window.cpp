// Window classes and windows on SDL windows.
#include <SDL2/SDL.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include "kernel/code_page.h"
#include "kernel/threads.h"
#include "testing.h"
#include "window/desktop.h"
#include "window/window_internal.h"
#include "window/window_output.h"

using window_internal::IsLive;
using window_internal::Mutex;

namespace {

// A registered class: the name matched without regard to letter case, the procedure every window
// of the class gets, and the cursor WM_SETCURSOR sets.
struct WindowClass {
  std::string name;
  WNDPROC procedure;
  HCURSOR cursor;
};

// Registered classes in registration order; every use here holds Mutex().
std::vector<WindowClass>& Classes() {
  static std::vector<WindowClass> classes;
  return classes;
}

// Callers hold Mutex(); a null name finds nothing. The pointer points into the vector and lasts
// only until the next registration or unregistration, which is why CreateWindowExA copies the
// class before letting go of the lock.
WindowClass* FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (WindowClass& windowClass : Classes()) {
    if (strcasecmp(windowClass.name.c_str(), name) == 0) return &windowClass;
  }
  return nullptr;
}

// Owns the HWND__ of every destroyed window until the process ends, so a stale handle keeps
// pointing at memory that no new window is given.
std::vector<std::unique_ptr<HWND__>>& DestroyedWindows() {
  static std::vector<std::unique_ptr<HWND__>> windows;
  return windows;
}

// Stands for a window of the same class in another process: never live here.
HWND__ g_otherProcessWindow;

// Set by TestFailWindowCreation; while true, CreateWindowExA returns null before it looks up the
// class.
std::atomic<bool> g_failCreation{false};

// Carries style bits changed after creation onto the SDL window, by the same rules CreateWindowExA
// starts with: a border only when both WS_CAPTION bits are set, always on top from WS_EX_TOPMOST.
void ApplyStyles(HWND window) {
  const bool caption = (window->style & WS_CAPTION) == WS_CAPTION;
  SDL_SetWindowBordered(window->sdlWindow, caption ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowAlwaysOnTop(window->sdlWindow, (window->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

// Only the creating thread passes, and DestroyWindow needs this check too, so a window that passes
// cannot be destroyed between this check and the caller's use of it once the lock is gone.
bool IsOwnedLiveWindow(HWND window) {
  std::lock_guard<std::mutex> lock(Mutex());
  return IsLive(window) && window->ownerThread == std::this_thread::get_id();
}

}  // namespace

// Any nonzero value fails every later creation; zero lets creation work again.
void TestFailWindowCreation(int fail) { g_failCreation.store(fail != 0); }

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  // A class name already registered, in any letter case, also returns 0 below.
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
    return 0;
  }
  std::lock_guard<std::mutex> lock(Mutex());
  if (FindClass(windowClass->lpszClassName) != nullptr) return 0;
  Classes().push_back({windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hCursor});
  // The atom is 0xC000 plus the class count after the push: the first class gets 0xC001.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  std::lock_guard<std::mutex> lock(Mutex());
  WindowClass* windowClass = FindClass(className);
  if (windowClass == nullptr) return FALSE;
  // A class with a live window of its name stays registered; destroyed windows do not count.
  for (HWND window : window_internal::AllWindows()) {
    if (strcasecmp(window->className.c_str(), className) == 0) return FALSE;
  }
  // Gives up the mark FindWindowA or CreateWindowExA took for the name, before the erase frees the
  // string passed here.
  window_internal::ReleaseInstanceLock(windowClass->name.c_str());
  Classes().erase(Classes().begin() + (windowClass - Classes().data()));
  return TRUE;
}

// One hook for every window: each SetWindowDestroyHook replaces it, and null removes it.
std::atomic<void (*)(HWND)> g_destroyHook{nullptr};

void SetWindowDestroyHook(void (*hook)(HWND window)) { g_destroyHook.store(hook); }

HWND FindWindowA(LPCSTR className, LPCSTR) {
  if (className == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    // The first live window of the class in creation order; only the class name is compared.
    for (HWND window : window_internal::AllWindows()) {
      if (strcasecmp(window->className.c_str(), className) == 0) return window;
    }
  }
  // Finding none takes the mark for the window this process is about to make, in the
  // same step: two processes looking at one instant cannot both find none.
  return window_internal::TakeInstanceLock(className) ? nullptr : &g_otherProcessWindow;
}

// The class is copied under the lock and the window joins the table only once SDL has made it, so
// a failure at any step leaves nothing in the table. The parent, menu, instance and param are not
// used, and no WM_CREATE is sent.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, void*, HINSTANCE, LPVOID) {
  if (g_failCreation.load()) return nullptr;
  WindowClass windowClass;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    WindowClass* found = FindClass(className);
    if (found == nullptr) return nullptr;
    windowClass = *found;
  }
  if (!EnsureVideoStarted()) return nullptr;
  // Made once with what its output needs: SDL would make it anew for a renderer later.
  Uint32 flags = SDL_WINDOW_HIDDEN | ChosenWindowOutput().windowFlags;
  // Borderless unless both WS_CAPTION bits are set, the same test ApplyStyles makes later.
  if (!((style & WS_CAPTION) == WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  const int left = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
  const int top = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
  // Titles arrive as CP932 bytes and SDL takes UTF-8; a null name gives an empty title.
  const std::string title = Cp932ToUtf8(windowName != nullptr ? windowName : "");
  // Zero or negative sizes become 1.
  SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), left, top, width > 0 ? width : 1,
                                           height > 0 ? height : 1, flags);
  if (sdlWindow == nullptr) return nullptr;

  // Starts needing paint, so the first UpdateWindow sends WM_PAINT.
  HWND window = new HWND__;
  window->sdlWindow = sdlWindow;
  window->windowProc = windowClass.procedure;
  window->className = windowClass.name;
  window->style = style;
  window->exStyle = exStyle;
  window->ownerThread = std::this_thread::get_id();
  window->ownerThreadId = GetCurrentThreadId();
  window->needsPaint = true;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    window_internal::AddWindow(window);
  }
  // Marks the class as this process's, as a FindWindowA that found none would.
  window_internal::TakeInstanceLock(windowClass.name.c_str());
  // Made hidden above; shown only when the style asks for it.
  if (style & WS_VISIBLE) SDL_ShowWindow(sdlWindow);
  return window;
}

// WM_DESTROY reaches the procedure while the window is still live, so its handler can still use
// it; then the window leaves the table and its queued messages go, under one lock; the hook runs
// before the SDL window goes. A second call returns FALSE.
BOOL DestroyWindow(HWND window) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  window->windowProc(window, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> lock(Mutex());
    window_internal::RemoveWindow(window);
    window_internal::DropMessagesOf(window);
  }
  if (auto hook = g_destroyHook.load()) hook(window);
  SDL_DestroyWindow(window->sdlWindow);
  // A destroyed window's handle stays a dead handle, as on the real system: holders
  // such as a DirectDraw object may still ask about it, and it is never handed out
  // again.
  window->sdlWindow = nullptr;
  DestroyedWindows().emplace_back(window);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  std::lock_guard<std::mutex> lock(Mutex());
  return IsLive(window) ? TRUE : FALSE;
}

// Returns whether the window was visible before, not whether the call did anything; any command
// but SW_HIDE shows.
BOOL ShowWindow(HWND window, int command) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  const bool wasVisible = (SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
  if (command == SW_HIDE) {
    SDL_HideWindow(window->sdlWindow);
  } else {
    SDL_ShowWindow(window->sdlWindow);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  // Sent straight to the procedure, not through the queue; DefWindowProcA's WM_PAINT or BeginPaint
  // clears the mark.
  if (window->needsPaint) window->windowProc(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  SDL_SetWindowTitle(window->sdlWindow, Cp932ToUtf8(text != nullptr ? text : "").c_str());
  return TRUE;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (!IsOwnedLiveWindow(window)) return 0;
  // Only GWL_STYLE and GWL_EXSTYLE are kept; any other index returns 0 and changes nothing.
  // Example: setting GWL_STYLE to WS_POPUP clears the caption bits, ApplyStyles removes the
  // border, and the old style is returned.
  DWORD* field = index == GWL_STYLE ? &window->style : index == GWL_EXSTYLE ? &window->exStyle : nullptr;
  if (field == nullptr) return 0;
  const LONG previous = static_cast<LONG>(*field);
  *field = static_cast<DWORD>(value);
  ApplyStyles(window);
  return previous;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  // insertAfter matters only as HWND_TOPMOST or HWND_NOTOPMOST; any other value leaves the topmost
  // bit alone but the styles are still applied again.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    ApplyStyles(window);
  }
  if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdlWindow, x, y);
  if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(window->sdlWindow, width, height);
  if (flags & SWP_SHOWWINDOW) SDL_ShowWindow(window->sdlWindow);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  SDL_SetWindowPosition(window->sdlWindow, x, y);
  SDL_SetWindowSize(window->sdlWindow, width, height);
  // Only marks the window; no WM_PAINT is sent here.
  if (repaint) window->needsPaint = true;
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr ? TRUE : FALSE; }

BOOL GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr || !IsOwnedLiveWindow(window)) return FALSE;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->sdlWindow, &width, &height);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr || !IsOwnedLiveWindow(window)) return FALSE;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(window->sdlWindow, &x, &y);
  SDL_GetWindowSize(window->sdlWindow, &width, &height);
  *rect = RECT{x, y, x + width, y + height};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  // The client origin is the SDL window position: this adds it, ScreenToClient subtracts it, and
  // on failure the point is left as it was.
  if (point == nullptr || !IsOwnedLiveWindow(window)) return FALSE;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window->sdlWindow, &x, &y);
  point->x += x;
  point->y += y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr || !IsOwnedLiveWindow(window)) return FALSE;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window->sdlWindow, &x, &y);
  point->x -= x;
  point->y -= y;
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      if (IsOwnedLiveWindow(window)) window->needsPaint = false;
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are masked off before the compare; the close goes through the
      // queue as WM_CLOSE instead of destroying at once.
      if ((wParam & 0xFFF0) == SC_CLOSE) PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETCURSOR: {
      HCURSOR cursor = nullptr;
      {
        std::lock_guard<std::mutex> lock(Mutex());
        // A dead window returns 0 without touching the cursor; a live one returns 1 even when its
        // class is gone and the cursor set is null.
        if (!IsLive(window)) return 0;
        if (const WindowClass* windowClass = FindClass(window->className.c_str())) cursor = windowClass->cursor;
      }
      // Set after the lock is released.
      SetCursor(cursor);
      return 1;
    }
    default:
      return 0;
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (paint == nullptr || !IsOwnedLiveWindow(window)) return nullptr;
  // Cleared first, so a WM_PAINT handler that calls BeginPaint is not sent WM_PAINT again by the
  // next UpdateWindow; rcPaint is the whole client rectangle.
  window->needsPaint = false;
  paint->hdc = GetDC(window);
  GetClientRect(window, &paint->rcPaint);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  // The window is not checked here.
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lock(Mutex());
  // The first live window in creation order whose SDL window has input focus; any thread may ask.
  for (HWND window : window_internal::AllWindows()) {
    if (SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_INPUT_FOCUS) return window;
  }
  return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsOwnedLiveWindow(window)) return FALSE;
  // Raising is all this does; FALSE only for a window that is not this thread's.
  SDL_RaiseWindow(window->sdlWindow);
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  std::lock_guard<std::mutex> lock(Mutex());
  if (!IsLive(window)) return 0;
  // Every live window is made in this process, so its id is this process's; for a dead handle the
  // call returns 0 and leaves processId untouched.
  if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
  return window->ownerThreadId;
}

BOOL AttachThreadInput(DWORD, DWORD, BOOL) { return TRUE; }
