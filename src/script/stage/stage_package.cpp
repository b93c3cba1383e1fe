/*
 * Loads the entries of stage packages through a queue of requests in each record, then hands out
 * the bytes or runs them as Lua. Opening a record queues the read of its index, which gives the
 * stage's group; names are then resolved to archive entry numbers and to slots. UpdateStagePackage
 * moves the queue: it starts a read, returns while that runs, and on a later call finds the
 * request under its arrived kind, ready to deliver or run. The slots own the buffers and keep each
 * entry's status. A failed index read sets an error code that halts the record until it is opened
 * again.
 */
#include "app/files/stage_package.h"

#include "app/addons/addon_manager.h"
#include "app/progress/language_index.h"
#include "data/lua/lua_limits.h"
#include "data/lua/lua_misc.h"
#include "data/scenario/stage_package_cache.h"
#include "platform/os/log_sink.h"
#include "script/addons/content_scan.h"
#include "script/flow/story_bonus.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kStageAddonKind = "stage";

// StartStageEntryRead's results.
constexpr int kReadStarted = 0;
// The loader did not take the read; the request stays current and the next update tries again.
constexpr int kReadRetry = -1;
constexpr int kReadNever = -2;  // the add-on content holds no package of the stage

// Owns its records; DestroyStagePackages deletes them and leaves the slots null.
StagePackageRecord* g_stagePackages[kStagePackageCacheSlots] = {};

// Cuts the text to size - 1 characters, so the last byte stays zero: 16 bytes hold at most 15
// characters. A null text gives an empty string.
void CopyBounded(char* out, std::size_t size, const char* text) {
    std::memset(out, 0, size);
    if (text != nullptr) std::strncpy(out, text, size - 1);
}

// A mount that reports itself loaded still counts as busy, so the queue waits until a further step
// reports something else.
bool MountBusy(int step) { return step == kAddonMountBusy || step == kAddonMountLoaded; }

// The index read has no slot, so it shows as a current request of the kind PickGroup. Entry reads
// show as slot state 1, which lasts from StartSlotRead to MarkArrived.
bool HasReadsInFlight(const StagePackageRecord& record) {
    if (record.current != nullptr && record.current->kind == kStageRequestPickGroup) return true;
    for (const StageEntrySlot& slot : record.slots) {
        if (slot.state == 1) return true;
    }
    return false;
}

// Waits for the reads of the package that are still in flight, so their buffers can be released.
void WaitForPackageReads(StagePackageRecord& record) {
    if (!HasReadsInFlight(record)) return;
    // An add-on read moves on by mount steps, so these are repeated here with the file loader
    // pumped in between; the wait below covers what the loader still has to finish.
    if (record.addonSource != 0) {
        while (MountBusy(StepAddonMount())) PumpFileLoadOnce();
    }
    if (IsFileLoadBusy() != 0) WaitFileLoads();
}

// A refused add-on mount is final, while a refused archive read is only put off. The result is
// filled after the return, so it has to stay at its address until the read has ended.
int StartStageEntryRead(StagePackageRecord& record, int32_t entry, LoadResult* result) {
    if (record.addonSource != 0) {
        char key[16];
        MakeStagePackageKey(record.stageId, key);
        return MountAddonByIndex(kStageAddonKind, key, entry, result) == 0 ? kReadStarted : kReadNever;
    }
    return TryStartLoadByIndex(record.archivePath, entry, result) == 0 ? kReadStarted : kReadRetry;
}

const StageIndexRecord* FindRecord(const StagePackageRecord& record, const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = 0; i < record.group.count; ++i) {
        const StageIndexRecord& r = record.group.records[i];
        // Entry 0 is the index itself and negative numbers name no entry, so neither can be found
        // by a record's name.
        if (r.entry > 0 && std::strncmp(r.name, name, sizeof r.name) == 0) return &r;
    }
    return nullptr;
}

// With base 40, entry 43 lies in slot 3. The entry must come from FindRecord: ReadStageGroup has
// refused groups whose positive entries fall outside the 32 slots after the base.
StageEntrySlot& SlotOf(StagePackageRecord& record, int32_t entry) { return record.slots[entry - record.base]; }

