/*
 * Writes a Canvas to a PNG file through libpng and reads a PNG file back into a Canvas. Each
 * public function opens the file, creates the libpng struct and info struct, and hands them to a
 * helper that holds the setjmp target for libpng's error jumps. Afterwards it destroys the structs
 * and closes the file whatever the outcome. Writing sends rows one at a time from a single row
 * buffer. Reading loads the whole image with transforms that bring every pixel to 8-bit RGB or
 * RGBA before copying it in.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by a long jump back here; nothing changes after the setjmp.
bool Encode(png_structp png, png_infop info, std::FILE* file, const Canvas& canvas, png_byte* row, bool greenClear) {
  // Three bytes a pixel for plain RGB, four when the transparent green is written as alpha 0: a
  // 10-pixel row fills 30 or 40 bytes of the row buffer.
  const int channels = greenClear ? 4 : 3;
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  // Level 1 is zlib's fastest setting, trading file size for speed.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, canvas.width, canvas.height, 8, greenClear ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height; ++y) {
    // The canvas stores pixels row by row, so row y starts at y * width; the size_t cast keeps
    // that product out of int arithmetic.
    const Colour* pixel = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
    for (int x = 0; x < canvas.width; ++x) {
      png_byte* out = row + static_cast<std::size_t>(x) * channels;
      out[0] = pixel[x].r;
      out[1] = pixel[x].g;
      out[2] = pixel[x].b;
      // Alpha is all or nothing: only pixels IsTransparent reports become clear, and every other
      // pixel is fully opaque.
      if (greenClear) out[3] = IsTransparent(pixel[x]) ? 0 : 255;
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

bool Decode(png_structp png, png_infop info, std::FILE* file, Canvas& canvas) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  // These transforms reduce 16-bit samples to 8, unpack sub-byte samples, expand palettes and grey
  // to RGB, so each pixel arrives as 3 or 4 eight-bit bytes.
  png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_GRAY_TO_RGB,
               nullptr);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  const int channels = png_get_channels(png, info);
  png_bytepp rows = png_get_rows(png, info);
  canvas = Canvas(width, height, Colour{0, 0, 0});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const png_byte* p = rows[y] + static_cast<std::size_t>(x) * channels;
      // Without an alpha channel every pixel is taken as opaque, alpha 255.
      canvas.Set(x, y, Colour{p[0], p[1], p[2], channels == 4 ? p[3] : png_byte{255}});
    }
  }
  return true;
}

}  // namespace

bool ReadPngFile(const std::string& path, Canvas& canvas) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Decode runs only when both structs exist; the structs and the file are released below on every
  // path.
  const bool ok = info != nullptr && Decode(png, info, file, canvas);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

bool WritePngFile(const std::string& path, const Canvas& canvas, bool greenClear) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot create %s\n", path.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Four bytes per pixel fits either channel count, so one buffer serves RGB and RGBA.
  std::vector<png_byte> row(static_cast<std::size_t>(canvas.width) * 4);
  bool ok = info != nullptr && Encode(png, info, file, canvas, row.data(), greenClear);
  png_destroy_write_struct(&png, &info);
  // fclose can fail while flushing buffered data, so its result also counts toward success.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}
