// Remote file storage of the platform services, kept in a second folder: off unless a folder is configured
// ($DUN_REMOTE_STORAGE_DIR, or ConfigureRemoteStorage). File names are relative, '/' separated ("Saves/SLOT01/
// DESC.BIN"); a name with an empty, "." or ".." component names no file. Writes go through a stream that reaches
// the folder, whole and atomically, only when it is closed.
#pragma once
#include <cstdint>
#include <span>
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

// A remote folder ("Saves/SLOT01") changes all at once, as a local slot folder does (slot_folder.h): an operation
// writes its files through the streams into the folder's stage, the name SlotStagePath gives ("Saves/SLOT01.new"),
// and the commit puts the stage in the folder's place. Each is the slot_folder.h step of the same name on the
// remote folder; false (nothing done) when storage is off or the name is not a plain relative name.
bool OpenRemoteStage(const char* folder);
bool CommitRemoteStage(const char* folder, std::span<const std::string> dropped);
void DiscardRemoteStage(const char* folder);
// At start: a commit cut short is finished or dropped, and the "*.tmp" files a cut-short write left are removed.
void RecoverRemoteFolder(const char* folder);
void RemoveRemoteTemporaryFiles(const char* folder);

}  // namespace plat::store
