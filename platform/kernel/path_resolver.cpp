/*
 * Turns a path the program gives, split on the separators its form uses, into one the file system
 * can open from `base`. Each element is looked up in the folder resolved so far: its exact bytes
 * first, then its UTF-8 spelling, then, unless it is a last element that must match exactly, any
 * name equal to it but for ASCII case. A non-null InstalledDataInPlaceOf result replaces
 * everything resolved so far.
 */
#include "kernel/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "kernel/code_page.h"
#include "kernel/program_folders.h"

namespace {

// A Shift-JIS lead byte followed by a trail byte (never the terminator): the two are one
// character.
bool StartsDoubleByteCharacter(const char* text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto trail = static_cast<unsigned char>(text[1]);
  // At the end of the text `trail` is the terminator, which no trail range holds, so the check
  // never joins it to a lead byte.
  const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  return isLead && isTrail;
}

// The UTF-8 spelling of a Shift-JIS element; empty for plain ASCII and for bytes that
// are no Shift-JIS text (those are matched only as given).
std::string Utf8Spelling(std::string_view element) {
  bool ascii = true;
  for (char c : element) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return {};
  const std::string given(element);
  std::string utf8 = Cp932ToUtf8(given.c_str());
  // The spelling is used only when converting it back gives the same bytes, so no element is
  // matched under a different name.
  return Utf8ToCp932(utf8.c_str()) == given ? utf8 : std::string();
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool Exists(int base, const std::string& path) {
  struct stat info;
  return ::fstatat(base, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

DIR* OpenDirectory(int base, const std::string& folder) {
  // An empty folder stands for the base itself.
  const int descriptor = ::openat(base, folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* directory = descriptor >= 0 ? ::fdopendir(descriptor) : nullptr;
  if (directory == nullptr && descriptor >= 0) ::close(descriptor);
  return directory;
}

// The name in `folder` (of `base`) that stands for `element`, or the element itself.
std::string MatchElement(int base, const std::string& folder, std::string_view element, LastElement match) {
  // Cheap lookups first: a name that stands exactly, or in its UTF-8 spelling, is taken without
  // reading the folder.
  if (Exists(base, folder + std::string(element))) return std::string(element);
  const std::string utf8 = Utf8Spelling(element);
  if (!utf8.empty() && Exists(base, folder + utf8)) return utf8;
  const std::string_view spelt = utf8.empty() ? element : std::string_view(utf8);
  if (match == LastElement::kExactName) return std::string(spelt);

  DIR* directory = OpenDirectory(base, folder);
  if (directory == nullptr) return std::string(spelt);
  std::string best;
  while (const dirent* entry = ::readdir(directory)) {
    std::string_view name(entry->d_name);
    if (!EqualIgnoringAsciiCase(name, element) && !EqualIgnoringAsciiCase(name, spelt)) continue;
    // Among names differing only in case, e.g. Save.dat and SAVE.dat, the smallest by byte order
    // ("SAVE.dat") wins, so the result does not depend on readdir's order.
    if (best.empty() || name < std::string_view(best)) best.assign(name);
  }
  ::closedir(directory);
  // With no match the UTF-8 spelling is returned, which is the name a file made there takes.
  return best.empty() ? std::string(spelt) : best;
}

}  // namespace

std::string ResolvePath(const char* path, LastElement last, int base) {
  std::string resolved;
  if (path == nullptr) return resolved;
  const std::size_t length = std::strlen(path);
  const bool systemForm = IsSystemFormPath(path);
  std::size_t position = 0;
  if (length > 0 && IsPathSeparator(path[0], systemForm)) {
    resolved = "/";
    position = 1;
  }
  while (position < length) {
    std::size_t end = position;
    while (end < length && !IsPathSeparator(path[end], systemForm)) {
      // A trail byte may equal the separator byte (0x5C); stepping over both keeps that character
      // whole.
      end += StartsDoubleByteCharacter(path + end) ? 2 : 1;
    }
    const std::string_view element(path + position, end - position);
    // Empty elements, from doubled separators, add nothing.
    if (!element.empty()) {
      if (element == "." || element == "..") {
        resolved.append(element);
      } else if (const std::string* data = InstalledDataInPlaceOf(base, resolved, element)) {
        resolved = *data;
      } else {
        // Only the last element takes the caller's rule; folders on the way are found whatever
        // their case.
        resolved += MatchElement(base, resolved, element, end >= length ? last : LastElement::kAnyCase);
      }
      if (end < length) resolved += '/';
    }
    position = end + 1;
  }
  return resolved;
}
