#include "ddraw/presenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "ddraw/frame_stretch.h"
#include "ddraw/rect_math.h"
#include "kernel/waits.h"
#include "testing.h"
#include "window/window_output.h"

namespace {

unsigned g_presentCount = 0;
bool g_capturing = false;
DDrawTestImage g_lastFrame;
constexpr std::uint64_t kDigestStart = 0xCBF2'9CE4'8422'2325;  // FNV-1a's offset basis
std::uint64_t g_framesDigest = kDigestStart;

void AddToDigest(std::uint32_t value) { g_framesDigest = (g_framesDigest ^ value) * 0x100'0000'01B3; }

Uint32 SdlFormatOf(DDrawPixelKind kind) {
  switch (kind) {
    case DDrawPixelKind::RGB565:
      return SDL_PIXELFORMAT_RGB565;
    case DDrawPixelKind::X1R5G5B5:
      return SDL_PIXELFORMAT_RGB555;
    case DDrawPixelKind::X8R8G8B8:
      return SDL_PIXELFORMAT_RGB888;
    default:
      return SDL_PIXELFORMAT_UNKNOWN;
  }
}

// The largest rectangle of the region's shape that fits the output, centred.
SDL_Rect FitToOutput(int width, int height, int outputWidth, int outputHeight) {
  if (width == outputWidth && height == outputHeight) return {0, 0, width, height};
  std::int64_t fittedWidth = outputWidth;
  std::int64_t fittedHeight = std::int64_t{outputWidth} * height / width;
  if (fittedHeight > outputHeight) {
    fittedHeight = outputHeight;
    fittedWidth = std::int64_t{outputHeight} * width / height;
  }
  return {static_cast<int>((outputWidth - fittedWidth) / 2), static_cast<int>((outputHeight - fittedHeight) / 2),
          static_cast<int>(fittedWidth), static_cast<int>(fittedHeight)};
}

void Capture(int width, int height, Uint32 format, const void* pixels, int pitch) {
  DDrawTestImage frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * height);
  if (SDL_ConvertPixels(width, height, format, pixels, pitch, SDL_PIXELFORMAT_RGB888, frame.pixels.data(),
                        width * 4) != 0) {
    return;
  }
  AddToDigest(static_cast<std::uint32_t>(width));
  AddToDigest(static_cast<std::uint32_t>(height));
  for (std::uint32_t& pixel : frame.pixels) {
    pixel &= 0xFFFFFF;
    AddToDigest(pixel);
  }
  g_lastFrame = std::move(frame);
}

void CaptureRenderer(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0) return;
  Capture(width, height, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
}

// The part of the primary that `area` covers, as an SDL surface over its pixels.
SDL_Surface* PrimaryPart(const DDrawSurfaceMemory& primary, const RECT& area) {
  BYTE* first = primary.bits + static_cast<std::ptrdiff_t>(area.top) * primary.pitch +
                static_cast<std::ptrdiff_t>(area.left) * GetPixelLayout(primary.kind).bytes;
  return SDL_CreateRGBSurfaceWithFormatFrom(first, RectWidth(area), RectHeight(area), 0, primary.pitch,
                                            SdlFormatOf(primary.kind));
}

// `part` of the primary copied over `at` in the surface: pixel for pixel, or by nearest
// neighbour to a size of its own (where the display's format is one pixman has not).
void CopyOntoSurface(const DDrawSurfaceMemory& primary, const RECT& part, SDL_Surface* surface, SDL_Rect at) {
  SDL_Surface* pixels = PrimaryPart(primary, part);
  if (pixels == nullptr) return;
  SDL_BlitScaled(pixels, nullptr, surface, &at);  // which copies plainly at the same size
  SDL_FreeSurface(pixels);
}

// Where `part` of `region` lands when the region is shown at `shown`.
SDL_Rect Placed(const RECT& part, const RECT& region, const SDL_Rect& shown) {
  const auto along = [](LONG at, LONG from, LONG size, int to, int shownSize) {
    return to + static_cast<int>(std::int64_t{at - from} * shownSize / size);
  };
  const int width = RectWidth(region), height = RectHeight(region);
  const int left = along(part.left, region.left, width, shown.x, shown.w);
  const int top = along(part.top, region.top, height, shown.y, shown.h);
  return {left, top, along(part.right, region.left, width, shown.x, shown.w) - left,
          along(part.bottom, region.top, height, shown.y, shown.h) - top};
}

}  // namespace

