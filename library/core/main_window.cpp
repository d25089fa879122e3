// The main window: its start-up with the double-start check, its end, and the
// accessors of the window state.
#include "core/main_window.h"

#include <cstdlib>
#include <new>

#include "core/character_input.h"
#include "core/library_lock.h"
#include "core/library_startup.h"
#include "core/log.h"
#include "core/random.h"
#include "core/system_info_log.h"
#include "core/text_format.h"
#include "core/window_state.h"
#include "float_to_int.h"
#include "kernel/clock.h"
#include "kernel/code_page.h"
#include "kernel/handles.h"
#include "kernel/module.h"
#include "kernel/program_folders.h"
#include "kernel/system_info.h"
#include "kernel/threads.h"
#include "window/desktop.h"
#include "window/single_instance.h"
#include "window/window.h"
#include "winmm/time.h"

namespace {

// The window state that every function here reads and writes, and that other code reaches through
// GetWindowStateBlock; ResetWindowState rebuilds it at each start.
WindowStateBlock g_window;
bool g_claimUnplaced = false;  // the last check found no private place for the folder's claim

constexpr char kDefaultTitle[] = "Murto";
constexpr char kDoubleStart[] = "二重起動されています、ソフトを終了します\n";
constexpr char kDoubleStartNotRefused[] =
    "このフォルダでの二重起動を防げません：ロックファイルを置ける自分専用のフォルダがありません\n";

// Divides byte counts by 1048576 to give megabytes, e.g. 536870912 bytes of physical memory is
// logged as 512.00MB; LogPrintf ends the line.
void LogMemoryStatus() {
  MEMORYSTATUS memory{};
  GlobalMemoryStatus(&memory);
  LogPrintf("メモリ総量:%.2fMB  空きメモリ領域:%.2fMB ", static_cast<double>(memory.dwTotalPhys) / 1048576.0,
            static_cast<double>(memory.dwAvailPhys) / 1048576.0);
}

// The colour depth is planes times bits per pixel, e.g. 1 × 32 gives 32; GetDesktopMode hands
// these three values out.
void NoteDesktopMode() {
  g_window.desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  g_window.desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  g_window.desktopBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
}

// The timer's finest period, and the performance counter (always the one used: it is
// the monotonic clock).
void SetUpTimers() {
  // hasPerformanceCounter is 1 only when a non-zero frequency came back; GetMicroseconds reads
  // both fields to pick its clock.
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  g_window.performanceFrequency = frequency.QuadPart;
  g_window.hasPerformanceCounter = frequency.QuadPart != 0 ? 1 : 0;
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) timeBeginPeriod(caps.wPeriodMin);
}

// A window that cannot be set up ends the start: the user hears why at once.
int Refuse(const char* message) {
  // Setting quit stops the pump thread's loop and shows in IsQuitRequested; LogReportLine's -1
  // becomes the caller's return value.
  g_window.quit = 1;
  return LogReportLine(message);
}

int CreateMainWindow() {
  const DWORD style = g_window.windowed ? kWindowStyle : kFullScreenStyle;
  const DWORD exStyle = g_window.windowed ? kWindowExStyle : kFullScreenExStyle;
  if (g_window.windowed) {
    LogWrite("ウインドウモード起動用のウインドウを作成します\n");
  } else {
    LogWrite("フルスクリーンモード用のウインドウを作成します\n");
  }
  // A windowed start asks for the cursor and a full-screen one hides it, as applied by
  // SetCursorVisible later in InitWindowSystem.
  g_window.cursorRequested = g_window.windowed;
  const RECT rect = WindowRectForMode(g_window);
  g_window.mainWindow = CreateWindowExA(exStyle, kMainWindowClass, g_window.title, style, rect.left, rect.top,
                                        rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                        g_window.instance, nullptr);
  // On failure quit is set and -1 returned; InitWindowSystem then unregisters the class.
  if (g_window.mainWindow == nullptr) return Refuse("ウインドウの作成に失敗しました\n");
  return 0;
}

