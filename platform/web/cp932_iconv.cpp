// The browser's C library converts no CP932, the system's text. Its iconv is wrapped
// (the link's --wrap): a conversion between CP932 and UTF-8, UTF-16LE or UTF-32LE is
// done here, from tables this machine's iconv wrote, so the page reads the game's bytes
// as the Linux build does; any other goes on to the library's own.
#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_set>

extern "C" {
iconv_t __real_iconv_open(const char* to, const char* from);
std::size_t __real_iconv(iconv_t cd, char** in, std::size_t* inLeft, char** out, std::size_t* outLeft);
int __real_iconv_close(iconv_t cd);
}

namespace {

// Each row of the double-byte table covers the trail bytes 0x40 to 0xFC, 189 of them.
constexpr int kTrailBytes = 0xFC - 0x40 + 1;
struct CharacterCode {
  char16_t character;
  std::uint16_t code;
};
#include "cp932_table.inc"

// Marks a byte or pair the tables give no character for.
constexpr char16_t kNoCharacter = 0xFFFF;

enum class Unicode { kUtf8, kUtf16, kUtf32 };

// What a handle made here stands for: the direction, and which Unicode form is on the other side.
struct Cp932Conversion {
  bool toCp932;
  Unicode unicode;
};

std::mutex g_lock;
// The handles made by __wrap_iconv_open, under g_lock. A handle not in this set belongs to the
// library's iconv.
std::unordered_set<const void*> g_ours;

bool UnicodeNamed(const char* name, Unicode* form) {
  if (strcasecmp(name, "UTF-8") == 0) *form = Unicode::kUtf8;
  else if (strcasecmp(name, "UTF-16LE") == 0) *form = Unicode::kUtf16;
  else if (strcasecmp(name, "UTF-32LE") == 0) *form = Unicode::kUtf32;
  else return false;
  return true;
}

bool IsLead(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

char16_t DoubleByteCharacter(unsigned lead, unsigned trail) {
  if (trail < 0x40 || trail > 0xFC) return kNoCharacter;
  // Leads 0x81 to 0x9F are rows 0 to 30, and 0xE0 to 0xFC follow from row 31. For example, 0xE0
  // 0x40 reads row 31, column 0.
  const unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return kDoubleByteCharacters[row][trail - 0x40];
}

// One character from `in`: its length (0: incomplete, -1: invalid).
int DecodeCp932(const unsigned char* in, std::size_t left, char32_t* character) {
  if (!IsLead(in[0])) {
    *character = kSingleByteCharacters[in[0]];
    return *character == kNoCharacter ? -1 : 1;
  }
  // A lead byte at the end of the input is reported as incomplete, which the caller turns into
  // EINVAL.
  if (left < 2) return 0;
  *character = DoubleByteCharacter(in[0], in[1]);
  return *character == kNoCharacter ? -1 : 2;
}

int DecodeUnicode(Unicode form, const unsigned char* in, std::size_t left, char32_t* character) {
  switch (form) {
    case Unicode::kUtf32:
      if (left < 4) return 0;
      *character = in[0] | in[1] << 8 | in[2] << 16 | static_cast<char32_t>(in[3]) << 24;
      return 4;
    case Unicode::kUtf16: {
      if (left < 2) return 0;
      const char32_t unit = in[0] | in[1] << 8;
      if (unit < 0xD800 || unit > 0xDFFF) {
        *character = unit;
        return 2;
      }
      // A low surrogate (0xDC00 to 0xDFFF) cannot come first.
      if (unit > 0xDBFF) return -1;
      if (left < 4) return 0;
      const char32_t low = in[2] | in[3] << 8;
      if (low < 0xDC00 || low > 0xDFFF) return -1;
      *character = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      return 4;
    }
    case Unicode::kUtf8: {
      // Bytes 0x80 to 0xC1 are continuation bytes or the leads of overlong forms. Bytes from 0xF5
      // up would start values beyond U+10FFFF.
      const int length = in[0] < 0x80   ? 1
                         : in[0] < 0xC2 ? -1
                         : in[0] < 0xE0 ? 2
                         : in[0] < 0xF0 ? 3
                         : in[0] < 0xF5 ? 4
                                        : -1;
      if (length < 0) return -1;
      if (left < static_cast<std::size_t>(length)) return 0;
      // The mask keeps the lead's value bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
      char32_t value = length == 1 ? in[0] : in[0] & (0x7F >> length);
      for (int i = 1; i < length; ++i) {
        if ((in[i] & 0xC0) != 0x80) return -1;
        value = value << 6 | (in[i] & 0x3F);
      }
      const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      // Overlong forms, values past U+10FFFF and surrogates are refused. For example, E0 80 80
      // decodes to 0, which is below 0x800.
      if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
      *character = value;
      return length;
    }
  }
  return -1;
}

// The bytes of `character` in `out`: their count, or -1 where CP932 has no code for it.
int EncodeCp932(char32_t character, unsigned char* out) {
  // A binary search, so kCodes must stay sorted by character.
  const auto found = std::lower_bound(std::begin(kCodes), std::end(kCodes), character,
                                      [](const CharacterCode& entry, char32_t c) { return entry.character < c; });
  if (found == std::end(kCodes) || found->character != character) return -1;
  // Codes up to 0xFF are single bytes. Wider ones are written lead byte first.
  if (found->code <= 0xFF) {
    out[0] = static_cast<unsigned char>(found->code);
    return 1;
  }
  out[0] = static_cast<unsigned char>(found->code >> 8);
  out[1] = static_cast<unsigned char>(found->code);
  return 2;
}

int EncodeUnicode(Unicode form, char32_t character, unsigned char* out) {
  switch (form) {
    case Unicode::kUtf32:
      for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(character >> (8 * i));
      return 4;
    case Unicode::kUtf16:  // CP932's characters are all in the first plane
      out[0] = static_cast<unsigned char>(character);
      out[1] = static_cast<unsigned char>(character >> 8);
      return 2;
    case Unicode::kUtf8:
      if (character < 0x80) {
        out[0] = static_cast<unsigned char>(character);
        return 1;
      }
      if (character < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | character >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (character & 0x3F));
        return 2;
      }
      // Three bytes reach U+FFFF, the first plane the UTF-16 case also keeps to.
      out[0] = static_cast<unsigned char>(0xE0 | character >> 12);
      out[1] = static_cast<unsigned char>(0x80 | (character >> 6 & 0x3F));
      out[2] = static_cast<unsigned char>(0x80 | (character & 0x3F));
      return 3;
  }
  return -1;
}

// iconv's failure convention: (size_t)-1, with the reason in errno.
std::size_t Fail(int error) {
  errno = error;
  return static_cast<std::size_t>(-1);
}

std::size_t Convert(const Cp932Conversion& conversion, char** in, std::size_t* inLeft, char** out,
                    std::size_t* outLeft) {
  // Each character is decoded and encoded whole before any pointer moves. On failure, *in is left
  // at the character that failed, with everything before it already written, so a caller can
  // resume there.
  while (*inLeft > 0) {
    const auto* from = reinterpret_cast<const unsigned char*>(*in);
    char32_t character = 0;
    const int used = conversion.toCp932 ? DecodeUnicode(conversion.unicode, from, *inLeft, &character)
                                        : DecodeCp932(from, *inLeft, &character);
    if (used == 0) return Fail(EINVAL);
    if (used < 0) return Fail(EILSEQ);
    unsigned char bytes[4];
    const int made =
        conversion.toCp932 ? EncodeCp932(character, bytes) : EncodeUnicode(conversion.unicode, character, bytes);
    if (made < 0) return Fail(EILSEQ);
    // Not enough output room: E2BIG, and this character is left unconsumed.
    if (*outLeft < static_cast<std::size_t>(made)) return Fail(E2BIG);
    std::copy(bytes, bytes + made, reinterpret_cast<unsigned char*>(*out));
    *out += made;
    *outLeft -= static_cast<std::size_t>(made);
    *in += used;
    *inLeft -= static_cast<std::size_t>(used);
  }
  // No conversion here is irreversible, so the count returned is 0.
  return 0;
}

Cp932Conversion* Ours(iconv_t cd) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_ours.contains(cd) ? static_cast<Cp932Conversion*>(cd) : nullptr;
}

}  // namespace

