/*
 * Implements the DirectDraw object. It covers creation, COM reference counting and interface
 * lookup; the first- and fourth-version interfaces forward their calls to it. It also handles
 * registration of children such as clippers and palettes, cooperative level and display modes
 * (handed to display_mode), and showing the primary surface in its window through a
 * WindowPresenter. Every live object sits in a global list, so window destruction, display changes
 * and the newest-primary lookup reach them all. Methods that go through CheckInitialised fail with
 * DDERR_NOTINITIALIZED until Initialize has run.
 */
#include "ddraw/direct_draw_object.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "d3d/direct3d_object.h"
#include "ddraw/clipper.h"
#include "ddraw/display_mode.h"
#include "ddraw/failure_injection.h"
#include "ddraw/palette.h"
#include "ddraw/presenter.h"
#include "ddraw/rect_math.h"
#include "ddraw/surface.h"
#include "ddraw/vertical_blank.h"
#include "window/press_latch.h"
#include "window/window.h"
#include "workers/tile_frame.h"

// Class and interface identifiers; QueryInterface and CreateDirectDrawInstance compare the
// requested interface against the IID ones.
const CLSID CLSID_DirectDraw7 = {0x7a10d700u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x07}};
const IID IID_IDirectDraw = {0x7a10d701u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x01}};
const IID IID_IDirectDraw4 = {0x7a10d704u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x04}};
const IID IID_IDirectDraw7 = {0x7a10d702u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x07}};
const IID IID_IDirectDrawSurface = {0x7a10d705u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x11}};
const IID IID_IDirectDrawSurface4 = {0x7a10d706u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x14}};
const IID IID_IDirectDrawSurface7 = {0x7a10d703u, 0x5d7e, 0x4a11, {0x9c, 0x31, 0x00, 0x56, 0x41, 0x4e, 0x54, 0x17}};

namespace {

// Live objects in creation order: the constructor appends and the destructor erases, so
// NewestPrimary scans from the back to find the latest.
std::vector<DirectDrawObject*> g_liveObjects;

// Any cooperative-level bit outside these makes SetCooperativeLevel fail with DDERR_INVALIDPARAMS.
constexpr DWORD kCooperativeFlags = DDSCL_NORMAL | DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;

// A failed nothrow allocation arrives as nullptr and becomes DDERR_OUTOFMEMORY, with *out left as
// the caller already set it. Otherwise the child is converted to the requested interface pointer.
template <typename Child, typename Interface>
HRESULT HandOut(Child* child, Interface** out) {
  if (child == nullptr) return DDERR_OUTOFMEMORY;
  *out = child;
  return DD_OK;
}

}  // namespace

// The injected failure is checked first, so tests can make creation itself fail. Only IDirectDraw7
// and IUnknown are served, both with the IDirectDraw7 pointer, and the new object still needs
// Initialize.
HRESULT CreateDirectDrawInstance(REFIID iid, void** object) {
  if (HRESULT failure = InjectedFailure(DDrawTestCall::CreateObject); failure != DD_OK) return failure;
  if (!(iid == IID_IDirectDraw7) && !(iid == IID_IUnknown)) return E_NOINTERFACE;
  auto* created = new (std::nothrow) DirectDrawObject();
  if (created == nullptr) return E_OUTOFMEMORY;
  *object = static_cast<IDirectDraw7*>(created);
  return DD_OK;
}

// Each object installs ForgetWindow as the window-destroy hook, so destroying a window drops the
// presenters of every object showing on it.
DirectDrawObject::DirectDrawObject() : firstVersion_(*this), fourthVersion_(*this) {
  g_liveObjects.push_back(this);
  SetWindowDestroyHook(ForgetWindow);
}

// Gives back a mode this object set and its exclusive mode before dropping the presenter and
// primary. The children are moved into a local list, so the loops walk a list that calls made
// during them cannot change. Every child is orphaned before the second loop deletes those no
// longer referenced.
DirectDrawObject::~DirectDrawObject() {
  bool changed = false;
  RestoreDesktopMode(this, &changed);
  ReleaseExclusiveMode(this);
  presenter_.reset();
  primary_ = nullptr;
  std::vector<DDrawChild*> children = std::move(children_);
  children_.clear();
  for (DDrawChild* child : children) child->Orphan();
  for (DDrawChild* child : children) child->DeleteIfUnreferenced();
  // Leaving the live list first keeps the display-change notice below from reaching this object,
  // whose children have already been handed off.
  std::erase(g_liveObjects, this);
  if (changed) LoseVideoMemorySurfaces();
}

