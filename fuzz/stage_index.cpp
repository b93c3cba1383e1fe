// Fuzzes the reader of a stage archive's "pack" index: the input is the index, read for the stage ids of the demo
// set, a short and an empty id. Whatever it accepts must keep its records within the 32 entry slots.
#include "app/files/stage_package.h"
#include "support/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    for (const char* id : {"002a", "st01", "a", ""}) {
        StageGroup group;
        int32_t base = 0;
        if (!ReadStageGroup({data, size}, id, group, base)) continue;
        if (group.count < 0 || group.count > kStagePackageEntryCount) std::abort();
        for (int32_t i = 0; i < group.count; ++i) {
            const int32_t entry = group.records[i].entry;
            if (entry > 0 && (entry < base || entry - base >= kStagePackageEntryCount)) std::abort();
            if (group.records[i].name[sizeof group.records[i].name - 1] != '\0') std::abort();
        }
    }
    return 0;
}
