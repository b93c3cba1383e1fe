/*
 * Compares one key name and clears, fills or copies the scene kit's small records, keeping no
 * state of its own.
 */
#include "intermission/scenekit/kit_records.h"

#include <cstdio>
#include <cstring>

bool IsCoordDiffSetKey(const char* name) { return name != nullptr && std::strcmp(name, "COORDDIFFSET") == 0; }

void ClearLoadRecord(LoadResult& record) {
    record = LoadResult{};
    // LoadResult{} takes the type's own member defaults; this store makes decipher 0 whatever its
    // default is.
    record.decipher = 0;
}

void InitPlacement(Placement& placement, int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5,
                   int32_t v6, int32_t v7) {
    placement.values = {v0, v1, v2, v3, v4, v5, v6, v7};
}

void CopyPlacement(Placement& destination, const Placement* source) {
    if (source == nullptr) {
        destination = Placement{};
        std::fputs("CopyPlacement: invalid argument (null source); the placement is cleared\n", stderr);
        return;
    }
    destination = *source;
}