// A count already at zero returns 0 without deleting again. The last reference deletes the object.
ULONG DirectDrawObject::Release() {
  if (refs_ == 0) return 0;
  if (--refs_ > 0) return refs_;
  delete this;
  return 0;
}

// *object is cleared before any failure, so a failed lookup never leaves a stale pointer. The
// first- and fourth-version interfaces are members that forward to this object and share its
// count.
HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::QueryInterface); failure != DD_OK) return failure;
  if (iid == IID_IUnknown || iid == IID_IDirectDraw7) {
    *object = static_cast<IDirectDraw7*>(this);
  } else if (iid == IID_IDirectDraw) {
    *object = static_cast<IDirectDraw*>(&firstVersion_);
  } else if (iid == IID_IDirectDraw4) {
    *object = static_cast<IDirectDraw4*>(&fourthVersion_);
  } else if (iid == IID_IDirect3D7) {
    // Direct3D is made by CreateDirect3DForDirectDraw, whose result is returned as is, without the
    // AddRef below.
    return CreateDirect3DForDirectDraw(this, object);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return DD_OK;
}

HRESULT DirectDrawObject::CheckInitialised() const { return initialised_ ? DD_OK : DDERR_NOTINITIALIZED; }

// A non-null driver is rejected even before the injected failure is checked. A second successful
// call is refused, so initialisation happens once.
HRESULT DirectDrawObject::Initialize(GUID* driver) {
  if (driver != nullptr) return DDERR_INVALIDPARAMS;  // the primary display only
  if (HRESULT failure = InjectedFailure(DDrawTestCall::Initialize); failure != DD_OK) return failure;
  if (initialised_) return DDERR_ALREADYINITIALIZED;
  initialised_ = true;
  return DD_OK;
}

// ---- Children ----

void DirectDrawObject::Unregister(DDrawChild* child) { std::erase(children_, child); }

// Only the current primary clears primary_, so an older primary going away leaves a newer one in
// place.
void DirectDrawObject::PrimaryGone(DirectDrawSurface* primary) {
  if (primary_ == primary) primary_ = nullptr;
}

// The checks run in order: initialised, output pointer (then cleared), aggregation, injected
// failure. The flags are ignored, and only an allocated clipper is registered.
HRESULT DirectDrawObject::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::CreateClipper); failure != DD_OK) return failure;
  auto* created = new (std::nothrow) DirectDrawClipper(this);
  if (created != nullptr) Register(created);
  return HandOut(created, clipper);
}

// Needs both the output and the entries. Only 8-bit palettes are made; other flags give
// DDERR_UNSUPPORTED after the injected-failure check.
HRESULT DirectDrawObject::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                        IUnknown* outer) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (palette == nullptr || entries == nullptr) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::CreatePalette); failure != DD_OK) return failure;
  if (!(flags & DDPCAPS_8BIT)) return DDERR_UNSUPPORTED;
  auto* created = new (std::nothrow) DirectDrawPalette(this, entries);
  if (created != nullptr) Register(created);
  return HandOut(created, palette);
}

// ---- Cooperative level and display modes ----

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
  // Exclusive needs full screen and a window, and no normal flag. Otherwise normal is needed
  // without full screen; for example, DDSCL_NORMAL | DDSCL_FULLSCREEN is refused. The
  // non-exclusive path gives up exclusive mode only if this object held it.
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::SetCooperativeLevel); failure != DD_OK) return failure;
  if (flags & ~kCooperativeFlags) return DDERR_INVALIDPARAMS;
  if (flags & DDSCL_EXCLUSIVE) {
    if (!(flags & DDSCL_FULLSCREEN) || (flags & DDSCL_NORMAL) || window == nullptr) return DDERR_INVALIDPARAMS;
    if (HRESULT claimed = ClaimExclusiveMode(this, window); claimed != DD_OK) return claimed;
  } else {
    if (!(flags & DDSCL_NORMAL) || (flags & DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
    ReleaseExclusiveMode(this);
  }
  // The presenter belongs to one window. Dropping it on a change lets ShowPrimary make one for the
  // new window.
  if (window != window_) presenter_.reset();
  window_ = window;
  // ShowPrimary compares against this thread; a show from any other thread is only marked pending.
  gameThread_ = std::this_thread::get_id();
  levelSet_ = true;
  return DD_OK;
}

// A real mode change makes surfaces of every live object report themselves lost, not only this
// object's.
void DirectDrawObject::AfterDisplayChange(bool changed) {
  if (changed) LoseVideoMemorySurfaces();
}

// Only zero flags are taken. SetFullScreenMode checks exclusive ownership, bits, refresh and size,
// and leaves changed false on failure.
HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::SetDisplayMode); failure != DD_OK) return failure;
  if (flags != 0) return DDERR_UNSUPPORTED;
  bool changed = false;
  if (HRESULT result = SetFullScreenMode(this, width, height, bits, refresh, &changed); result != DD_OK) {
    return result;
  }
  AfterDisplayChange(changed);
  return DD_OK;
}