WindowPresenter::~WindowPresenter() {
  if (multipleTexture_ != nullptr) SDL_DestroyTexture(multipleTexture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
}

// A renderer already on the window is used as it is; otherwise the accelerated renderer
// chosen for windows when it draws on graphics hardware, on a window made for it (on any
// other SDL would make the window anew), else the window's surface, which takes the
// frame with one copy instead of a renderer's upload and draw.
WindowPresenter::Output WindowPresenter::ChooseOutput() {
  if (output_ != Output::Undecided) return output_;
  if (window_ == nullptr || window_->sdlWindow == nullptr) return output_ = Output::None;
  SDL_Window* window = window_->sdlWindow;
  renderer_ = SDL_GetRenderer(window);
  if (renderer_ != nullptr) return output_ = Output::Renderer;
  const WindowOutput& chosen = ChosenWindowOutput();
  if (chosen.renderDriver >= 0 && (SDL_GetWindowFlags(window) & chosen.windowFlags) == chosen.windowFlags) {
    renderer_ = SDL_CreateRenderer(window, chosen.renderDriver, SDL_RENDERER_ACCELERATED);
    ownsRenderer_ = renderer_ != nullptr;
    if (ownsRenderer_) return output_ = Output::Renderer;
  }
  // SDL would back the surface with a texture of a renderer it makes on the window; the
  // display's own shared pixels cost less, and leave the window as it was made.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  output_ = SDL_GetWindowSurface(window) != nullptr ? Output::WindowSurface : Output::None;
  if (output_ == Output::None) std::fprintf(stderr, "ddraw: nothing to show the window with: %s\n", SDL_GetError());
  return output_;
}

void WindowPresenter::Show(const DDrawSurfaceMemory& primary, const RECT& region, const RECT& written) {
  switch (ChooseOutput()) {
    case Output::Renderer: ShowByRenderer(primary, region, written); break;
    case Output::WindowSurface: ShowOnWindowSurface(primary, region, written); break;
    default: return;
  }
  ++g_presentCount;
  FrameShown();
}

// A texture of the region's size and the primary's format; a new one starts black.
bool WindowPresenter::EnsureTexture(const RECT& region, DDrawPixelKind kind) {
  const int width = RectWidth(region);
  const int height = RectHeight(region);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SdlFormatOf(kind), SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    std::memset(pixels, 0, static_cast<std::size_t>(pitch) * height);
    SDL_UnlockTexture(texture_);
  }
  return true;
}

void WindowPresenter::ShowByRenderer(const DDrawSurfaceMemory& primary, const RECT& region, const RECT& written) {
  const bool fresh = texture_ == nullptr || RectWidth(region) != shownWidth_ || RectHeight(region) != shownHeight_ ||
                     primary.kind != shownKind_;
  if (fresh && !EnsureTexture(region, primary.kind)) return;
  shownWidth_ = RectWidth(region);
  shownHeight_ = RectHeight(region);
  shownKind_ = primary.kind;
  const RECT bounds{0, 0, static_cast<LONG>(primary.width), static_cast<LONG>(primary.height)};
  const RECT upload = IntersectRects(IntersectRects(fresh ? region : written, region), bounds);
  if (!IsEmptyRect(upload)) {
    const SDL_Rect target{upload.left - region.left, upload.top - region.top, RectWidth(upload), RectHeight(upload)};
    const BYTE* first = primary.bits + static_cast<std::ptrdiff_t>(upload.top) * primary.pitch +
                        static_cast<std::ptrdiff_t>(upload.left) * GetPixelLayout(primary.kind).bytes;
    SDL_UpdateTexture(texture_, &target, first, primary.pitch);
  }
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const SDL_Rect shown = FitToOutput(shownWidth_, shownHeight_, outputWidth, outputHeight);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  DrawTexture(shown);
  if (g_capturing) CaptureRenderer(renderer_);
  SDL_RenderPresent(renderer_);
}

