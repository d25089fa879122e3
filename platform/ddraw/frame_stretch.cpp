#include "ddraw/frame_stretch.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>

#include "workers/work_in_bands.h"

namespace {

// The pixman format of an SDL one; 0 for one pixman has not.
pixman_format_code_t PixmanFormatOf(std::uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888: return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_BGR888: return PIXMAN_x8b8g8r8;
    case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_RGB565: return PIXMAN_r5g6b5;
    case SDL_PIXELFORMAT_BGR565: return PIXMAN_b5g6r5;
    case SDL_PIXELFORMAT_RGB555: return PIXMAN_x1r5g5b5;
    default: return pixman_format_code_t{};
  }
}

// pixman takes rows only a whole number of 32-bit words apart.
bool PixmanTakes(const PixelPlane& plane) { return PixmanFormatOf(plane.format) != 0 && plane.pitch % 4 == 0; }

bool Wide(const PixelPlane& plane) { return SDL_BYTESPERPIXEL(plane.format) == 4; }

// 32-bit pixels of the given size, kept in `pixels`.
PixelPlane WidePlane(std::vector<std::uint32_t>* pixels, int width, int height) {
  pixels->resize(static_cast<std::size_t>(width) * height);
  return {pixels->data(), width * 4, width, height, SDL_PIXELFORMAT_RGB888};
}

pixman_image_t* ImageOf(const PixelPlane& plane) {
  return pixman_image_create_bits(PixmanFormatOf(plane.format), plane.width, plane.height,
                                  static_cast<std::uint32_t*>(plane.first), plane.pitch);
}

// `part` of `from` over `place` in `to` by one filter, done for rows [first, end) of `to`.
// Each row is worked out from its own place alone, so bands give what one run gives.
struct StretchPass {
  PixelPlane from;
  SDL_Rect part;
  PixelPlane to;
  SDL_Rect place;
  pixman_filter_t filter;

  void operator()(LONG first, LONG end) const {
    pixman_image_t* source = ImageOf(from);
    pixman_image_t* target = ImageOf(to);
    // The place's pixel centre (x + 0.5, y + 0.5) samples the part at
    // (part.x + (x + 0.5) * part.w / place.w, likewise down); beyond its edges, the
    // frame's edge pixels are sampled.
    pixman_transform_t toPart;
    pixman_transform_init_scale(&toPart, pixman_double_to_fixed(static_cast<double>(part.w) / place.w),
                                pixman_double_to_fixed(static_cast<double>(part.h) / place.h));
    toPart.matrix[0][2] = pixman_int_to_fixed(part.x);
    toPart.matrix[1][2] = pixman_int_to_fixed(part.y);
    pixman_image_set_transform(source, &toPart);
    pixman_image_set_filter(source, filter, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, first - place.y, 0, 0, place.x, first,
                             place.w, end - first);
    pixman_image_unref(target);
    pixman_image_unref(source);
  }

  // In bands across the drawing threads where the frame is drawn in tiles; done on return.
  void Run() const {
    WorkInBands(to.first, to.width, to.height, place.y, place.y + place.h, *this);
    FlushTileFrame();
  }
};

}  // namespace

int WholeMultiple(int width, int height, const SDL_Rect& place) {
  if (width <= 0 || height <= 0) return 1;
  return std::max(std::min(place.w / width, place.h / height), 1);
}

// pixman's bilinear filter is quick only from and to 32-bit pixels: a frame of others is
// widened first (at the whole multiple, where it goes through that anyway), and a
// display of others takes the stretch from a 32-bit copy.
bool FrameStretch::Stretch(const PixelPlane& from, const SDL_Rect& part, const PixelPlane& to, const SDL_Rect& place) {
  if (!PixmanTakes(from) || !PixmanTakes(to)) return false;
  if (part.w <= 0 || part.h <= 0 || place.w <= 0 || place.h <= 0) return true;
  const int multiple = WholeMultiple(part.w, part.h, place);
  if (place.w == multiple * part.w && place.h == multiple * part.h) {
    StretchPass{from, part, to, place, PIXMAN_FILTER_NEAREST}.Run();
    return true;
  }
  PixelPlane source = from;
  SDL_Rect sourcePart = part;
  if (multiple > 1 || !Wide(from)) {
    source = WidePlane(&multiple_, part.w * multiple, part.h * multiple);
    sourcePart = {0, 0, source.width, source.height};
    StretchPass{from, part, source, sourcePart, PIXMAN_FILTER_NEAREST}.Run();
  }
  if (Wide(to)) {
    StretchPass{source, sourcePart, to, place, PIXMAN_FILTER_BILINEAR}.Run();
    return true;
  }
  const PixelPlane stretched = WidePlane(&stretched_, place.w, place.h);
  const SDL_Rect whole{0, 0, place.w, place.h};
  StretchPass{source, sourcePart, stretched, whole, PIXMAN_FILTER_BILINEAR}.Run();
  StretchPass{stretched, whole, to, place, PIXMAN_FILTER_NEAREST}.Run();
  return true;
}
