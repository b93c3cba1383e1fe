// The local file access of the save files: a bounded read at an offset with the file's last-write time, an
// existence test and a removal. Writes go through WriteFileAtomically (atomic_file.h).
#pragma once
#include "platform/os/file_time.h"

#include <cstdint>
#include <span>
#include <string>

namespace plat::store {

enum class SaveReadResult { kOk, kMissing, kFailed };

// Reads exactly out.size() bytes from `offset` of the regular file at `path` and its last-write time. kMissing when
// no regular file is there; kFailed when it cannot be read or holds fewer bytes than asked for.
SaveReadResult ReadSaveFile(const std::string& path, uint64_t offset, std::span<uint8_t> out, os::FileTime* time);
// Whether a regular file exists at `path`.
bool SaveFileExists(const std::string& path);
// Removes the file at `path`; false when nothing was removed.
bool RemoveSaveFile(const std::string& path);
// Creates the folder when it is missing; true when it exists afterwards.
bool MakeSaveFolder(const std::string& path);

}  // namespace plat::store
