/*
 * Keeps the table of add-on records and drives two state machines over it, both advanced by
 * repeated calls from the main thread. Processing fills the table from the index archive and then
 * offers present records to the handlers registered for their kinds. A mount loads data from one
 * record's file, with a short thread before and after the load that reports through atomic flags.
 * The manager must be created first, and handlers registered before the apply pass reaches their
 * records. Lookups go by kind name and key, and most entry points do nothing or report failure
 * while no manager exists.
 */
#include "app/addons/addon_manager.h"

#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "app/progress/game_progress.h"
#include "base/strings.h"
#include "app/boot/threads.h"
#include "platform/os/clock.h"

#include <atomic>
#include <limits>
#include <memory>
#include <new>

namespace {

std::atomic<bool> g_settledMounts{false};

std::unique_ptr<AddonManager>& AddonManagerSlot() {
    static std::unique_ptr<AddonManager> manager;
    return manager;
}

// The pre-process thread: marks the mounted record present and reports.
uint32_t AddonPreProcessThread(void* parameter) {
    // The state is stored before the done flag, so once the main thread sees the flag it also sees
    // the record as present.
    if (auto* record = static_cast<AddonRecord*>(parameter)) record->state.store(kAddonPresent);
    if (AddonManager* m = GetAddonManager()) m->mount.preProcessDone.store(1);
    ExitNamedThread();
}

// The post-process thread: only reports.
uint32_t AddonPostProcessThread(void*) {
    if (AddonManager* m = GetAddonManager()) m->mount.postProcessDone.store(1);
    ExitNamedThread();
}

// The path marks an entry as taken. Enumeration does not clear it, so a record keeps its place in
// the table from one enumeration to the next.
bool IsAddonRecordUsed(const AddonRecord& record) { return record.path[0] != '\0'; }

AddonRecord* FindUsedAddonRecord(AddonManager& m, const char* kindName, const char* key) {
    for (AddonRecord& record : m.records) {
        if (IsAddonRecordUsed(record) && AddonNameEquals(record.data.kindName, kindName) &&
            AddonNameEquals(record.data.fields.key, key)) {
            return &record;
        }
    }
    return nullptr;
}

AddonHandler* FindAddonHandler(AddonManager& m, const char* kindName) {
    for (AddonHandler& handler : m.handlers) {
        if (handler.kindName[0] != '\0' && AddonNameEquals(handler.kindName, kindName)) return &handler;
    }
    return nullptr;
}

// Enters the records of one descriptor entry, each under its kind and key. Refused records, and records for which the
// table has no room, are left out.
void RegisterAddonDescriptor(AddonManager& m, std::span<const uint8_t> entry, const char* descriptorName) {
    AddonDescriptor descriptor;
    if (!ReadAddonDescriptor(entry, descriptor)) return;
    for (uint32_t n = 0; n < descriptor.recordCount; ++n) {
        AddonRecordData data;
        if (!ReadAddonRecord(descriptor, n, data)) continue;
        AddonRecord* record = FindUsedAddonRecord(m, data.kindName, data.fields.key);
        // Runs only when the kind and key are new, and takes the first free entry. A known pair is
        // overwritten in place: if entries 3 and 7 both list it, the data from entry 7 stays.
        for (int i = 0; record == nullptr && i < kAddonRecordCount; ++i) {
            if (!IsAddonRecordUsed(m.records[i])) record = &m.records[i];
        }
        if (record == nullptr) continue;

        record->data = data;
        CopyAddonName(record->descriptorName, descriptorName);
        // A file name of at most 87 characters always fits beside "DATA\".
        FormatString(record->path, kAddonRecordPathFormat, kAddonDataFolder, data.fields.fileName);
        CopyAddonName(record->packName, descriptor.packName);
        char fullPath[kMaxPath];
        BuildDataPath(record->path, fullPath);
        record->fileSize = GetFileSizeByName(fullPath);
        // A size of 0 stands for both an absent and an empty file, so either one keeps the record
        // from being offered to a handler.
        record->state.store(record->fileSize != 0 ? kAddonPresent : kAddonMissing);
    }
}

// Overwrites the previous request whatever state it is in, so step a mount to its end before
// preparing another. The result pointer and the unpack span are kept as given and must stay valid
// until the load has finished.
void SetAddonMount(AddonManager& m, AddonRecord& record, int32_t mode, int32_t entryIndex, int32_t offset,
                   int32_t size, LoadResult* result, std::span<uint8_t> unpackDestination) {
    AddonMount& mount = m.mount;
    mount.mode = mode;
    mount.entryIndex = entryIndex;
    mount.offset = offset;
    mount.size = size;
    mount.result = result;
    mount.unpackDestination = unpackDestination;
    mount.record = &record;
    mount.state = 0;
}

// Starts one of the mount's short threads; false when it could not be started.
bool StartAddonMountThread(plat::os::ThreadProc proc, const char* name, void* parameter,
                           plat::os::ThreadHandle& handle) {
    const int slot = CreateNamedThread(proc, name, kAddonThreadStack, kThreadPriorityNormal, parameter);
    if (slot < 0) return false;
    // The handle is kept in the manager so that settled steps and DestroyAddonManager can wait for
    // the thread.
    handle = GetThreadRegistryEntry(slot).handle;
    return true;
}

// False leaves the mount in state 2, and the next step tries the start again.
bool StartAddonMountLoad(AddonMount& mount) {
    const char* path = mount.record->path;
    const int started = mount.mode == kAddonMountByIndex
                            ? StartLoadByIndexUnbind(path, mount.entryIndex, mount.result)
                            : StartLoadRangeUnbind(path, mount.offset, mount.size, mount.result,
                                                   mount.unpackDestination);
    return started == 0;
}

}  // namespace