// Names are compared ignoring case. For example, ("UTF-8", "cp932") makes a conversion with
// toCp932 false and the form kUtf8.
extern "C" iconv_t __wrap_iconv_open(const char* to, const char* from) {
  Unicode form;
  const bool toCp932 = strcasecmp(to, "CP932") == 0 && UnicodeNamed(from, &form);
  // Any pair not between CP932 and one of the three Unicode forms, including other spellings of
  // Shift-JIS, is opened by the library.
  if (!toCp932 && !(strcasecmp(from, "CP932") == 0 && UnicodeNamed(to, &form))) return __real_iconv_open(to, from);
  auto* conversion = new Cp932Conversion{toCp932, form};
  std::lock_guard<std::mutex> hold(g_lock);
  g_ours.insert(conversion);
  return conversion;
}

// Neither side keeps a state between characters: a reset has nothing to do.
extern "C" std::size_t __wrap_iconv(iconv_t cd, char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
  const Cp932Conversion* conversion = Ours(cd);
  if (conversion == nullptr) return __real_iconv(cd, in, inLeft, out, outLeft);
  if (in == nullptr || *in == nullptr) return 0;
  return Convert(*conversion, in, inLeft, out, outLeft);
}

extern "C" int __wrap_iconv_close(iconv_t cd) {
  // The handle is taken out of the set before it is freed, so a later call with the same value
  // goes to the library's iconv.
  Cp932Conversion* conversion = Ours(cd);
  if (conversion == nullptr) return __real_iconv_close(cd);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_ours.erase(conversion);
  }
  delete conversion;
  return 0;
}
