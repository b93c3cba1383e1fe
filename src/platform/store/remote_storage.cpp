/*
 * Maps relative names onto files under a configured folder and serves existence, size, read, time,
 * delete and stage calls there, each of which resolves its name through one check first. Writing
 * collects chunks in memory under a handle; closing the stream hands them in one piece to the
 * atomic writer, and cancelling drops them. Settings and open streams sit in one mutex-guarded
 * state, whose lock is not held during file work.
 */
#include "platform/store/remote_storage.h"

#include "platform/os/paths.h"
#include "platform/store/atomic_file.h"
#include "platform/store/save_storage.h"
#include "platform/store/slot_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace plat::store {

namespace {

struct RemoteStorageState {
    std::mutex lock;
    // An empty string differs from unset: it turns storage off even when the environment names a
    // folder.
    std::optional<std::string> folder;  // unset: the environment's
    bool accountEnabled = true;
    std::map<RemoteWriteHandle, std::pair<std::string, std::string>> streams;  // handle -> {path, bytes}
    // Starts at 1 because 0 is kInvalidRemoteWriteHandle.
    RemoteWriteHandle nextHandle = 1;
};

RemoteStorageState& Remote() {
    static RemoteStorageState state;
    return state;
}

// The caller holds s.lock. Without a configured folder the environment is read again on each call,
// and a missing variable gives an empty string, which means storage is off.
std::string RemoteFolderLocked(RemoteStorageState& s) {
    if (s.folder) return *s.folder;
    const char* env = std::getenv("DUN_REMOTE_STORAGE_DIR");
    return env != nullptr ? std::string(env) : std::string();
}

// The file of a remote name, or nothing when storage is off or the name is not a plain relative name.
std::optional<std::string> RemotePath(const char* name) {
    RemoteStorageState& s = Remote();
    std::string folder;
    {
        std::lock_guard guard(s.lock);
        folder = RemoteFolderLocked(s);
    }
    if (folder.empty() || name == nullptr || name[0] == '\0') return std::nullopt;
    const std::string_view text(name, strnlen(name, 1024));
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: "Saves/" has size 6, its first part ends
    // at 5, start becomes 6, and the empty part found there rejects the name. A leading or doubled
    // slash fails the same way.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        start = end + 1;
    }
    return folder + "/" + std::string(text);
}

}  // namespace

void ConfigureRemoteStorage(const std::string& folder, bool accountEnabled) {
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    s.folder = folder;
    s.accountEnabled = accountEnabled;
    // Handles opened before this call stop working: later chunks and closes on them return false
    // and their bytes are dropped. nextHandle keeps counting, so an old handle does not match a
    // stream opened afterwards.
    s.streams.clear();
}

void ResetRemoteStorage() {
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    s.folder.reset();
    s.accountEnabled = true;
    s.streams.clear();
}

bool IsCloudEnabledForApp() {
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    return !RemoteFolderLocked(s).empty();
}

bool IsCloudEnabledForAccount() {
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    return !RemoteFolderLocked(s).empty() && s.accountEnabled;
}

RemoteWriteHandle FileWriteStreamOpen(const char* name) {
    // Resolved before the guard below is taken, since RemotePath locks the same non-recursive
    // mutex.
    const std::optional<std::string> path = RemotePath(name);
    if (!path) return kInvalidRemoteWriteHandle;
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    const RemoteWriteHandle handle = s.nextHandle++;
    s.streams[handle] = {*path, std::string()};
    return handle;
}

bool FileWriteStreamWriteChunk(RemoteWriteHandle handle, const void* data, int32_t size) {
    if (size < 0 || (data == nullptr && size > 0)) return false;
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    const auto it = s.streams.find(handle);
    if (it == s.streams.end()) return false;
    it->second.second.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    return true;
}

bool FileWriteStreamClose(RemoteWriteHandle handle) {
    std::pair<std::string, std::string> stream;
    {
        RemoteStorageState& s = Remote();
        std::lock_guard guard(s.lock);
        const auto it = s.streams.find(handle);
        if (it == s.streams.end()) return false;
        // Moved out of the map under the lock and written after it is released, so other calls do
        // not wait for the disk. The handle is spent even if the write then fails.
        stream = std::move(it->second);
        s.streams.erase(it);
    }
    const std::size_t slash = stream.first.rfind('/');
    // WriteFileAtomically creates no folders, so for "Saves/SLOT01/DESC.BIN" everything up to
    // SLOT01 is made first.
    if (slash != std::string::npos && !os::MakeDirectories(stream.first.substr(0, slash))) return false;
    return WriteFileAtomically(stream.first, stream.second);
}

bool FileWriteStreamCancel(RemoteWriteHandle handle) {
    RemoteStorageState& s = Remote();
    std::lock_guard guard(s.lock);
    return s.streams.erase(handle) > 0;
}

bool FileExists(const char* name) {
    const std::optional<std::string> path = RemotePath(name);
    return path && SaveFileExists(*path);
}

int32_t GetFileSize(const char* name) {
    const std::optional<std::string> path = RemotePath(name);
    struct stat st{};
    if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // A file larger than INT32_MAX bytes reports INT32_MAX instead of a wrapped number.
    return static_cast<int32_t>(std::min<int64_t>(st.st_size, INT32_MAX));
}

int32_t FileRead(const char* name, void* data, int32_t size) {
    const std::optional<std::string> path = RemotePath(name);
    if (!path || data == nullptr || size <= 0) return 0;
    // ReadSaveFile fails unless it can fill the whole span, so the request is cut to the file's
    // size: 4096 asked of a 100-byte file reads 100.
    const int32_t have = std::min(GetFileSize(name), size);
    if (have <= 0) return 0;
    const auto bytes = std::span(static_cast<uint8_t*>(data), static_cast<std::size_t>(have));
    return ReadSaveFile(*path, 0, bytes, nullptr) == SaveReadResult::kOk ? have : 0;
}

int64_t GetFileTimestamp(const char* name) {
    const std::optional<std::string> path = RemotePath(name);
    struct stat st{};
    if (!path || ::stat(path->c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
}

bool FileDelete(const char* name) {
    const std::optional<std::string> path = RemotePath(name);
    return path && RemoveSaveFile(*path);
}

bool OpenRemoteStage(const char* folder) {
    const std::optional<std::string> path = RemotePath(folder);
    if (!path) return false;
    const std::size_t slash = path->rfind('/');
    // OpenSlotStage makes a single level with mkdir, so the parents must exist before it runs.
    return (slash == std::string::npos || os::MakeDirectories(path->substr(0, slash))) && OpenSlotStage(*path);
}

bool CommitRemoteStage(const char* folder, std::span<const std::string> dropped) {
    const std::optional<std::string> path = RemotePath(folder);
    return path && CommitSlotStage(*path, dropped);
}

void DiscardRemoteStage(const char* folder) {
    if (const std::optional<std::string> path = RemotePath(folder)) DiscardSlotStage(*path);
}

void RecoverRemoteFolder(const char* folder) {
    if (const std::optional<std::string> path = RemotePath(folder)) RecoverSlotFolder(*path);
}

void RemoveRemoteTemporaryFiles(const char* folder) {
    if (const std::optional<std::string> path = RemotePath(folder)) RemoveTemporaryFiles(*path);
}

}  // namespace plat::store
