// The file-loading layer: every data file of the game is read through here.
//
// A request names one entry of an archive (by entry index or by entry name) or a byte range of a plain file, and
// delivers the bytes into a buffer described by a caller-owned LoadResult. Archive entries are deciphered by the file
// system's reader thread right after reading; a range may be a packed stream that the unpack worker expands into a
// destination the caller supplies. The pump itself only moves requests from state to state.
// Paths are relative to the data folder and written the system's way ('\' separators, any letter case).
//
// Requests are state machines: each pump (PumpFileLoads, once a frame) moves every request one step, and a request
// takes at least three pumps (bind, read, finish). Blocking loads pump in a loop that sleeps 1 ms per step and keeps
// the sound update running.
//
// Request classes:
//   0  slot 0 only       binders 0..7   blocking loads and one-at-a-time asynchronous loads; ranges
//   1  slots 1..256      binders 0..7   many concurrent asynchronous loads by name (texture files)
//   2  slots 257..259    binders 8..10  the sound manager's bank and voice archives
// A start function whose class is busy returns -1 without queuing; the caller tries again on a later frame.
//
// Any other failure (an archive or file that cannot be bound, a missing entry, a failed read, a malformed packed
// stream, an entry larger than the caller's buffer) ends the program with "Error loading files! Please reinstall the
// game!", after a line on standard error that names the file, the entry and the reason. There is no error result for
// the caller to handle.
//
// Main thread only.
#pragma once
#include <cstdint>
#include <span>

#include "platform/fs/file_system.h"

inline constexpr int kPackBinderCount = 11;
inline constexpr int kLoadSlotCount = 260;
inline constexpr int kLoadPathCapacity = 260;
inline constexpr int kLoadEntryNameCapacity = 256;

inline constexpr int kLoadClassMain = 0;
inline constexpr int kLoadClassAsync = 1;
inline constexpr int kLoadClassSound = 2;

// Where the delivered bytes go.
inline constexpr int kLoadMemoryRegistered = 0;    // a 64-byte aligned block of the layer, registered; FreeLoadResult
inline constexpr int kLoadMemoryUnregistered = 1;  // a 64-byte aligned block of the layer; LoadResult::FreeBuffer
inline constexpr int kLoadMemoryCaller = 2;        // the caller's buffer; an entry larger than it is a load failure

// The caller-owned record of one load. Queuing resets it; the layer fills it; the caller frees the buffer.
struct LoadResult {
    uint32_t storedSize = 0;    // the entry's size as the archive lists it (archive entries; 0 for ranges)
    uint32_t size = 0;          // bytes delivered (archive entries; 0 for ranges, whose size the caller knows)
    uint32_t unpackedSize = 0;  // always 0
    uint32_t done = 0;          // 1 once the bytes are in the buffer (or, for a packed range, in the destination)
    uint8_t* buffer = nullptr;  // the loaded bytes, 64-byte aligned; null again after a packed range has unpacked
    uint32_t decipher = 1;      // an archive entry is deciphered (on the reader thread) when this is non-zero as its
                                // read starts: set it after queuing and before the next pump

    int IsPending() const { return done == 0 ? 1 : 0; }
    // Frees a memory-mode-1 buffer (not registered) and clears the pointer.
    void FreeBuffer();
};

// Frees a memory-mode-0 buffer, takes it out of the allocation registry and clears the pointer.
void FreeLoadResult(LoadResult* result);

// Start-up: the file system, the layer's tables and the unpack worker. A worker that cannot start is fatal.
// Returns the worker's thread slot.
int InitFileSystem();
// Waits for the unpack worker and the file system's reader, then forgets every binder, loader and request. Tests only:
// the game never takes the layer down.
void ShutdownFileSystem();

// Queuing. Each returns 0 when queued and -1, queuing nothing, when its class is busy.
// Class 0, an archive entry by index or by name, into a buffer chosen by memoryMode (callerBuffer for mode 2 only).
// unbindAfter: the archive is unbound once the request has finished.
int StartLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result, int memoryMode,
                     std::span<uint8_t> callerBuffer, bool unbindAfter);