int QuitRequestedForPump() { return g_window.quit.load(); }

// Takes the library lock, handles pending messages, releases the lock and sleeps 17 ms, about 59
// rounds a second. Stops when quit is 1, when the lock is not given, or when ProcessMessageBody
// returns a negative value.
DWORD ProcessMessageThread(LPVOID) {
  while (g_window.quit.load() != 1) {
    if (!AcquireLibraryLockForPump(QuitRequestedForPump)) break;
    const int result = ProcessMessageBody();
    ReleaseLibraryLockForPump();
    if (result < 0) break;
    Sleep(17);
  }
  LeaveLibraryLockQueue();
  // Set only after the thread has left the lock queue, so DestroyMainWindow's wait on this flag
  // cannot end while the thread still takes part in the lock.
  g_window.pumpThreadEnded = 1;
  return 0;
}

}  // namespace

WindowStateBlock& GetWindowStateBlock() { return g_window; }

// Keeps only the mode, run-while-inactive, scale and title set before start-up; every other field
// goes back to its default. The title is copied out first because the block holding it is
// destroyed.
void ResetWindowState() {
  const int windowed = g_window.windowed;
  const int runWhileInactive = g_window.runWhileInactive;
  const double windowScale = g_window.windowScale;
  char title[kWindowTitleSize];
  FormatString(title, sizeof(title), "%s", g_window.title);
  // Running the destructor and then placement new in the same storage gives a freshly constructed
  // block at the same address that other code already holds.
  g_window.~WindowStateBlock();
  new (&g_window) WindowStateBlock();
  g_window.windowed = windowed;
  g_window.runWhileInactive = runWhileInactive;
  g_window.windowScale = windowScale;
  FormatString(g_window.title, sizeof(g_window.title), "%s", title);
}

// Two copies in one folder would share the save and the log, whatever their displays.
// Without a place for the claim the start goes on; the window system's start then says
// why a second copy would not be refused. A copy refused on its display gives up its
// folder's claim, leaving the lock folders as the running copy has them, and, while the
// claim still keeps other copies out of the folder, the folders its start made.
bool AnotherInstanceIsRunning() {
  // kTakenByAnotherCopy refuses at once. kNoPrivatePlace is noted so that InitWindowSystem can log
  // why a second copy would not be refused. Otherwise a window of the library's class marks a
  // running copy on this display.
  const FolderClaim claim = ClaimWorkingFolder(kMainWindowClass);
  g_claimUnplaced = claim == FolderClaim::kNoPrivatePlace;
  if (claim == FolderClaim::kTakenByAnotherCopy) return true;
  // No such window: the claim stays held until EndLibraryBody releases the folder.
  if (FindWindowA(kMainWindowClass, nullptr) == nullptr) return false;
  // Only folders this start itself made are removed before the claim is given up.
  if (claim == FolderClaim::kMade) RemoveFoldersMadeAtStart();
  ReleaseWorkingFolder();
  return true;
}

void EndIfAnotherInstanceRuns() {
  if (!AnotherInstanceIsRunning()) return;
  Refuse(kDoubleStart);
  std::_Exit(255);  // what the program's -1 for a refused start gives
}

// closePosted keeps WM_CLOSE from being posted twice and is what IsWindowClosing reports.
void PostCloseOnce() {
  if (g_window.closePosted) return;
  g_window.closePosted = 1;
  PostMessageA(g_window.mainWindow, WM_CLOSE, 0, 0);
}

