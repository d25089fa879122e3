// Cut and damaged pictures: every loader refuses them or decodes something sound,
// never reading or writing outside its blocks (run under the sanitizers) and
// never leaking; the fuzz targets' seed pictures decode within a small memory budget.
#include <gtest/gtest.h>
#include <malloc.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "../support/build_places.h"
#include "core/tracked_alloc.h"
#include "graphics/pixel_convert_blt.h"
#include "picture_fixtures.h"

namespace {

struct Sample {
  const char* name;
  ImageLoader loader;
  Bytes file;
  bool truncationsFail;  // every cut-off copy is refused
};

// Builds 7 x 5 BMP files: 1-, 4- and 8-bit indexed, 16-, 24- and 32-bit colour, 16-bit bit fields,
// RLE8 and RLE4. Each is marked so that any cut-off copy of it must be refused.
std::vector<Sample> BmpSamples() {
  std::vector<Sample> samples;
  const IndexedPicture indexed4 = MakeIndexedPicture(7, 5, 16);
  const IndexedPicture indexed8 = MakeIndexedPicture(7, 5, 40);
  const ArgbPicture colour = MakeArgbPicture(7, 5, false);
  for (int bits : {1, 4, 8}) {
    // The 8-bit picture uses 40 palette entries rather than a full 256; 1 and 4 bits use the full
    // 1 << bits, that is 2 and 16.
    const IndexedPicture pic = MakeIndexedPicture(7, 5, bits == 8 ? 40 : 1 << bits);
    BmpLayout layout;
    layout.bitCount = bits;
    samples.push_back({"bmp indexed", LoadBmpImage,
                       BmpFile(7, 5, layout, pic.palette, PackBmpRows(7, 5, bits, false, [&](int x, int y) { return pic.At(x, y); })),
                       true});
  }
  for (int bits : {16, 24, 32}) {
    BmpLayout layout;
    layout.bitCount = bits;
    // Only the 24-bit file is stored top-down, so both row orders are covered. PackBmpRows gets
    // the same flag so its rows match the header.
    layout.topDown = bits == 24;
    samples.push_back({"bmp colour", LoadBmpImage,
                       BmpFile(7, 5, layout, {}, PackBmpRows(7, 5, bits, layout.topDown, [&](int x, int y) { return colour.At(x, y); })),
                       true});
  }
  BmpLayout fields;
  fields.bitCount = 16;
  fields.compression = 3;
  // These are RGB565 masks: red in bits 11-15, green in 5-10, blue in 0-4. The pixels are the low
  // 16 bits of the ARGB pattern.
  fields.masks[0] = 0xF800;
  fields.masks[1] = 0x7E0;
  fields.masks[2] = 0x1F;
  samples.push_back({"bmp bit fields", LoadBmpImage,
                     BmpFile(7, 5, fields, {}, PackBmpRows(7, 5, 16, false, [&](int x, int y) { return colour.At(x, y) & 0xFFFF; })),
                     true});
  BmpLayout rle8;
  rle8.bitCount = 8;
  rle8.compression = 1;
  samples.push_back({"bmp rle8", LoadBmpImage, BmpFile(7, 5, rle8, indexed8.palette, EncodeRle8(indexed8, true)), true});
  BmpLayout rle4;
  rle4.bitCount = 4;
  rle4.compression = 2;
  samples.push_back({"bmp rle4", LoadBmpImage, BmpFile(7, 5, rle4, indexed4.palette, EncodeRle4(indexed4, true)), true});
  return samples;
}

// Builds TGA, DDS, BGRA, PNG and JPEG samples, mostly 6 x 4. Samples marked false may decode a cut
// copy, but that result must still pass CheckDecodedImage.
std::vector<Sample> OtherSamples() {
  std::vector<Sample> samples;
  const ArgbPicture colour = MakeArgbPicture(6, 4, true);
  const IndexedPicture indexed = MakeIndexedPicture(6, 4, 9);
  // TGA types 2 and 10 are uncompressed and run-length true colour; idLength 3 adds an image ID
  // field before the pixels. The second push reuses the same layout with a footer and 16-bit
  // pixels.
  for (int type : {2, 10}) {
    TgaLayout layout;
    layout.type = type;
    layout.idLength = 3;
    samples.push_back({"tga colour", LoadTgaImage, TgaFile(colour, layout), true});
    layout.footer = true;
    layout.bits = 16;
    samples.push_back({"tga colour with footer", LoadTgaImage, TgaFile(colour, layout), false});
  }
  // Colour-mapped TGA (types 1 and 9) with 24-bit map entries and the map starting at index 2.
  for (int type : {1, 9}) {
    TgaLayout layout;
    layout.type = type;
    layout.bits = 24;
    layout.mapFirst = 2;
    samples.push_back({"tga colour-mapped", LoadTgaImage, TgaFile(indexed, layout), true});
  }
  const std::uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  Bytes rows;
  // Each ARGB pixel is stored low byte first, so memory holds B, G, R, A. Read back as a
  // little-endian word this matches the masks below. 6 x 4 pixels give 96 bytes.
  for (std::uint32_t c : colour.argb) {
    for (int shift : {0, 8, 16, 24}) rows.push_back(static_cast<std::uint8_t>(c >> shift));
  }
  samples.push_back({"dds masks", LoadDdsImage, DdsFile(6, 4, 32, 0x41, 0, masks, 0, rows), true});
  // The data is cut to 48 bytes, exactly 6 x 4 pixels of 16 bits.
  samples.push_back({"dds code", LoadDdsImage, DdsFile(6, 4, 16, 0x4, 25, masks, 0, Bytes(rows.begin(), rows.begin() + 48)), true});
  samples.push_back({"bgra 8", LoadBgraImage, BgraFile(colour, false), true});
  samples.push_back({"bgra 16", LoadBgraImage, BgraFile(colour, true), true});

  PngLayout palette;
  palette.colourType = PNG_COLOR_TYPE_PALETTE;
  palette.bitDepth = 4;
  palette.palette = indexed.palette;
  // Only the first three palette entries get alpha values. 4-bit depth holds the 9 colours of
  // `indexed`.
  palette.paletteAlpha = {0, 128, 255};
  samples.push_back({"png palette", LoadPngImage,
                     PngFile(6, 4, palette, [&](int x, int y) { return std::vector<int>{indexed.At(x, y)}; }), true});
  PngLayout rgba;
  rgba.colourType = PNG_COLOR_TYPE_RGBA;
  rgba.interlaced = true;
  // The lambda splits each ARGB value into PNG's R, G, B, A sample order for the interlaced RGBA
  // picture.
  samples.push_back({"png rgba interlaced", LoadPngImage, PngFile(6, 4, rgba, [&](int x, int y) {
                       const std::uint32_t c = colour.At(x, y);
                       return std::vector<int>{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)};
                     }),
                     true});
  PngLayout greyAlpha;
  greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.bitDepth = 16;
  samples.push_back({"png grey alpha 16", LoadPngImage,
                     PngFile(6, 4, greyAlpha, [](int x, int y) { return std::vector<int>{x * 9000, y * 5000}; }), true});
  // 16 x 9 and 9 x 16 give JPEG sizes that are not whole multiples of 8 in one direction.
  samples.push_back({"jpeg baseline", LoadJpegImage, JpegFile(MakeArgbPicture(16, 9, false), false, false, 80), false});
  samples.push_back({"jpeg progressive", LoadJpegImage, JpegFile(MakeArgbPicture(9, 16, false), false, true, 80), false});
  samples.push_back({"jpeg grey", LoadJpegImage, JpegFile(MakeArgbPicture(8, 8, false), true, false, 80), false});
  return samples;
}