// The texture over `shown`: by nearest neighbour where that is a whole multiple of it,
// else bilinear, from the texture drawn at the whole multiple `shown` holds where that is
// more than one and the renderer draws into textures.
void WindowPresenter::DrawTexture(const SDL_Rect& shown) {
  const int multiple = WholeMultiple(shownWidth_, shownHeight_, shown);
  const bool exact = shown.w == multiple * shownWidth_ && shown.h == multiple * shownHeight_;
  SDL_Texture* drawn = texture_;
  if (!exact && multiple > 1 && DrawAtMultiple(multiple)) drawn = multipleTexture_;
  SDL_SetTextureScaleMode(drawn, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, drawn, nullptr, &shown);
}

// The texture drawn by nearest neighbour into a target texture `multiple` times its size.
bool WindowPresenter::DrawAtMultiple(int multiple) {
  const int width = shownWidth_ * multiple, height = shownHeight_ * multiple;
  int targetWidth = 0, targetHeight = 0;
  if (multipleTexture_ != nullptr) SDL_QueryTexture(multipleTexture_, nullptr, nullptr, &targetWidth, &targetHeight);
  if (targetWidth != width || targetHeight != height) {
    if (multipleTexture_ != nullptr) SDL_DestroyTexture(multipleTexture_);
    multipleTexture_ = SDL_RenderTargetSupported(renderer_)
                           ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height)
                           : nullptr;
  }
  if (multipleTexture_ == nullptr || SDL_SetRenderTarget(renderer_, multipleTexture_) != 0) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

// The surface keeps what was shown: only the written part is copied and handed on,
// unless the surface, the region or the pixel kind changed, or the region is scaled.
void WindowPresenter::ShowOnWindowSurface(const DDrawSurfaceMemory& primary, const RECT& region,
                                          const RECT& written) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_->sdlWindow);
  if (surface == nullptr) return;
  const bool fresh = surface != surface_ || surface->w != outputWidth_ || surface->h != outputHeight_ ||
                     RectWidth(region) != shownWidth_ || RectHeight(region) != shownHeight_ ||
                     primary.kind != shownKind_;
  surface_ = surface;
  outputWidth_ = surface->w;
  outputHeight_ = surface->h;
  shownWidth_ = RectWidth(region);
  shownHeight_ = RectHeight(region);
  shownKind_ = primary.kind;
  const SDL_Rect shown = FitToOutput(shownWidth_, shownHeight_, surface->w, surface->h);
  const bool scaled = shown.w != shownWidth_ || shown.h != shownHeight_;
  if (fresh) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const RECT bounds{0, 0, static_cast<LONG>(primary.width), static_cast<LONG>(primary.height)};
  const RECT upload = IntersectRects(IntersectRects(fresh || scaled ? region : written, region), bounds);
  SDL_Rect changed = fresh ? SDL_Rect{0, 0, surface->w, surface->h} : shown;
  if (!IsEmptyRect(upload)) {
    const SDL_Rect at = Placed(upload, region, shown);
    if (!fresh && !scaled) changed = at;
    if (!scaled || !StretchOntoSurface(primary, upload, surface, at)) CopyOntoSurface(primary, upload, surface, at);
  }
  if (g_capturing) Capture(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch);
  SDL_UpdateWindowSurfaceRects(window_->sdlWindow, &changed, 1);
}

bool WindowPresenter::StretchOntoSurface(const DDrawSurfaceMemory& primary, const RECT& part, SDL_Surface* surface,
                                         const SDL_Rect& at) {
  const PixelPlane from{primary.bits, primary.pitch, static_cast<int>(primary.width), static_cast<int>(primary.height),
                        SdlFormatOf(primary.kind)};
  const PixelPlane to{surface->pixels, surface->pitch, surface->w, surface->h, surface->format->format};
  return stretch_.Stretch(from, {part.left, part.top, RectWidth(part), RectHeight(part)}, to, at);
}

unsigned DDrawTestPresentCount() { return g_presentCount; }

void DDrawTestCapturePresents(bool on) {
  if (on) g_framesDigest = kDigestStart;
  g_capturing = on;
}

std::uint64_t DDrawTestCapturedFramesDigest() { return g_framesDigest; }

bool DDrawTestLastPresentedFrame(DDrawTestImage* image) {
  if (g_lastFrame.pixels.empty()) return false;
  *image = g_lastFrame;
  return true;
}