void CreateAddonManager(const char* folderName) {
    std::unique_ptr<AddonManager>& slot = AddonManagerSlot();
    // A second call keeps the existing manager along with its folder name.
    if (slot != nullptr) return;
    slot.reset(new (std::nothrow) AddonManager);
    if (slot == nullptr) return;
    CopyAddonName(slot->folderName, folderName);
}

AddonManager* GetAddonManager() { return AddonManagerSlot().get(); }

void DestroyAddonManager() {
    std::unique_ptr<AddonManager>& slot = AddonManagerSlot();
    if (slot == nullptr) return;
    // The threads write to the mount flags and to a record inside the manager, so both must have
    // ended before its memory is released.
    for (const plat::os::ThreadHandle* thread : {&slot->preThread, &slot->postThread}) {
        if (thread->Valid()) thread->Wait();
    }
    slot.reset();
}

bool RegisterAddonHandler(const char* kindName, AddonApplyFn apply) {
    AddonManager* m = GetAddonManager();
    if (m == nullptr || kindName == nullptr || kindName[0] == '\0' || apply == nullptr) return false;
    char kept[kAddonKindNameSize];
    // The name is cut before the lookup so that it is compared in its stored form. Otherwise a
    // 20-character name registered twice would not match its own 15-character entry and would take
    // a second one.
    CopyAddonName(kept, kindName);
    AddonHandler* handler = FindAddonHandler(*m, kept);
    for (int i = 0; handler == nullptr && i < kAddonHandlerCount; ++i) {
        if (m->handlers[i].kindName[0] == '\0') handler = &m->handlers[i];
    }
    if (handler == nullptr) return false;
    CopyAddonName(handler->kindName, kept);
    handler->apply = apply;
    return true;
}

