// Blt, BltFast and Flip of the CPU surfaces.
#include <algorithm>
#include <vector>

#include "ddraw/blit_kernels.h"
#include "ddraw/clipper.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/display_mode.h"
#include "ddraw/failure_injection.h"
#include "ddraw/rect_math.h"
#include "ddraw/surface.h"
#include "ddraw/vertical_blank.h"
#include "workers/tile_frame.h"
#include "workers/work_in_bands.h"

namespace {

constexpr DWORD kBltFlags = DDBLT_COLORFILL | DDBLT_DEPTHFILL | DDBLT_WAIT;
constexpr DWORD kBltFastFlags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;

// Returns the address of pixel (x, y) with the surface's pitch. For example, pitch 2560, 4 bytes
// per pixel and (10, 2) give offset 2*2560 + 10*4 = 5160. The products are taken in
// pointer-difference width, not in LONG.
PixelRows RowsAt(DirectDrawSurface& surface, LONG x, LONG y) {
  return {surface.Bits() + static_cast<std::ptrdiff_t>(y) * surface.Pitch() +
              static_cast<std::ptrdiff_t>(x) * surface.Layout().bytes,
          surface.Pitch()};
}

// The pixels a copy reads: the source area itself, or a private copy of it when source
// and destination are one surface (so the copy never reads what it already wrote).
class SourcePixels {
 public:
  // With copyFirst the area is packed into copy_ with no row padding, so its pitch is width times
  // bytes. For example, a 100x50 area of 2-byte pixels gives pitch 200 and 10000 bytes. rows_ then
  // points into copy_, which lives as long as this object.
  SourcePixels(DirectDrawSurface& source, const RECT& area, bool copyFirst) {
    PixelRows rows = RowsAt(source, area.left, area.top);
    rows_ = {rows.bits, rows.pitch};
    if (!copyFirst) return;
    DWORD bytes = source.Layout().bytes;
    LONG pitch = RectWidth(area) * static_cast<LONG>(bytes);
    copy_.resize(static_cast<std::size_t>(pitch) * RectHeight(area));
    CopyPixels({copy_.data(), pitch}, rows_, bytes, RectWidth(area), RectHeight(area));
    rows_ = {copy_.data(), pitch};
  }
  ConstPixelRows Rows() const { return rows_; }

 private:
  std::vector<BYTE> copy_;
  ConstPixelRows rows_;
};

// The rows of `rows` (PixelRows or ConstPixelRows) from row `first` on, where `rows`
// starts at row `top`.
template <typename Rows>
Rows RowsFrom(Rows rows, LONG top, LONG first) {
  // For example, top 10 and first 14 skip four rows of the given pitch.
  return {rows.bits + static_cast<std::ptrdiff_t>(first - top) * rows.pitch, rows.pitch};
}

}  // namespace

// A Z surface is drawn together with the surface it is attached to: its fills go with
// that surface's draws.
const DirectDrawSurface& DirectDrawSurface::DrawnWith() const {
  // The owner is used only when its size matches this surface's size exactly. A Z surface of
  // another size, or one with no owner, is drawn with itself.
  if (zOwner_ != nullptr && zOwner_->shape_.width == shape_.width && zOwner_->shape_.height == shape_.height) {
    return *zOwner_;
  }
  return *this;
}

RECT DirectDrawSurface::ClipRegion() const {
  RECT bounds = Bounds();
  // The surface bounds are used whole unless it is a primary with a clipper that has a window and
  // the surface still has an owner.
  if (clipper_ == nullptr || !IsPrimary() || clipper_->Window() == nullptr || Owner() == nullptr) {
    return bounds;
  }
  // On the full-screen window the whole display is drawable, so no cut to the client area is made.
  if (GetFullScreenWindow(Owner()) == clipper_->Window()) return bounds;
  return IntersectRects(bounds, GetWindowClientArea(clipper_->Window()));
}

