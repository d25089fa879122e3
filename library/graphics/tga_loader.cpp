// TGA pictures: true colour (type 2) and colour-mapped (type 1), each also
// run-length encoded (types 10 and 9), at 16, 24 or 32 bits, in any of the four
// row and column orders.
#include <algorithm>
#include <cstring>

#include "core/tracked_alloc.h"
#include "graphics/image_loaders.h"
#include "graphics/pixel_bytes.h"
#include "graphics/picture_stream.h"

namespace {

// The fixed TGA header length; the image ID, the colour map and then the pixel data follow it in
// that order.
constexpr std::int64_t kHeaderSize = 18;
constexpr std::int64_t kFooterSize = 26;
constexpr int kTgaMaxSide = 4096;

// The header fields as read, plus what ParseHeader derives from them: bits per decoded pixel and
// whether the type is colour-mapped or run-length encoded.
struct TgaHeader {
  int idLength;
  int colourMapType;
  int type;
  int mapFirst;
  int mapLength;
  int mapEntryBits;
  int width;
  int height;
  int pixelBits;  // bits per stored pixel (index bits for colour-mapped types)
  int bits;       // bits per decoded pixel
  int descriptor;
  bool colourMapped;
  bool rle;
};

// Reads the 18 little-endian header bytes and accepts only what the loader can decode: types 1, 2,
// 9 and 10, a zero origin, sides from 1 to 4095, and 16, 24 or 32 decoded bits.
bool ParseHeader(const std::uint8_t* b, TgaHeader* h) {
  h->idLength = b[0];
  h->colourMapType = b[1];
  h->type = b[2];
  h->mapFirst = ReadLE16(b + 3);
  h->mapLength = ReadLE16(b + 5);
  h->mapEntryBits = b[7];
  const int xOrigin = ReadLE16(b + 8), yOrigin = ReadLE16(b + 10);
  h->width = ReadLE16(b + 12);
  h->height = ReadLE16(b + 14);
  h->pixelBits = b[16];
  h->descriptor = b[17];
  if (h->type != 1 && h->type != 2 && h->type != 9 && h->type != 10) return false;
  h->colourMapped = h->type == 1 || h->type == 9;
  h->rle = h->type >= 9;
  // For colour-mapped types the decoded pixel is a map entry, so its size comes from the entry
  // bits; otherwise from the stored pixel bits.
  h->bits = h->colourMapped ? h->mapEntryBits : h->pixelBits;
  if (xOrigin != 0 || yOrigin != 0) return false;
  if (h->width < 1 || h->height < 1 || h->width >= kTgaMaxSide || h->height >= kTgaMaxSide) return false;
  if (h->bits != 16 && h->bits != 24 && h->bits != 32) return false;
  // Indices must be single bytes, and the map must fit the 256-entry table LoadTgaImage keeps; for
  // example, first 10 and length 250 passes, while length 247 fails.
  return !h->colourMapped || (h->pixelBits == 8 && h->mapFirst + h->mapLength <= 256);
}

// The file counts as having a footer when its last 26 bytes carry the signature
// and no extension area.
bool HasFooter(DataStream* stream, std::int64_t total) {
  std::uint8_t footer[kFooterSize];
  if (total < kHeaderSize + kFooterSize || !StreamSeekTo(stream, total - kFooterSize) ||
      !StreamReadExact(stream, footer, sizeof footer)) {
    return false;
  }
  // The first four footer bytes hold the extension-area offset, so a footer that points to an
  // extension area does not count here.
  return std::memcmp(footer + 8, "TRUEVISION-XFILE", 16) == 0 && ReadLE32(footer) == 0;
}

// Run-length packets into `count` units of unitBytes each. false when a packet
// runs past the picture or the data.
bool DecodeTgaRle(const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t count,
                  int unitBytes) {
  std::size_t pos = 0, written = 0;
  while (written < count) {
    if (pos >= size) return false;
    const int packet = data[pos++];
    // The low seven bits give one less than the unit count, so each packet covers 1 to 128 units.
    const std::size_t n = static_cast<std::size_t>(packet & 0x7F) + 1;
    // A run packet (high bit set) stores one unit that is repeated n times; a raw packet stores n
    // units. For example, 0x83 repeats the next unit 4 times, and 0x02 copies 3 units.
    const std::size_t literalBytes = (packet & 0x80) ? unitBytes : n * unitBytes;
    // Both bounds are checked before any copy, so a bad packet never writes past out or reads past
    // data.
    if (written + n > count || pos + literalBytes > size) return false;
    std::uint8_t* dst = out + written * unitBytes;
    if (packet & 0x80) {
      for (std::size_t i = 0; i < n; ++i) std::memcpy(dst + i * unitBytes, data + pos, unitBytes);
    } else {
      std::memcpy(dst, data + pos, literalBytes);
    }
    pos += literalBytes;
    written += n;
  }
  return true;
}

// The stored pixels (or indices), rows as the file orders them.
std::uint8_t* ReadUnits(DataStream* stream, const TgaHeader& h, std::int64_t dataEnd, int unitBytes) {
  const std::size_t count = static_cast<std::size_t>(h.width) * h.height;
  std::uint8_t* units = static_cast<std::uint8_t*>(TRACKED_ALLOC(count * unitBytes));
  if (units == nullptr) return nullptr;
  if (!h.rle) {
    if (StreamReadExact(stream, units, count * unitBytes)) return units;
    TrackedFree(units);
    return nullptr;
  }
  // Everything from here to dataEnd is read as packed data, so the footer stays out of it; bytes
  // left after the last needed packet are ignored.
  const std::int64_t here = stream->ops->tell(stream->handle);
  const std::size_t size = here >= 0 && dataEnd > here ? static_cast<std::size_t>(dataEnd - here) : 0;
  std::uint8_t* packed = size > 0 ? static_cast<std::uint8_t*>(TRACKED_ALLOC(size)) : nullptr;
  const bool ok = packed != nullptr && StreamReadExact(stream, packed, size) &&
                  DecodeTgaRle(packed, size, units, count, unitBytes);
  if (packed != nullptr) TrackedFree(packed);
  if (ok) return units;
  TrackedFree(units);
  return nullptr;
}

// Rows top first and pixels left to right, whichever order the file keeps.
std::uint8_t* Orient(std::uint8_t* pixels, const TgaHeader& h, int bytes) {
  // Descriptor bit 5 clear means the rows are stored bottom first, and bit 4 set means each row
  // runs right to left.
  const bool flipRows = (h.descriptor & 0x20) == 0;
  const bool flipColumns = (h.descriptor & 0x10) != 0;
  // No copy is made when the file is already top first and left to right; the same buffer comes
  // back.
  if (!flipRows && !flipColumns) return pixels;
  const std::size_t pitch = static_cast<std::size_t>(h.width) * bytes;
  std::uint8_t* out = static_cast<std::uint8_t*>(TRACKED_ALLOC(pitch * h.height));
  if (out != nullptr) {
    for (int y = 0; y < h.height; ++y) {
      const std::uint8_t* s = pixels + (flipRows ? h.height - 1 - y : y) * pitch;
      std::uint8_t* d = out + y * pitch;
      for (int x = 0; x < h.width; ++x) {
        std::memcpy(d + (flipColumns ? h.width - 1 - x : x) * bytes, s + x * bytes, bytes);
      }
    }
  }
  // The input is always freed, so the caller must use only the return value, which is null when
  // the new buffer could not be made.
  TrackedFree(pixels);
  return out;
}

void BuildTgaFormat(int bits, PixelFormat* pf) {
  // In 5-5-5 order with red highest; at 32 bits the bytes are blue, green, red and alpha in
  // memory.
  if (bits == 16) BuildPixelFormatBody(pf, 16, 0x7C00u, 0x3E0u, 0x1Fu, 0);  // the attribute bit is not used
  if (bits == 24) BuildRgb24PixelFormat(pf);
  if (bits == 32) BuildPixelFormatBody(pf, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u);
}

}  // namespace

