// Which texels of a texture show under a draw's transparent-texel test, a bit per
// texel. Built once per version of the texture's content and shared by every drawing
// thread, so that big regions of it are summed up a word at a time, however often and
// wherever they move.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d/colour_math.h"
#include "d3d/texel_coverage.h"

// Whether a stored texel of `Kind` shows: not keyed out, and not of alpha 0 where that
// hides it.
template <DDrawPixelKind Kind>
class TexelShows {
 public:
  TexelShows(const TextureSampler& t, const TransparentTexels& test)
      : keyed_(test.keyed), alphaZero_(test.alphaZero && kAlphaMask != 0), key_(t.key), keyMask_(t.keyMask) {}
  bool operator()(DWORD raw) const {
    return !(keyed_ && (raw & keyMask_) == key_) && !(alphaZero_ && (raw & kAlphaMask) == 0);
  }

 private:
  static constexpr ChannelLayout kLayout = ChannelsOf(Kind);
  static constexpr DWORD kAlphaMask = kLayout.aBits == 0 ? 0 : ((1u << kLayout.aBits) - 1) << kLayout.aShift;
  bool keyed_, alphaZero_;
  DWORD key_, keyMask_;
};

// What a texture's bits are made from: its content, its key and the draw's test.
struct ShownTexelVersion {
  std::uint64_t stamp;
  const BYTE* bits;
  bool keyed, alphaZero;
  DWORD key;

  static ShownTexelVersion Of(const TextureSampler& t, const TransparentTexels& test) {
    return {t.contentStamp, t.bits, test.keyed, test.alphaZero, t.key};
  }
  bool operator==(const ShownTexelVersion&) const = default;
};

class ShownTexelBits {
 public:
  ShownTexelBits(const TextureSampler& t, const TransparentTexels& test);
  const ShownTexelVersion& Version() const { return version_; }
  // Calls visit(first, last) for the stretches of shown texels of row y in [left, right],
  // left to right, each gap of fewer than `shortestGap` hidden texels kept inside one.
  template <typename Visit>
  void ForEachStretch(int y, int left, int right, int shortestGap, Visit visit) const {
    const std::uint64_t* row = words_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    int next = NextWith(row, true, left, right);
    while (next <= right) {
      const int first = next;
      int end = NextWith(row, false, first, right);  // past the stretch
      for (next = NextWith(row, true, end, right); next <= right && next - end < shortestGap;
           next = NextWith(row, true, end, right)) {
        end = NextWith(row, false, next, right);
      }
      visit(first, end - 1);
    }
  }

 private:
  // The first texel from x to `right` of the row whose bit is `shown`, else right + 1.
  static int NextWith(const std::uint64_t* row, bool shown, int x, int right);

  ShownTexelVersion version_;
  std::size_t wordsPerRow_;
  std::vector<std::uint64_t> words_;  // row y from y * wordsPerRow_; texel x is bit x % 64 of word x / 64
};

// The bits of the draw's stage-0 texture from the shared cache, else built when `build`
// is set (else null). Null too while another thread builds them: the caller's own
// region costs no more to scan than waiting for the whole texture's.
std::shared_ptr<const ShownTexelBits> FindShownTexelBits(const DrawContext& c, bool build);