HRESULT DirectDrawSurface::Blt(LPRECT destinationRect, IDirectDrawSurface7* source, LPRECT sourceRect,
                               DWORD flags, DDBLTFX* effects) {
  // The order is: a dead surface or source, unknown flags, an injected failure, then a busy or
  // lost destination. All of these come before any rectangle is looked at.
  if (IsDead()) return DeadUse();
  DirectDrawSurface* from = AsSurface(source);
  if (from != nullptr && from->IsDead()) return DeadUse();
  if (flags & ~kBltFlags) return DDERR_UNSUPPORTED;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::Blt, shape_.caps); failure != DD_OK) return failure;
  if (HRESULT notReady = CheckReady(); notReady != DD_OK) return notReady;

  RECT destination = destinationRect != nullptr ? *destinationRect : Bounds();
  if (IsEmptyRect(destination)) return DDERR_INVALIDRECT;
  // Without a clipper the destination must lie wholly inside the surface. With one it may reach
  // outside, and only its cut part is written.
  if (clipper_ == nullptr && !RectInside(destination, Bounds())) return DDERR_INVALIDRECT;
  RECT clipped = IntersectRects(destination, ClipRegion());

  if (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) {
    bool depth = (flags & DDBLT_DEPTHFILL) != 0;
    // A fill is either colour or depth, never both.
    if ((flags & DDBLT_COLORFILL) && depth) return DDERR_INVALIDPARAMS;
    if (effects == nullptr || effects->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
    // A depth fill is taken only by a Z16 surface, and a colour fill only by any other kind.
    if (depth != (shape_.kind == DDrawPixelKind::Z16)) return DDERR_INVALIDPARAMS;
    // A fill cut away entirely still succeeds. Nothing is written, and the fill record is left as
    // it was.
    if (IsEmptyRect(clipped)) return DD_OK;
    const DWORD bytes = Layout().bytes;
    // Two-byte pixels take the low 16 bits, so 0x1234ABCD fills with 0xABCD. Other sizes pass the
    // value as given.
    const DWORD value = bytes == 2 ? (effects->dwFillColor & 0xFFFF) : effects->dwFillColor;
    // A surface filled whole with this value and not written since holds it still: most
    // frames clear a depth buffer that no draw tests, and a new texture is cleared on
    // pixels that are clear (untouched, they are never faulted in). The primary's fills
    // are shown, so it always takes them.
    const bool whole = SameRect(clipped, Bounds());
    // filledStamp_ is read after Written, so any later change of the stamp by another writer ends
    // the skip.
    if (whole && !IsPrimary() && filledWhole_ && filledStamp_ == ContentStamp() && filledWith_ == value) return DD_OK;
    const PixelRows rows = RowsAt(*this, clipped.left, clipped.top);
    const int width = RectWidth(clipped);
    // Fills the rows [first, end) of the cut area. The captures are copies, so the lambda stays
    // valid wherever WorkInBands runs it.
    const auto fill = [rows, top = clipped.top, bytes, width, value](LONG first, LONG end) {
      FillPixels(RowsFrom(rows, top, first), bytes, width, end - first, value);
    };
    // What the primary shows is written at once.
    if (IsPrimary()) {
      FlushTileFrame();
      fill(clipped.top, clipped.bottom);
    } else {
      const DirectDrawSurface& drawn = DrawnWith();
      // The pixel block passed is the one of DrawnWith, so a Z fill is keyed to its owner's block.
      // DrawnWith only picks an owner of the same width and height.
      WorkInBands(drawn.store_.bytes.get(), shape_.width, shape_.height, clipped.top, clipped.bottom, fill);
    }
    Written(clipped);
    // A partial fill clears filledWhole_, so only a later whole fill can make a repeat fill
    // skippable.
    filledWhole_ = whole;
    filledStamp_ = ContentStamp();
    filledWith_ = value;
    return DD_OK;
  }

  // A copy needs a source; only fills may pass none.
  if (from == nullptr) return DDERR_INVALIDPARAMS;
  if (from != this) {
    // A copy from itself was already checked by the destination's own CheckReady.
    if (HRESULT notReady = from->CheckReady(); notReady != DD_OK) return notReady;
  }
  RECT sourceArea = sourceRect != nullptr ? *sourceRect : from->Bounds();
  // The source is never clipped: it must be non-empty and lie wholly inside the source surface.
  if (IsEmptyRect(sourceArea) || !RectInside(sourceArea, from->Bounds())) return DDERR_INVALIDRECT;
  // Pixels are copied as they are, so both surfaces must have the same pixel kind.
  if (from->shape_.kind != shape_.kind) return DDERR_INVALIDPIXELFORMAT;
  if (IsEmptyRect(clipped)) return DD_OK;

  const DWORD bytes = Layout().bytes;
  const PixelRows out = RowsAt(*this, clipped.left, clipped.top);
  // The area keeps the full destination and source sizes along with the offset and size of the
  // clipped part. For example, destination (-20,0)-(80,50) clipped to (0,0)-(80,50) gives
  // firstColumn 20 and width 80.
  const StretchArea area{RectWidth(destination), RectHeight(destination), RectWidth(sourceArea),
                         RectHeight(sourceArea), clipped.left - destination.left, clipped.top - destination.top,
                         RectWidth(clipped), RectHeight(clipped)};
  if (IsPrimary() && from != this && area.destinationWidth == area.sourceWidth &&
      area.destinationHeight == area.sourceHeight) {
    // A frame shown as it lies: each band of it is copied after its draws. No draw reads
    // the primary, so the bands may be copied in any order.
    const LONG top = sourceArea.top + area.firstRow;
    // This points at the source pixel that lands on the clipped area's top-left corner.
    const ConstPixelRows in{RowsAt(*from, sourceArea.left + area.firstColumn, top).bits, from->Pitch()};
    const int width = area.width;
    // The bands are counted in source rows top to top + height, keyed to the source block.
    // RowsFrom shifts out by the same row offset, because out starts at the destination row that
    // matches source row top.
    WorkInBands(from->Bits(), from->shape_.width, from->shape_.height, top, top + area.height,
                [in, out, top, bytes, width](LONG first, LONG end) {
                  CopyPixels(RowsFrom(out, top, first), RowsFrom(in, top, first), bytes, width, end - first);
                });
    FlushTileFrame();
  } else {
    FlushTileFrame();
    // A copy within one surface reads a private copy of the source area, so overlapping areas are
    // read as they were before the blit.
    SourcePixels pixels(*from, sourceArea, from == this);
    if (area.destinationWidth == area.sourceWidth && area.destinationHeight == area.sourceHeight) {
      ConstPixelRows in = pixels.Rows();
      // The copy skips the clipped-away rows and columns of the source area.
      in.bits += static_cast<std::ptrdiff_t>(area.firstRow) * in.pitch +
                 static_cast<std::ptrdiff_t>(area.firstColumn) * bytes;
      CopyPixels(out, in, bytes, area.width, area.height);
    } else {
      // The stretch gets the whole source area with the area description and writes only the
      // clipped part.
      StretchPixels(out, pixels.Rows(), bytes, area);
    }
  }
  Written(clipped);
  return DD_OK;
}

