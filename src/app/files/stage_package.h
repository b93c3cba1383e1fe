// The stage packages of the event layer. Every stage brings its own entries (the Lua chunks "preset", "stage" and
// "ai", data entries such as the prologue's "plg" and the scenes' "sdemo" and "dlgev") in one archive per language,
// "DATA\STAGE\STGNOX_<language code>.CPK", whose entry 0 "pack" indexes the entries of each stage id. A package is the
// in-memory record of one stage id: it reads the index, keeps the stage's group and loads the stage's entries through
// a queue of requests advanced step by step, so loading never blocks a frame. Bonus stages read the same layout from
// the add-on content ("stage" records). The table holds up to 32 packages. Main thread only.
#pragma once
#include "app/files/file_loader.h"

#include <cstdint>
#include <span>

struct lua_State;

inline constexpr int kStagePackageEntryCount = 32;
inline constexpr int kStagePackageCacheSlots = 32;
inline constexpr int kStageRequestCount = 32;
inline constexpr int kStageIdSize = 8;
inline constexpr int kStageRequestNameSize = 8;
inline constexpr int kStageArchivePathSize = 128;

inline constexpr const char* kStageArchiveFormat = "DATA\\STAGE\\%s%s.CPK";
inline constexpr const char* kStageArchivePrefix = "STGNOX_";
inline constexpr const char* kStageIndexName = "pack";

// Entry statuses (GetStagePackageEntryState reads them too).
inline constexpr int32_t kStageEntryNone = 0;
inline constexpr int32_t kStageEntryLoading = 1;
inline constexpr int32_t kStageEntryReady = 2;     // data delivered, or chunk run without error
inline constexpr int32_t kStageEntryMissing = 3;   // no data; also the package's error code for a broken index
inline constexpr int32_t kStageEntryLuaRun = 5;
inline constexpr int32_t kStageEntryLuaSyntax = 6;
inline constexpr int32_t kStageEntryLuaMemory = 7;
inline constexpr int32_t kStageEntryLuaHandler = 8;
inline constexpr int32_t kStageEntryLuaFile = 9;

// Load modes of an index record.
inline constexpr uint8_t kStageLoadAuto = 0;
inline constexpr uint8_t kStageLoadNever = 1;

// Request kinds (0 marks a free place).
inline constexpr int32_t kStageRequestReadIndex = 2;
inline constexpr int32_t kStageRequestPickGroup = 3;
inline constexpr int32_t kStageRequestAutoLoads = 4;
inline constexpr int32_t kStageRequestAutoEntry = 6;
inline constexpr int32_t kStageRequestAutoArrived = 7;
inline constexpr int32_t kStageRequestEntry = 8;
inline constexpr int32_t kStageRequestEntryArrived = 9;
inline constexpr int32_t kStageRequestChunk = 11;
inline constexpr int32_t kStageRequestChunkArrived = 12;

// One record of a stage's group in the index (the 152-byte record's fields the package uses).
struct StageIndexRecord {
    char name[16] = {};      // zero-terminated
    int16_t entry = -1;      // archive entry; above 0 for a loadable entry
    uint8_t loadMode = 0;
};

// A stage's part of the index: its id and its records.
struct StageGroup {
    char stageId[kStageIdSize] = {};
    int32_t count = 0;
    StageIndexRecord records[kStagePackageEntryCount];
};

// Slot i holds archive entry base + i.
struct StageEntrySlot {
    int32_t state = 0;   // 0 empty, 1 loading, 2 loaded
    int32_t source = 0;  // 1 read from the archive (or the add-on content)
    int32_t status = kStageEntryNone;
    LoadResult load;
    uint32_t size = 0;
};

struct StageRequest {
    int32_t kind = 0;
    char name[kStageRequestNameSize] = {};
    lua_State* state = nullptr;
    const uint8_t** outBuffer = nullptr;
    uint32_t* outSize = nullptr;
};

// One stage package. The data layer's cache makes it zeroed and starts it with OpenStagePackage.
struct StagePackageRecord {
    uint8_t failed = 0;       // opening failed: no requests are accepted
    uint8_t opened = 0;
    uint8_t addonSource = 0;  // a bonus stage: index and entries come from the add-on content
    char archivePath[kStageArchivePathSize] = {};
    char stageId[kStageIdSize] = {};
    LoadResult indexLoad;
    StageGroup group;
    uint8_t indexReady = 0;
    int32_t base = 0;
    StageEntrySlot slots[kStagePackageEntryCount];
    StageRequest requests[kStageRequestCount];
    int32_t currentKind = 0;
    StageRequest* current = nullptr;
    int32_t currentIndex = 0;
    int32_t errorCode = 0;  // 0, or kStageEntryMissing: the id is not in the index or the index is broken

    StagePackageRecord() = default;
    StagePackageRecord(const StagePackageRecord&) = delete;
    StagePackageRecord& operator=(const StagePackageRecord&) = delete;
    // Releases the slots' buffers and the index (waiting first for a read still in flight).
    ~StagePackageRecord();
};

// Reads the stage's group out of a "pack" index: false when the id is not there or the index is broken (a count or
// record that lies past the bytes, a group of more than 32 records, a loadable entry outside base to base + 31).
// `base` is the entry number of the first record numbered 0 or more (0 when none).
bool ReadStageGroup(std::span<const uint8_t> index, const char* stageId, StageGroup& group, int32_t& base);

// Empties the package and queues the read of its index for the stage id; true.
bool OpenStagePackage(StagePackageRecord* record, const char* stageId);
// Releases the package with its slots and buffers.
void FreeStagePackage(StagePackageRecord* record);
// The table of packages (32 slots, null when empty) that GetStagePackage fills.
StagePackageRecord** GetStagePackageCache();
// Releases every package of the table (the soft reset).
void DestroyStagePackages();

// The system text of the notice that a stage's scripts could not be loaded ("[STAGE]" stands for the stage id).
inline constexpr const char* kStageLoadFailedTextKey = "TBT_STAGE_LOAD_FAILED";
// Posts that notice (a system message with the error flag) in the player's language; what failed and why is named
// on standard error where it failed.
void PostStageLoadFailedMessage(const char* stageId);

// Queues the automatic entries of the stage (false when the package failed).
bool RequestStageAutoLoads(const char* stageId, bool queue);
// Queues the delivery of an entry's bytes (the buffer stays owned by the package; either out pointer may be null)
// and advances the package once; true when it is idle afterwards.
bool RequestStageEntry(const char* stageId, const char* name, const uint8_t** outBuffer, uint32_t* outSize);
// Queues the load of an entry as a Lua chunk run into `state` and advances once; true when idle afterwards.
bool LoadStageChunk(const char* stageId, const char* name, lua_State* state);
// The package's error code when set; else 0 for "pack", 1 while the index is not ready, 3 for a name the stage does
// not hold, else the status of its slot.
int GetStagePackageEntryState(const char* stageId, const char* name);
// Advances the package of the id (every package for a null or empty id); true while it (any) is busy.
bool UpdateStagePackageLoads(const char* stageId);
// Advances the package's queue; true while a request waits for the file layer.
bool UpdateStagePackage(StagePackageRecord* record);
// 0 for "pack", -1 while the index is not ready, the entry number of the first record of the name numbered above 0,
// -2 when there is none.
int32_t FindStageEntry(const StagePackageRecord* record, const char* name);