bool QueueStageRequest(StagePackageRecord& record, int32_t kind, const char* name, lua_State* state,
                       const uint8_t** outBuffer, uint32_t* outSize) {
    const bool idle = record.current == nullptr;
    if (idle) {
        // Served places keep their kind and are freed only here, once the queue has run empty.
        // Requests already served therefore still count towards the 32 places.
        for (StageRequest& request : record.requests) request.kind = 0;
        record.currentIndex = 0;
    }
    for (int32_t i = 0; i < kStageRequestCount; ++i) {
        StageRequest& place = record.requests[i];
        if (place.kind != 0) continue;
        place.kind = kind;
        CopyBounded(place.name, sizeof place.name, name);
        place.state = state;
        // These addresses are written when the entry is delivered, which may be in a later update,
        // so the caller's variables must live until then.
        place.outBuffer = outBuffer;
        place.outSize = outSize;
        if (idle) {
            record.current = &place;
            record.currentIndex = i;
            record.currentKind = kind;
        }
        return true;
    }
    return false;  // all 32 places taken: dropped
}

// The caller gets a pointer into the slot's own buffer, valid until the record is opened again or
// deleted. When the read brought nothing, the caller's variables keep their values and only the
// status tells.
void Deliver(StageEntrySlot& slot, const StageRequest& request) {
    if (slot.load.buffer == nullptr) {
        slot.status = kStageEntryMissing;
        return;
    }
    if (request.outBuffer != nullptr) *request.outBuffer = slot.load.buffer;
    if (request.outSize != nullptr) *request.outSize = slot.size;
    slot.status = kStageEntryReady;
}

int32_t ChunkStatus(int luaStatus, int32_t previous) {
    switch (luaStatus) {
        case LUA_OK: return kStageEntryReady;
        case LUA_ERRRUN: return kStageEntryLuaRun;
        case LUA_ERRSYNTAX: return kStageEntryLuaSyntax;
        case LUA_ERRMEM: return kStageEntryLuaMemory;
        case LUA_ERRERR: return kStageEntryLuaHandler;
        case LUA_ERRFILE: return kStageEntryLuaFile;
        default: return previous;
    }
}

const char* PackageSourceName(const StagePackageRecord& record) {
    return record.addonSource != 0 ? "the add-on content" : record.archivePath;
}

// Runs the chunk from the slot's buffer, which is kept, so a later request can run it again
// without a read. The outcome goes into the slot's status, and the state's stack is left at its
// former height.
void RunChunk(const StagePackageRecord& record, StageEntrySlot& slot, const StageRequest& request) {
    if (slot.load.buffer == nullptr || request.state == nullptr) {
        if (slot.load.buffer == nullptr) {
            plat::os::LogError("Stage %s: the script \"%s\" of %s could not be read\n", record.stageId, request.name,
                               PackageSourceName(record));
        }
        slot.status = kStageEntryMissing;
        return;
    }
    lua_State* state = request.state;
    const int top = lua_gettop(state);
    // The chunk is named "<stage>/<entry>" in Lua's messages.
    char chunkName[kStageIdSize + kStageRequestNameSize + 2];
    // The leading "=" makes Lua show the rest of the name as it stands, instead of quoting it as
    // source text.
    std::snprintf(chunkName, sizeof chunkName, "=%s/%s", record.stageId, request.name);
    // Text only: Lua 5.2 does not verify precompiled chunks, and bonus stages come from the user's add-on folder.
    int status = luaL_loadbufferx(state, reinterpret_cast<const char*>(slot.load.buffer), slot.size, chunkName, "t");
    if (status == LUA_OK) status = vela::mt::LuaMisc::Call(state, 0, 0);
    if (status != LUA_OK) {
        // A Lua error value can be of another type than a string; only a real string is logged as
        // the message.
        const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
        plat::os::LogError("Stage %s: the script \"%s\" of %s failed%s: %s\n", record.stageId, request.name,
                           PackageSourceName(record), vela::mt::RanPastBudget(state) ? " (stopped)" : "",
                           message != nullptr ? message : "(no message)");
    }
    // Drops the error value of a failed load or call; it has to come after the log, which still
    // reads the message from the stack.
    lua_settop(state, top);
    slot.status = ChunkStatus(status, slot.status);
}

