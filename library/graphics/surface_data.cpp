/*
 * Keeps the records that hold graph pixels, each backed either by a memory image or by a
 * DirectDraw surface or texture. Which one is fixed when AddSurfaceData is called, from the flags
 * after AdjustFlags has run. AddSurfaceData registers the record, then builds its store through
 * CreateSurfaceDataSurface, then sets its colour key. ReleaseSurfaceZBuffer drops the store and
 * its Z buffer but keeps the record, and a later CreateSurfaceDataSurface builds both again. Locks
 * nest through lockCount, and the reference count is only counted here: nothing in this file
 * deletes a record when it reaches zero.
 */
#include "graphics/surface_data.h"

#include <cstring>

#include "core/log.h"
#include "core/tracked_alloc.h"
#include "graphics/screen_mode.h"
#include "graphics/surface_2d.h"
#include "graphics/texture_formats.h"
#include "workers/tile_frame.h"

SurfaceDataTableType SurfaceDataTable;

namespace {

// Texture records never use 2-D alpha mode, and they drop the alpha test when they are draw
// targets or carry an alpha channel. Plain records are always draw targets and never alpha-tested.
// A plain record with an alpha channel or a render-target copy is moved to 2-D alpha mode, which
// in turn makes AddSurfaceData choose a memory image.
GraphFlags AdjustFlags(GraphFlags flags) {
  if (flags.texture) {
    flags.alphaMode2D = 0;
    if (flags.drawValid || flags.alphaChannel) flags.alphaTest = 0;
  } else {
    if (flags.alphaChannel == 1 || flags.renderTargetCopy == 1) flags.alphaMode2D = 1;
    flags.drawValid = 1;
    flags.alphaTest = 0;
  }
  return flags;
}

int CreateMemoryImageStore(SurfaceData* data) {
  const GraphFlags& flags = data->flags;
  int made;
  if (flags.renderTargetCopy) {
    // A render-target copy gets a byte-kind image with no transparent colour and no alpha.
    made = InitMemImg(&data->image, data->width, data->height, -1, 0, MEMIMG_KIND_BYTE, 0, 0, 0);
  } else {
    const int alpha = flags.alphaChannel ? 1 : 0;
    const int kind = flags.colourDepth == 16 ? MEMIMG_KIND_16BIT : MEMIMG_KIND_32BIT;
    // The alpha variant of each kind sits right after the plain one, so adding 0 or 1 picks it.
    data->formatKind = (kind == MEMIMG_KIND_16BIT ? kFormatKindMemImg16 : kFormatKindMemImg32) + alpha;
    std::uint32_t transparent = 0xFFFF;
    // A caller flag of 1 keeps the fixed 0xFFFF. Any other value packs transparentColor, read as
    // 0x00RRGGBB, into the standard format with alpha 255.
    if (flags.callerFlag != 1) {
      const std::uint32_t key = data->transparentColor;
      transparent = PackPixel(GetStandardPixelFormat(kind, alpha, 0), static_cast<std::uint8_t>(key >> 16),
                              static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key), 255);
    }
    made = InitMemImg(&data->image, data->width, data->height, -1, transparent, kind, flags.callerFlag, alpha, 1);
  }
  if (made != 0) {
    // Zeroing the image clears its magic, so a later CreateSurfaceDataSurface tries again instead
    // of taking a half-made image for a ready one.
    std::memset(&data->image, 0, sizeof(data->image));
    return LogWrite("メモリイメージの作成に失敗しました\n");
  }
  return 0;
}

HRESULT CreatePlainSurface(IDirectDraw7* dd, SurfaceData* data, DWORD caps) {
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.dwWidth = data->width;
  description.dwHeight = data->height;
  description.ddsCaps.dwCaps = caps;
  return dd->CreateSurface(&description, &data->surface, nullptr);
}

int CreateDirectDrawStore(SurfaceData* data) {
  IDirectDraw7* dd = GetDirectDrawObject();
  data->formatKind = kFormatKindSurface;
  int modeWidth = 0;
  GetScreenModeSizeBody(&modeWidth, nullptr);
  // System memory is used for 2-D alpha mode, for a surface wider than the screen mode, and in
  // software rendering. Only the remaining surfaces ask for video memory with 3-D device use.
  const bool systemMemory = data->flags.alphaMode2D == 1 || data->width > modeWidth || IsSoftwareRenderMode();
  const DWORD caps = DDSCAPS_OFFSCREENPLAIN | (systemMemory ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE);
  // If the first request fails, plain system memory is tried as a fallback.
  if (CreatePlainSurface(dd, data, caps) != DD_OK &&
      CreatePlainSurface(dd, data, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) != DD_OK) {
    data->surface = nullptr;
    return LogWrite("標準サーフェスの作成に失敗しました\n");
  }
  DDSCAPS2 surfaceCaps{};
  data->surface->GetCaps(&surfaceCaps);
  // alphaMode2D follows where the surface actually landed, so a video-memory request that fell
  // back to system memory leaves the record in 2-D alpha mode.
  data->flags.alphaMode2D = (surfaceCaps.dwCaps & DDSCAPS_VIDEOMEMORY) ? 0 : 1;
  data->flags.drawValid = 1;
  return 0;
}

