// Stand-in: no data pack is mounted, so no entry exists; tests can enter a few.
#include "save/stage_data_path.h"
#include "save/stage_data_path_standin.h"

#include <array>
#include <cstdio>

namespace {

struct StandInStageEntry {
    int entry = -1;
    StageDataPath path{};
};

std::array<StandInStageEntry, 8> g_standInStageEntries;

}  // namespace

void standin::SetStageDataEntry(int entry, const char* path, uint32_t size) {
    for (StandInStageEntry& e : g_standInStageEntries) {
        // Slots fill from the front and are only emptied all together, so a free slot met first
        // means the number is not stored further on. With all eight slots taken by other numbers
        // the call changes nothing.
        if (e.entry == -1 || e.entry == entry) {
            e.entry = entry;
            std::snprintf(e.path.path, sizeof e.path.path, "%s", path);
            e.path.entryIndex = 0;
            e.path.flags = 0;
            e.path.size = size;
            return;
        }
    }
}

void standin::ClearStageDataEntries() { g_standInStageEntries.fill(StandInStageEntry{}); }

bool BuildStageDataPath(int entry, StageDataPath* out) {
    for (const StandInStageEntry& e : g_standInStageEntries) {
        // The test for 0 or more keeps a lookup of -1 from matching the free slots, which hold -1
        // themselves.
        if (e.entry == entry && entry >= 0) {
            if (out != nullptr) *out = e.path;
            return true;
        }
    }
    return false;
}
