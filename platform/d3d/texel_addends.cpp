#include "d3d/texel_addends.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "simd/sse2_intrinsics.h"
#include "workers/tile_frame.h"

namespace {

// Regions kept at most: a glow fading in or out has new addends every frame, and the
// draws recorded before a flush read theirs until it. A region's copy reaches as many
// texels as the texture has rows of its width: of a huge texture, it is not made.
constexpr std::size_t kMostKept = 16;
constexpr std::size_t kMostTexels = std::size_t{1} << 18;

}  // namespace

std::size_t TexelAddends::Texels(const Version& version) {
  const TexelBox& region = version.region;
  return static_cast<std::size_t>(version.height - 1) * (region.right - region.left + 1) + version.width;
}

void TexelAddends::FreeTexels::operator()(DWORD* texels) const { std::free(texels); }

TexelAddends::TexelAddends(const DrawContext& c, const Version& version) { Reuse(c, version); }

void TexelAddends::Reuse(const DrawContext& c, const Version& version) {
  source_ = c;
  const TexelBox& region = version.region;
  const std::size_t size = Texels(version);
  if (size > capacity_) {
    // Zeroed once: texels outside the rows made are read only by lanes no pixel takes.
    texels_.reset(static_cast<DWORD*>(std::calloc(size, sizeof(DWORD))));
    capacity_ = texels_ != nullptr ? size : 0;
  }
  const std::size_t rows = static_cast<std::size_t>(region.bottom - region.top + 1);
  if (rows > rowCapacity_) {
    rows_ = std::make_unique<std::atomic<RowState>[]>(rows);
    rowCapacity_ = rows;
  }
  for (std::size_t row = 0; row < rows; ++row) rows_[row].store(kNotMade, std::memory_order_relaxed);
  version_ = version;
}

void TexelAddends::MakeRows(int top, int bottom) const {
  const TexelBox& region = version_.region;
  const int width = region.right - region.left + 1;
  const TextureSampler& t = source_.textures[0];
  top = std::max(top, region.top);
  bottom = std::min(bottom, region.bottom);
  // Rows another tile is making are passed over, and waited for once the others are
  // made: tiles that start on a glow together share its rows.
  bool othersMaking = false;
  for (int y = top; y <= bottom; ++y) {
    std::atomic<RowState>& state = rows_[y - region.top];
    RowState expected = kNotMade;
    if (state.load(std::memory_order_acquire) == kMade ||
        !state.compare_exchange_strong(expected, kBeingMade, std::memory_order_acquire)) {
      othersMaking = othersMaking || expected == kBeingMade;
      continue;
    }
    const auto* texels = reinterpret_cast<const DWORD*>(t.bits + static_cast<std::ptrdiff_t>(y) * t.pitch);
    source_.addends(source_, version_.diffuse, texels + region.left, width,
                    texels_.get() + static_cast<std::ptrdiff_t>(y) * width + region.left);
    state.store(kMade, std::memory_order_release);
  }
  for (int y = top; othersMaking && y <= bottom; ++y) {
    while (rows_[y - region.top].load(std::memory_order_acquire) != kMade) _mm_pause();
  }
}

DrawContext TexelAddends::Context(const DrawContext& c) const {
  DrawContext added = c;
  TextureSampler& t = added.textures[0];
  t.bits = reinterpret_cast<const BYTE*>(texels_.get());
  t.pitch = static_cast<LONG>((version_.region.right - version_.region.left + 1) * sizeof(DWORD));
  ShadeFromAddends(&added);
  return added;
}

const TexelAddends* FindTexelAddends(const DrawContext& c, DWORD diffuse, const TexelBox& region) {
  if (c.addends == nullptr) return nullptr;
  const TextureSampler& t = c.textures[0];
  const TexelAddends::Version version{t.contentStamp, t.bits, t.width, t.height, region, diffuse, c.addends};
  if (TexelAddends::Texels(version) > kMostTexels) return nullptr;
  struct Kept {
    std::unique_ptr<TexelAddends> addends;
    std::uint64_t lastUse, lastFlushes;  // the flush count it was last used at
  };
  static std::mutex mutex;
  static std::vector<Kept> kept;
  static std::uint64_t uses = 0;
  std::lock_guard lock(mutex);
  const std::uint64_t flushes = TileFrameFlushes();
  auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.addends->Of() == version; });
  if (found == kept.end() && kept.size() < kMostKept) {
    found = kept.insert(kept.end(), Kept{std::make_unique<TexelAddends>(c, version), 0, 0});
  } else if (found == kept.end()) {
    // The least recently used that no recorded draw reads.
    for (auto k = kept.begin(); k != kept.end(); ++k) {
      const bool read = TiledDrawing() && k->lastFlushes == flushes;
      if (!read && (found == kept.end() || k->lastUse < found->lastUse)) found = k;
    }
    if (found == kept.end()) return nullptr;
    found->addends->Reuse(c, version);
  }
  if (!found->addends->Allocated()) return nullptr;
  found->lastUse = ++uses;
  found->lastFlushes = flushes;
  return found->addends.get();
}
