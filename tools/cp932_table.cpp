// Writes the CP932 tables of the browser build's converter (platform/web/cp932_iconv.cpp)
// as a C++ header, from this machine's iconv: the converter that turns the game's
// literals into CP932 bytes, so the page reads them back to the same characters.
//   cp932_table OUTPUT
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Marks a code with no character; it is written into the tables as it stands, and Decode and
// Encode return it on any failure.
constexpr std::uint16_t kNone = 0xFFFF;

// The character a code stands for, or kNone.
std::uint16_t Decode(const std::string& code) {
  // The converter is opened once and reset on each call, so no shift state from an earlier or
  // failed conversion leaks in. A code counts only when it yields exactly one UTF-16 unit (outLeft
  // 4 - 2 = 2); no output, or a surrogate pair, gives kNone.
  static const iconv_t converter = iconv_open("UTF-16LE", "CP932");
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(code.data());
  std::size_t inLeft = code.size();
  unsigned char unit[4];
  char* out = reinterpret_cast<char*>(unit);
  std::size_t outLeft = sizeof unit;
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 2) return kNone;
  return static_cast<std::uint16_t>(unit[0] | unit[1] << 8);
}

// The code iconv writes for a character (of several codes for one, its choice).
std::uint16_t Encode(std::uint16_t character) {
  static const iconv_t converter = iconv_open("CP932", "UTF-16LE");
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // The character is split low byte first to match UTF-16LE.
  unsigned char unit[2] = {static_cast<unsigned char>(character & 0xFF), static_cast<unsigned char>(character >> 8)};
  char* in = reinterpret_cast<char*>(unit);
  std::size_t inLeft = sizeof unit;
  unsigned char bytes[2];
  char* out = reinterpret_cast<char*>(bytes);
  std::size_t outLeft = sizeof bytes;
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return kNone;
  // One byte written is a single-byte code; two are lead then trail, so bytes 0x82 and 0xA0 give
  // 0x82A0.
  return outLeft == 1 ? bytes[0] : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Lead bytes of double-byte codes: 0x81 to 0x9F and 0xE0 to 0xFC. Their single-byte entries are
// kNone, and only they get rows.
bool IsLead(int byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: cp932_table OUTPUT\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  // Keyed by character, so kCodes comes out in ascending character order. emplace keeps the first
  // entry, and a repeat would hold the same Encode result anyway.
  std::map<std::uint16_t, std::uint16_t> codeOf;
  std::fputs("// Written by tools/cp932_table.cpp.\n", out);
  std::fputs("// Each single byte's character (kNoCharacter: none, or a lead byte).\n", out);
  std::fputs("constexpr char16_t kSingleByteCharacters[256] = {", out);
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint16_t character = IsLead(byte) ? kNone : Decode(std::string(1, static_cast<char>(byte)));
    if (character != kNone) codeOf.emplace(character, Encode(character));
    std::fprintf(out, "%s0x%04X,", byte % 12 == 0 ? "\n    " : " ", character);
  }
  std::fputs("\n};\n// Each lead byte's row, by trail byte from 0x40.\n", out);
  std::fputs("constexpr char16_t kDoubleByteCharacters[][kTrailBytes] = {", out);
  // Skips 0xA0 to 0xDF, which leaves 31 + 29 = 60 rows.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(lead)) continue;
    std::fprintf(out, "\n    {");
    // Trail bytes 0x40 to 0xFC, 189 per row; 0x7F is never decoded and stays kNone.
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::uint16_t character =
          trail == 0x7F ? kNone : Decode({static_cast<char>(lead), static_cast<char>(trail)});
      if (character != kNone) codeOf.emplace(character, Encode(character));
      std::fprintf(out, "%s0x%04X,", (trail - 0x40) % 12 == 0 ? "\n     " : " ", character);
    }
    std::fputs("},", out);
  }
  std::fputs("\n};\n// The code of each character, by character.\n", out);
  std::fputs("constexpr CharacterCode kCodes[] = {", out);
  int column = 0;
  for (const auto& [character, code] : codeOf) {
    std::fprintf(out, "%s{0x%04X, 0x%04X},", column++ % 6 == 0 ? "\n    " : " ", character, code);
  }
  std::fputs("\n};\n", out);
  // A failed close (an unflushed write) also ends with 1.
  return std::fclose(out) == 0 ? 0 : 1;
}