// A texture of the format kind the flags choose, cleared to 0.
int CreateTextureStore(SurfaceData* data) {
  const GraphFlags& flags = data->flags;
  data->formatKind = SelectTextureFormatKindFor(flags);
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
  description.dwWidth = data->width;
  description.dwHeight = data->height;
  // A draw-target texture needs 3-D device caps and cannot be managed. Every other texture is left
  // to texture management.
  description.ddsCaps.dwCaps = DDSCAPS_TEXTURE | (flags.drawValid ? DDSCAPS_3DDEVICE : 0);
  description.ddsCaps.dwCaps2 = flags.drawValid ? 0 : DDSCAPS2_TEXTUREMANAGE;
  description.ddpfPixelFormat = GetTextureFormatRecord(data->formatKind)->ddFormat;
  if (GetDirectDrawObject()->CreateSurface(&description, &data->surface, nullptr) != DD_OK) {
    data->surface = nullptr;
    LogWrite("テクスチャサーフェスの作成に失敗しました\n");
    return LogPrintf("DrawValid:%d  AlphaChFlag%d  AlphaTestFlag:%d  ColorBitDepth:%d", flags.drawValid,
                     flags.alphaChannel, flags.alphaTest, flags.colourDepth);
  }
  DDBLTFX effects{};
  effects.dwSize = sizeof(effects);
  effects.dwFillColor = 0;
  data->surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
  return 0;
}

// The layout of a record's pixels when it has a DirectDraw surface.
const PixelFormat* SurfacePixelFormat(const SurfaceData* data) {
  // Memory-image records take their format from data->image instead; see LockSurfaceData.
  return data->flags.texture ? GetTextureFormatPixelFormat(data->formatKind) : QueryScreenPixelFormat();
}

}  // namespace

// Returns the record's own image when the piece covers all of it from (0,0). Otherwise it fills
// the caller's `view`, so the result lives only as long as that storage. For example, a 64x64
// record and a piece at offset (32,0) of size 32x64 get a view, while the piece at (0,0) of size
// 64x64 gets &data->image. Returns null before the image has pixels.
MEMIMG* PieceImage(const Surface2D* piece, SurfaceData* data, MEMIMG* view) {
  if (data->image.pixels == nullptr) return nullptr;
  if (piece->offsetX == 0 && piece->offsetY == 0 && piece->width == data->width && piece->height == data->height) {
    return &data->image;
  }
  std::memset(view, 0, sizeof(*view));
  InitMemImgView(view, &data->image, piece->offsetX, piece->offsetY, piece->width, piece->height);
  return view;
}

SurfaceData* GetSurfaceDataRecord(int handle) { return SurfaceDataTable.Find(handle); }

int AddSurfaceData(int initialReferences, int width, int height, std::uint32_t transparentColor,
                   const GraphFlags& flags) {
  if (SurfaceDataTable.IsFull()) return LogWrite("サーフェスのデータ数が許容量を越えました。\n");
  // The slot is chosen before the allocation, and nothing is registered until the record is filled
  // in.
  const int slot = SurfaceDataTable.ChooseSlot();
  auto* data = static_cast<SurfaceData*>(TRACKED_CALLOC(sizeof(SurfaceData)));
  if (data == nullptr) return LogWrite("サーフェス用データを保存するメモリ領域の確保に失敗しました\n");
  data->flags = AdjustFlags(flags);
  data->width = static_cast<std::uint16_t>(width);
  data->height = static_cast<std::uint16_t>(height);
  data->references = initialReferences;
  data->transparentColor = transparentColor;
  // Decided once here. CreateDirectDrawStore changing alphaMode2D later does not move a surface
  // record to a memory image.
  data->memoryImage = (data->flags.alphaMode2D == 1 || IsMemImgScreenMode()) ? 1 : 0;
  const int handle = SurfaceDataTable.Register(slot, data);
  // Deleting releases whatever store was partly made and frees the registered slot.
  if (CreateSurfaceDataSurface(handle) != 0) {
    DeleteSurfaceData(handle);
    return -1;
  }
  // The colour key's result is not checked; the handle is returned either way.
  SetSurfaceColorKey(handle);
  return handle;
}

