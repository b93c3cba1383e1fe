// The file system under the file-loading layer: binders that bind an archive (see archive_format.h) or a single
// file, entry look-up by index or by name, and loaders that read an entry or a byte range into a caller's buffer.
//
// Binding, unbinding and reading run on a reader thread of the file system; every call here returns at once and the
// caller polls the bind or loader status on later frames. All calls are made from one thread (the main thread).
// Paths are written the system's way ('\' or '/', any letter case) and resolved with plat::os::ResolvePath.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fs/archive_format.h"
#include "platform/fs/kit_memory.h"

namespace plat::fs {

enum class Status : int32_t {
    kOk = 0,
    kError = -1,            // the handle is in the wrong state for the call (a busy loader, a bound binder, ...)
    kInvalidArgument = -2,  // unknown handle, empty buffer, a range outside the file, a buffer too small
    kNotInitialized = -3,
    kNoResource = -4,       // every binder or loader has been created
};

enum class BindStatus : int32_t {
    kBinding = 0,    // the reader thread has not opened it yet
    kComplete = 1,   // ready: look-ups and loads may be made
    kUnbinding = 2,  // removal requested
    kRemoved = 3,    // unbound; the binder may be bound again
    kInvalid = 4,    // the archive breaks the format (archive binds only)
    kFailed = 5,     // the file could not be opened or read
};

enum class LoaderStatus : int32_t {
    kStop = 0,      // no load started yet
    kLoading = 1,
    kComplete = 2,  // the buffer holds the bytes
    kError = 3,     // the read failed; the buffer's contents are unspecified
};

using BinderHandle = int32_t;
using LoaderHandle = int32_t;
// Names one binding of one binder; 0 is never a valid id. An id stays readable (as kRemoved) after its binder has
// been bound again.
using BindId = uint32_t;

struct Config {
    int32_t maxBinders = 21;
    int32_t maxLoaders = 271;
};

// Starts the reader thread. Calling it again while initialised fails with kError.
Status Initialize(const Config& config);
// Stops the reader thread after the read in progress, drops queued work, closes every file and forgets every handle.
void Finalize();
bool IsInitialized();
// Blocks until the reader thread has no queued work and none in progress (a run that must not follow the machine's
// speed waits here once a frame). Returns at once when not initialised.
void WaitReaderIdle();
// On: every bind and loader status query first waits for the reader thread's work (WaitReaderIdle), so that what a
// frame sees of its reads does not follow the machine's speed (lockstep runs of the game).
void SetSettledStatuses(bool on);

Status CreateBinder(BinderHandle& out);
Status CreateLoader(LoaderHandle& out);

// Starts binding `path` to an unbound binder (never bound, or its last bind removed); its status starts kBinding.
Status BindArchive(BinderHandle binder, std::string_view path, BindId& out);
Status BindFile(BinderHandle binder, std::string_view path, BindId& out);
Status GetBindStatus(BindId bind, BindStatus& out);
// Starts removing a bind in any state but kUnbinding and kRemoved. Loads already started on it finish first.
Status Unbind(BindId bind);

// Look-ups in a completed archive bind. `exists` tells whether the archive holds the entry.
Status FindEntryByIndex(BindId bind, int32_t index, EntryInfo& out, bool& exists);
Status FindEntryByName(BindId bind, std::string_view name, EntryInfo& out, bool& exists);
// The key check of a completed archive bind as stored (archive_format.h); `present` is false for an archive without
// one (version 1) and for a file bind.
Status GetKeyCheck(BindId bind, std::span<uint8_t, kArchiveKeyCheckSize> out, bool& present);

// Work a load does on the bytes it has read, on the reader thread, after a successful read and before its loader
// reports kComplete (the file layer deciphers entries there, so that the main thread never does). Null: none.
using AfterRead = void (*)(std::span<uint8_t> bytes);

// Starts reading a whole entry of a completed archive bind (its stored size, delivered unchanged unless `afterRead`
// changes it) into `buffer`, which must hold at least that many bytes and stay valid until the loader leaves
// kLoading.
Status LoadEntry(LoaderHandle loader, BindId bind, int32_t entryIndex, std::span<uint8_t> buffer,
                 AfterRead afterRead = nullptr);
// Starts reading buffer.size() bytes at `offset` of the bound file (an archive bind reads its raw file). The range
// must lie inside the file.
Status LoadRange(LoaderHandle loader, BindId bind, uint64_t offset, std::span<uint8_t> buffer);
Status GetLoaderStatus(LoaderHandle loader, LoaderStatus& out);

}  // namespace plat::fs