// A read that brought no buffer also ends in state 2, with size 0. Later requests then do not read
// the entry again but report it missing.
void MarkArrived(StageEntrySlot& slot) {
    slot.state = 2;
    slot.source = 1;
    slot.size = slot.load.buffer != nullptr ? slot.load.size : 0;
}

// Starts the read of the entry into its slot for the request, which becomes `arrivedKind`. True while the request
// waits (started, or to be retried); false when it is finished (the add-on content holds nothing: status 3).
bool StartSlotRead(StagePackageRecord& record, StageEntrySlot& slot, int32_t entry, int32_t arrivedKind) {
    const int started = StartStageEntryRead(record, entry, &slot.load);
    if (started == kReadRetry) return true;
    if (started == kReadNever) {
        slot.status = kStageEntryMissing;
        return false;
    }
    slot.state = 1;
    slot.status = kStageEntryLoading;
    // The next time the request is served, it is taken as arrived. That holds because
    // UpdateStagePackage serves nothing while the mount or the file loader is busy.
    record.current->kind = arrivedKind;
    return true;
}

// Wait keeps the request current and reports the package busy, Advance goes on to the next place,
// and Stop ends the update after an error code was set.
enum class Step { Wait, Advance, Stop };

// Needs a current request and an idle loader. A request that reads passes through twice: once to
// start the read, once under its arrived kind to use the result.
Step ServeRequest(StagePackageRecord& record) {
    StageRequest& request = *record.current;
    const int32_t entry = FindStageEntry(&record, request.name);
    if (entry == -1 && (request.kind == kStageRequestEntry || request.kind == kStageRequestChunk)) {
        // Without an index the name cannot be resolved yet, so a copy of the request joins the end
        // of the queue and this place counts as served.
        QueueStageRequest(record, request.kind, request.name, request.state, request.outBuffer, request.outSize);
        return Step::Advance;
    }
    if (entry < 0) return Step::Advance;  // not in the stage's group: dropped
    switch (request.kind) {
        case kStageRequestReadIndex: {
            const int started = StartStageEntryRead(record, 0, &record.indexLoad);
            if (started == kReadNever) {
                record.errorCode = kStageEntryMissing;
                return Step::Stop;
            }
            if (started == kReadStarted) request.kind = kStageRequestPickGroup;
            return Step::Wait;
        }
        case kStageRequestPickGroup: {
            const uint8_t* index = record.indexLoad.buffer;
            const bool read = index != nullptr &&
                              ReadStageGroup({index, record.indexLoad.size}, record.stageId, record.group, record.base);
            // The buffer can go whether or not the group was found, since ReadStageGroup copies
            // the records it needs into the group.
            if (record.indexLoad.buffer != nullptr) FreeLoadResult(&record.indexLoad);
            if (!read) {
                record.errorCode = kStageEntryMissing;
                return Step::Stop;
            }
            record.indexReady = 1;
            return Step::Advance;
        }
        case kStageRequestAutoLoads:
            if (record.indexReady == 0) return Step::Wait;
            for (int32_t i = 0; i < record.group.count; ++i) {
                const StageIndexRecord& r = record.group.records[i];
                if (r.entry >= 0 && r.loadMode == kStageLoadAuto) {
                    char name[kStageRequestNameSize];
                    CopyBounded(name, sizeof name, r.name);
                    // The current request is still set, so these land behind everything already
                    // waiting. They carry no addresses to fill: the data just stays in the slot.
                    QueueStageRequest(record, kStageRequestAutoEntry, name, nullptr, nullptr, nullptr);
                }
            }
            return Step::Advance;
        case kStageRequestAutoEntry: {
            StageEntrySlot& slot = SlotOf(record, entry);
            if (slot.state == 2 && slot.source == 1) return Step::Advance;
            return StartSlotRead(record, slot, entry, kStageRequestAutoArrived) ? Step::Wait : Step::Advance;
        }
        case kStageRequestAutoArrived:
        case kStageRequestEntryArrived: {
            StageEntrySlot& slot = SlotOf(record, entry);
            MarkArrived(slot);
            Deliver(slot, request);
            return Step::Advance;
        }
        case kStageRequestEntry:
        case kStageRequestChunk: {
            const StageIndexRecord* r = FindRecord(record, request.name);
            if (r == nullptr || r->loadMode == kStageLoadNever) return Step::Advance;
            StageEntrySlot& slot = SlotOf(record, entry);
            const bool chunk = request.kind == kStageRequestChunk;
            // An entry read before is used from its slot, so the request finishes in this same
            // update.
            if (slot.state == 2 && slot.source == 1) {
                if (chunk) {
                    RunChunk(record, slot, request);
                } else {
                    Deliver(slot, request);
                }
                return Step::Advance;
            }
            const int32_t arrived = chunk ? kStageRequestChunkArrived : kStageRequestEntryArrived;
            return StartSlotRead(record, slot, entry, arrived) ? Step::Wait : Step::Advance;
        }
        case kStageRequestChunkArrived: {
            StageEntrySlot& slot = SlotOf(record, entry);
            MarkArrived(slot);
            RunChunk(record, slot, request);
            return Step::Advance;
        }
        default: return Step::Wait;
    }
}

}  // namespace

