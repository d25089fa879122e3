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
#include <vector>

#include "kernel/data_home.h"

namespace {

constexpr char kDataName[] = "data";
constexpr char kProgramName[] = "vantorel";

// Empty while the program keeps to the folder it started in.
std::string installedData;
// The user's folder, by device and inode: it may be renamed while the program runs.
dev_t userFolderDevice;
ino_t userFolderInode;

// The folders made for the user's files as the program started, outermost first.
std::vector<std::string> madeAtStart;

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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

// The one line that says why the user's folder cannot be used.
bool Refuse(const DataHomeRefusal& refusal) {
  std::fprintf(stderr, "%s: 利用者のファイルを置くフォルダが使えません：%s（%s）\n", kProgramName, refusal.place.c_str(),
               refusal.reason.c_str());
  return false;
}

}  // namespace

bool ChooseProgramFolders(std::string_view dataFromProgram) {
  // Without data installed beside it (a program in a build tree, say) the program keeps
  // to the folder it started in, and the game names the data it finds missing there.
  std::string data;
  if (!FindInstalledData(dataFromProgram, data)) return true;

  const std::optional<std::string> user = UserFilesFolder();
  if (!user) return Refuse({std::string("$HOME/.local/share/") + kProgramName, "HOME が絶対パスではありません"});
  DataHomeRefusal refusal;
  const int folder = OpenDataHome(*user, madeAtStart, refusal);
  struct stat info;
  if (folder < 0 || ::fchdir(folder) != 0 || ::fstat(folder, &info) != 0 || ::access(".", W_OK | X_OK) != 0) {
    if (folder >= 0) {
      refusal = {*user, std::strerror(errno)};
      ::close(folder);
    }
    RemoveFoldersMadeAtStart();
    return Refuse(refusal);
  }
  ::close(folder);
  userFolderDevice = info.st_dev;
  userFolderInode = info.st_ino;
  installedData = data;
  return true;
}

void RemoveFoldersMadeAtStart() {
  RemoveMadeFolders(madeAtStart);
  madeAtStart.clear();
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
