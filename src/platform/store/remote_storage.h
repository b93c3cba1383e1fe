// Remote file storage of the platform services, kept in a second folder: off unless a folder is configured
// ($DUN_REMOTE_STORAGE_DIR, or ConfigureRemoteStorage). File names are relative, '/' separated ("Saves/SLOT01/
// DESC.BIN"); a name with an empty, "." or ".." component names no file. Writes go through a stream that reaches
// the folder, whole and atomically, only when it is closed.
#pragma once
#include <cstdint>
#include <string>

namespace plat::store {

// Tests and start-up: a folder (empty: storage off) and whether the account allows it.
void ConfigureRemoteStorage(const std::string& folder, bool accountEnabled = true);
// Back to the environment's setting.
void ResetRemoteStorage();

bool IsCloudEnabledForApp();
bool IsCloudEnabledForAccount();

using RemoteWriteHandle = uint64_t;
inline constexpr RemoteWriteHandle kInvalidRemoteWriteHandle = 0;

RemoteWriteHandle FileWriteStreamOpen(const char* name);
bool FileWriteStreamWriteChunk(RemoteWriteHandle handle, const void* data, int32_t size);
bool FileWriteStreamClose(RemoteWriteHandle handle);
bool FileWriteStreamCancel(RemoteWriteHandle handle);

bool FileExists(const char* name);
// The file's size; 0 when it does not exist.
int32_t GetFileSize(const char* name);
// Reads up to `size` bytes from the file's start; the count read (0 for a missing file).
int32_t FileRead(const char* name, void* data, int32_t size);
// Last-write time in seconds since 1970; 0 for a missing file.
int64_t GetFileTimestamp(const char* name);
bool FileDelete(const char* name);

}  // namespace plat::store