// Fills *img only on success, at the very end, with pixels top first and tightly packed; it
// returns -1 without touching *img on any failure.
int LoadTgaImage(DataStream* stream, GraphImage* img) {
  const std::int64_t total = StreamRemaining(stream);
  if (total < kHeaderSize) return -1;
  // The pixel data may run up to the footer but not into it, which matters only to the run-length
  // path.
  const std::int64_t dataEnd = HasFooter(stream, total) ? total - kFooterSize : total;
  std::uint8_t headerBytes[kHeaderSize];
  TgaHeader h;
  if (!StreamSeekTo(stream, 0) || !StreamReadExact(stream, headerBytes, sizeof headerBytes) ||
      !ParseHeader(headerBytes, &h)) {
    return -1;
  }
  const int bytes = h.bits / 8;
  // The image ID comes first, then the colour map (kept only by colour-mapped types).
  const int mapEntryBytes = (h.mapEntryBits + 7) / 8;
  // Zero-filled, so an index outside the stored entries gives a pixel of all zero bytes.
  std::uint8_t map[256 * 4] = {};
  std::int64_t offset = kHeaderSize + h.idLength;
  if (h.colourMapped) {
    if (!StreamSeekTo(stream, offset) ||
        !StreamReadExact(stream, map + h.mapFirst * bytes, static_cast<std::size_t>(h.mapLength) * bytes)) {
      return -1;
    }
  } else if (h.colourMapType == 1) {
    // A map in a true-colour file is skipped by its entry size rounded up to whole bytes; for
    // example, 15-bit entries take 2 bytes each.
    offset += static_cast<std::int64_t>(h.mapLength) * mapEntryBytes;
  }
  // After reading a colour map the stream already stands at the pixel data, so only the other
  // paths seek.
  if (!h.colourMapped && !StreamSeekTo(stream, offset)) return -1;

  // Colour-mapped files store one index byte per pixel; the others store whole pixels.
  std::uint8_t* units = ReadUnits(stream, h, dataEnd, h.colourMapped ? 1 : bytes);
  if (units == nullptr) return -1;
  std::uint8_t* pixels = units;
  if (h.colourMapped) {
    const std::size_t count = static_cast<std::size_t>(h.width) * h.height;
    pixels = static_cast<std::uint8_t*>(TRACKED_ALLOC(count * bytes));
    if (pixels != nullptr) {
      for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels + i * bytes, map + units[i] * bytes, bytes);
    }
    TrackedFree(units);
    if (pixels == nullptr) return -1;
  }
  pixels = Orient(pixels, h, bytes);
  if (pixels == nullptr) return -1;

  GraphImage result{};
  BuildTgaFormat(h.bits, &result.format);
  result.width = h.width;
  result.height = h.height;
  result.pitch = h.width * bytes;
  result.pixels = pixels;
  *img = result;
  return 0;
}
