/*
 * Queues reads of archive entries and byte ranges and moves them forward one pump at a time. A
 * start function fills a request, which takes a free slot of its class and a binder for its file.
 * Each pump then polls the binders, the loaders and last the slots, and a slot goes from waiting
 * for its binder through loading, and unpacking if asked, to done. This state sits in the one
 * FileLoader of GetFileLoader. InitFileSystem has to run before the first request, and a failure
 * found by a pump ends the program.
 */
#include "app/files/file_loader.h"

#include "app/files/blowfish.h"
#include "app/files/data_key_check.h"
#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "base/memory.h"
#include "app/sound/sound_update.h"
#include "app/files/unpack_worker.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/log_sink.h"
#include "platform/os/regular_file.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Both ends are inclusive, so {1, 256} holds 256 positions and {0, 0} one.
struct IndexRange {
    int first;
    int last;
};

// Slots and loaders share positions: slot n is served by loader n's class range.
constexpr IndexRange kClassSlots[3] = {{0, 0}, {1, 256}, {257, 259}};
// Classes 0 and 1 draw on the same binders and can share an archive bound there; class 2 has 8 to
// 10 to itself, so the other two never push its archives out.
constexpr IndexRange kClassBinders[3] = {{0, 7}, {0, 7}, {8, 10}};

// The file system is sized for the layer's 11 binders and 260 loaders with room to spare.
constexpr plat::fs::Config kFileSystemConfig{21, 271};
constexpr std::size_t kLoadBufferAlignment = 64;

// The message box says only that loading failed; what failed and why goes to standard error first.
[[noreturn]] void LoadFailure(const char* detail) {
    plat::os::LogError("Error loading files: %s\n", detail != nullptr && detail[0] != '\0' ? detail : "(no detail)");
    // Passed through "%s" so that a percent sign in the message is not taken for a format. Callers
    // of LoadFailure rely on this call not returning.
    FatalError("%s", kLoadErrorMessage);
}

// Copies the name whole or not at all: with 256 places a name of 255 characters fits with its
// terminator, and one of 256 is refused.
bool CopyName(const char* name, char (&out)[kLoadEntryNameCapacity]) {
    const std::size_t length = std::strlen(name);
    if (length >= sizeof out) return false;
    std::memcpy(out, name, length + 1);
    return true;
}

void* AllocateForFileSystem(void*, std::size_t size) { return AlignedAlloc(size, kLoadBufferAlignment); }
void FreeForFileSystem(void*, void* block) { AlignedFree(block); }
void IgnoreFileSystemError(void*, const char*) {}

bool IsValidClass(int requestClass) { return requestClass >= 0 && requestClass <= 2; }