int InitWindowSystem() {
  ResetWindowState();
  g_window.instance = GetModuleHandleA(nullptr);
  g_window.mainThreadId = GetCurrentThreadId();
  LogMemoryStatus();
  NoteDesktopMode();
  SetUpTimers();
  // Seeds the random numbers from the millisecond clock, whose period SetUpTimers has just
  // refined.
  SeedRandomBody(timeGetTime());
  // The screen saver stays off while the library runs; DestroyMainWindow turns it back on.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);

  LogWrite("ソフトの二重起動検査... ");
  // Refuse returns -1, so a second copy ends the window system's start with quit set.
  if (AnotherInstanceIsRunning()) return Refuse(kDoubleStart);
  LogWrite("二重起動はされていませんでした\n");
  if (g_claimUnplaced) LogReport(kDoubleStartNotRefused);

  LogWrite("ウインドウクラスを登録します... ");
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = g_window.instance;
  windowClass.hIcon = LoadIconA(g_window.instance, MAKEINTRESOURCEA(32512));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = kMainWindowClass;
  if (RegisterClassA(&windowClass) == 0) return Refuse("ウインドウクラスの登録に失敗しました\n");
  LogWrite("登録に成功しました\n");
  // creating stays 1 from here until the window has been shown, pumped and fitted to the screen
  // mode.
  g_window.creating = 1;

  if (g_window.title[0] == '\0') FormatString(g_window.title, sizeof(g_window.title), "%s", kDefaultTitle);
  if (CreateMainWindow() != 0) {
    // The shut-down sees no window to end: the class goes now, or no later start could
    // register it again.
    UnregisterClassA(kMainWindowClass, g_window.instance);
    return -1;
  }
  ShowWindow(g_window.mainWindow, SW_SHOW);
  UpdateWindow(g_window.mainWindow);
  g_window.closePosted = 0;
  g_window.windowDestroyed = 0;
  g_window.active = 1;
  if (!g_window.windowed) {
    LogWrite("カーソルを不可視にしました\n");
    SetCursor(nullptr);
  }
  LogWrite("ＩＭＥを無効にしました\n");
  WINNLSEnableIME(g_window.mainWindow, FALSE);
  if (g_window.windowed) StoreClientRect(g_window);
  // OEM code page 949 selects character-set mode 2, any other code page mode 1.
  SetCharacterSetMode(GetOEMCP() == 949 ? 2 : 1);

  SetCursorVisible(g_window.cursorRequested);
  g_window.ending = 0;
  BringWindowToFront(g_window.mainWindow, 0);
  // Handles the new window's messages for 200 ms before fitting it to the screen mode; the
  // unsigned difference stays right across a wrap of timeGetTime.
  const DWORD pumpStart = timeGetTime();
  while (timeGetTime() - pumpStart < 200) ProcessMessageBody();
  FitWindowToScreenMode();
  g_window.creating = 0;

  g_window.pumpThreadEnded = 0;
  // A thread that cannot start is only logged: the start still succeeds, and messages are then
  // handled only where ProcessMessageBody is called otherwise.
  g_window.pumpThread = CreateThread(nullptr, 0, ProcessMessageThread, nullptr, 0, nullptr);
  if (g_window.pumpThread == nullptr) {
    LogWrite("ProcessMessage をひたすら呼びつづけるスレッドの立ち上げに失敗しました\n");
  }
  return 0;
}

int DestroyMainWindow() {
  // With no window there is nothing to end, so a second call, or one after a failed creation,
  // returns 0 at once.
  if (g_window.mainWindow == nullptr) return 0;
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
  WINNLSEnableIME(g_window.mainWindow, TRUE);
  SetCursorVisible(1);
  PostCloseOnce();
  // Pumps until ProcessMessageBody reports something other than 0, so the posted close is handled
  // before the class is unregistered.
  while (ProcessMessageBody() == 0) {
  }
  // Unregistering lets a later start register the class again.
  UnregisterClassA(kMainWindowClass, g_window.instance);
  FreeAllKeyInputs();
  if (g_window.pumpThread != nullptr) {
    // The pump may be waiting out a slice for the lock this thread holds.
    WakeLibraryLockWaiters();
    while (g_window.pumpThreadEnded.load() == 0) Sleep(1);
    CloseHandle(g_window.pumpThread);
    g_window.pumpThread = nullptr;
  }
  g_window.mainWindow = nullptr;
  return 0;
}

