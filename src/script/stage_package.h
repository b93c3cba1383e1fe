// The stage packages of the event layer: one archive of entries per stage (the prologue's "plg", the Lua chunks
// "sdemo" and "dlgev", ...), opened into records that a cache of 32 keeps under their stage ids.
#pragma once
#include <cstdint>

struct lua_State;

// One entry of an opened package: its loaded data, when it has been loaded.
struct StagePackageEntryRecord {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    int32_t state = 0;
};

inline constexpr int kStagePackageEntryCount = 32;
inline constexpr int kStagePackageCacheSlots = 32;

// An opened stage package. The scenario table's cache makes it with zeroed entries; `OpenStagePackage` starts it.
struct StagePackageRecord {
    char stageId[16] = {};  // zero-terminated
    uint8_t failed = 0;     // 1 when it could not be opened
    StagePackageEntryRecord entries[kStagePackageEntryCount] = {};
};

// Resets the record for the stage id and queues the read of its index; false when the package cannot be opened.
bool OpenStagePackage(StagePackageRecord* record, const char* stageId);
// Frees the record's entries (with the loaded data of those that hold some) and the record itself.
void FreeStagePackage(StagePackageRecord* record);
// The stage-package layer's cache of opened packages (32 slots, null when empty).
StagePackageRecord** GetStagePackageCache();

// Queues the load of an entry's raw data of the stage-package slot with that name and advances the slot's queue once;
// false while the slot is still busy. When the entry has loaded, the data pointer and size are filled (the data stays
// owned by the package).
bool RunStagePackageChunk(const char* slotName, const char* entryName, const uint8_t** data, uint32_t* size);
// The entry's state: 3 when the package does not hold it, 1 while the package is not yet indexed, else its load
// state (2 loaded); an error code of the slot when it has one.
int GetStagePackageEntryState(const char* slotName, const char* entryName);
// Advances the package's loads; 1 while any of them is still busy, else 0.
int UpdateStagePackageLoads(const char* slotName);
// Takes the package from the cache, requests the load of the named chunk as Lua into `state` (run once loaded) and
// advances the package's loads; true when they are no longer busy.
bool RunStagePackageChunkInto(const char* packageId, const char* chunkName, lua_State* state);