int StartLoadByName(const char* path, const char* entryName, LoadResult* result, int memoryMode,
                    std::span<uint8_t> callerBuffer, bool unbindAfter);
// Class 0, memory mode 0: `size` bytes at `offset` of a plain file. With a non-empty unpackDestination the bytes are a
// packed stream, expanded into it; the read buffer is released then and the result's done flag set after that.
int StartLoadRange(const char* path, int32_t offset, int32_t size, std::span<uint8_t> unpackDestination,
                   LoadResult* result, bool unbindAfter);
// Class 1, memory mode 0, by name.
int StartAsyncLoadByName(const char* path, const char* entryName, LoadResult* result);
// Class 2, by index.
int StartSoundLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result, int memoryMode,
                          std::span<uint8_t> callerBuffer);
// Class 0, memory mode 0 forms.
int TryStartLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result);
int TryStartLoadByName(const char* path, const char* entryName, LoadResult* result);
int StartLoadByIndexUnbind(const char* path, int32_t entryIndex, LoadResult* result);
int TryStartLoadRange(const char* path, int32_t offset, int32_t size, LoadResult* result,
                      std::span<uint8_t> unpackDestination);
int StartLoadRangeUnbind(const char* path, int32_t offset, int32_t size, LoadResult* result,
                         std::span<uint8_t> unpackDestination);

// Blocking loads (class 0): queue and wait until slot 0 is free. 0 when loaded, -1 when slot 0 was already busy.
int LoadFileByIndex(const char* path, int32_t entryIndex, LoadResult* result);
int LoadFileByName(const char* path, const char* entryName, LoadResult* result);
int LoadFileByIndexUnregistered(const char* path, int32_t entryIndex, LoadResult* result);
int LoadFileByNameUnregistered(const char* path, const char* entryName, LoadResult* result);

// One step of every request; fatal on any failure. Once a frame from the main sequence.
void PumpFileLoads();
// Sleep 1 ms, the sound update, one pump.
void PumpFileLoadOnce();
// Pump until slot 0 is free / until every class-2 slot is free.
void WaitFileLoads();
void WaitSoundLoads();

int IsFileLoadBusy();       // 1 while slot 0 is in use
int CountFreeAsyncSlots();  // free class-1 slots, 0..256
int CountFreeSoundSlots();  // free class-2 slots, 0..3
int IsLoadLayerBusy();      // 1 while any slot is in use or the unpack worker is busy

// The tables behind the layer. The functions above are its interface; the types are public for diagnostics and
// tests, which read them through GetFileLoader().

struct PackBinder {
    enum : int32_t { kUnbound = 0, kBound = 1, kBindFailed = 2, kUnbindFailed = 3, kBinding = 4, kUnbinding = 5 };
    plat::fs::BinderHandle handle = -1;
    int32_t state = kUnbound;
    char path[kLoadPathCapacity] = {};  // bound (or being bound) path; empty when unbound
    plat::fs::BindId bindId = 0;
    int32_t fileBind = 0;  // 0 an archive, 1 a plain file
    int32_t lastError = 0;
    int32_t inUse = 0;     // 1 while a request depends on it
    int32_t age = 0;       // least-recently-used rank; 0 the most recent
};

struct PackLoader {
    enum : int32_t { kIdle = 0, kLoading = 1, kComplete = 2, kError = 3 };
    plat::fs::LoaderHandle handle = -1;
    int32_t state = kIdle;
    int32_t lastError = 0;
};

