// The add-on manager: finds the add-on packs that are installed, keeps a table of their records, hands each present
// record to the handler the game registered for its kind, and loads a record's file for that handler.
//
// Processing (ProcessAddons, once a frame, or ProcessAddonsBlocking):
//   0  enumerate: read the descriptors of the index archive (app/addons/addon_descriptor.h), measure each record's file;
//   1  enumerated;
//   2  apply: offer every present record, in table order, to its kind's handler until the handler says it has
//      finished with it; a handler that is not finished holds back every record after its own.
// A finished processing starts the next with a fresh enumeration.
//
// Mounts (MountAddonByIndex / MountAddonRange, then StepAddonMount once a frame) load an entry or a byte range of a
// record's file through the file-loading layer, between a short pre-process and post-process thread. One mount at a
// time; both kinds of load unbind the record's file afterwards.
//
// The manager is made once by CreateAddonManager and lives for the process. Main thread only; the two mount threads
// set only the flags and the record state the main thread polls.
#pragma once
#include "app/addons/addon_descriptor.h"
#include "app/files/file_loader.h"
#include "platform/os/thread.h"

#include <atomic>
#include <cstdint>
#include <span>

inline constexpr int kAddonHandlerCount = 32;
inline constexpr int kAddonRecordCount = 256;
inline constexpr std::size_t kAddonFolderNameSize = 128;
inline constexpr std::size_t kAddonPathSize = 128;

inline constexpr const char* kAddonPreProcThreadName = "DnFilePreProcThread";
inline constexpr const char* kAddonPostProcThreadName = "DnFilePostProcThread";
inline constexpr int32_t kAddonThreadStack = 8 * 1024;

// Record states.
inline constexpr int32_t kAddonUnseen = -1;   // not (yet) listed by this enumeration
inline constexpr int32_t kAddonPresent = 1;
inline constexpr int32_t kAddonMissing = 3;   // listed but its file is absent or empty; or no such record

// Processing states.
inline constexpr int32_t kAddonEnumerate = 0;
inline constexpr int32_t kAddonEnumerated = 1;
inline constexpr int32_t kAddonApplying = 2;

// Mount modes and the StepAddonMount results.
inline constexpr int32_t kAddonMountByIndex = 1;
inline constexpr int32_t kAddonMountRange = 2;
inline constexpr int kAddonMountNone = -1;
inline constexpr int kAddonMountBusy = 0;
inline constexpr int kAddonMountDone = 1;
inline constexpr int kAddonMountFailed = 2;
inline constexpr int kAddonMountLoaded = 4;

// A handler's apply callback: called with the record (key and file name) and the work word shared by every handler
// call; returns true when it has finished with the record, false to be called with it again later.
using AddonApplyFn = bool (*)(const AddonRecordFields& record, uint32_t& work);

struct AddonHandler {
    char kindName[kAddonKindNameSize] = {};  // empty: a free entry
    AddonApplyFn apply = nullptr;
};

struct AddonRecord {
    AddonRecordData data = {};                 // as its descriptor lists it (names terminated within their fields)
    std::atomic<int32_t> state = kAddonUnseen;  // set by the pre-process thread as well
    char descriptorName[kAddonPathSize] = {};  // the index entry that listed it, "NOX0010nn.BFL"
    char path[kAddonPathSize] = {};            // "DATA\<file name>"; empty: a free entry
    char packName[kAddonPackNameSize] = {};
    uint64_t fileSize = 0;                     // 0 when the file cannot be measured
    uint8_t applied = 0;                       // its handler has finished with it
    uint8_t loaded = 0;                        // a mount of it has finished loading
};

struct AddonMount {
    int32_t state = -1;  // -1 none requested; 0, 1, 2, 3, 5, 6, 9 (done), 10 (failed)
    std::atomic<uint8_t> preProcessDone = 0;
    std::atomic<uint8_t> postProcessDone = 0;
    int32_t mode = 0;
    int32_t entryIndex = 0;
    int32_t offset = 0;
    int32_t size = 0;
    LoadResult* result = nullptr;
    std::span<uint8_t> unpackDestination;
    AddonRecord* record = nullptr;
};

struct AddonManager {
    int32_t newContentCount = -1;
    int32_t newContentValue = 0;
    AddonMount mount;
    char folderName[kAddonFolderNameSize] = {};
    AddonHandler handlers[kAddonHandlerCount];
    AddonRecord records[kAddonRecordCount];
    int32_t processingState = kAddonEnumerate;
    uint32_t work = 0;
    // The last pre- and post-process threads, so that a test can wait for them.
    plat::os::ThreadHandle preThread;
    plat::os::ThreadHandle postThread;
};

// Makes the manager if there is none; the folder name keeps at most 127 characters.
void CreateAddonManager(const char* folderName);
// The manager, or null before CreateAddonManager.
AddonManager* GetAddonManager();
// Waits for the mount threads and drops the manager. Tests only: the game keeps it for the process.
void DestroyAddonManager();

// Stores a handler under the kind name (15 characters kept), replacing one of the same name or taking the first free
// entry. False when the name is empty, the callback null or all 32 entries are taken by other kinds.
bool RegisterAddonHandler(const char* kindName, AddonApplyFn apply);

// One step of the processing; true only in the call that has reached the end of the record table while applying.
bool ProcessAddons();
// Runs the processing to its end, sleeping 1 ms and pumping the file loads between passes.
void ProcessAddonsBlocking();
// Enumeration on its own (processing state 0 does this). A missing index archive, or one with fewer than 31
// entries, ends the program with the load error.
void EnumerateAddons();

// Prepares a mount of entry `entryIndex` of the record's file (an archive) into `result`. -1 (nothing changed) when no
// record has that kind and key.
int MountAddonByIndex(const char* kindName, const char* key, int32_t entryIndex, LoadResult* result);
// Prepares a mount of `size` bytes at `offset` of the record's file (size 0 or less: the file size measured at
// enumeration), unpacked into unpackDestination when that is not empty. -1 when there is no such record, or when the
// whole file is asked for and it is larger than a range can be.
int MountAddonRange(const char* kindName, const char* key, int32_t offset, int32_t size, LoadResult* result,
                    std::span<uint8_t> unpackDestination);
// One step of the mount: -1 none requested, 0 in progress, 4 loaded (once), 1 done, 2 failed.
int StepAddonMount();
// On: a mount's step waits for its pre- and post-process threads to end before it reads their flags, so that the
// frame a mount finishes on does not follow the threads' timing (lockstep runs of the game). Off by default.
void SetSettledAddonMounts(bool on);
// Frees the current mount's LoadResult.
void FreeAddonMountResult();

AddonRecord* FindAddonRecord(const char* kindName, const char* key);
// The record's state; 3 when there is no such record.
int32_t GetAddonState(const char* kindName, const char* key);
// The state of the first record of that pack; 3 when there is none.
int32_t GetAddonStateByPackName(const char* packName);

// New-content notice: nothing in the game reports new content, so the count stays -1 and the query answers no.
void ResetNewAddonNotice();
// False while the count is -1; else the count and the second word.
bool QueryNewAddons(int32_t* count, int32_t* value);
