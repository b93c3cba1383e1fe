// The locator of the numbered stage-data files in the common and per-language data packs.
#pragma once
#include <cstdint>

struct StageDataPath {
    char path[256];
    int32_t entryIndex;
    uint32_t flags;
    uint32_t size;
};

// True and the record filled when some pack holds stage-data entry n.
bool BuildStageDataPath(int entry, StageDataPath* out);