// What a successful decode must satisfy; every pixel is read and converted.
void CheckDecodedImage(GraphImage* img) {
  // The assertions return before any pixel is read. The pitch check means every row of width *
  // bytesPerPixel lies within its pitch.
  ASSERT_NE(img->pixels, nullptr);
  ASSERT_GE(img->width, 1);
  ASSERT_GE(img->height, 1);
  ASSERT_GE(img->format.bytesPerPixel, 1);
  ASSERT_LE(img->format.bytesPerPixel, 4);
  ASSERT_GE(img->pitch, img->width * img->format.bytesPerPixel);
  std::uint32_t sum = 0;
  // Every pixel is read through GetGraphImagePixel, so a bad pitch or size shows up as an
  // out-of-block read under the sanitizers. The sum only gives the reads a use.
  for (int y = 0; y < img->height; ++y) {
    for (int x = 0; x < img->width; ++x) sum += GetGraphImagePixel(img, x, y);
  }
  // The whole image is converted into a width * height XRGB buffer whose pitch is width * 4 bytes.
  // This sends every source row through the blitter too.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(img->width) * img->height);
  PixelFormat xrgb{};
  BuildPixelFormatBody(&xrgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  const RECT rect{0, 0, img->width, img->height};
  EXPECT_EQ(ConvertPixelFormatBlt(out.data(), img->width * 4, &xrgb, img->pixels, img->pitch, &img->format, nullptr, 0,
                                  nullptr, 0, 0, &rect, 1, 0, 0, DITHER_ORDERED, 0, 0, 0),
            0);
  (void)sum;
  // This function takes ownership and frees the image, so callers must not free it again.
  FreeGraphImage(img);
}

// First the whole file must decode. Then every prefix of 0 to size - 1 bytes is decoded, so a file
// of N bytes gives N more decodes.
void CheckTruncations(const std::vector<Sample>& samples) {
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    GraphImage img{};
    ASSERT_EQ(DecodeWith(s.loader, s.file, &img), 0);
    CheckDecodedImage(&img);
    for (std::size_t size = 0; size < s.file.size(); ++size) {
      const Bytes cut(s.file.begin(), s.file.begin() + size);
      // The tracked block count is taken before each decode and compared after it. Any block left
      // over, whether from a success or a failure, counts as a leak.
      const std::size_t blocksBefore = TrackedBlocksInUse();
      GraphImage part{};
      const int result = DecodeWith(s.loader, cut, &part);
      if (s.truncationsFail) {
        EXPECT_EQ(result, -1) << "cut to " << size << " bytes";
      }
      if (result == 0) {
        CheckDecodedImage(&part);
      } else {
        // A refused decode must leave no pixel pointer behind in the image.
        EXPECT_EQ(part.pixels, nullptr);
      }
      EXPECT_EQ(TrackedBlocksInUse(), blocksBefore) << "cut to " << size << " bytes";
    }
  }
}