void EnumerateAddons() {
    AddonManager* m = GetAddonManager();
    if (m == nullptr) return;
    // Only the results of the last pass are reset; names and paths stay. Clearing applied is what
    // makes the handlers see each present record again in the next processing.
    for (AddonRecord& record : m->records) {
        record.state.store(kAddonUnseen);
        record.fileSize = 0;
        record.applied = 0;
        record.loaded = 0;
    }

    char indexPath[kLoadPathCapacity];
    const char* language = GetAddonLanguageCode(GetSystemProgress().language);
    if (FormatString(indexPath, kAddonIndexPathFormat, kAddonDataFolder, m->folderName, language) < 0) {
        FatalError("%s", kLoadErrorMessage);
    }
    for (int n = 0; n < kAddonIndexEntryCount; ++n) {
        LoadResult entry;
        if (LoadFileByIndex(indexPath, n, &entry) != 0) continue;  // slot 0 busy: this entry is skipped
        if (entry.buffer != nullptr) {
            char descriptorName[kAddonPathSize];
            // Entry 7 gives "NOX001007.BFL".
            FormatString(descriptorName, kAddonDescriptorNameFormat, kAddonCodes[kAddonCodeIndex], n);
            RegisterAddonDescriptor(*m, {entry.buffer, entry.size}, descriptorName);
        }
        // The descriptor's records point into this buffer, so it is freed only after registration
        // has copied what it needs.
        FreeLoadResult(&entry);
    }

    // Whatever is still unseen but has a kind name was listed by an earlier enumeration and not by
    // this one, so it counts as missing. Entries that were never filled stay unseen.
    for (AddonRecord& record : m->records) {
        if (record.state.load() == kAddonUnseen && record.data.kindName[0] != '\0') record.state.store(kAddonMissing);
    }
}

bool ProcessAddons() {
    AddonManager* m = GetAddonManager();
    if (m == nullptr) return true;
    switch (m->processingState) {
    case kAddonEnumerate:
        EnumerateAddons();
        m->processingState = kAddonEnumerated;
        return false;
    case kAddonEnumerated:
        m->processingState = kAddonApplying;
        return false;
    default:
        break;
    }
    // Each call scans from the start of the table, and the applied flag skips what is finished. If
    // the first handler finishes and the second does not, this call returns false, and the next
    // one goes straight to the second record.
    for (AddonRecord& record : m->records) {
        if (record.applied != 0 || record.state.load() != kAddonPresent) continue;
        const AddonHandler* handler = FindAddonHandler(*m, record.data.kindName);
        if (handler == nullptr) continue;  // no handler for its kind: the record is not offered
        // The work word is left alone here, so the handler finds its own progress in it on the
        // next call.
        if (!handler->apply(record.data.fields, m->work)) return false;
        record.applied = 1;
        // Cleared so that the next record's handler starts from 0 rather than from this one's
        // progress.
        m->work = 0;
    }
    m->processingState = kAddonEnumerate;
    return true;
}

void ProcessAddonsBlocking() {
    // The enumerate and enumerated states each return false, so even an empty table takes three
    // calls and two sleeps. Pumping in the loop keeps file loads moving while the main thread is
    // held here.
    while (!ProcessAddons()) {
        plat::os::SleepMs(1);
        PumpFileLoads();
    }
}

int MountAddonByIndex(const char* kindName, const char* key, int32_t entryIndex, LoadResult* result) {
    AddonRecord* record = FindAddonRecord(kindName, key);
    if (record == nullptr) return -1;
    // A record was found, so the manager exists and can be dereferenced.
    SetAddonMount(*GetAddonManager(), *record, kAddonMountByIndex, entryIndex, 0, 0, result, {});
    return 0;
}

