// Small records the scene kit keeps for the status images: the placement of a picture and its loaded-file record.
#pragma once
#include "app/files/file_loader.h"

#include <array>
#include <cstdint>

// Eight ints placing a picture.
struct Placement {
    std::array<int32_t, 8> values{};
};

// True for the key "COORDDIFFSET" (null: false).
bool IsCoordDiffSetKey(const char* name);
// Zeroes a loaded-file record.
void ClearLoadRecord(LoadResult& record);
// The eight ints in order.
void InitPlacement(Placement& placement, int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5,
                   int32_t v6, int32_t v7);
// Copies a placement; a null source zeroes the destination and is reported on standard error.
void CopyPlacement(Placement& destination, const Placement* source);