// Succeeds even when this object set no mode; changed then stays false and nothing is lost.
HRESULT DirectDrawObject::RestoreDisplayMode() {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  bool changed = false;
  RestoreDesktopMode(this, &changed);
  AfterDisplayChange(changed);
  return DD_OK;
}

// The size field must match DDSURFACEDESC2. The pitch assumes rows packed without padding; for
// example, 640 wide at 2 bytes per pixel gives 1280.
HRESULT DirectDrawObject::GetDisplayMode(DDSURFACEDESC2* description) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (description == nullptr || description->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  DisplayMode mode = GetCurrentDisplayMode();
  description->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
  description->dwWidth = mode.width;
  description->dwHeight = mode.height;
  description->lPitch = static_cast<LONG>(mode.width * GetPixelLayout(mode.kind).bytes);
  description->dwRefreshRate = kDisplayRefreshRate;
  DescribePixelKind(mode.kind, &description->ddpfPixelFormat);
  return DD_OK;
}

// Returns the primary's chain to its first buffer; without a primary there is nothing to do.
HRESULT DirectDrawObject::FlipToGDISurface() {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (primary_ != nullptr) primary_->ReturnChainToFirstBuffer();
  return DD_OK;
}

// ---- Facts ----

HRESULT DirectDrawObject::GetAvailableVidMem(DDSCAPS2*, DWORD* total, DWORD* free) {
  // The caps argument is ignored. Either output may be null and is then skipped.
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (total != nullptr) *total = GetVideoMemoryTotal();
  if (free != nullptr) *free = GetVideoMemoryFree();
  return DD_OK;
}

// The structure is zeroed first, so every field not written below reads as zero. The flags
// argument is ignored.
HRESULT DirectDrawObject::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* identifier, DWORD) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (identifier == nullptr) return DDERR_INVALIDPARAMS;
  *identifier = DDDEVICEIDENTIFIER2{};
  std::snprintf(identifier->szDriver, sizeof(identifier->szDriver), "vantorel-ddraw");
  std::snprintf(identifier->szDescription, sizeof(identifier->szDescription),
                "Vantorel display stand-in (CPU-memory surfaces)");
  identifier->liDriverVersion.u.HighPart = 1 << 16;  // 1.0.0.0
  identifier->liDriverVersion.u.LowPart = 0;
  return DD_OK;
}

// ---- Vertical blank ----

HRESULT DirectDrawObject::GetScanLine(DWORD* line) {
  // The scan line is derived from the current mode's height, full screen or desktop.
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (line == nullptr) return DDERR_INVALIDPARAMS;
  *line = ReadScanLine(GetCurrentDisplayMode().height);
  return DD_OK;
}

HRESULT DirectDrawObject::GetVerticalBlankStatus(BOOL* inBlank) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (inBlank == nullptr) return DDERR_INVALIDPARAMS;
  *inBlank = ReadBlankStatus(GetCurrentDisplayMode().height) ? TRUE : FALSE;
  return DD_OK;
}

// Only the two blocking waits are supported, and the event handle is ignored. The wait is computed
// from the current mode's height.
HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE) {
  if (HRESULT notReady = CheckInitialised(); notReady != DD_OK) return notReady;
  if (flags != DDWAITVB_BLOCKBEGIN && flags != DDWAITVB_BLOCKEND) return DDERR_UNSUPPORTED;
  WaitForBlank(GetCurrentDisplayMode().height, flags == DDWAITVB_BLOCKEND);
  return DD_OK;
}

// ---- Showing the primary ----

void DirectDrawObject::ShowPrimary(DirectDrawSurface& primary, const RECT& area) {
  // A show from another thread sets showPending_. The next show on the game thread then writes the
  // whole region instead of just `area`, so nothing written meanwhile is missed.
  if (std::this_thread::get_id() != gameThread_) {
    showPending_ = true;
    return;
  }
  // A frame the game presented, whether or not its window can show it now.
  FramePresented();
  // Such a frame still counts as presented but reaches no window.
  if (window_ == nullptr || primary.HasLostPixels()) return;
  // A destroyed window shows nothing more; the primary reports itself lost, as after a
  // display change, and the next writes fail instead of reaching the dead window.
  if (window_->sdlWindow == nullptr) {
    primary.Lose();
    return;
  }
  const DirectDrawSurface::Shape& shape = primary.GetShape();
  // When this object's full-screen mode uses this window, the region is the surface's own size at
  // the origin; otherwise it is the window's client area on the display.
  RECT region = GetFullScreenWindow(this) == window_
                    ? RECT{0, 0, static_cast<LONG>(shape.width), static_cast<LONG>(shape.height)}
                    : GetWindowClientArea(window_);
  RECT written = showPending_ ? region : area;
  showPending_ = false;
  // Nothing is shown when the region is empty or the written area misses it entirely.
  if (IsEmptyRect(region) || IsEmptyRect(IntersectRects(written, region))) return;
  // The presenter is made on the first show after the window was set or forgotten.
  if (presenter_ == nullptr) presenter_ = std::make_unique<WindowPresenter>(window_);
  presenter_->Show({primary.Bits(), primary.Pitch(), shape.width, shape.height, shape.kind, primary.ContentStamp()}, region,
                   written);
}

