/*
 * Tests the file layer that serves game paths either from a packed archive lying beside a folder
 * (data/se.pop standing for data\se) or from loose files. The fixture writes sample members under
 * source/se and packs them with the fixed key string. Restart brings the layer up again with a
 * reader key, and ReadThroughLayer reads a game path back through it. The tests cover every
 * format, key and compression mix; archives hiding loose files; path matching; fread-like block
 * reads and seeks; handle checks; the open-file and archive-table limits; the swappable function
 * table; start-up settings; the packer tool; and temporary files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../support/build_places.h"
#include "../support/process_temporary_folder.h"
#include "../support/run_program.h"
#include "archive_test_support.h"
#include "core/archive_reader.h"
#include "core/file_layer.h"
#include "core/file_paths.h"
#include "file_layer_fixture.h"
#include "kernel/files.h"
#include "kernel/handles.h"

namespace {

// One pack-and-read combination: the archive's format version, compression and key mode, and the
// key the reading layer starts with.
struct PackCase {
  int version;
  bool compress;
  MuaKeyMode keyMode;
  const char* readerKey;  // the key the layer is given; null for none
};

// Indexes `modes` by the enum's integer value, so it relies on kKeyString, kNoKeyString and
// kFallbackKey being 0, 1 and 2 in that order; {3, true, kFallbackKey, nullptr} gives "version 3
// compressed, fall-back key, reader key none".
std::string Describe(const PackCase& c) {
  const char* modes[] = {"key", "no key", "fall-back key"};
  return "version " + std::to_string(c.version) + (c.compress ? " compressed, " : " stored, ") +
         modes[static_cast<int>(c.keyMode)] + ", reader key " + (c.readerKey ? c.readerKey : "none");
}

// Each test begins with only the loose sources under source/se; nothing exists under data until a
// test packs or writes there.
class ArchiveFileLayerTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    WriteLoose("source/se", SampleMembers());
  }

  // Always packs with the fixed key string, whatever c.readerKey says, so a case's reader key may
  // differ from the packing key.
  void PackSe(const PackCase& c) {
    MuaPackOptions options;
    options.version = c.version;
    options.compress = c.compress;
    options.keyMode = c.keyMode;
    options.keyString = "Tovl8";
    Pack("source/se", "data/se.pop", options);
  }
};

}  // namespace

TEST_F(ArchiveFileLayerTest, EveryVersionKeyAndCompressionReadsBackByteIdentical) {
  std::vector<PackCase> cases;
  // Compression is only packed for versions 2 and 3, so versions 0 and 1 add 3 cases each and
  // versions 2 and 3 add 6 each: 18 cases, then 20 with the two extras below.
  for (int version = 0; version < 4; ++version) {
    for (bool compress : {false, true}) {
      if (compress && version < 2) continue;
      cases.push_back({version, compress, MuaKeyMode::kKeyString, "Tovl8"});
      cases.push_back({version, compress, MuaKeyMode::kNoKeyString, nullptr});
      // A fall-back-key archive is read here with the packing key and, in a case below, with no
      // reader key at all; both must read back.
      cases.push_back({version, compress, MuaKeyMode::kFallbackKey, "Tovl8"});
    }
  }
  cases.push_back({3, true, MuaKeyMode::kFallbackKey, nullptr});
  cases.push_back({3, true, MuaKeyMode::kNoKeyString, ""});  // an empty key counts as none
  for (const PackCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    PackSe(c);
    // The restart comes after packing so the layer opens the newly written archive with this
    // case's key.
    Restart(c.readerKey);
    for (const MuaMember& member : SampleMembers()) {
      // No loose "data\se" folder exists: every byte comes from the archive.
      const auto bytes = ReadThroughLayer(GamePath("data\\se", member.path), 777);
      ASSERT_TRUE(bytes.has_value()) << member.path;
      EXPECT_EQ(*bytes, member.data) << member.path;
    }
    // All members of one case come from a single open archive, not one per read.
    EXPECT_EQ(GetOpenArchiveCount(), 1);
  }
}

// Packed with a key but read with another, the archive is refused and nothing is served from it.
TEST_F(ArchiveFileLayerTest, WrongKeyRefusesTheArchiveWithALogLineAndFallsBackToLooseFiles) {
  PackSe({3, true, MuaKeyMode::kKeyString, nullptr});
  Restart("another");
  EXPECT_FALSE(ReadThroughLayer("data\\se\\readme.txt").has_value());
  EXPECT_NE(LogText().find("アーカイブファイルではないか、鍵が違います"), std::string::npos);
  // The loose file written after the refusal is found, so the refused archive no longer claims the
  // folder.
  WriteLoose("data/se", {{"readme.txt", {'l', 'o', 'o', 's', 'e'}}});
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), (std::vector<std::uint8_t>{'l', 'o', 'o', 's', 'e'}));
}

// Packs a stored version-2 archive, then writes loose files both in the archive's folder and in a
// folder with no archive.
TEST_F(ArchiveFileLayerTest, ArchiveHidesLooseFilesOfItsFolderAndLooseFoldersStayReadable) {
  PackSe({2, false, MuaKeyMode::kKeyString, "Tovl8"});
  WriteLoose("data/se", {{"only_loose.wav", {1, 2, 3}}, {"readme.txt", {9}}});
  WriteLoose("data/image011", {{"title.png", {4, 5, 6}}});
  // The member wins over the loose file of the same name; a member missing from the
  // archive fails the open even though the loose file exists.
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), SampleMembers()[0].data);
  EXPECT_FALSE(ReadThroughLayer("data\\se\\only_loose.wav").has_value());
  // No archive on this path: the loose file, whatever the letter case.
  EXPECT_EQ(ReadThroughLayer("DATA\\Image011\\TITLE.PNG"), (std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_FALSE(ReadThroughLayer("data\\image011\\missing.png").has_value());
}

TEST_F(ArchiveFileLayerTest, ThreadedLooseFilesReadTheSameThroughTheLayer) {
  const std::vector<std::uint8_t> big = NoiseBytes(300000, 9);
  WriteLoose("data/bgm", {{"stage1.ogg", big}});
  EXPECT_EQ(ReadThroughLayer("data\\bgm\\stage1.ogg", 131072 + 3, 1), big);
}

// A second read with forward slashes and another letter case reuses the already open data\se
// archive, while data\se2 is not taken for it by prefix.
TEST_F(ArchiveFileLayerTest, TheCachedFolderIsReusedButNeverMatchesALongerFolderName) {
  PackSe({3, false, MuaKeyMode::kKeyString, "Tovl8"});
  // se2 holds a loose "readme.txt" unlike the archive's one.
  WriteLoose("data/se2", {{"readme.txt", {'s', 'e', '2'}}});
  ASSERT_TRUE(ReadThroughLayer("data\\se\\readme.txt").has_value());
  ASSERT_TRUE(ReadThroughLayer("data/SE/se/rising01.wav").has_value());
  EXPECT_EQ(GetOpenArchiveCount(), 1);
  EXPECT_EQ(ReadThroughLayer("data\\se2\\readme.txt"), (std::vector<std::uint8_t>{'s', 'e', '2'}));
}

// An absolute path, with either separator, is walked from the root to the same archive member.
TEST_F(ArchiveFileLayerTest, AbsolutePathsWalkFromTheRoot) {
  PackSe({3, true, MuaKeyMode::kKeyString, "Tovl8"});
  const std::string absolute = (scratch_.path() / "data/se/se/Damage03.WAV").string();
  EXPECT_EQ(ReadThroughLayer(absolute), SampleMembers()[2].data);
  std::string backslashed = absolute;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  EXPECT_EQ(ReadThroughLayer(backslashed), SampleMembers()[2].data);
  // On POSIX the backslash is an ordinary name character, so this makes a folder literally named
  // "data\se". Reading "readme.txt" from inside it gets that folder's own file, not the archive's
  // member.
  scratch_.Write("data\\se/readme.txt", "own");
  std::filesystem::current_path("data\\se");
  EXPECT_EQ(ReadThroughLayer("readme.txt"), (std::vector<std::uint8_t>{'o', 'w', 'n'}));
}

// Both a member of data/bgm.pop and a loose copy must give the same fread-like results on a
// 10-byte file.
TEST_F(ArchiveFileLayerTest, MembersAndLooseFilesReadWholeElementsAlike) {
  const std::vector<std::uint8_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  WriteLoose("source/bgm", {{"ten.bin", ten}});
  WriteLoose("data/image011", {{"ten.bin", ten}});
  MuaPackOptions options;
  options.keyString = "Tovl8";
  Pack("source/bgm", "data/bgm.pop", options);
  for (const char* path : {"data\\bgm\\ten.bin", "data\\image011\\ten.bin"}) {
    SCOPED_TRACE(path);
    const StreamHandle file = FileOpen(path);
    ASSERT_NE(file, 0u);
    std::uint8_t buffer[16] = {};
    // Four-byte elements from 10 bytes: 2 whole elements, 8 bytes consumed.
    EXPECT_EQ(FileReadBlock(buffer, 4, 10, file), 2u);
    EXPECT_EQ(FileTell(file), 8);
    EXPECT_EQ(FileReadBlock(buffer, 4, 1, file), 0u);  // two bytes left: no whole element
    EXPECT_EQ(FileReadBlock(buffer, 0, 5, file), 0u);
    EXPECT_EQ(FileReadBlock(buffer, 5, 0, file), 0u);
    // An element size times count that overflows size_t reads nothing and leaves the position at
    // 8.
    EXPECT_EQ(FileReadBlock(buffer, SIZE_MAX / 2, 4, file), 0u);
    EXPECT_EQ(FileTell(file), 8);
    // Single bytes from position 8: the last two bytes 8 and 9, so buffer[1] is 9.
    EXPECT_EQ(FileReadBlock(buffer, 1, 16, file), 2u);
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(FileReadBlock(buffer, 1, 16, file), 0u);
    EXPECT_NE(FileEof(file), 0);
    // Origin 2 counts from the end: 10 - 3 is position 7, and the seek clears the end-of-file
    // flag.
    EXPECT_EQ(FileSeek(file, -3, 2), 0);
    EXPECT_EQ(FileEof(file), 0);
    EXPECT_EQ(FileReadBlock(buffer, 1, 1, file), 1u);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(FileClose(file), 0);
  }
}

// A loose file refuses seeks before its start and keeps its position, whereas an archive member
// clamps the target into its bounds.
TEST_F(ArchiveFileLayerTest, FailedSeeksKeepThePositionAndMemberSeeksClamp) {
  WriteLoose("data/image011", {{"ten.bin", std::vector<std::uint8_t>(10, 1)}});
  PackSe({3, true, MuaKeyMode::kKeyString, "Tovl8"});
  const StreamHandle loose = FileOpen("data\\image011\\ten.bin");
  ASSERT_NE(loose, 0u);
  ASSERT_EQ(FileSeek(loose, 4, 0), 0);
  // From position 4, -5 relative to the current position would land at -1 and fails.
  EXPECT_EQ(FileSeek(loose, -5, 1), -1);
  EXPECT_EQ(FileSeek(loose, -11, 2), -1);
  EXPECT_EQ(FileTell(loose), 4);
  FileClose(loose);
  const StreamHandle member = FileOpen("data\\se\\se\\rising01.wav");
  ASSERT_NE(member, 0u);
  EXPECT_EQ(FileSeek(member, -5, 0), 0);
  EXPECT_EQ(FileTell(member), 0);
  // 100 past the end clamps to the member's size, which the next check shows is 5000 bytes.
  EXPECT_EQ(FileSeek(member, 100, 2), 0);
  EXPECT_EQ(FileTell(member), 5000);
  FileClose(member);
}

TEST_F(ArchiveFileLayerTest, StrayHandlesAreRefused) {
  WriteLoose("data/image011", {{"a.bin", {1}}});
  const StreamHandle file = FileOpen("data\\image011\\a.bin");
  ASSERT_NE(file, 0u);
  std::uint8_t byte;
  // Zero, arbitrary values, a live handle plus one, a live handle with a high bit set and all ones
  // are all refused by every call.
  for (StreamHandle stray : {StreamHandle{0}, StreamHandle{0x12345}, StreamHandle{0xF0000FFF},
                             StreamHandle{0xF00001FF}, file + 1, file | (StreamHandle{1} << 40),
                             ~StreamHandle{0}}) {
    SCOPED_TRACE(stray);
    EXPECT_EQ(FileClose(stray), -1);
    EXPECT_EQ(FileTell(stray), -1);
    EXPECT_EQ(FileSeek(stray, 0, 0), -1);
    EXPECT_EQ(FileEof(stray), -1);
    EXPECT_EQ(FileReadBlock(&byte, 1, 1, stray), 0u);
  }
  EXPECT_EQ(FileClose(file), 0);
  // A closed handle becomes stray too, so a second close fails.
  EXPECT_EQ(FileClose(file), -1);
}

TEST_F(ArchiveFileLayerTest, AtMost512FilesAreOpenAtOnce) {
  WriteLoose("data/image011", {{"a.bin", {1}}});
  PackSe({3, false, MuaKeyMode::kKeyString, "Tovl8"});
  std::vector<StreamHandle> files;
  // Loose files and archive members alternate, showing both count against one limit of 512 open
  // files.
  for (int i = 0; i < 512; ++i) {
    files.push_back(FileOpen(i % 2 ? "data\\image011\\a.bin" : "data\\se\\readme.txt"));
    ASSERT_NE(files.back(), 0u) << i;
  }
  // The 513th open fails and writes the log line checked next.
  EXPECT_EQ(FileOpen("data\\image011\\a.bin"), 0u);
  EXPECT_NE(LogText().find("同時に開けるファイルの数が限界を超えました"), std::string::npos);
  for (StreamHandle file : files) EXPECT_EQ(FileClose(file), 0);
  // The archive stays open, unreferenced, until the archives are closed.
  EXPECT_EQ(GetOpenArchiveCount(), 1);
  CloseAllArchives();
  EXPECT_EQ(GetOpenArchiveCount(), 0);
}

TEST_F(ArchiveFileLayerTest, AFullArchiveTableClosesUnusedArchivesForANewOne) {
  MuaPackOptions options;
  options.keyString = "Tovl8";
  WriteLoose("source/one", {{"x.bin", {7}}});
  std::vector<std::uint8_t> image;
  std::string error;
  std::vector<MuaMember> members;
  ASSERT_TRUE(CollectMuaMembers(scratch_.path() / "source/one", &members, &error)) << error;
  image = BuildMuaArchive(members, options, &error);
  // Writes kArchiveTableSize + 1 copies of one archive image, f0.pop onward, each standing for its
  // own folder.
  for (int i = 0; i <= kArchiveTableSize; ++i) {
    scratch_.Write("data/f" + std::to_string(i) + ".pop", std::string(image.begin(), image.end()));
  }
  for (int i = 0; i <= kArchiveTableSize; ++i) {
    EXPECT_EQ(ReadThroughLayer("data\\f" + std::to_string(i) + "\\x.bin"), std::vector<std::uint8_t>{7}) << i;
    // With a table of N archives, the count climbs 1, 2, … N. The read of folder N finds the table
    // full and closes the unused archives before opening its own, leaving 1.
    EXPECT_EQ(GetOpenArchiveCount(), i < kArchiveTableSize ? i + 1 : 1);
  }
}

// The stream-ops table returned for the installed functions must seek, tell, read and close a
// member just as the direct calls do.
TEST_F(ArchiveFileLayerTest, FileStreamOpsReadThroughTheInstalledTable) {
  PackSe({3, true, MuaKeyMode::kKeyString, "Tovl8"});
  const DataStream stream = {GetFileStreamOps(), FileOpen("data\\se\\se\\Damage03.wav")};
  ASSERT_NE(stream.handle, 0u);
  std::vector<std::uint8_t> bytes(SampleMembers()[2].data.size());
  EXPECT_EQ(stream.ops->seek(stream.handle, 0, 2), 0);
  EXPECT_EQ(stream.ops->tell(stream.handle), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(stream.ops->seek(stream.handle, 0, 0), 0);
  EXPECT_EQ(stream.ops->read(bytes.data(), 1, bytes.size(), stream.handle), bytes.size());
  EXPECT_EQ(bytes, SampleMembers()[2].data);
  EXPECT_EQ(stream.ops->idleCheck(stream.handle), 1);
  EXPECT_EQ(stream.ops->close(stream.handle), 0);
}

TEST_F(ArchiveFileLayerTest, ArchivesOffReadsLooseFilesOnly) {
  PackSe({3, false, MuaKeyMode::kKeyString, "Tovl8"});
  WriteLoose("data/se", {{"readme.txt", {'L'}}});
  // Turned off before the restart, so start-up installs the set of functions that reads loose
  // files only.
  SetArchiveAccessBody(0);
  Restart("Tovl8");  // the setting survives the restart and chooses the plain set
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), (std::vector<std::uint8_t>{'L'}));
  EXPECT_EQ(GetOpenArchiveCount(), 0);
  // A change after the start does not switch the installed table.
  SetArchiveAccessBody(1);
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), (std::vector<std::uint8_t>{'L'}));
  // Reinstalling the standard table reads the current setting, now 1, so the archive's member is
  // served again.
  InstallFileFunctionTable(nullptr);
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), SampleMembers()[0].data);
}

TEST_F(ArchiveFileLayerTest, StartUpClearsExtensionAndKey) {
  MuaPackOptions options;
  options.keyString = "Tovl8";
  Pack("source/se", "data/se.MUA", options);
  SetArchiveFileExtensionBody("pop");
  SetArchiveKeyBody("other");
  // Start-up resets the extension and key set beforehand, back to "MUA" and no key.
  InitFileSystem();
  InstallFileFunctionTable(nullptr);
  // The default extension "MUA" finds the archive; made with a key, it is refused without one.
  EXPECT_FALSE(ReadThroughLayer("data\\se\\readme.txt").has_value());
  SetArchiveKeyBody("Tovl8");
  EXPECT_EQ(ReadThroughLayer("data\\se\\readme.txt"), SampleMembers()[0].data);
  // Extensions of 64 characters or more, and the empty one, give the default back.
  SetArchiveFileExtensionBody(std::string(64, 'x').c_str());
  EXPECT_STREQ(GetArchiveFileExtension(), "MUA");
  SetArchiveFileExtensionBody(std::string(63, 'x').c_str());
  EXPECT_EQ(std::string(GetArchiveFileExtension()), std::string(63, 'x'));
  SetArchiveFileExtensionBody("");
  EXPECT_STREQ(GetArchiveFileExtension(), "MUA");
  // A 16-character key is cut to its first 12 characters.
  SetArchiveKeyBody("abcdefghijklmnop");
  EXPECT_STREQ(GetArchiveKeyString(), "abcdefghijkl");
  SetArchiveKeyBody(nullptr);
  EXPECT_EQ(GetArchiveKeyString(), nullptr);
}

TEST_F(ArchiveFileLayerTest, ACallersTableReplacesTheStandardOne) {
  // Static, because the lambda must capture nothing to convert to the table's function pointer.
  static int opens = 0;
  FileFunctionTable table = {};
  table.open = [](const char*, int, int) -> StreamHandle {
    ++opens;
    return 0;
  };
  InstallFileFunctionTable(&table);
  WriteLoose("data/image011", {{"a.bin", {1}}});
  // The only open goes to the caller's table and returns 0, so the read fails and the counter
  // shows one call.
  EXPECT_FALSE(ReadThroughLayer("data\\image011\\a.bin").has_value());
  EXPECT_EQ(opens, 1);
  InstallFileFunctionTable(nullptr);
  EXPECT_TRUE(ReadThroughLayer("data\\image011\\a.bin").has_value());
}

TEST_F(ArchiveFileLayerTest, CurrentDirectoryGoesThroughTheTable) {
  std::filesystem::create_directories(scratch_.path() / "data/se");
  char start[kFilePathMax];
  ASSERT_EQ(FileGetCurrentDir(start, sizeof start), 0);
  EXPECT_EQ(std::filesystem::path(start), scratch_.path());
  // Letter case and the backslash are resolved to the existing data/se folder.
  EXPECT_EQ(FileSetCurrentDir("DATA\\se"), 0);
  char now[kFilePathMax];
  ASSERT_EQ(FileGetCurrentDir(now, sizeof now), 0);
  EXPECT_EQ(std::filesystem::path(now), scratch_.path() / "data/se");
  char tiny[4];
  // A 4-byte buffer cannot hold the path, so the call fails with -1.
  EXPECT_EQ(FileGetCurrentDir(tiny, sizeof tiny), -1);
  EXPECT_EQ(FileSetCurrentDir("missing"), -1);
  // Restores the starting folder through the same call, using the absolute path it gave.
  EXPECT_EQ(FileSetCurrentDir(start), 0);
}

TEST_F(ArchiveFileLayerTest, ThePackerToolWritesWhatTheLayerReads) {
  std::filesystem::create_directories(scratch_.path() / "data");
  // Runs the packer as a separate program; the layer must then read every member of what it wrote.
  ASSERT_EQ(RunProgram({build_places::kMuaPack, "--version", "3", "--compress", "--key", "Tovl8",
                        (scratch_.path() / "source/se").string(), (scratch_.path() / "data/se.pop").string()}),
            0);
  for (const MuaMember& member : SampleMembers()) {
    EXPECT_EQ(ReadThroughLayer(GamePath("data\\se", member.path)), member.data) << member.path;
  }
  // Without an archive name it writes FOLDER.pop beside the folder.
  std::filesystem::rename(scratch_.path() / "source/se", scratch_.path() / "data/bgm");
  // The trailing slash still names the archive after the folder, beside it.
  ASSERT_EQ(RunProgram({build_places::kMuaPack, "--fallback-key", (scratch_.path() / "data/bgm").string() + "/"}), 0);
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "data/bgm.pop"));
}

// In a temporary folder named "t\mp", not in "t/mp".
TEST_F(ArchiveFileLayerTest, TempFilesAreNewEmptyAndNamedInFull) {
  // Relative to the scratch folder, one folder is named "t\mp" and another sits at t/mp.
  for (const char* folder : {"t\\mp", "t/mp"}) std::filesystem::create_directories(folder);
  // TMPDIR names the folder with a backslash in its name.
  setenv("TMPDIR", (scratch_.path() / "t\\mp").c_str(), 1);
  char path[kFilePathMax];
  HANDLE file = WriteTempFile(path, sizeof path);
  ASSERT_NE(file, nullptr);
  EXPECT_NE(std::string(path).find("tmp"), std::string::npos);
  char first[kFilePathMax];
  std::strcpy(first, path);
  HANDLE second = WriteTempFile(path, sizeof path);
  ASSERT_NE(second, nullptr);
  EXPECT_STRNE(first, path);
  // TMPDIR is restored before the checks so that a failing check does not leave it pointed at the
  // scratch folder.
  setenv("TMPDIR", ProcessTemporaryFolder().c_str(), 1);
  EXPECT_EQ(std::filesystem::path(path).parent_path(), scratch_.path() / "t\\mp");
  // The backslash folder holds the files, and t/mp stays empty, so the backslash was not taken as
  // a separator.
  EXPECT_TRUE(std::filesystem::is_empty("t/mp"));
  CloseHandle(file);
  CloseHandle(second);
  const StreamHandle reread = FileOpen(first);
  ASSERT_NE(reread, 0u);
  std::uint8_t byte;
  // The reopened temporary file has no bytes, so a one-byte read returns 0.
  EXPECT_EQ(FileReadBlock(&byte, 1, 1, reread), 0u);
  FileClose(reread);
  DeleteFileA(first);
  DeleteFileA(path);
  char tiny[4];
  // A 4-byte buffer cannot hold the full name, so no file handle is returned.
  EXPECT_EQ(WriteTempFile(tiny, sizeof tiny), nullptr);
}
