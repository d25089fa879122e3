/*
 * Implements the video stream and its samples: the stream reports the movie's frame size and makes
 * or adopts a DirectDraw surface for each sample, and a sample asks the shared movie playback to
 * write a frame into its rectangle, signalling an event when done. The stream holds the DirectDraw
 * reference it was built with; each sample holds its surface and the playback, and withdraws any
 * pending request when destroyed.
 */
#include "dshow/video_stream.h"

#include <new>

#include "ddraw/surface_access.h"
#include "workers/tile_frame.h"

namespace {

// The rectangle must be non-empty and lie within the surface, with right and bottom exclusive: on
// a 640 by 480 surface {0, 0, 640, 480} passes and {0, 0, 641, 480} fails.
bool RectInside(const RECT& inner, DWORD width, DWORD height) {
  return inner.left >= 0 && inner.top >= 0 && inner.left < inner.right && inner.top < inner.bottom &&
         inner.right <= static_cast<LONG>(width) && inner.bottom <= static_cast<LONG>(height);
}

}  // namespace

// ---- Stream ----

VideoStream::~VideoStream() { directDraw_->Release(); }

HRESULT VideoStream::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IMediaStream || iid == IID_IAMMediaStream) {
    *object = static_cast<IAMMediaStream*>(this);
  } else if (iid == IID_IDirectDrawMediaStream) {
    *object = static_cast<IDirectDrawMediaStream*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG VideoStream::Release() {
  const ULONG left = references_.Drop();
  if (left == 0) delete this;
  return left;
}

HRESULT VideoStream::GetFormat(DDSURFACEDESC* current, IDirectDrawPalette** palette, DDSURFACEDESC* desired,
                               DWORD* flags) {
  if (playback_ == nullptr) return MS_E_NOTINIT;
  // Both descriptions get the frame size; a wrong dwSize on desired returns E_INVALIDARG after
  // current has already been filled.
  for (DDSURFACEDESC* description : {current, desired}) {
    if (description == nullptr) continue;
    if (description->dwSize != sizeof(DDSURFACEDESC)) return E_INVALIDARG;
    description->dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    description->dwWidth = static_cast<DWORD>(playback_->Width());
    description->dwHeight = static_cast<DWORD>(playback_->Height());
  }
  // Frames come with no palette and no flags.
  if (palette != nullptr) *palette = nullptr;
  if (flags != nullptr) *flags = 0;
  return S_OK;
}

// A system-memory surface of the frame size in the display's format.
HRESULT VideoStream::MakeSurface(IDirectDrawSurface7** surface) {
  DDSURFACEDESC description{};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  // The size comes from playback_, so this relies on CreateSample having checked that a movie is
  // attached.
  description.dwWidth = static_cast<DWORD>(playback_->Width());
  description.dwHeight = static_cast<DWORD>(playback_->Height());
  description.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* made = nullptr;
  if (HRESULT result = directDraw_->CreateSurface(&description, &made, nullptr); result != DD_OK) return result;
  // Only the version 7 interface is handed out; the creation reference is released so that one is
  // all that remains.
  const HRESULT result = made->QueryInterface(IID_IDirectDrawSurface7, reinterpret_cast<void**>(surface));
  made->Release();
  return result;
}

HRESULT VideoStream::CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                                  IDirectDrawStreamSample** sample) {
  if (sample == nullptr || flags != 0) return E_INVALIDARG;
  *sample = nullptr;
  if (playback_ == nullptr) return MS_E_NOTINIT;
  // A movie with no width or height cannot have a sample.
  if (playback_->Width() == 0 || playback_->Height() == 0) return MS_E_INCOMPATIBLE;
  IDirectDrawSurface7* target = nullptr;
  HRESULT result = surface != nullptr
                       ? surface->QueryInterface(IID_IDirectDrawSurface7, reinterpret_cast<void**>(&target))
                       : MakeSurface(&target);
  if (result != DD_OK) return result;
  DDrawSurfaceMemory pixels{};
  FlushTileFrame();  // recorded draws may read the frame's surface
  result = DDrawGetSurfaceMemory(target, &pixels);
  // Without a rectangle the sample covers the whole frame, and either way the area is checked
  // against the surface's own size.
  const RECT area = rect != nullptr ? *rect : RECT{0, 0, playback_->Width(), playback_->Height()};
  // The surface's pixel format must be one FrameWriter can write.
  if (result == DD_OK && !FrameWriter::Supports(pixels.kind)) result = DDERR_INVALIDPIXELFORMAT;
  if (result == DD_OK && !RectInside(area, pixels.width, pixels.height)) result = DDERR_INVALIDRECT;
  if (result == DD_OK) {
    *sample = new (std::nothrow) StreamSample(playback_, target, area);
    if (*sample == nullptr) result = E_OUTOFMEMORY;
  }
  // On any failure the surface reference taken above is released; on success it passes to the
  // sample, which releases it in its destructor.
  if (result != DD_OK) target->Release();
  return result;
}

// ---- Sample ----

StreamSample::~StreamSample() {
  // The pending request is withdrawn before the surface is released, so the playback does not
  // write into a released surface.
  playback_->CancelRequest(this);
  surface_->Release();
}

HRESULT StreamSample::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  if (!(iid == IID_IUnknown)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IUnknown*>(this);
  AddRef();
  return S_OK;
}

ULONG StreamSample::Release() {
  const ULONG left = references_.Drop();
  if (left == 0) delete this;
  return left;
}

HRESULT StreamSample::Update(DWORD flags, HANDLE event, PAPCFUNC apc, DWORD_PTR) {
  // Only event-signalled updates are taken: no flags, an event that is required, and no APC.
  if (flags != 0 || event == nullptr || apc != nullptr) return E_INVALIDARG;
  // The request is keyed by this sample, which lets the destructor cancel it, and carries the
  // surface, area and writer the frame goes through.
  return playback_->RequestFrame(this, MoviePlayback::FrameTarget{surface_, area_, &writer_}, event);
}

HRESULT StreamSample::GetSurface(IDirectDrawSurface** surface, RECT* rect) {
  if (surface != nullptr) {
    // The caller gets a new reference to the surface's version 1 interface; the rectangle is
    // copied out.
    if (HRESULT result = surface_->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(surface));
        result != DD_OK) {
      return result;
    }
  }
  if (rect != nullptr) *rect = area_;
  return S_OK;
}