void CheckCorruptions(const std::vector<Sample>& samples) {
  // The fixed seed makes the random damage the same on every run.
  std::mt19937 random(1234);
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    std::vector<Bytes> damaged;
    // Every header byte set to 0, to 0xFF and with its top bit flipped...
    for (std::size_t i = 0; i < std::min<std::size_t>(s.file.size(), 80); ++i) {
      for (int variant = 0; variant < 3; ++variant) {
        Bytes b = s.file;
        b[i] = variant == 0 ? 0x00 : variant == 1 ? 0xFF : static_cast<std::uint8_t>(b[i] ^ 0x80);
        damaged.push_back(b);
      }
    }
    // ...and random damage anywhere.
    for (int round = 0; round < 150; ++round) {
      Bytes b = s.file;
      // Each round makes 1 to 4 changes; two of them may land on the same byte.
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < changes; ++k) b[random() % b.size()] = static_cast<std::uint8_t>(random());
      damaged.push_back(b);
    }
    for (const Bytes& b : damaged) {
      const std::size_t blocksBefore = TrackedBlocksInUse();
      GraphImage img{};
      // DecodeAny is used rather than the sample's own loader, so damaged bytes are not held to
      // one format.
      if (DecodeAny(b, &img) == 0) {
        CheckDecodedImage(&img);
      } else {
        EXPECT_EQ(img.pixels, nullptr);
      }
      EXPECT_EQ(TrackedBlocksInUse(), blocksBefore);
    }
  }
}

}  // namespace

TEST(PictureDamage, BmpTruncations) { CheckTruncations(BmpSamples()); }
TEST(PictureDamage, BmpCorruptions) { CheckCorruptions(BmpSamples()); }
TEST(PictureDamage, OtherTruncations) { CheckTruncations(OtherSamples()); }
TEST(PictureDamage, OtherCorruptions) { CheckCorruptions(OtherSamples()); }

namespace {

// The kilobytes a line of /proc/self/status gives ("VmHWM:", "VmRSS:").
long StatusKb(const std::string& key) {
  // A missing file or key gives -1.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // rfind(key, 0) == 0 is a prefix test. stol skips the spaces after the key and stops at " kB".
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

// How far the resident size rises while `work` runs: memory freed before is handed back
// and the peak is reset to the present size first, so whatever ran in the process
// before (other tests' pictures) cannot hide the rise.
template <typename Work>
long PeakRiseKb(const Work& work) {
  // malloc_trim(0) hands freed heap memory back to the system, so the resident size starts low.
  malloc_trim(0);
  // On Linux, writing 5 to clear_refs resets VmHWM to the present resident size.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  work();
  return StatusKb("VmHWM:") - before;
}

}  // namespace

// A few bytes may declare a chunk or a picture of a gigabyte; a loader that took the
// declared size whole would show it in the decode's own rise of the resident size.
TEST(PictureDamage, SeedPicturesDecodeWithinSmallMemory) {
  // 64 MiB, counted in kilobytes.
  constexpr long kBudgetKb = 64 * 1024;
  // This is a calibration: 128 MiB is filled and touched, so a working measurement must show more
  // than the budget. Without this, a broken measurement would pass every seed. The volatile read
  // keeps the block from being optimised away.
  const long seen = PeakRiseKb([] {
    std::vector<char> block(kBudgetKb * 1024 * 2, 1);
    volatile char last = block.back();
    (void)last;
  });
  ASSERT_GT(seen, kBudgetKb) << "a rise of the resident size is not seen";
  int decoded = 0;
  for (const char* format : {"bgra", "bmp", "dds", "jpeg", "png", "tga"}) {
    // Each format's seeds sit in their own folder under kPictureSeeds. A seed that is refused
    // still has its rise checked.
    for (const auto& seed : std::filesystem::directory_iterator(std::filesystem::path(build_places::kPictureSeeds) / format)) {
      std::ifstream in(seed.path(), std::ios::binary);
      const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const long rise = PeakRiseKb([&] {
        GraphImage img{};
        if (DecodeAny(file, &img) == 0) {
          CheckDecodedImage(&img);
          ++decoded;
        }
      });
      EXPECT_LT(rise, kBudgetKb) << seed.path();
    }
  }
  // At least 11 seeds must decode, so the budget is not met by refusals alone.
  EXPECT_GT(decoded, 10);
}
