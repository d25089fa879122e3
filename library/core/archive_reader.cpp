// Opening MUA archives and reading their members through the archive's own file.
#include <cstring>

#include "core/archive_reader.h"
#include "core/log.h"
#include "core/mua_lz.h"
#include "core/plain_file.h"
#include "core/tracked_alloc.h"

namespace {

// Reads and unscrambles bytes at an absolute archive offset; returns the bytes read.
std::uint32_t ReadArchiveBytes(ArchiveState* state, std::uint32_t at, void* buffer, std::uint32_t length) {
  // Seeks only when the file is not already at `at`; a failed seek yields 0 bytes, which each
  // caller treats as a short read.
  if (PlainFileTell(state->file) != at && PlainFileSeek(state->file, at, 0) < 0) return 0;
  const auto read = static_cast<std::uint32_t>(PlainFileRead(buffer, 1, length, state->file));
  // The key byte depends on the absolute file position (position mod 12), so passing `at` lets any
  // range be unscrambled on its own; only the bytes actually read are touched.
  UnscrambleArchiveBytes(read, static_cast<std::uint8_t*>(buffer), at, state->key);
  return read;
}

// A wrong key yields a wrong magic, so false means either a file too short for a header or a key
// that did not fit.
bool ReadHeader(ArchiveState* state) {
  std::uint8_t bytes[kArchiveHeaderSize];
  if (ReadArchiveBytes(state, 0, bytes, sizeof bytes) != sizeof bytes) return false;
  ParseArchiveHeader(bytes, &state->header);
  return state->header.magic == kArchiveMagic;
}

// Entry data offsets are relative to the header's data offset.
std::uint32_t MemberDataOffset(const ArchiveMemberStream* stream) {
  return stream->archive->header.dataOffset + LoadLe32(stream->entry + kFileEntryDataOffset);
}

// Reads the whole compressed block and decodes it into a new block of the member's
// size; the block's header must agree with the entry before anything is allocated for it.
std::uint8_t* DecompressMember(ArchiveMemberStream* stream) {
  ArchiveState* state = stream->archive;
  const std::uint32_t size = ArchiveEntrySize(stream->entry);
  const std::uint32_t packedSize = ArchiveEntryStoredSize(state, stream->entry);
  // Nothing is allocated for the output until three checks pass: the whole packed block is read,
  // its stated output size equals the entry's size, and that size is within MuaLzOutputLimit for
  // the packed size. On any failure null is returned, and the packed block is freed below either
  // way.
  auto* packed = static_cast<std::uint8_t*>(TRACKED_ALLOC(packedSize));
  std::uint8_t* data = nullptr;
  if (packed != nullptr && ReadArchiveBytes(state, MemberDataOffset(stream), packed, packedSize) == packedSize &&
      MuaLzOutputSize(packed, packedSize) == size && size <= MuaLzOutputLimit(packedSize)) {
    data = static_cast<std::uint8_t*>(TRACKED_ALLOC(size));
    if (data != nullptr && DecompressMuaLz(packed, packedSize, data, size) < 0) {
      TrackedFree(data);
      data = nullptr;
    }
  }
  TrackedFree(packed);
  return data;
}

// Reads the header with the key, or the fallback key, and the directory of the archive
// just opened: null, or why it cannot be used.
const char* ReadArchiveTables(ArchiveState* state, const char* keyString) {
  // The key string is tried first. Only if that header fails the magic test is the fallback key
  // built and the header read again, and that key then stays in state->key for every later read.
  BuildArchiveKey(keyString, state->key);
  bool isArchive = ReadHeader(state);
  if (!isArchive) {
    BuildFallbackArchiveKey(state->key);
    isArchive = ReadHeader(state);
  }
  const ArchiveHeader& h = state->header;
  // Versions from kArchiveVersionCount up are refused with the same message as a bad magic.
  if (!isArchive || h.version >= kArchiveVersionCount) return "アーカイブファイルではないか、鍵が違います";
  if (CheckArchiveHeader(h, state->fileSize) < 0) return "アーカイブファイルのヘッダが壊れています";
  if ((state->directory = static_cast<std::uint8_t*>(TRACKED_ALLOC(h.directorySize))) == nullptr) {
    return "アーカイブファイルのディレクトリを読み込むメモリの確保に失敗しました";
  }
  if (ReadArchiveBytes(state, h.directoryOffset, state->directory, h.directorySize) != h.directorySize ||
      AttachArchiveDirectory(state) < 0) {
    return "アーカイブファイルのディレクトリが壊れています";
  }
  return nullptr;
}

}  // namespace

