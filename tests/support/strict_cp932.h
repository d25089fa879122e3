// A text read strictly as Shift-JIS (CP932), as `iconv -f CP932` reads the log: a byte
// that is no part of a whole CP932 character fails the whole text.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>

// The whole text in UTF-8; nullopt where a byte is no CP932.
inline std::optional<std::string> StrictlyFromCp932(const std::string& text) {
  const iconv_t conversion = iconv_open("UTF-8", "CP932");
  std::string utf8(3 * text.size(), '\0');  // no character grows more
  char* in = const_cast<char*>(text.data());
  char* out = utf8.data();
  std::size_t inLeft = text.size(), outLeft = utf8.size();
  const bool whole = iconv(conversion, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(conversion);
  if (!whole) return std::nullopt;
  utf8.resize(utf8.size() - outLeft);
  return utf8;
}
