// Fuzzes the BGM table file: the input is the table file; a table that is taken is read through every accessor.
#include "rules/providers/bgm_alternates.h"
#include "data/providers/bgm_table.h"
#include "music/playback/bgm_table_file.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BgmTableImage image;
    std::string why;
    if (!ReadBgmTableFile({data, size}, image, why)) {
        fuzzsupport::Sink(why.size());
        return 0;
    }
    ApplyBgmTableFile({data, size});
    for (int32_t id = -1; id <= kBgmRowCount; ++id) {
        const BgmRow* row = GetBgmRow(id);
        if (row != nullptr) {
            for (const char* name : row->names) fuzzsupport::Sink(std::strlen(name));
        }
        fuzzsupport::Sink(std::strlen(GetBgmName(id)));
        const int32_t playable = GetPlayableBgmId(id);
        const int32_t alternate = GetBgmAlternateId(id);
        fuzzsupport::Sink(static_cast<std::size_t>(playable + alternate + GetBgmResumePosition(id)));
        // What the checks promise: a playable id and an alternate are rows of the table (or the id itself).
        if (id >= 0 && id < kBgmRowCount && (GetBgmRow(alternate) == nullptr) != (alternate == -1)) __builtin_trap();
        if (playable != id && GetBgmRow(playable) == nullptr) __builtin_trap();
    }
    ClearBgmTable();
    return 0;
}