// Runs on the reader thread, so it must not touch the loader's tables, which have no lock.
void DecipherOnReader(std::span<uint8_t> bytes) { DecipherBlowfish(bytes); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Tables

bool FileLoader::Create() {
    Clear();
    for (int b = 0; b < kPackBinderCount; ++b) {
        if (plat::fs::CreateBinder(binders_[b].handle) != plat::fs::Status::kOk) return false;
        binders_[b].age = b;
    }
    for (PackLoader& loader : loaders_) {
        if (plat::fs::CreateLoader(loader.handle) != plat::fs::Status::kOk) return false;
    }
    return true;
}

// Only forgets the records and destroys no handle, so ShutdownFileSystem finalizes the file system
// before it calls this.
void FileLoader::Clear() {
    failureText_[0] = '\0';
    for (int b = 0; b < kPackBinderCount; ++b) {
        binders_[b] = PackBinder{};
        // The ages start as 0 to 10, all different, and BindPack keeps them so.
        binders_[b].age = b;
    }
    for (PackLoader& loader : loaders_) loader = PackLoader{};
    for (LoadRequestSlot& slot : slots_) slot = LoadRequestSlot{};
}

int FileLoader::CountFreeSlots(int requestClass) const {
    if (!IsValidClass(requestClass)) return 0;
    int count = 0;
    for (int i = kClassSlots[requestClass].first; i <= kClassSlots[requestClass].last; ++i) {
        count += slots_[i].state == LoadRequestSlot::kFree ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------------------------
// Queuing

int FileLoader::QueueFileRequest(const FileRequest& request, int kind, int requestClass, int memoryMode) {
    // Emptied so that FailureText after a refusal tells of this request and not of an earlier one.
    failureText_[0] = '\0';
    if (!IsValidClass(requestClass)) return -1;
    int index = -1;
    for (int i = kClassSlots[requestClass].first; i <= kClassSlots[requestClass].last; ++i) {
        if (slots_[i].state == LoadRequestSlot::kFree) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;

    LoadRequestSlot& slot = slots_[index];
    slot = LoadRequestSlot{};
    slot.kind = kind;
    slot.requestClass = requestClass;
    // The slot keeps this pointer and writes through it in later pumps, so the record must stay in
    // place until its done field becomes 1.
    slot.result = request.result;
    slot.memoryMode = memoryMode;
    if (memoryMode == kLoadMemoryCaller) slot.callerBuffer = request.callerBuffer;
    slot.unbindAfter = request.unbindAfter ? 1 : 0;
    const char* path = nullptr;
    // Kind 0 is an entry of an archive, any other kind a byte range of a plain file. Path and name
    // are copied into the slot, so the caller's strings may go once this returns.
    if (kind == 0) {
        BuildDataPath(request.path, slot.archivePath);
        if (request.entryName != nullptr) {
            slot.byName = 1;
            // A name cut to fit would name another entry.
            if (!CopyName(request.entryName, slot.entryName)) LoadFailure("an entry name longer than 255 bytes");
        } else {
            slot.entryIndex = request.entryIndex;
        }
        path = slot.archivePath;
    } else {
        BuildDataPath(request.path, slot.filePath);
        slot.offset = request.offset;
        slot.rangeSize = request.size;
        slot.unpackDestination = request.unpackDestination;
        path = slot.filePath;
    }
    *slot.result = LoadResult{};

    // The caller's record was reset just above, so a value it sets in decipher counts only if
    // written after queuing and before the pump that starts the read.
    const int binder = FindBinderSlot(path, requestClass);
    if (binder < 0) {
        NoteFailure(path, nullptr, "no binder free for it");
        return binder;
    }
    const int bound = BindPack(binder, path, kind);
    if (bound < 0) {
        NoteFailure(path, nullptr, "the file system refused to bind it");
        return bound;
    }
    // Keeps FindBinderSlot from giving the binder to another archive until Update finds no slot
    // waiting on it or reading through it.
    binders_[binder].inUse = 1;
    slot.binder = binder;
    // Set last: up to here the slot still counts as free, so a refused request does not occupy it.
    slot.state = kind == 0 ? LoadRequestSlot::kEntryWaitingForBinder : LoadRequestSlot::kRangeWaitingForBinder;
    return index;
}

// Prefers the binder that already has this path, then an unbound one, and takes one from another
// archive only when no request uses it. Returns -1 if there is none of these.
int FileLoader::FindBinderSlot(const char* path, int requestClass) const {
    const IndexRange range = kClassBinders[requestClass];
    for (int b = range.first; b <= range.last; ++b) {
        if (std::strcmp(binders_[b].path, path) == 0) return b;  // one archive is bound once and shared
    }
    for (int b = range.first; b <= range.last; ++b) {
        if (binders_[b].state == PackBinder::kUnbound) return b;
    }
    int oldest = -1;
    for (int b = range.first; b <= range.last; ++b) {
        const PackBinder& binder = binders_[b];
        // The greatest age marks the binder unused for longest: of idle ages 5, 2 and 7 the one
        // with 7 is taken.
        if (binder.state == PackBinder::kBound && binder.inUse == 0 &&
            (oldest < 0 || binder.age > binders_[oldest].age)) {
            oldest = b;
        }
    }
    return oldest;
}

void FileLoader::NoteFailure(const char* path, const LoadRequestSlot* slot, const char* why) {
    if (failureText_[0] != '\0') return;  // the first failure of a pump is the one reported
    char entry[kLoadEntryNameCapacity + 32] = {};
    if (slot != nullptr && slot->kind == 0) {
        if (slot->byName != 0) {
            std::snprintf(entry, sizeof entry, ", entry \"%s\"", slot->entryName);
        } else {
            std::snprintf(entry, sizeof entry, ", entry %d", slot->entryIndex);
        }
    } else if (slot != nullptr) {
        // The sum is made in 64 bits so that it cannot overflow. The second number is one past the
        // last byte: offset 2048 with size 512 gives "bytes 2048 to 2560".
        std::snprintf(entry, sizeof entry, ", bytes %d to %lld", slot->offset,
                      static_cast<long long>(slot->offset) + slot->rangeSize);
    }
    // The path as it is on disk, not as the game spells it.
    const std::string resolved = plat::os::ResolvePath(path != nullptr ? path : "");
    std::snprintf(failureText_, sizeof failureText_, "\"%s\"%s: %s", resolved.c_str(), entry, why);
}

// Only starts the bind; UpdateBinders later finds out how it ended. fileBind must be set
// beforehand, as it chooses between archive and plain file.
bool FileLoader::StartBind(PackBinder& binder) {
    const plat::fs::Status status = binder.fileBind == 0
                                        ? plat::fs::BindArchive(binder.handle, binder.path, binder.bindId)
                                        : plat::fs::BindFile(binder.handle, binder.path, binder.bindId);
    binder.lastError = static_cast<int32_t>(status);
    binder.state = status == plat::fs::Status::kOk ? PackBinder::kBinding : PackBinder::kBindFailed;
    return status == plat::fs::Status::kOk;
}

// Returns 0 when the binder has the path or is on its way to it, -1 when it is in between states
// for another path, and -2 when the file system refuses.
int FileLoader::BindPack(int index, const char* path, int kind) {
    PackBinder& binder = binders_[index];
    const int32_t oldAge = binder.age;
    binder.fileBind = kind;
    const bool samePath = std::strcmp(binder.path, path) == 0;
    if (binder.state == PackBinder::kUnbound) {
        std::strcpy(binder.path, path);  // both hold kLoadPathCapacity characters
        if (!StartBind(binder)) {
            binder.path[0] = '\0';
            return -2;
        }
    } else if (binder.state == PackBinder::kBound && !samePath) {
        // The handle serves one archive at a time, so the old one must go first. FindBinderSlot
        // offers such a binder only when no request uses it, so nothing reads through it now.
        const plat::fs::Status status = plat::fs::Unbind(binder.bindId);
        binder.lastError = static_cast<int32_t>(status);
        if (status != plat::fs::Status::kOk) {
            binder.state = PackBinder::kUnbindFailed;
            return -2;
        }
        binder.state = PackBinder::kUnbinding;
        std::strcpy(binder.path, path);  // bound as soon as the removal completes
    } else if (!samePath) {
        return -1;
    }
    // Makes this binder the youngest and closes the gap it leaves: with ages 0, 1, 2, 3 and the
    // third one used, they become 1, 2, 0, 3. Older binders keep their age, so all ages stay
    // different.
    for (int b = 0; b < kPackBinderCount; ++b) {
        if (b != index && binders_[b].age <= oldAge) ++binders_[b].age;
    }
    binder.age = 0;
    return 0;
}

// True tells the slot to wait until the binder is unbound; false means the binder stays and the
// slot can finish at once.
bool FileLoader::UnbindPack(int index) {
    // Another request waiting on or reading through this binder keeps it: unbinding would leave that request
    // waiting for ever, or reading from whatever archive took the binder next.
    for (const LoadRequestSlot& other : slots_) {
        // Depends on the order of the state enumerators. The calling slot is already in kFinished,
        // which has to lie outside this range or the slot would block itself.
        if (other.binder == index && other.state >= LoadRequestSlot::kEntryWaitingForBinder &&
            other.state <= LoadRequestSlot::kWaitingForUnpack) {
            return false;
        }
    }
    PackBinder& binder = binders_[index];
    // Another finished request may have started the removal already; this one then waits for the
    // same end.
    if (binder.state != PackBinder::kBound) return true;
    const plat::fs::Status status = plat::fs::Unbind(binder.bindId);
    binder.lastError = static_cast<int32_t>(status);
    if (status != plat::fs::Status::kOk) {
        binder.state = PackBinder::kUnbindFailed;
        return true;
    }
    binder.state = PackBinder::kUnbinding;
    // An empty path tells UpdateBinders that nothing is to be bound after the removal, and keeps
    // FindBinderSlot from matching a binder on its way out.
    binder.path[0] = '\0';
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Pumping

bool FileLoader::UpdateBinders() {
    bool failed = false;
    for (PackBinder& binder : binders_) {
        // The two failed states are left only through Clear, so every pump after such a failure
        // fails as well.
        if (binder.state == PackBinder::kBindFailed || binder.state == PackBinder::kUnbindFailed) {
            NoteFailure(binder.path, nullptr, binder.state == PackBinder::kBindFailed ? "cannot be bound"
                                                                                       : "cannot be unbound");
            failed = true;
            continue;
        }
        if (binder.state != PackBinder::kBinding && binder.state != PackBinder::kUnbinding) continue;
        plat::fs::BindStatus bind = plat::fs::BindStatus::kFailed;
        const plat::fs::Status status = plat::fs::GetBindStatus(binder.bindId, bind);
        const bool bad = status != plat::fs::Status::kOk || bind == plat::fs::BindStatus::kInvalid ||
                         bind == plat::fs::BindStatus::kFailed;
        if (status != plat::fs::Status::kOk) binder.lastError = static_cast<int32_t>(status);
        if (binder.state == PackBinder::kBinding) {
            if (bad) {
                binder.state = PackBinder::kBindFailed;
                NoteFailure(binder.path, nullptr,
                            bind == plat::fs::BindStatus::kInvalid
                                ? "not a valid archive"
                                : plat::os::DescribeUnreadableFile(plat::os::ResolvePath(binder.path)));
                failed = true;
            } else if (bind == plat::fs::BindStatus::kComplete) {
                binder.state = PackBinder::kBound;
                // Done for archives only. kBound is taken back in the same call, before any slot
                // is stepped, so no entry is read when the check fails.
                if (binder.fileBind == 0 && !DataKeyOpens(binder.bindId)) {
                    binder.state = PackBinder::kBindFailed;
                    NoteFailure(binder.path, nullptr,
                                "the data key does not open this archive (it was built with another key; the key is "
                                "the setting DUN_DATA_KEY)");
                    failed = true;
                }
            }
        } else if (bad) {
            binder.state = PackBinder::kUnbindFailed;
            NoteFailure(binder.path, nullptr, "cannot be unbound");
            failed = true;
        } else if (bind == plat::fs::BindStatus::kRemoved) {
            // The path tells the two kinds of removal apart: UnbindPack emptied it, so the binder
            // becomes free; BindPack put the next path there, so that one is bound now.
            if (binder.path[0] == '\0') {
                binder.state = PackBinder::kUnbound;
                binder.bindId = 0;
            } else if (!StartBind(binder)) {
                NoteFailure(binder.path, nullptr, "the file system refused to bind it");
                failed = true;
            }
        }
    }
    return !failed;
}

bool FileLoader::UpdateLoaders() {
    bool failed = false;
    for (PackLoader& loader : loaders_) {
        // A complete loader keeps that state for its slot to see and becomes idle again in
        // FinishSlot.
        if (loader.state == PackLoader::kLoading) {
            plat::fs::LoaderStatus load = plat::fs::LoaderStatus::kError;
            const plat::fs::Status status = plat::fs::GetLoaderStatus(loader.handle, load);
            if (status != plat::fs::Status::kOk || load == plat::fs::LoaderStatus::kError) {
                loader.lastError = static_cast<int32_t>(status);
                loader.state = PackLoader::kError;
            } else if (load == plat::fs::LoaderStatus::kComplete) {
                loader.state = PackLoader::kComplete;
            }
        }
        if (loader.state == PackLoader::kError) failed = true;
    }
    return !failed;
}

// Records the loader in the slot but does not mark it busy; RecordReadStart does that. The caller
// must therefore start the read in the same step, or the next slot could be given the same loader.
int FileLoader::TakeIdleLoader(LoadRequestSlot& slot, bool& noLoader) {
    for (int l = kClassSlots[slot.requestClass].first; l <= kClassSlots[slot.requestClass].last; ++l) {
        if (loaders_[l].state == PackLoader::kIdle) {
            slot.loader = l;
            return l;
        }
    }
    slot.state = LoadRequestSlot::kFailed;
    noLoader = true;
    return -1;
}

bool FileLoader::RecordReadStart(int l, plat::fs::Status started) {
    loaders_[l].lastError = static_cast<int32_t>(started);
    loaders_[l].state = started == plat::fs::Status::kOk ? PackLoader::kLoading : PackLoader::kError;
    return started == plat::fs::Status::kOk;
}

// The mode decides who frees the block: a registered one goes back through FreeLoadResult, an
// unregistered one through LoadResult::FreeBuffer, and a caller's buffer stays the caller's.
uint8_t* FileLoader::ObtainBuffer(LoadRequestSlot& slot, uint32_t size) {
    switch (slot.memoryMode) {
    case kLoadMemoryRegistered: {
        void* block = AlignedAlloc(size, kLoadBufferAlignment);
        return block != nullptr ? static_cast<uint8_t*>(RegisterAllocation(block, size)) : nullptr;
    }
    case kLoadMemoryUnregistered:
        return static_cast<uint8_t*>(AlignedAlloc(size, kLoadBufferAlignment));
    case kLoadMemoryCaller:
        // The caller's buffer must hold the whole entry; a larger entry is a load failure, not an overrun.
        if (size > slot.callerBuffer.size() || slot.callerBuffer.data() == nullptr) return nullptr;
        return slot.callerBuffer.data();
    default:
        return nullptr;
    }
}

// The counterpart of ObtainBuffer; a caller's buffer is left alone, since it was not allocated
// here.
void FileLoader::ReleaseBuffer(const LoadRequestSlot& slot, uint8_t* buffer) {
    if (slot.memoryMode == kLoadMemoryRegistered) {
        UnregisterAllocation(buffer);
        AlignedFree(buffer);
    } else if (slot.memoryMode == kLoadMemoryUnregistered) {
        AlignedFree(buffer);
    }
}

// The last step of a request. The record is not touched after this, so the caller may reuse or
// drop it once done is set.
void FileLoader::FinishSlot(LoadRequestSlot& slot) {
    if (slot.loader >= 0 && loaders_[slot.loader].state != PackLoader::kLoading) {
        loaders_[slot.loader].state = PackLoader::kIdle;
    }
    slot.result->done = 1;
    slot.state = LoadRequestSlot::kFree;
}

// Takes a slot at most one state further per pump. With its archive already bound, an entry needs
// at least three pumps: one starts the read, a later one sees it complete, and the next sets done
// and frees the slot.
void FileLoader::StepSlot(LoadRequestSlot& slot, bool& failed, bool& noLoader) {
    auto fail = [&](const char* why) {
        NoteFailure(slot.kind == 0 ? slot.archivePath : slot.filePath, &slot, why);
        slot.state = LoadRequestSlot::kFailed;
        failed = true;
    };
    PackBinder* binder = slot.binder >= 0 ? &binders_[slot.binder] : nullptr;
    PackLoader* loader = slot.loader >= 0 ? &loaders_[slot.loader] : nullptr;
    // Has to come before slot.result is followed: a free slot need not have a record.
    if (slot.state == LoadRequestSlot::kFree || slot.state == LoadRequestSlot::kFailed) return;
    LoadResult& result = *slot.result;

    switch (slot.state) {
    case LoadRequestSlot::kEntryWaitingForBinder: {
        if (binder->state != PackBinder::kBound) return;
        plat::fs::EntryInfo entry;
        bool exists = false;
        const plat::fs::Status found = slot.byName != 0
                                           ? plat::fs::FindEntryByName(binder->bindId, slot.entryName, entry, exists)
                                           : plat::fs::FindEntryByIndex(binder->bindId, slot.entryIndex, entry, exists);
        if (found != plat::fs::Status::kOk || !exists) return fail("no such entry in the archive");
        slot.storedSize = entry.storedSize;
        slot.size = entry.size;
        const int l = TakeIdleLoader(slot, noLoader);
        if (l < 0) return;
        uint8_t* buffer = ObtainBuffer(slot, entry.size);
        // Null is accepted in one case: an empty entry with kLoadMemoryCaller and no buffer, where
        // there is nothing to write. In the allocating modes null is a failure even for size 0.
        if (buffer == nullptr && (entry.size > 0 || slot.memoryMode != kLoadMemoryCaller)) {
            return fail(slot.memoryMode == kLoadMemoryCaller ? "the entry is larger than the buffer for it"
                                                             : "out of memory");
        }
        // Filled before the bytes arrive, so a buffer and a size do not mean the entry is loaded;
        // the caller has to go by done.
        result.storedSize = entry.storedSize;
        result.size = entry.size;
        result.buffer = buffer;
        // The reader thread deciphers the entry before the loader reports it complete: the pump only moves slots.
        const plat::fs::Status started =
            plat::fs::LoadEntry(loaders_[l].handle, binder->bindId, entry.index, std::span(buffer, entry.size),
                                result.decipher != 0 ? DecipherOnReader : nullptr);
        if (!RecordReadStart(l, started)) return fail("the read could not start");
        slot.state = LoadRequestSlot::kEntryLoading;
        return;
    }
    case LoadRequestSlot::kEntryLoading:
        if (loader->state == PackLoader::kError) return fail("the read failed");
        if (loader->state != PackLoader::kComplete) return;
        slot.state = LoadRequestSlot::kFinished;
        return;

    case LoadRequestSlot::kRangeWaitingForBinder: {
        if (binder->state != PackBinder::kBound) return;
        const int l = TakeIdleLoader(slot, noLoader);
        if (l < 0) return;
        // Tested before the casts: a size of -1 would turn into 4294967295 bytes.
        if (slot.offset < 0 || slot.rangeSize < 0) return fail("a negative offset or size");
        const auto size = static_cast<uint32_t>(slot.rangeSize);
        uint8_t* buffer = ObtainBuffer(slot, size);
        if (buffer == nullptr) return fail("out of memory");
        result.buffer = buffer;
        const plat::fs::Status started = plat::fs::LoadRange(loaders_[l].handle, binder->bindId,
                                                             static_cast<uint64_t>(slot.offset), std::span(buffer, size));
        if (!RecordReadStart(l, started)) return fail("the range is not inside the file");
        slot.state = LoadRequestSlot::kRangeLoading;
        return;
    }
    case LoadRequestSlot::kRangeLoading:
        if (loader->state == PackLoader::kError) return fail("the read failed");
        if (loader->state != PackLoader::kComplete) return;
        // A destination means the range is packed: the worker unpacks from result.buffer, which
        // must stay alive until it has finished. Without one the raw bytes are the result.
        if (slot.unpackDestination.data() != nullptr) {
            StartUnpack(std::span<const uint8_t>(result.buffer, static_cast<std::size_t>(slot.rangeSize)),
                        slot.unpackDestination);
            slot.state = LoadRequestSlot::kWaitingForUnpack;
        } else {
            slot.state = LoadRequestSlot::kFinished;
        }
        return;

    case LoadRequestSlot::kWaitingForUnpack:
        // The unpack state is not kept per request. It can be tied to this slot because ranges are
        // queued only in the main class, which has a single slot.
        if (GetUnpackState() == kUnpackBusy) return;
        // The packed bytes are no longer needed; the caller reads its destination. Clearing the pointer keeps a
        // later FreeLoadResult of this record from releasing the block twice.
        ReleaseBuffer(slot, result.buffer);
        result.buffer = nullptr;
        if (GetUnpackResult() != UnpackStatus::kOk) return fail("a malformed packed stream");
        slot.state = LoadRequestSlot::kFinished;
        return;

    case LoadRequestSlot::kFinished:
        // When another request still needs the binder, UnbindPack refuses and the slot finishes
        // without the unbind.
        if (slot.unbindAfter != 0 && UnbindPack(slot.binder)) {
            slot.state = LoadRequestSlot::kWaitingForUnbind;
        } else {
            FinishSlot(slot);
        }
        return;

    case LoadRequestSlot::kWaitingForUnbind:
        // UpdateBinders ran earlier in this pump, so the slot sees kUnbound before a new request
        // can take the binder.
        if (binder->state == PackBinder::kUnbound) FinishSlot(slot);
        return;

    default:  // free, or failed (already reported)
        return;
    }
}

// Returns 0, -2 for a failed bind, read or request, or -1 when a slot found no idle loader.
// Binders and loaders are polled first so that a slot can act on their new state in the same pump.
int FileLoader::Update() {
    failureText_[0] = '\0';
    if (!UpdateBinders()) return -2;
    if (!UpdateLoaders()) return -2;

    bool wasInUse[kPackBinderCount];
    for (int b = 0; b < kPackBinderCount; ++b) wasInUse[b] = binders_[b].inUse != 0;

    bool failed = false;
    bool noLoader = false;
    for (LoadRequestSlot& slot : slots_) StepSlot(slot, failed, noLoader);

    bool stillUsed[kPackBinderCount] = {};
    for (const LoadRequestSlot& slot : slots_) {
        if (slot.state >= LoadRequestSlot::kEntryWaitingForBinder && slot.state <= LoadRequestSlot::kWaitingForUnpack &&
            slot.binder >= 0) {
            stillUsed[slot.binder] = true;
        }
    }
    for (int b = 0; b < kPackBinderCount; ++b) {
        // From here on the binder may be given to another archive. It stays bound until then, so
        // the next request for the same file needs no new bind.
        if (wasInUse[b] && !stillUsed[b]) binders_[b].inUse = 0;
    }
    if (failed) return -2;
    return noLoader ? -1 : 0;
}

// Made on first use. Its members have no lock, so queuing and pumping must not run on two threads
// at once.
FileLoader& GetFileLoader() {
    static FileLoader loader;
    return loader;
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

int InitFileSystem() {
    if (plat::fs::IsInitialized()) ShutdownFileSystem();
    plat::fs::SetErrorCallback(IgnoreFileSystemError, nullptr);  // failures are read from statuses
    plat::fs::SetMemoryCallbacks(AllocateForFileSystem, FreeForFileSystem, nullptr);
    // The file system has no group loaders, standard-I/O handles or installers: nothing here uses them.
    if (plat::fs::Initialize(kFileSystemConfig) != plat::fs::Status::kOk) LoadFailure("the file system did not start");
    // Needs the file system running, since the binders and loaders are created in it.
    if (!GetFileLoader().Create()) LoadFailure("the file system refused its binders and loaders");
    // Without the worker a packed range would wait for ever; better to stop at once.
    const int worker = StartUnpackWorker();
    if (worker < 0) LoadFailure("the unpack worker did not start");
    return worker;
}

void ShutdownFileSystem() {
    // The worker may still be reading a loaded block, so it is waited for first. Clear comes last,
    // when the handles it forgets are no longer in use.
    WaitUnpackIdle();
    plat::fs::Finalize();
    GetFileLoader().Clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Start functions

namespace {

// A full class is the one refusal a caller gets back, as -1, and can try again after more pumps.
// Anything else wrong with the request ends the program.
int Queue(const FileRequest& request, int kind, int requestClass, int memoryMode) {
    if (GetFileLoader().CountFreeSlots(requestClass) == 0) return -1;
    if (request.result == nullptr || request.path == nullptr || memoryMode < kLoadMemoryRegistered ||
        memoryMode > kLoadMemoryCaller) {
        LoadFailure("a request without a path, a result or a valid memory mode");
    }
    if (GetFileLoader().QueueFileRequest(request, kind, requestClass, memoryMode) < 0) {
        LoadFailure(GetFileLoader().FailureText());
    }
    return 0;
}

FileRequest EntryRequest(const char* path, const char* name, int32_t index, LoadResult* result,
                         std::span<uint8_t> callerBuffer, bool unbindAfter) {
    FileRequest r;
    r.path = path;
    r.entryName = name;
    r.entryIndex = index;
    r.result = result;
    r.callerBuffer = callerBuffer;
    r.unbindAfter = unbindAfter;
    return r;
}

FileRequest RangeRequest(const char* path, int32_t offset, int32_t size, std::span<uint8_t> unpackDestination,
                         LoadResult* result, bool unbindAfter) {
    FileRequest r;
    r.path = path;
    r.offset = offset;
    r.size = size;
    r.unpackDestination = unpackDestination;
    r.result = result;
    r.unbindAfter = unbindAfter;
    return r;
}

// The main class has a single slot, so waiting for it to be free means waiting for this very
// request. -1 means that an earlier load still held the slot and nothing was read.
int LoadBlocking(const FileRequest& request, int memoryMode) {
    if (Queue(request, 0, kLoadClassMain, memoryMode) < 0) return -1;
    WaitFileLoads();
    return 0;
}

}  // namespace

int StartLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result, int memoryMode,
                     std::span<uint8_t> callerBuffer, bool unbindAfter) {
    return Queue(EntryRequest(path, nullptr, entryIndex, result, callerBuffer, unbindAfter), 0, kLoadClassMain,
                 memoryMode);
}

int StartLoadByName(const char* path, const char* entryName, LoadResult* result, int memoryMode,
                    std::span<uint8_t> callerBuffer, bool unbindAfter) {
    // A null name would make QueueFileRequest fall back to the index, here -1.
    if (entryName == nullptr) LoadFailure("a request by name without a name");
    return Queue(EntryRequest(path, entryName, -1, result, callerBuffer, unbindAfter), 0, kLoadClassMain, memoryMode);
}

// With an unpackDestination the registered block holds just the packed bytes and is released after
// unpacking; without one it is the result, to be freed with FreeLoadResult.
int StartLoadRange(const char* path, int32_t offset, int32_t size, std::span<uint8_t> unpackDestination,
                   LoadResult* result, bool unbindAfter) {
    return Queue(RangeRequest(path, offset, size, unpackDestination, result, unbindAfter), 1, kLoadClassMain,
                 kLoadMemoryRegistered);
}

// Uses the class with 256 slots, so many reads can be under way while the main slot stays free.
int StartAsyncLoadByName(const char* path, const char* entryName, LoadResult* result) {
    if (entryName == nullptr) LoadFailure("a request by name without a name");
    return Queue(EntryRequest(path, entryName, -1, result, {}, false), 0, kLoadClassAsync, kLoadMemoryRegistered);
}

int StartSoundLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result, int memoryMode,
                          std::span<uint8_t> callerBuffer) {
    return Queue(EntryRequest(path, nullptr, entryIndex, result, callerBuffer, false), 0, kLoadClassSound, memoryMode);
}

int TryStartLoadByIndex(const char* path, int32_t entryIndex, LoadResult* result) {
    return StartLoadByIndex(path, entryIndex, result, kLoadMemoryRegistered, {}, false);
}

int TryStartLoadByName(const char* path, const char* entryName, LoadResult* result) {
    return StartLoadByName(path, entryName, result, kLoadMemoryRegistered, {}, false);
}

// Asks for the archive to be unbound after the read; done then comes only after the removal,
// unless another request still uses the archive.
int StartLoadByIndexUnbind(const char* path, int32_t entryIndex, LoadResult* result) {
    return StartLoadByIndex(path, entryIndex, result, kLoadMemoryRegistered, {}, true);
}

int TryStartLoadRange(const char* path, int32_t offset, int32_t size, LoadResult* result,
                      std::span<uint8_t> unpackDestination) {
    return StartLoadRange(path, offset, size, unpackDestination, result, false);
}

int StartLoadRangeUnbind(const char* path, int32_t offset, int32_t size, LoadResult* result,
                         std::span<uint8_t> unpackDestination) {
    return StartLoadRange(path, offset, size, unpackDestination, result, true);
}

int LoadFileByIndex(const char* path, int32_t entryIndex, LoadResult* result) {
    return LoadBlocking(EntryRequest(path, nullptr, entryIndex, result, {}, false), kLoadMemoryRegistered);
}

int LoadFileByName(const char* path, const char* entryName, LoadResult* result) {
    if (entryName == nullptr) LoadFailure("a request by name without a name");
    return LoadBlocking(EntryRequest(path, entryName, -1, result, {}, false), kLoadMemoryRegistered);
}

// The buffer is not in the registry, so it is to be freed with LoadResult::FreeBuffer and not with
// FreeLoadResult, which would unregister it.
int LoadFileByIndexUnregistered(const char* path, int32_t entryIndex, LoadResult* result) {
    return LoadBlocking(EntryRequest(path, nullptr, entryIndex, result, {}, false), kLoadMemoryUnregistered);
}

int LoadFileByNameUnregistered(const char* path, const char* entryName, LoadResult* result) {
    if (entryName == nullptr) LoadFailure("a request by name without a name");
    return LoadBlocking(EntryRequest(path, entryName, -1, result, {}, false), kLoadMemoryUnregistered);
}

// ---------------------------------------------------------------------------------------------------------------
// Pumping, waiting and queries

void PumpFileLoads() {
    // Both negative results end the program, so a caller never has to handle a failed load.
    if (GetFileLoader().Update() < 0) LoadFailure(GetFileLoader().FailureText());
}

void PumpFileLoadOnce() {
    // The pause leaves time to the reader and unpack threads; sound is updated in the same turn so
    // that a long wait does not hold it up.
    plat::os::SleepMs(1);
    UpdateSound();
    PumpFileLoads();
}

void WaitFileLoads() {
    while (IsFileLoadBusy() != 0) PumpFileLoadOnce();
}

void WaitSoundLoads() {
    // 259 - 257 + 1 gives 3: the loop ends when all slots of the class are free, not just one.
    while (CountFreeSoundSlots() < kClassSlots[kLoadClassSound].last - kClassSlots[kLoadClassSound].first + 1) {
        PumpFileLoadOnce();
    }
}

int IsFileLoadBusy() { return GetFileLoader().CountFreeSlots(kLoadClassMain) == 0 ? 1 : 0; }
int CountFreeAsyncSlots() { return GetFileLoader().CountFreeSlots(kLoadClassAsync); }
int CountFreeSoundSlots() { return GetFileLoader().CountFreeSlots(kLoadClassSound); }

int IsLoadLayerBusy() {
    const FileLoader& loader = GetFileLoader();
    // 256 and 3 are the sizes of the ranges in kClassSlots and have to change with them.
    const bool asyncBusy = loader.CountFreeSlots(kLoadClassAsync) < 256;
    const bool soundBusy = loader.CountFreeSlots(kLoadClassSound) < 3;
    return IsFileLoadBusy() != 0 || GetUnpackState() == kUnpackBusy || asyncBusy || soundBusy ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Release

void LoadResult::FreeBuffer() {
    AlignedFree(buffer);
    buffer = nullptr;
}

void FreeLoadResult(LoadResult* result) {
    // A cleared buffer makes a second call do nothing. The block must come from
    // kLoadMemoryRegistered.
    if (result == nullptr || result->buffer == nullptr) return;
    // Out of the registry first, so that no other thread can register a new block at this address meanwhile.
    UnregisterAllocation(result->buffer);
    AlignedFree(result->buffer);
    result->buffer = nullptr;
}
