/*
 * Builds a bitmap with one bit per texel, saying whether that texel shows under a draw's
 * transparent test, and caches the latest few bitmaps for all threads. The constructor packs each
 * row into 64-bit words through SetBits, which is chosen by the texture's colour kind. NextWith
 * scans those words for the next set or clear bit. One mutex guards both the cache and the list of
 * versions being built, so each version is built by only one thread.
 */
#include "d3d/shown_texel_bits.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

constexpr int kWordBits = 64;
// Versions kept: a few big pictures are drawn at a time.
constexpr std::size_t kKept = 8;

template <DDrawPixelKind Kind>
void SetBits(const TextureSampler& t, const TransparentTexels& test, std::size_t wordsPerRow,
             std::vector<std::uint64_t>* words) {
  using Word = PixelWord<Kind>;
  const TexelShows<Kind> shows(t, test);
  for (int y = 0; y < t.height; ++y) {
    const Word* row = reinterpret_cast<const Word*>(t.bits + static_cast<std::ptrdiff_t>(y) * t.pitch);
    std::uint64_t* out = words->data() + y * wordsPerRow;
    for (int x = 0; x < t.width; x += kWordBits) {
      const int count = std::min(kWordBits, t.width - x);
      std::uint64_t word = 0;
      // Bit i of the word is texel x + i. A row's last word leaves its bits from count up at 0: a
      // width of 70 gives a second word of 6 bits.
      for (int i = 0; i < count; ++i) word |= static_cast<std::uint64_t>(shows(row[x + i])) << i;
      out[x / kWordBits] = word;
    }
  }
}

}  // namespace

ShownTexelBits::ShownTexelBits(const TextureSampler& t, const TransparentTexels& test)
    : version_(ShownTexelVersion::Of(t, test)),
      wordsPerRow_(static_cast<std::size_t>((t.width + kWordBits - 1) / kWordBits)),
      words_(wordsPerRow_ * static_cast<std::size_t>(t.height)) {
  VisitColourKind(t.kind, [&](auto kind) { SetBits<kind.value>(t, test, wordsPerRow_, &words_); });
}

int ShownTexelBits::NextWith(const std::uint64_t* row, bool shown, int x, int right) {
  if (x > right) return right + 1;
  // When searching for hidden texels the word is inverted, so both searches look for the lowest
  // set bit.
  const std::uint64_t flip = shown ? 0 : ~std::uint64_t{0};
  int w = x / kWordBits;
  // Bits below x in its first word are masked off: x = 70 keeps bits 6 and up of word 1.
  std::uint64_t word = (row[w] ^ flip) & (~std::uint64_t{0} << x % kWordBits);
  while (word == 0) {
    if (++w > right / kWordBits) return right + 1;
    word = row[w] ^ flip;
  }
  // The min clips a hit in the last scanned word that lies past right.
  return std::min(w * kWordBits + __builtin_ctzll(word), right + 1);
}

std::shared_ptr<const ShownTexelBits> FindShownTexelBits(const DrawContext& c, bool build) {
  static std::mutex mutex;
  static std::array<std::shared_ptr<const ShownTexelBits>, kKept> kept;
  static std::size_t next = 0;
  static std::vector<ShownTexelVersion> building;
  const TextureSampler& t = c.textures[0];
  const ShownTexelVersion version = ShownTexelVersion::Of(t, c.transparent);
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& bits : kept) {
      if (bits != nullptr && bits->Version() == version) return bits;
    }
    if (!build || std::find(building.begin(), building.end(), version) != building.end()) return nullptr;
    building.push_back(version);
  }
  // Built outside the lock, by the one thread that asked first.
  auto built = std::make_shared<const ShownTexelBits>(t, c.transparent);
  std::lock_guard<std::mutex> lock(mutex);
  // Slots are overwritten in turn, so the eighth-newest version is dropped.
  kept[next++ % kKept] = built;
  building.erase(std::find(building.begin(), building.end(), version));
  return built;
}