// Joins the input of the window's thread to the foreground thread's and sets the foreground lock
// timeout to zero so that SetForegroundWindow takes effect, then restores the saved timeout and
// detaches. The topmost step always applies to the main window.
void BringWindowToFront(HWND window, int topmost) {
  if (window == nullptr) return;
  const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
  AttachThreadInput(windowThread, foregroundThread, TRUE);
  DWORD lockTimeout = 0;
  SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockTimeout, 0);
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  SetForegroundWindow(window);
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                        reinterpret_cast<void*>(static_cast<std::uintptr_t>(lockTimeout)), 0);
  AttachThreadInput(windowThread, foregroundThread, FALSE);
  if (topmost) SetWindowPos(g_window.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetMainWindow() { return g_window.mainWindow; }
int IsWindowed() { return g_window.windowed; }

// Each output may be null and is then skipped.
int GetDesktopMode(int* width, int* height, int* bits) {
  if (width != nullptr) *width = g_window.desktopWidth;
  if (height != nullptr) *height = g_window.desktopHeight;
  if (bits != nullptr) *bits = g_window.desktopBits;
  return 0;
}

int IsAppActive() { return g_window.active; }
int IsWindowClosing() { return g_window.closePosted; }
int IsQuitRequested() { return g_window.quit.load(); }
DWORD GetLibraryMainThreadId() { return g_window.mainThreadId; }

// Full-screen mode, or a scale of 0 or less, gives 1.0.
double GetWindowScale() {
  if (!g_window.windowed || g_window.windowScale <= 0.0) return 1.0;
  return g_window.windowScale;
}

int GetClientAreaSize(int rect[4]) {
  rect[0] = g_window.clientRect.left;
  rect[1] = g_window.clientRect.top;
  rect[2] = g_window.clientRect.right;
  rect[3] = g_window.clientRect.bottom;
  return 0;
}

// In a window the cursor is turned into client coordinates and divided by the scale, e.g. client x
// 300 at scale 2.0 gives 150; full screen returns screen coordinates unchanged.
int GetMousePosition(int* x, int* y) {
  POINT point{0, 0};
  GetCursorPos(&point);
  if (g_window.windowed) {
    ScreenToClient(g_window.mainWindow, &point);
    const double scale = GetWindowScale();
    point.x = DoubleToInt(point.x / scale);
    point.y = DoubleToInt(point.y / scale);
  }
  if (x != nullptr) *x = point.x;
  if (y != nullptr) *y = point.y;
  return 0;
}

// ShowCursor keeps a counter: showing raises it until it reaches 0 or more, hiding lowers it until
// it is below 0. Any value other than 1 hides. WM_SETCURSOR is posted so the window applies the
// change.
int SetCursorVisible(int show) {
  g_window.cursorRequested = show;
  if (show == 1) {
    while (ShowCursor(TRUE) < 0) {
    }
    g_window.cursorShown = 1;
  } else {
    while (ShowCursor(FALSE) >= 0) {
    }
    g_window.cursorShown = 0;
  }
  PostMessageA(g_window.mainWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(g_window.mainWindow),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return 0;
}

int GetEndingFlag() { return g_window.ending; }
void SetEndingFlag(int value) { g_window.ending = value; }

// Uses the CPU counter only when asked with 1, when it exists and the library has started; then
// the performance counter; otherwise milliseconds times 1000, e.g. 1500 ms gives 1500000.
std::int64_t GetMicroseconds(int allowCpuCounter) {
  if (allowCpuCounter == 1 && HasTimeStampCounter() && IsLibraryInitialised()) {
    return ScaleToMicroseconds(ReadTimeStampCounter(), GetCpuClockHz());
  }
  if (g_window.hasPerformanceCounter) {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return ScaleToMicroseconds(count.QuadPart, g_window.performanceFrequency);
  }
  return static_cast<std::int64_t>(timeGetTime()) * 1000;
}