StagePackageRecord::~StagePackageRecord() {
    // Must come before the frees, since a read in flight still writes into the slots' load
    // results.
    WaitForPackageReads(*this);
    if (indexLoad.buffer != nullptr) FreeLoadResult(&indexLoad);
    for (StageEntrySlot& slot : slots) {
        if (slot.load.buffer != nullptr) FreeLoadResult(&slot.load);
    }
}

// Gives 0 for the index, -1 while the group is not yet known, -2 for a null argument or a name
// without a loadable entry, else the positive entry number in the archive.
int32_t FindStageEntry(const StagePackageRecord* record, const char* name) {
    if (record == nullptr || name == nullptr) return -2;
    if (std::strcmp(name, kStageIndexName) == 0) return 0;
    if (record->indexReady == 0) return -1;
    const StageIndexRecord* r = FindRecord(*record, name);
    return r != nullptr ? r->entry : -2;
}

bool OpenStagePackage(StagePackageRecord* record, const char* stageId) {
    if (record == nullptr) return false;
    // Comes first because it still needs the addonSource of the stage opened before, which is
    // overwritten below.
    WaitForPackageReads(*record);
    for (StageEntrySlot& slot : record->slots) {
        if (slot.load.buffer != nullptr) FreeLoadResult(&slot.load);
        slot = StageEntrySlot{};
    }
    if (record->indexLoad.buffer != nullptr) FreeLoadResult(&record->indexLoad);
    record->indexLoad = LoadResult{};
    record->group = StageGroup{};
    for (StageRequest& request : record->requests) request = StageRequest{};
    record->current = nullptr;
    record->currentKind = 0;
    record->currentIndex = 0;
    record->errorCode = 0;
    record->base = 0;
    CopyBounded(record->stageId, sizeof record->stageId, stageId);
    record->addonSource = IsBonusStageId(record->stageId) ? 1 : 0;
    int written = 0;
    if (record->addonSource != 0) {
        written = std::snprintf(record->archivePath, sizeof record->archivePath, "get from dnDlcManager lid=%s",
                                record->stageId);
    } else {
        written = std::snprintf(record->archivePath, sizeof record->archivePath, kStageArchiveFormat,
                                kStageArchivePrefix, GetLanguageCode());
    }
    // snprintf returns the length the full text would have, so a result of at least the buffer's
    // size means the path was cut; nothing is queued then.
    if (written < 0 || written >= static_cast<int>(sizeof record->archivePath)) return false;
    record->opened = 1;
    record->indexReady = 0;
    // The queue was emptied above, so the index read takes place 0 and is served ahead of any
    // entry request.
    QueueStageRequest(*record, kStageRequestReadIndex, kStageIndexName, nullptr, nullptr, nullptr);
    return true;
}

void FreeStagePackage(StagePackageRecord* record) { delete record; }

