#include "music/library/user_music_reload.h"

#include "base/soft_reset.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_folder.h"
#include "music/library/user_music_library.h"
#include "music/library/user_music_sort.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// What a cancelled reload puts back: the library and the assignment slots as they were at its start.
struct UserMusicSnapshot {
    BgmSettings settings;
    BgmAssignmentSlots slots;
};

// The scan's state. The worker alone touches the settings map, the scan file count and the library while the reload
// state is "running"; the handover words are atomics (the worker's last writes release, the poll's reads acquire).
struct UserMusicScan {
    std::atomic<int32_t> reloadState{kUserMusicReloadIdle};
    std::atomic<uint32_t> doneMarker{kUserMusicScanIdle};
    std::atomic<bool> cancel{false};
    std::atomic<int32_t> scanFileCount{0};  // written by the worker, read once a reload has ended
    UserMusicSettingsMap settingsMap;
    std::unique_ptr<plat::audio::MusicTagReader> reader;
    UserMusicSnapshot* snapshot = nullptr;  // main thread only
    plat::os::ThreadHandle thread;          // main thread only

    // Program end: no worker may outlive the state it writes.
    ~UserMusicScan() {
        cancel.store(true, std::memory_order_release);
        if (thread.Valid()) thread.Wait();
    }
};

UserMusicScan& Scan() {
    static UserMusicScan scan;
    return scan;
}

bool CancelSet() { return Scan().cancel.load(std::memory_order_acquire); }

// The player's (tag key, volume) of each file below the count; a name that occurs twice keeps the later record's.
// Nothing at count 0: the map keeps what an earlier rescan put into it.
void RememberUserMusicSettings(int32_t count) {
    if (count == 0) return;
    UserMusicSettingsMap& map = Scan().settingsMap;
    map.clear();
    for (int32_t i = 0; i < count; ++i) {
        const UserMusicRecord& record = *UserMusicRecordAt(i);
        map[std::string(record.path, strnlen(record.path, sizeof record.path))] = {UserMusicTagKey(record),
                                                                                   UserMusicVolume(record)};
    }
}

// Lists the folder into the scan records' file names; whether any file was found (record count n, else -1).
bool RescanUserMusicFolder(std::span<UserMusicScanRecord> records, const std::string& folder) {
    RememberUserMusicSettings(std::min(GetUserMusicCount(), kUserMusicCapacity));
    ClearUserMusicLibrary();
    UserMusicScan& scan = Scan();
    const std::vector<std::string> names = ListUserMusicFolder(folder);
    int32_t accepted = 0;
    for (const std::string& name : names) {
        if (accepted >= static_cast<int32_t>(records.size())) break;
        CopyUserMusicText(records[static_cast<std::size_t>(accepted)].fileName, name);
        ++accepted;
    }
    scan.scanFileCount.store(accepted, std::memory_order_relaxed);
    const int32_t n = std::min(accepted, kUserMusicCapacity);
    SetUserMusicCount(n > 0 ? n : -1);
    return n > 0;
}

void ReadUserMusicTags(UserMusicScanRecord& record, const std::string& folder) {
    const std::string_view name(record.fileName, strnlen(record.fileName, sizeof record.fileName));
    plat::audio::MusicTags tags = Scan().reader->Read(folder + "/" + std::string(name));
    CopyUserMusicText(record.title, tags.title.empty() ? TitleFromFileName(name) : std::string_view(tags.title));
    CopyUserMusicText(record.album, tags.album.empty() ? std::string_view("no album") : std::string_view(tags.album));
    CopyUserMusicText(record.artist,
                      tags.artist.empty() ? std::string_view("no artist") : std::string_view(tags.artist));
}

// Reads the tags of records 0 to count - 1, checking the cancel flag before each; the number of files is the count.
int32_t ReadAllUserMusicTags(std::span<UserMusicScanRecord> records, const std::string& folder) {
    const int32_t count = GetUserMusicCount();
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(records.size()); ++i) {
        if (CancelSet()) break;
        ReadUserMusicTags(records[static_cast<std::size_t>(i)], folder);
    }
    return count;
}

void FreeScanRecords(UserMusicScanRecord* records) {
    UnregisterAllocation(records);
    AlignedFree(records);
}

uint32_t UserMusicScanThread(void*) {
    UserMusicScan& scan = Scan();
    const std::size_t bytes = sizeof(UserMusicScanRecord) * kUserMusicCapacity;
    auto* records = static_cast<UserMusicScanRecord*>(AllocateZeroedBuffer(bytes));
    if (records == nullptr) {
        // Nothing was touched: the poll puts the snapshot back.
        scan.reloadState.store(kUserMusicReloadCancelled, std::memory_order_release);
        return 0;
    }
    const std::span<UserMusicScanRecord> all(records, kUserMusicCapacity);
    for (UserMusicScanRecord& record : all) ClearUserMusicScanRecord(record);
    const std::string folder = UserMusicFolderPath();

    const bool found = RescanUserMusicFolder(all, folder);
    int32_t read = 0;
    bool cancelled = false;
    if (!found && CancelSet()) {
        cancelled = true;
    } else {
        read = ReadAllUserMusicTags(all, folder);
        cancelled = CancelSet();  // a cancel after the last file still cancels
    }
    if (cancelled) {
        FreeScanRecords(records);
        scan.reloadState.store(kUserMusicReloadCancelled, std::memory_order_release);
        return 0;
    }
    const int32_t n = std::max(read, 0);
    SetUserMusicCount(n);
    SortUserMusicList(all.first(static_cast<std::size_t>(n)), scan.settingsMap);
    FreeScanRecords(records);
    scan.doneMarker.store(kUserMusicScanDone, std::memory_order_release);
    return 0;
}