HRESULT DirectDrawSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags) {
  if (IsDead()) return DeadUse();
  // The flush runs before any check, so even a rejected BltFast flushes.
  FlushTileFrame();
  DirectDrawSurface* from = AsSurface(source);
  if (from == nullptr) return DDERR_INVALIDPARAMS;
  if (from->IsDead()) return DeadUse();
  if (flags & ~kBltFastFlags) return DDERR_UNSUPPORTED;
  if (HRESULT failure = InjectedFailure(DDrawTestCall::BltFast, shape_.caps); failure != DD_OK) return failure;
  // BltFast never clips, so any clipper on the destination refuses it.
  if (clipper_ != nullptr) return DDERR_BLTFASTCANTCLIP;
  if (HRESULT notReady = CheckReady(); notReady != DD_OK) return notReady;
  if (from != this) {
    if (HRESULT notReady = from->CheckReady(); notReady != DD_OK) return notReady;
  }
  RECT sourceArea = sourceRect != nullptr ? *sourceRect : from->Bounds();
  if (IsEmptyRect(sourceArea) || !RectInside(sourceArea, from->Bounds())) return DDERR_INVALIDRECT;
  // x and y are compared unsigned before the LONG casts, so a huge value cannot turn negative. At
  // most 8192 passes this check.
  if (x > shape_.width || y > shape_.height) return DDERR_INVALIDRECT;
  RECT destination{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + RectWidth(sourceArea),
                   static_cast<LONG>(y) + RectHeight(sourceArea)};
  // The whole destination must fit. For example, on a 640-wide surface, x 600 with a 50-wide
  // source ends at 650 and returns DDERR_INVALIDRECT.
  if (!RectInside(destination, Bounds())) return DDERR_INVALIDRECT;
  if (from->shape_.kind != shape_.kind) return DDERR_INVALIDPIXELFORMAT;
  DWORD key = 0;
  bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
  // A keyed copy needs a source colour key set on the source surface.
  if (keyed && !from->SourceKey(&key)) return DDERR_NOCOLORKEY;

  SourcePixels pixels(*from, sourceArea, from == this);
  PixelRows out = RowsAt(*this, destination.left, destination.top);
  DWORD bytes = Layout().bytes;
  if (keyed) {
    CopyPixelsKeyed(out, pixels.Rows(), bytes, RectWidth(destination), RectHeight(destination), key,
                    Layout().ColourMask());
  } else {
    CopyPixels(out, pixels.Rows(), bytes, RectWidth(destination), RectHeight(destination));
  }
  Written(destination);
  return DD_OK;
}

