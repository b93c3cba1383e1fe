// Test control of the stage-data locator stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Makes stage-data entry n exist with a path and a size (up to eight entries); ClearStageDataEntries forgets them.
void SetStageDataEntry(int entry, const char* path, uint32_t size);
void ClearStageDataEntries();

}  // namespace standin