int CreateSurfaceDataSurface(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  if (data->memoryImage) {
    // Returns early when a store already exists, so calling this again after a release only
    // rebuilds what is missing.
    if (data->image.magic == MEMIMG_MAGIC) return 0;
    if (CreateMemoryImageStore(data) != 0) return -1;
  } else {
    if (GetDirectDrawObject() == nullptr) return -1;
    if (data->surface != nullptr) return 0;
    if (data->flags.texture ? CreateTextureStore(data) != 0 : CreateDirectDrawStore(data) != 0) return -1;
  }
  // zBufferWanted survives a store release, so the Z buffer comes back with the store. If that
  // fails, ReleaseSurfaceZBuffer drops the new store as well, leaving the record with no store.
  if (data->zBufferWanted && SetSurfaceZBuffer(handle, 1) != 0) {
    ReleaseSurfaceZBuffer(handle);
    return -1;
  }
  return 0;
}

int DeleteSurfaceData(int handle) {
  // The tile frame is flushed before the record's store is released.
  FlushTileFrame();
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  ReleaseSurfaceZBuffer(handle);
  // The registered watcher learns of the deletion through the value 1. The reference count is not
  // consulted.
  if (data->watcher != nullptr) *data->watcher = 1;
  SurfaceDataTable.Unregister(SurfaceDataTableType::SlotOf(handle));
  TrackedFree(data);
  return 0;
}

// Both functions return the new count, or -1 for a bad handle. Reaching zero deletes nothing.
int AddSurfaceDataRef(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  return data == nullptr ? -1 : ++data->references;
}

int SubSurfaceDataRef(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  return data == nullptr ? -1 : --data->references;
}

int SetSurfaceZBuffer(int handle, int on) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  if (!data->memoryImage && GetDirectDrawObject() == nullptr) return -1;
  const bool hasZ = data->memoryImage ? data->zTwin.magic == MEMIMG_MAGIC : data->zSurface != nullptr;
  // Nothing to do only when both the wanted flag and an existing Z buffer already match the
  // request. A wanted Z buffer that is missing after a release is therefore rebuilt.
  if ((on != 0) == (data->zBufferWanted != 0) && (on != 0) == hasZ) return 0;
  // Only draw-target records may change their Z buffer.
  if (data->flags.drawValid == 0) return -1;
  if (!on) {
    if (data->memoryImage) {
      TerminateMemImg(&data->zTwin);
    } else if (data->zSurface != nullptr) {
      data->surface->DeleteAttachedSurface(0, data->zSurface);
      data->zSurface->Release();
      data->zSurface = nullptr;
    }
    data->zBufferWanted = 0;
    return 0;
  }
  if (data->memoryImage) {
    if (!hasZ && CreateZBufferMemImg(&data->zTwin, data->width, data->height) != 0) {
      return LogWrite("Ｚバッファの作成に失敗しました");
    }
  } else if (!hasZ) {
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    description.dwWidth = data->width;
    description.dwHeight = data->height;
    // A 16-bit Z buffer in video memory, attached to the record's surface.
    description.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    description.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    description.ddpfPixelFormat.dwZBufferBitDepth = 16;
    description.ddpfPixelFormat.dwZBitMask = 0xFFFF;
    if (GetDirectDrawObject()->CreateSurface(&description, &data->zSurface, nullptr) != DD_OK ||
        data->surface->AddAttachedSurface(data->zSurface) != DD_OK) {
      // Also covers a buffer that was created but could not be attached.
      if (data->zSurface != nullptr) data->zSurface->Release();
      data->zSurface = nullptr;
      return LogWrite("Ｚバッファの作成に失敗しました");
    }
  }
  data->zBufferWanted = 1;
  return 0;
}

// Despite its name, this releases the record's whole store along with the Z buffer: the image and
// Z twin for memory images, or the Z surface and main surface otherwise. It leaves zBufferWanted
// untouched.
int ReleaseSurfaceZBuffer(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  if (data->memoryImage) {
    TerminateMemImg(&data->zTwin);
    TerminateMemImg(&data->image);
    return 0;
  }
  if (data->zSurface != nullptr) {
    if (data->surface != nullptr) data->surface->DeleteAttachedSurface(0, data->zSurface);
    data->zSurface->Release();
    data->zSurface = nullptr;
  }
  if (data->surface != nullptr) {
    data->surface->Release();
    data->surface = nullptr;
  }
  // A released surface cannot still be locked, so any nesting is forgotten.
  data->lockCount = 0;
  return 0;
}