struct LoadRequestSlot {
    enum : int32_t {
        kFree = 0,
        kEntryWaitingForBinder = 1,
        kEntryLoading = 2,
        kRangeWaitingForBinder = 3,
        kRangeLoading = 4,
        kWaitingForUnpack = 5,
        kFinished = 6,
        kWaitingForUnbind = 7,
        kFailed = 8,
    };
    int32_t state = kFree;
    int32_t binder = -1;
    int32_t loader = -1;
    int32_t requestClass = 0;
    int32_t kind = 0;  // 0 an archive entry, 1 a byte range of a plain file
    LoadResult* result = nullptr;
    int32_t memoryMode = 0;
    std::span<uint8_t> callerBuffer;  // memory mode 2 only
    uint8_t unbindAfter = 0;
    char archivePath[kLoadPathCapacity] = {};
    int32_t byName = 0;
    int32_t entryIndex = -1;
    char entryName[kLoadEntryNameCapacity] = {};
    uint32_t storedSize = 0;
    uint32_t size = 0;
    char filePath[kLoadPathCapacity] = {};
    int32_t offset = 0;
    int32_t rangeSize = 0;
    std::span<uint8_t> unpackDestination;  // empty for a plain read
};

// What a start function asks QueueFileRequest for.
struct FileRequest {
    const char* path = nullptr;         // relative to the data folder
    const char* entryName = nullptr;    // archive entry by name when not null, else by entryIndex
    int32_t entryIndex = -1;
    int32_t offset = 0;                 // byte range of a plain file
    int32_t size = 0;
    std::span<uint8_t> unpackDestination;
    std::span<uint8_t> callerBuffer;    // memory mode 2
    LoadResult* result = nullptr;
    bool unbindAfter = false;
};

class FileLoader {
public:
    // Creates the file-system binders and loaders and clears every table; false when the file system refuses.
    bool Create();
    // Forgets every handle and request (after the file system has been finalised).
    void Clear();

    // Takes the first free slot of the class, binds (or reuses) a binder for the path and marks it in use.
    // kind: 0 an archive entry, 1 a byte range. Returns the slot, -1 when the class has no free slot or no binder
    // can be had, -2 when the file system refuses the bind.
    int QueueFileRequest(const FileRequest& request, int kind, int requestClass, int memoryMode);

    // One step of every binder, loader and request. 0, -1 when a class had no idle loader, -2 on a failure.
    int Update();

    int CountFreeSlots(int requestClass) const;

    // What the last failed Update or QueueFileRequest met: the file, the entry or range, and why; empty when none.
    const char* FailureText() const { return failureText_; }

    const PackBinder& Binder(int index) const { return binders_[index]; }
    const PackLoader& Loader(int index) const { return loaders_[index]; }
    const LoadRequestSlot& Slot(int index) const { return slots_[index]; }

private:
    int FindBinderSlot(const char* path, int requestClass) const;
    int BindPack(int binder, const char* path, int kind);
    // Starts unbinding a bound binder; false (nothing done) while another request in states 1 to 5 still uses it.
    bool UnbindPack(int binder);
    bool StartBind(PackBinder& binder);
    // Keeps the first failure's description: the path, the slot's entry or range (slot may be null), and why.
    void NoteFailure(const char* path, const LoadRequestSlot* slot, const char* why);
    // The first idle loader of the slot's class, now the slot's; none fails the slot and sets noLoader.
    int TakeIdleLoader(LoadRequestSlot& slot, bool& noLoader);
    // Notes a read started on loader l; false when the file system refused it.
    bool RecordReadStart(int l, plat::fs::Status started);
    uint8_t* ObtainBuffer(LoadRequestSlot& slot, uint32_t size);
    void ReleaseBuffer(const LoadRequestSlot& slot, uint8_t* buffer);
    bool UpdateBinders();
    bool UpdateLoaders();
    // One step of one slot; sets `failed` or `noLoader` when the step met that.
    void StepSlot(LoadRequestSlot& slot, bool& failed, bool& noLoader);
    void FinishSlot(LoadRequestSlot& slot);

    PackBinder binders_[kPackBinderCount];
    PackLoader loaders_[kLoadSlotCount];
    LoadRequestSlot slots_[kLoadSlotCount];
    char failureText_[kLoadPathCapacity + kLoadEntryNameCapacity + 96] = {};
};

FileLoader& GetFileLoader();
