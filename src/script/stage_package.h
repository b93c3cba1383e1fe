// The stage package's entries as the prologue reaches them.
#pragma once
#include <cstdint>

// Queues the load of an entry's raw data of the stage-package slot with that name and advances the slot's queue once;
// false while the slot is still busy. When the entry has loaded, the data pointer and size are filled (the data stays
// owned by the package).
bool RunStagePackageChunk(const char* slotName, const char* entryName, const uint8_t** data, uint32_t* size);
// The entry's state: 3 when the package does not hold it, 1 while the package is not yet indexed, else its load
// state (2 loaded); an error code of the slot when it has one.
int GetStagePackageEntryState(const char* slotName, const char* entryName);