int SetSurfaceColorKey(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  // Memory-image records have no surface and need no key here.
  if (data->surface == nullptr) return 0;
  const std::uint32_t colour = data->transparentColor;
  if (data->flags.texture) {
    const PixelFormat* format = GetTextureFormatPixelFormat(data->formatKind);
    // Alpha and unused bits are forced on so the key matches texels stored fully opaque with those
    // bits set. Low and high keys are the same single colour.
    const DWORD key = PackPixel(format, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                static_cast<std::uint8_t>(colour), 255) |
                      format->maskA | format->noUseMask;
    DDCOLORKEY colourKey{key, key};
    if (data->surface->SetColorKey(DDCKEY_SRCBLT, &colourKey) != DD_OK) {
      return LogWrite("テクスチャサーフェスのカラーキーの設定に失敗しました\n");
    }
    return 0;
  }
  // At 8 bits the key is pixel value 0, otherwise the screen's packing of the colour.
  const DWORD key = data->flags.colourDepth == 8
                        ? 0
                        : MakeScreenColorBody((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  DDCOLORKEY colourKey{key, key};
  if (data->surface->SetColorKey(DDCKEY_SRCBLT, &colourKey) != DD_OK) {
    return LogWrite("標準サーフェスのカラーキーの設定に失敗しました\n");
  }
  return 0;
}

int RestoreSurfaceIfLost(int handle) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  // Returns 0 when there is no surface or it was not lost. When it was lost, the result is -1 even
  // after Restore, because DirectDraw does not keep a restored surface's pixels.
  if (data->surface == nullptr || data->surface->IsLost() == DD_OK) return 0;
  data->surface->Restore();
  return -1;
}

int LockSurfaceData(int handle, int* pitchOut, void** pixelsOut, int writeOnly, const RECT* rect,
                    const PixelFormat** formatOut) {
  FlushTileFrame();
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr) return -1;
  // The format is reported even for a nested lock.
  if (formatOut != nullptr) *formatOut = data->memoryImage ? data->image.format : SurfacePixelFormat(data);
  // A nested lock returns the first lock's pitch and pixels with -2, and its own rect is ignored.
  if (data->lockCount > 0) {
    *pitchOut = data->lockPitch;
    *pixelsOut = data->lockPixels;
    ++data->lockCount;
    return -2;
  }
  if (data->memoryImage) {
    const MEMIMG& image = data->image;
    auto* pixels = static_cast<std::uint8_t*>(image.pixels);
    if (rect != nullptr) {
      // For example, a rect at left 10, top 5 on a 4-byte image with pitch 2048 starts 5*2048+10*4
      // = 10280 bytes in. The image itself is not locked.
      pixels += static_cast<std::ptrdiff_t>(rect->top) * image.pitch +
                static_cast<std::ptrdiff_t>(rect->left) * image.format->bytesPerPixel;
    }
    data->lockPixels = pixels;
    data->lockPitch = image.pitch;
  } else {
    if (data->surface == nullptr) return -1;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    RECT area = rect != nullptr ? *rect : RECT{0, 0, data->width, data->height};
    // Only writeOnly == 1 asks for a write-only lock.
    const DWORD flags = DDLOCK_WAIT | (writeOnly == 1 ? DDLOCK_WRITEONLY : 0);
    if (data->surface->Lock(rect != nullptr ? &area : nullptr, &description, flags, nullptr) != DD_OK) {
      return LogWrite("グラフィックのロックに失敗しました");
    }
    data->lockPixels = description.lpSurface;
    data->lockPitch = description.lPitch;
  }
  *pitchOut = data->lockPitch;
  *pixelsOut = data->lockPixels;
  data->lockCount = 1;
  return 0;
}

int UnlockSurfaceData(int handle, const RECT* rect) {
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (data == nullptr || data->lockCount <= 0) return -1;
  // Only the unlock that brings the count to zero unlocks the surface, passing that call's rect.
  // Memory images only count.
  if (--data->lockCount == 0 && !data->memoryImage && data->surface != nullptr) {
    RECT area = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    data->surface->Unlock(rect != nullptr ? &area : nullptr);
  }
  return 0;
}

int FillSurfaceData(int handle, int r, int g, int b, int a) {
  FlushTileFrame();
  SurfaceData* data = GetSurfaceDataRecord(handle);
  if (GetDirectDrawObject() == nullptr || data == nullptr) return -1;
  // Out-of-range channels are clamped: 300 becomes 255 and -5 becomes 0.
  const auto channel = [](int value) { return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); };
  if (data->memoryImage) {
    // A missing or palette image is left as it is and counts as success.
    if (data->image.magic != MEMIMG_MAGIC || data->image.paletteFlag) return 0;
    FillMemImgRect(&data->image, nullptr, PackPixel(data->image.format, channel(r), channel(g), channel(b), channel(a)));
    // The caches derived from the pixels are invalidated because every pixel changed.
    data->image.runDataValid = 0;
    MarkMemImgPixelsChanged(&data->image);
    data->image.premultipliedValid = 0;
    return 0;
  }
  if (data->surface == nullptr) return 0;
  DDBLTFX effects{};
  effects.dwSize = sizeof(effects);
  effects.dwFillColor = PackPixel(SurfacePixelFormat(data), channel(r), channel(g), channel(b), channel(a));
  data->surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
  return 0;
}