int OpenArchive(ArchiveState* state, const char* path, const char* keyString) {
  // An already open state is refused rather than replaced.
  if (state->file != nullptr) return -1;
  state->file = PlainFileOpen(path, 0);
  if (state->file == nullptr) return -1;
  state->fileSize = PlainFileSize(state->file);
  const char* failure = ReadArchiveTables(state, keyString);
  if (failure == nullptr) return 0;
  // After logging, CloseArchive frees any directory already read and resets the state, so a failed
  // open leaves it as if never opened.
  LogPrintf("%s：%s", failure, LoggedSystemName(path).c_str());
  CloseArchive(state);
  return -1;
}

void CloseArchive(ArchiveState* state) {
  if (state->file != nullptr) PlainFileClose(state->file);
  TrackedFree(state->directory);
  *state = ArchiveState{};
}

int OpenArchiveMember(ArchiveMemberStream* stream, ArchiveState* state, const char* memberPath) {
  const std::uint8_t* entry = FindArchiveEntry(memberPath, state);
  if (entry == nullptr) return -1;
  *stream = ArchiveMemberStream{state, entry, nullptr, 0, 0};
  // Stored members stay in the archive and are read on each call; compressed ones are decoded
  // whole here and served from memory.
  if (!ArchiveEntryIsCompressed(state, entry)) return 0;
  stream->data = DecompressMember(stream);
  if (stream->data == nullptr) {
    *stream = ArchiveMemberStream{};
    return LogPrintf("アーカイブ内のファイルの圧縮データが壊れています：%s", memberPath);
  }
  return 0;
}

void CloseArchiveMember(ArchiveMemberStream* stream) {
  TrackedFree(stream->data);
  *stream = ArchiveMemberStream{};
}

// Reads are clamped to the member's end: with size 10 and position 6, asking for 8 bytes gives 4.
// eof is set only by a call that starts at or past the end, so the read that reaches the end
// leaves eof 0 and the next call sets it.
std::uint32_t ReadArchiveMember(ArchiveMemberStream* stream, void* buffer, std::uint32_t bytes) {
  if (stream->eof) return 0;
  const std::uint32_t size = ArchiveEntrySize(stream->entry);
  if (stream->position >= size) {
    stream->eof = 1;
    return 0;
  }
  const std::uint32_t n = bytes < size - stream->position ? bytes : size - stream->position;
  std::uint32_t read = n;
  if (stream->data != nullptr) {
    std::memcpy(buffer, stream->data + stream->position, n);
  } else {
    read = ReadArchiveBytes(stream->archive, MemberDataOffset(stream) + stream->position, buffer, n);
  }
  // Position moves by what was actually read, which can be short when the archive file ends early.
  stream->position += read;
  stream->eof = 0;
  return read;
}

// Origin 0, 1 and 2 count from the start, the current position and the end. The target is clamped
// to 0..size, eof is cleared and 0 is always returned.
int SeekArchiveMember(ArchiveMemberStream* stream, std::int64_t offset, int origin) {
  const std::int64_t size = ArchiveEntrySize(stream->entry);
  std::int64_t target = offset;
  if (origin == 1) target += stream->position;
  if (origin == 2) target += size;
  if (target < 0) target = 0;
  if (target > size) target = size;
  stream->position = static_cast<std::uint32_t>(target);
  stream->eof = 0;
  return 0;
}

std::int64_t TellArchiveMember(const ArchiveMemberStream* stream) { return stream->position; }

// Returns -1 once a read has hit the end, 0 otherwise.
int ArchiveMemberEof(const ArchiveMemberStream* stream) { return stream->eof ? -1 : 0; }
