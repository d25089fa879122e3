#include "kernel/program_folders.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "kernel/path_resolver.h"

namespace {

constexpr char kDataName[] = "data";
constexpr char kProgramName[] = "vantorel";

// Empty while the program keeps to the folder it started in.
std::string installedData;
// The user's folder, by device and inode: it may be renamed while the program runs.
dev_t userFolderDevice;
ino_t userFolderInode;

// A folder and why it cannot be used.
struct Refusal {
  std::string place;
  std::string reason;
};

std::optional<Refusal> RefuseUnlessFolder(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Refusal{path, std::strerror(errno)};
  if (!S_ISDIR(info.st_mode)) return Refusal{path, std::strerror(ENOTDIR)};
  return std::nullopt;
}

bool IsFolder(const std::string& path) { return !RefuseUnlessFolder(path); }

// The data beside the program file, as the system knows where it lies (links
// resolved), so a prefix moved whole or unpacked anywhere still finds its data.
bool FindInstalledData(std::string_view dataFromProgram, std::string& data) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  data = (program.parent_path() / dataFromProgram).lexically_normal().string();
  return !error && IsFolder(data);
}

// A relative XDG_DATA_HOME is ignored, as the base directory rules say.
std::optional<std::string> UserFilesFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/" + kProgramName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/" + kProgramName;
  return std::nullopt;
}

// Makes each missing folder on the path 0700, whatever the umask, then checks that the
// user may make files in the last.
std::optional<Refusal> RefuseUnlessUserFolderMade(const std::string& path) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (::mkdir(folder.c_str(), 0700) == 0) {
      ::chmod(folder.c_str(), 0700);
    } else if (errno != EEXIST) {
      return Refusal{folder, std::strerror(errno)};
    }
    if (end == std::string::npos) break;
  }
  if (auto refusal = RefuseUnlessFolder(path)) return refusal;
  if (::access(path.c_str(), W_OK | X_OK) != 0) return Refusal{path, std::strerror(errno)};
  return std::nullopt;
}

// The one line that says why the user's folder cannot be used.
bool Refuse(const Refusal& refusal) {
  std::fprintf(stderr, "%s: 利用者のファイルを置くフォルダが使えません：%s（%s）\n", kProgramName, refusal.place.c_str(),
               refusal.reason.c_str());
  return false;
}

}  // namespace

bool ChooseProgramFolders(std::string_view dataFromProgram) {
  // Without data installed beside it (a program in a build tree, say) the program keeps
  // to the folder it started in, and the game names the data it finds missing there.
  std::string data;
  if (IsFolder(ResolvePath(kDataName)) || !FindInstalledData(dataFromProgram, data)) return true;

  const std::optional<std::string> user = UserFilesFolder();
  if (!user) return Refuse({std::string("$HOME/.local/share/") + kProgramName, "HOME が絶対パスではありません"});
  if (auto refusal = RefuseUnlessUserFolderMade(*user)) return Refuse(*refusal);
  struct stat folder;
  if (::chdir(user->c_str()) != 0 || ::stat(".", &folder) != 0) {
    return Refuse({*user, std::strerror(errno)});
  }
  userFolderDevice = folder.st_dev;
  userFolderInode = folder.st_ino;
  installedData = data;
  return true;
}

const std::string* InstalledDataInPlaceOf(int base, const std::string& folder, std::string_view element) {
  if (installedData.empty() || element.size() != sizeof kDataName - 1 ||
      ::strncasecmp(element.data(), kDataName, element.size()) != 0) {
    return nullptr;
  }
  struct stat info;
  const bool inUserFolder = ::fstatat(base, folder.empty() ? "." : folder.c_str(), &info, 0) == 0 &&
                            info.st_dev == userFolderDevice && info.st_ino == userFolderInode;
  return inUserFolder ? &installedData : nullptr;
}