void StartUserMusicScan() {
    UserMusicScan& scan = Scan();
    if (scan.reader == nullptr) scan.reader = plat::audio::CreateMusicTagReader();
    scan.thread = plat::os::StartThread(UserMusicScanThread, nullptr, kUserMusicThreadName, kUserMusicThreadStack);
    if (!scan.thread.Valid()) scan.reloadState.store(kUserMusicReloadCancelled, std::memory_order_release);
}

void FreeSnapshot() {
    UserMusicScan& scan = Scan();
    if (scan.snapshot == nullptr) return;
    UnregisterAllocation(scan.snapshot);
    AlignedFree(scan.snapshot);
    scan.snapshot = nullptr;
}

}  // namespace

int StartUserMusicReload() {
    UserMusicScan& scan = Scan();
    if (IsUserMusicScanRunning()) return -1;
    if (scan.thread.Valid()) scan.thread.Wait();  // an earlier worker past its last write
    scan.thread = {};
    FreeSnapshot();  // one a caller left behind by not polling to the end
    scan.cancel.store(false, std::memory_order_release);
    scan.doneMarker.store(kUserMusicScanIdle, std::memory_order_release);
    StoreSoftResetLock(1);
    // Not zeroed: the copies below fill it whole.
    scan.snapshot = static_cast<UserMusicSnapshot*>(AlignedAlloc16(sizeof(UserMusicSnapshot)));
    if (scan.snapshot != nullptr) RegisterAllocation(scan.snapshot, sizeof(UserMusicSnapshot));
    if (scan.snapshot == nullptr) {
        scan.reloadState.store(kUserMusicReloadCancelled, std::memory_order_release);
        return 0;
    }
    CopySparingPages(&scan.snapshot->settings, &GetBgmSettings(), sizeof(BgmSettings));
    CopySparingPages(&scan.snapshot->slots, &GetBgmAssignmentSlots(), sizeof(BgmAssignmentSlots));
    scan.reloadState.store(kUserMusicReloadRunning, std::memory_order_release);
    StartUserMusicScan();
    return 0;
}

int PollUserMusicReload() {
    IsCancelRequested();
    UserMusicScan& scan = Scan();
    int result = 0;
    switch (scan.reloadState.load(std::memory_order_acquire)) {
        case kUserMusicReloadRunning:
            if (scan.doneMarker.load(std::memory_order_acquire) == kUserMusicScanDone) {
                scan.doneMarker.store(kUserMusicScanIdle, std::memory_order_relaxed);
                scan.reloadState.store(kUserMusicReloadFinished, std::memory_order_relaxed);
            }
            return 0;
        case kUserMusicReloadFinished:
            result = 1;
            break;
        case kUserMusicReloadCancelled:
            if (scan.thread.Valid()) scan.thread.Wait();  // past its last write
            if (scan.snapshot != nullptr) {
                // Mostly zero: the live settings' empty pages stay unwritten.
                CopySparingPages(&GetBgmSettings(), &scan.snapshot->settings, sizeof(BgmSettings));
                CopySparingPages(&GetBgmAssignmentSlots(), &scan.snapshot->slots, sizeof(BgmAssignmentSlots));
                AcceptUserMusicLibrary();
            }
            result = 2;
            break;
        default:
            return 0;
    }
    FreeSnapshot();
    StoreSoftResetLock(0);
    return result;
}

bool IsCancelRequested() {
    UserMusicScan& scan = Scan();
    if (scan.cancel.load(std::memory_order_acquire)) return true;
    // Marks Cancel consulted; false while input is disabled.
    if (!GetInputManager().IsHeld(kActionCancel)) return false;
    scan.cancel.store(true, std::memory_order_release);
    return true;
}

bool IsUserMusicCancelSet() { return CancelSet(); }

int32_t GetUserMusicReloadState() { return Scan().reloadState.load(std::memory_order_acquire); }
uint32_t GetUserMusicDoneMarker() { return Scan().doneMarker.load(std::memory_order_acquire); }
int32_t GetUserMusicScanFileCount() { return Scan().scanFileCount.load(std::memory_order_relaxed); }

bool IsUserMusicScanRunning() {
    const plat::os::ThreadHandle& thread = Scan().thread;
    return thread.Valid() && !thread.Wait(0);
}

bool WaitForUserMusicScan(int32_t timeoutMs) {
    const plat::os::ThreadHandle& thread = Scan().thread;
    return !thread.Valid() || thread.Wait(timeoutMs);
}

void StopUserMusicScan() {
    UserMusicScan& scan = Scan();
    if (!scan.thread.Valid()) return;
    scan.cancel.store(true, std::memory_order_release);
    scan.thread.Wait();
}

void SetUserMusicTagReader(std::unique_ptr<plat::audio::MusicTagReader> reader) {
    if (IsUserMusicScanRunning()) return;
    Scan().reader = std::move(reader);
}

void ClearUserMusicSettingsMap() {
    if (IsUserMusicScanRunning()) return;
    Scan().settingsMap.clear();
}