// ---- Flipping ----

// The front shows the first back buffer's block, each back buffer takes the next one's,
// the last takes the old front block.
void DirectDrawSurface::RotateChain() {
  std::vector<DirectDrawSurface*> buffers = ChainBuffers();
  // Blocks move and the objects stay. With front F and backs B1, B2 holding blocks a, b and c,
  // after one rotation F has b, B1 has c and B2 has a.
  PixelStore first = std::move(buffers.front()->store_);
  for (std::size_t i = 0; i + 1 < buffers.size(); ++i) buffers[i]->store_ = std::move(buffers[i + 1]->store_);
  buffers.back()->store_ = std::move(first);
  // Every buffer now holds other pixels, so each one gets a new stamp.
  for (DirectDrawSurface* buffer : buffers) buffer->MayBeWritten();
  // The count wraps with the chain length. For example, three buffers flipped three times return
  // to 0, with every block back where it started.
  flipsFromFirst_ = (flipsFromFirst_ + 1) % buffers.size();
}

HRESULT DirectDrawSurface::Flip(IDirectDrawSurface7* target, DWORD flags) {
  if (IsDead()) return DeadUse();
  FlushTileFrame();
  FlushTileFrame();
  // Only a chain's front has back buffers, so a back buffer or a plain surface cannot be flipped.
  if (backBuffers_.empty()) return DDERR_NOTFLIPPABLE;
  // A named target may only be the first back buffer.
  if (target != nullptr && AsSurface(target) != backBuffers_.front()) return DDERR_INVALIDPARAMS;
  // Every buffer is checked before anything moves, so a locked, lost or DC-holding buffer refuses
  // the whole flip.
  for (DirectDrawSurface* buffer : ChainBuffers()) {
    if (HRESULT notReady = buffer->CheckReady(); notReady != DD_OK) return notReady;
  }
  // Unless NOVSYNC is given, the flip waits for the start of the blank of the current display
  // height.
  if (!(flags & DDFLIP_NOVSYNC)) WaitForBlank(GetCurrentDisplayMode().height, false);
  RotateChain();
  Written(Bounds());
  return DD_OK;
}

void DirectDrawSurface::ReturnChainToFirstBuffer() {
  // The chain is already at its first buffer, or there is no chain.
  if (backBuffers_.empty() || flipsFromFirst_ == 0) return;
  for (DirectDrawSurface* buffer : ChainBuffers()) {
    // Any busy or lost buffer makes this give up silently, leaving the blocks where they are.
    if (buffer->locked_ || buffer->dc_ != nullptr || buffer->lost_) return;
  }
  while (flipsFromFirst_ != 0) RotateChain();
  Written(Bounds());
}