// The most recently created live object that has a primary wins.
DirectDrawSurface* DirectDrawObject::NewestPrimary() {
  for (auto object = g_liveObjects.rbegin(); object != g_liveObjects.rend(); ++object) {
    if ((*object)->primary_ != nullptr) return (*object)->primary_;
  }
  return nullptr;
}

// Runs from the window-destroy hook. It drops the presenter of every object on that window but
// keeps window_, so ShowPrimary still sees the window afterwards.
void DirectDrawObject::ForgetWindow(HWND window) {
  for (DirectDrawObject* object : g_liveObjects) {
    if (object->window_ == window) object->presenter_.reset();
  }
}

// The tile frame is flushed before any child hears of the change. Then each child of each live
// object is told.
void DirectDrawObject::LoseVideoMemorySurfaces() {
  FlushTileFrame();
  for (DirectDrawObject* object : g_liveObjects) {
    for (DDrawChild* child : object->children_) child->DisplayChanged();
  }
}

// Lets tests force the display-change loss without changing any mode.
void DDrawTestLoseVideoMemorySurfaces() { DirectDrawObject::LoseVideoMemorySurfaces(); }

// ---- First-version interface ----

HRESULT FirstVersionDirectDraw::QueryInterface(REFIID iid, void** object) {
  return object_.QueryInterface(iid, object);
}

// Counts go to the shared object, so references taken through any version release together.
ULONG FirstVersionDirectDraw::AddRef() { return object_.AddRef(); }

ULONG FirstVersionDirectDraw::Release() { return object_.Release(); }

// The same surfaces as the seventh version makes, from the shorter description.
HRESULT FirstVersionDirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface,
                                              IUnknown* outer) {
  // Only caps, height, width and pixel-format flags are taken. The description is widened into a
  // DDSURFACEDESC2 and made by the seventh version.
  if (description == nullptr || surface == nullptr || description->dwSize != sizeof(DDSURFACEDESC)) {
    return DDERR_INVALIDPARAMS;
  }
  *surface = nullptr;
  constexpr DWORD kFirstVersionFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  if (description->dwFlags & ~kFirstVersionFlags) return DDERR_UNSUPPORTED;
  DDSURFACEDESC2 full{};
  full.dwSize = sizeof(full);
  full.dwFlags = description->dwFlags;
  full.dwWidth = description->dwWidth;
  full.dwHeight = description->dwHeight;
  full.ddpfPixelFormat = description->ddpfPixelFormat;
  full.ddsCaps.dwCaps = description->ddsCaps.dwCaps;
  IDirectDrawSurface7* created = nullptr;
  HRESULT result = object_.CreateSurface(&full, &created, outer);
  // On success the caller gets the new surface's first-version interface instead of the seventh's.
  if (result == DD_OK) *surface = AsSurface(created)->FirstVersion();
  return result;
}

HRESULT FourthVersionDirectDraw::QueryInterface(REFIID iid, void** object) {
  return object_.QueryInterface(iid, object);
}

ULONG FourthVersionDirectDraw::AddRef() { return object_.AddRef(); }

ULONG FourthVersionDirectDraw::Release() { return object_.Release(); }

// Stretch factors of 1000 and 2000 tell the overlay probe that no overlay is worth trying.
HRESULT FirstVersionDirectDraw::GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) {
  // Each non-null caps structure must have the right size. Only the two stretch fields are
  // written; the rest stays as the caller left it. A bad emulationCaps fails after driverCaps was
  // already written.
  for (DDCAPS* caps : {driverCaps, emulationCaps}) {
    if (caps == nullptr) continue;
    if (caps->dwSize != sizeof(DDCAPS)) return DDERR_INVALIDPARAMS;
    caps->dwMinOverlayStretch = 1000;
    caps->dwMaxOverlayStretch = 2000;
  }
  return DD_OK;
}