int MountAddonRange(const char* kindName, const char* key, int32_t offset, int32_t size, LoadResult* result,
                    std::span<uint8_t> unpackDestination) {
    AddonRecord* record = FindAddonRecord(kindName, key);
    if (record == nullptr) return -1;
    if (size <= 0) {
        // Sizes are passed on as int32_t, so a file of 3,000,000,000 bytes is refused here instead
        // of turning into a negative size.
        if (record->fileSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return -1;
        size = static_cast<int32_t>(record->fileSize);
    }
    SetAddonMount(*GetAddonManager(), *record, kAddonMountRange, 0, offset, size, result, unpackDestination);
    return 0;
}

int StepAddonMount() {
    AddonManager* m = GetAddonManager();
    if (m == nullptr) return kAddonMountNone;
    AddonMount& mount = m->mount;
    // A break leaves only the switch, so one call runs on through the states until it has to wait
    // or has a result to report. The usual path is 0, 1, 2, 3, 5, 6, 9. States 9 and 10 repeat
    // their answer until a new mount is prepared.
    for (;;) {
        switch (mount.state) {
        case 0:
            // Cleared here so that a flag left by an earlier mount cannot pass this one's wait.
            mount.preProcessDone.store(0);
            if (!StartAddonMountThread(AddonPreProcessThread, kAddonPreProcThreadName, mount.record, m->preThread)) {
                mount.state = 10;
                return kAddonMountFailed;
            }
            mount.state = 1;
            break;
        case 1:
            // Waiting first means the flag check below passes in this same call, not in whichever
            // later frame the thread happens to finish.
            if (g_settledMounts) m->preThread.Wait();
            if (mount.preProcessDone.load() == 0) return kAddonMountBusy;
            mount.state = 2;
            break;
        case 2:
            // The loader is shared, so another load may hold it. Both that and a refused start
            // leave the state at 2 for another try on the next step.
            if (IsFileLoadBusy() != 0 || !StartAddonMountLoad(mount)) return kAddonMountBusy;
            mount.state = 3;
            break;
        case 3:
            // An idle loader is the sign that the load has ended, so other loads should not be
            // started while a mount is in this state.
            if (IsFileLoadBusy() != 0) return kAddonMountBusy;
            mount.record->loaded = 1;
            // Moving on before returning makes the loaded result appear once, and the caller can
            // use the data before the next step starts the post-process thread.
            mount.state = 5;
            return kAddonMountLoaded;
        case 5:
            mount.postProcessDone.store(0);
            // Unlike the pre-process thread, a failure here does not fail the mount, because the
            // load is already over. The flag is set by hand to match a normal finish.
            if (!StartAddonMountThread(AddonPostProcessThread, kAddonPostProcThreadName, nullptr, m->postThread)) {
                mount.state = 9;
                mount.postProcessDone.store(1);
                return kAddonMountDone;
            }
            mount.state = 6;
            break;
        case 6:
            if (g_settledMounts) m->postThread.Wait();
            if (mount.postProcessDone.load() == 0) return kAddonMountBusy;
            mount.state = 9;
            return kAddonMountDone;
        case 9:
            return kAddonMountDone;
        case 10:
            return kAddonMountFailed;
        default:
            return kAddonMountNone;
        }
    }
}

void SetSettledAddonMounts(bool on) { g_settledMounts = on; }

void FreeAddonMountResult() {
    AddonManager* m = GetAddonManager();
    // The LoadResult belongs to the caller of the mount function and must still exist at this
    // point. The mount keeps its pointer afterwards.
    if (m != nullptr && m->mount.result != nullptr) FreeLoadResult(m->mount.result);
}

AddonRecord* FindAddonRecord(const char* kindName, const char* key) {
    AddonManager* m = GetAddonManager();
    return m != nullptr ? FindUsedAddonRecord(*m, kindName, key) : nullptr;
}

int32_t GetAddonState(const char* kindName, const char* key) {
    const AddonRecord* record = FindAddonRecord(kindName, key);
    return record != nullptr ? record->state.load() : kAddonMissing;
}

int32_t GetAddonStateByPackName(const char* packName) {
    AddonManager* m = GetAddonManager();
    if (m == nullptr) return kAddonMissing;
    for (const AddonRecord& record : m->records) {
        // The first used record in table order answers for the whole pack, even if later records
        // of it have another state.
        if (IsAddonRecordUsed(record) && AddonNameEquals(record.packName, packName)) return record.state.load();
    }
    return kAddonMissing;
}

void ResetNewAddonNotice() {
    if (AddonManager* m = GetAddonManager()) {
        m->newContentCount = -1;
        m->newContentValue = 0;
    }
}

bool QueryNewAddons(int32_t* count, int32_t* value) {
    const AddonManager* m = GetAddonManager();
    // Only -1 means no notice, so a count of 0 is still an answer and returns true. Either output
    // pointer may be null.
    if (m == nullptr || m->newContentCount == -1) return false;
    if (count != nullptr) *count = m->newContentCount;
    if (value != nullptr) *value = m->newContentValue;
    return true;
}