StagePackageRecord** GetStagePackageCache() { return g_stagePackages; }

void DestroyStagePackages() {
    for (StagePackageRecord*& record : g_stagePackages) {
        FreeStagePackage(record);
        record = nullptr;
    }
}

// True while a read, a mount or a retry is pending; false when the queue has run empty, but also
// on an error. Requests that need no read are served one after another in a single call.
bool UpdateStagePackage(StagePackageRecord* record) {
    if (record == nullptr) return false;
    for (;;) {
        if (record->current == nullptr || record->errorCode != 0) return false;
        if (record->addonSource != 0 && MountBusy(StepAddonMount())) return true;
        if (IsFileLoadBusy() != 0) return true;
        const Step step = ServeRequest(*record);
        if (step == Step::Wait) return true;
        if (step == Step::Stop) return false;
        const int32_t next = record->currentIndex + 1;
        // Places fill in ascending order, so the first empty one marks the end of the queue.
        if (next >= kStageRequestCount || record->requests[next].kind == 0) {
            record->current = nullptr;
            record->currentKind = 0;
            return false;
        }
        record->currentIndex = next;
        record->current = &record->requests[next];
        record->currentKind = record->current->kind;
    }
}

namespace {

StagePackageRecord* PackageOf(const char* stageId) {
    StagePackageRecord* record = GetStagePackage(g_stagePackages, stageId);
    return record != nullptr && record->failed == 0 ? record : nullptr;
}

// True means no longer busy, not that the entry was loaded: it is also the answer for a failed
// package or one with an error code. GetStagePackageEntryState tells the outcome.
bool QueueAndAdvance(const char* stageId, int32_t kind, const char* name, lua_State* state,
                     const uint8_t** outBuffer, uint32_t* outSize) {
    StagePackageRecord* record = PackageOf(stageId);
    if (record == nullptr) return true;  // nothing will come: not busy
    if (record->errorCode == 0) QueueStageRequest(*record, kind, name, state, outBuffer, outSize);
    return !UpdateStagePackage(record);
}

}  // namespace

// With queue false it only tells whether the package is available. It starts no read itself; the
// next update of the package serves the request.
bool RequestStageAutoLoads(const char* stageId, bool queue) {
    StagePackageRecord* record = PackageOf(stageId);
    if (record == nullptr) return false;
    if (queue && record->errorCode == 0) {
        QueueStageRequest(*record, kStageRequestAutoLoads, kStageIndexName, nullptr, nullptr, nullptr);
    }
    return true;
}

bool RequestStageEntry(const char* stageId, const char* name, const uint8_t** outBuffer, uint32_t* outSize) {
    return QueueAndAdvance(stageId, kStageRequestEntry, name, nullptr, outBuffer, outSize);
}

// Each call queues another run of the chunk, so waiting for one run is done through
// UpdateStagePackageLoads. The state must stay open until the chunk has run.
bool LoadStageChunk(const char* stageId, const char* name, lua_State* state) {
    return QueueAndAdvance(stageId, kStageRequestChunk, name, state, nullptr, nullptr);
}

int GetStagePackageEntryState(const char* stageId, const char* name) {
    StagePackageRecord* record = GetStagePackage(g_stagePackages, stageId);
    if (record == nullptr || record->failed != 0) return kStageEntryMissing;
    if (record->errorCode != 0) return record->errorCode;
    const int32_t entry = FindStageEntry(record, name);
    // The index has no slot, so its name gets a plain 0 instead of a status.
    if (entry == 0) return 0;
    if (entry == -1) return kStageEntryLoading;
    if (entry < 0) return kStageEntryMissing;
    return record->slots[entry - record->base].status;
}

bool UpdateStagePackageLoads(const char* stageId) {
    if (stageId != nullptr && stageId[0] != '\0') return UpdateStagePackage(PackageOf(stageId));
    bool busy = false;
    // The update stands left of the ||, so each record is advanced even after an earlier one was
    // busy. Null slots count as not busy.
    for (StagePackageRecord* record : g_stagePackages) busy = UpdateStagePackage(record) || busy;
    return busy;
}
