// BMP pictures: 1, 4, 8, 16, 24 and 32 bits, uncompressed, RLE8, RLE4 or with bit
// fields, bottom-up or top-down. 4- and 8-bit pictures (and the RLE ones) stay
// palette images; 24-bit ones keep their rows; every other layout is converted to
// RGB24 here, each channel scaled to 8 bits.
#include <cstring>

#include "core/log.h"
#include "core/tracked_alloc.h"
#include "graphics/bmp_layout.h"
#include "graphics/bmp_rle.h"
#include "graphics/image_loaders.h"
#include "graphics/pixel_convert_area.h"
#include "graphics/picture_stream.h"

namespace {

// These are the compression codes in the information header; any other code makes ReadHeader fail.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
// 54 is the 14-byte file header plus the 40-byte information header. Bit-field masks are read at
// this absolute offset whatever headerSize says.
constexpr std::int64_t kMasksOffset = 54;  // after a 40-byte header, or inside a longer one

// rows is the absolute height; bottomUp is true only for a positive height, so a height of 0
// counts as top-down.
struct BmpHeader {
  std::int64_t pixelOffset;
  std::int64_t headerSize;
  int width;
  int rows;
  bool bottomUp;
  int bitCount;
  std::uint32_t compression;
  std::uint32_t coloursUsed;
  std::int64_t srcPitch;  // bytes per stored row
};

// The file header and a 40-byte information header are read in one go. Loading fails on a missing
// "BM", an information header under 40 bytes, a pixel offset past the stream, a refused size, or a
// bit count and compression pair not listed below. srcPitch rounds each row up to 4 bytes: 24-bit
// width 10 gives (240+31)/32*4 = 32, and 1-bit width 10 gives 4.
bool ReadHeader(DataStream* stream, std::int64_t total, BmpHeader* h) {
  std::uint8_t bytes[kBmpFileHeaderSize + kBmpInfoHeaderSize];
  if (!StreamReadExact(stream, bytes, sizeof bytes) || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint8_t* info = bytes + kBmpFileHeaderSize;
  h->pixelOffset = ReadLE32(bytes + 10);
  h->headerSize = ReadLE32(info);
  const std::int32_t width = static_cast<std::int32_t>(ReadLE32(info + 4));
  const std::int32_t height = static_cast<std::int32_t>(ReadLE32(info + 8));
  h->bitCount = ReadLE16(info + 14);
  h->compression = ReadLE32(info + 16);
  h->coloursUsed = ReadLE32(info + 32);
  if (h->headerSize < static_cast<std::int64_t>(kBmpInfoHeaderSize) || h->pixelOffset > total) return false;
  // The height is negated in 64 bits, so the most negative 32-bit height cannot overflow.
  const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  if (!PictureSizeAllowed(width, rows)) return false;
  h->width = width;
  h->rows = static_cast<int>(rows);
  h->bottomUp = height > 0;
  h->srcPitch = (static_cast<std::int64_t>(h->bitCount) * width + 31) / 32 * 4;
  switch (h->compression) {
    case kBiRgb:
      return h->bitCount == 1 || h->bitCount == 4 || h->bitCount == 8 || h->bitCount == 16 ||
             h->bitCount == 24 || h->bitCount == 32;
    case kBiRle8: return h->bitCount == 8;
    case kBiRle4: return h->bitCount == 4;
    case kBiBitfields: return h->bitCount == 16 || h->bitCount == 32;
    default: return false;
  }
}

// The colour table follows the information header: the used-colours count of
// entries (all of them when 0), the rest black.
bool ReadColourTable(DataStream* stream, const BmpHeader& h, PixelFormat* pf) {
  // This is called only for bit counts up to 8, so at most 256 entries fit the table. An 8-bit
  // file with coloursUsed 16 reads 64 bytes, and entries 16 to 255 stay as the caller left them,
  // zeroed in LoadBmpImage. The table is found through headerSize, so longer headers are skipped.
  const std::uint32_t entries = 1u << h.bitCount;
  const std::uint32_t count = h.coloursUsed != 0 && h.coloursUsed < entries ? h.coloursUsed : entries;
  std::uint8_t table[256 * 4];
  if (!StreamSeekTo(stream, static_cast<std::int64_t>(kBmpFileHeaderSize) + h.headerSize) ||
      !StreamReadExact(stream, table, count * 4)) {
    return false;
  }
  // Each entry is stored blue, green, red, reserved, so the little-endian read masked to 24 bits
  // gives 0xRRGGBB without the reserved byte.
  for (std::uint32_t i = 0; i < count; ++i) pf->palette[i] = ReadLE32(table + 4 * i) & 0xFFFFFFu;
  return true;
}

bool ReadChannelMasks(DataStream* stream, const BmpHeader& h, std::uint32_t masks[3]) {
  // Uncompressed 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8 with the top byte unused; only
  // bit-field files carry masks.
  if (h.compression == kBiRgb) {
    const bool x555 = h.bitCount == 16;
    masks[0] = x555 ? 0x7C00u : 0xFF0000u;
    masks[1] = x555 ? 0x3E0u : 0xFF00u;
    masks[2] = x555 ? 0x1Fu : 0xFFu;
    return true;
  }
  std::uint8_t bytes[12];
  if (!StreamSeekTo(stream, kMasksOffset) || !StreamReadExact(stream, bytes, sizeof bytes)) return false;
  for (int i = 0; i < 3; ++i) masks[i] = ReadLE32(bytes + 4 * i);
  return true;
}

// The stored rows, top first, whichever order the file keeps them in.
struct StoredRows {
  const std::uint8_t* top;
  std::ptrdiff_t pitch;
};

StoredRows RowsOf(const std::uint8_t* data, const BmpHeader& h) {
  if (!h.bottomUp) return {data, static_cast<std::ptrdiff_t>(h.srcPitch)};
  // A bottom-up file stores the top row last, so rows start there and the negative pitch walks
  // back toward the data start.
  return {data + (h.rows - 1) * h.srcPitch, -static_cast<std::ptrdiff_t>(h.srcPitch)};
}

// Width rounded up to a multiple of 4: width 10 gives 12.
std::size_t IndexPitch(const BmpHeader& h) { return (static_cast<std::size_t>(h.width) + 3) & ~std::size_t{3}; }

// 1- or 4-bit indices unpacked to one byte each (high bits first), rows top first.
std::uint8_t* UnpackIndices(const std::uint8_t* data, const BmpHeader& h) {
  const std::size_t pitch = IndexPitch(h);
  std::uint8_t* out = static_cast<std::uint8_t*>(TRACKED_ALLOC(pitch * h.rows));
  if (out == nullptr) return nullptr;
  const StoredRows rows = RowsOf(data, h);
  // One bit per pixel gives 8 pixels per byte and four bits give 2. The leftmost pixel sits in the
  // high bits: with 4 bits, even x shifts by 4 and odd x by 0; with 1 bit, x=0 shifts by 7.
  const int perByte = 8 / h.bitCount;
  const std::uint8_t mask = static_cast<std::uint8_t>((1u << h.bitCount) - 1u);
  for (int y = 0; y < h.rows; ++y) {
    const std::uint8_t* s = rows.top + y * rows.pitch;
    std::uint8_t* d = out + y * pitch;
    for (int x = 0; x < h.width; ++x) {
      const int shift = 8 - h.bitCount * (x % perByte + 1);
      d[x] = (s[x / perByte] >> shift) & mask;
    }
  }
  return out;
}

// 8- and 24-bit rows as they are stored, top first.
std::uint8_t* OrderRows(std::uint8_t* data, const BmpHeader& h) {
  // Top-down data is returned as it is, and the caller recognises that to avoid freeing it.
  // Bottom-up data is copied into a new block in reversed row order, and the original stays the
  // caller's to free.
  if (!h.bottomUp) return data;
  const std::size_t pitch = static_cast<std::size_t>(h.srcPitch);
  std::uint8_t* out = static_cast<std::uint8_t*>(TRACKED_ALLOC(pitch * h.rows));
  if (out == nullptr) return nullptr;
  const StoredRows rows = RowsOf(data, h);
  for (int y = 0; y < h.rows; ++y) std::memcpy(out + y * pitch, rows.top + y * rows.pitch, pitch);
  return out;
}

// Any other layout into a new RGB24 block, as the display driver would draw it.
std::uint8_t* ConvertToRgb24(const StoredRows& rows, const PixelFormat& src, const BmpHeader& h, int* pitch) {
  *pitch = (3 * h.width + 3) & ~3;
  // The RGB24 pitch is rounded up to 4 bytes: width 10 gives 32. A failed allocation is logged and
  // returns nullptr.
  std::uint8_t* out = static_cast<std::uint8_t*>(TRACKED_ALLOC(static_cast<std::size_t>(*pitch) * h.rows));
  if (out == nullptr) {
    LogWrite("２４ビットカラー化したグラフィックを格納するメモリ領域の確保に失敗しました\n");
    return nullptr;
  }
  PixelFormat rgb24{};
  BuildRgb24PixelFormat(&rgb24);
  const ConvertArea area{rows.top, rows.pitch, out, *pitch, nullptr, 0, h.width, h.rows, false};
  ConvertGeneral(area, rgb24, src, PixelFormat{}, GeneralConvertOptions{false, false, false, false, false, 0, 0});
  return out;
}

std::uint8_t* DecodeRle(const std::uint8_t* data, std::size_t size, const BmpHeader& h) {
  // The block is zero-filled, so pixels the RLE stream never writes keep index 0. A failed decode
  // frees it and returns nullptr.
  std::uint8_t* pixels = static_cast<std::uint8_t*>(TRACKED_CALLOC(IndexPitch(h) * h.rows));
  if (pixels != nullptr && !DecodeBmpRle(data, size, h.compression == kBiRle4, pixels,
                                         static_cast<int>(IndexPitch(h)), h.rows, h.bottomUp)) {
    TrackedFree(pixels);
    return nullptr;
  }
  return pixels;
}

// 1-bit pictures through their colour table, 16- and 32-bit ones through their
// channel masks.
std::uint8_t* DecodeToRgb24(const std::uint8_t* data, const BmpHeader& h, const PixelFormat& colourTable,
                            const std::uint32_t masks[3], int* pitch) {
  PixelFormat src{};
  // 16- and 32-bit rows are converted directly through a format built from the masks. 1-bit rows
  // are first expanded to one byte per pixel and treated as 8-bit palette pixels with the file's
  // colour table.
  if (h.bitCount != 1) {
    BuildPixelFormatBody(&src, h.bitCount, masks[0], masks[1], masks[2], 0);
    return ConvertToRgb24(RowsOf(data, h), src, h, pitch);
  }
  BuildPalette8PixelFormat(&src);
  std::memcpy(src.palette, colourTable.palette, sizeof src.palette);
  std::uint8_t* indices = UnpackIndices(data, h);
  if (indices == nullptr) return nullptr;
  std::uint8_t* pixels = ConvertToRgb24({indices, static_cast<std::ptrdiff_t>(IndexPitch(h))}, src, h, pitch);
  TrackedFree(indices);
  return pixels;
}

// Decodes the pixel data into img (format, pitch and pixels; img's palette holds
// the colour table). The data block is taken over or freed.
bool DecodePixels(std::uint8_t* data, std::size_t size, const BmpHeader& h, const std::uint32_t masks[3],
                  GraphImage* img) {
  const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
  // Only uncompressed data has a fixed length to check; RLE length depends on its runs.
  if (!rle && size < static_cast<std::size_t>(h.srcPitch) * h.rows) {
    TrackedFree(data);
    return false;
  }
  std::uint8_t* pixels = nullptr;
  // RLE and 4-bit pictures become one byte per index, with an index pitch.
  if (rle || h.bitCount == 4) {
    BuildPalette8PixelFormat(&img->format);
    img->pitch = static_cast<int>(IndexPitch(h));
    pixels = rle ? DecodeRle(data, size, h) : UnpackIndices(data, h);
  } else if (h.bitCount == 8 || h.bitCount == 24) {
    if (h.bitCount == 8) BuildPalette8PixelFormat(&img->format);
    if (h.bitCount == 24) BuildRgb24PixelFormat(&img->format);
    img->pitch = static_cast<int>(h.srcPitch);
    pixels = OrderRows(data, h);
    if (pixels == data) data = nullptr;  // kept as the pixel block
  } else {
    // The colour table is copied out before the format is reset, because the 1-bit conversion
    // still needs it.
    const PixelFormat colourTable = img->format;
    img->format = PixelFormat{};
    BuildRgb24PixelFormat(&img->format);
    pixels = DecodeToRgb24(data, h, colourTable, masks, &img->pitch);
  }
  // data is freed on every path except when it became the pixel block itself.
  if (data != nullptr) TrackedFree(data);
  img->pixels = pixels;
  return pixels != nullptr;
}

}  // namespace

// Returns 0 on success and -1 on any failure, and img is written only on success. The header is
// read first, then the colour table or masks, through seeks. After that, everything from
// pixelOffset to the end of the stream is read as the pixel data.
int LoadBmpImage(DataStream* stream, GraphImage* img) {
  const std::int64_t total = StreamRemaining(stream);
  BmpHeader h;
  if (total < 0 || !ReadHeader(stream, total, &h)) return -1;
  GraphImage result{};
  std::uint32_t masks[3] = {};
  // 24-bit pictures need neither a colour table nor masks.
  if (h.bitCount <= 8 && !ReadColourTable(stream, h, &result.format)) return -1;
  if (h.bitCount >= 16 && h.bitCount != 24 && !ReadChannelMasks(stream, h, masks)) return -1;

  const std::size_t size = static_cast<std::size_t>(total - h.pixelOffset);
  if (size == 0) return -1;
  std::uint8_t* data = static_cast<std::uint8_t*>(TRACKED_ALLOC(size));
  if (data == nullptr) return -1;
  if (!StreamSeekTo(stream, h.pixelOffset) || !StreamReadExact(stream, data, size)) {
    TrackedFree(data);
    return -1;
  }
  if (!DecodePixels(data, size, h, masks, &result)) return -1;
  result.width = h.width;
  result.height = h.rows;
  *img = result;
  return 0;
}
