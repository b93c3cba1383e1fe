// Fuzzes the BGM table file: the input is the table file; a table that is taken is read through every accessor.
#include "rules/providers/bgm_alternates.h"
#include "data/providers/bgm_table.h"
#include "music/playback/bgm_table_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

volatile std::size_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BgmTableImage image;
    std::string why;
    if (!ReadBgmTableFile({data, size}, image, why)) {
        g_sink = g_sink + why.size();
        return 0;
    }
    ApplyBgmTableFile({data, size});
    for (int32_t id = -1; id <= kBgmRowCount; ++id) {
        const BgmRow* row = GetBgmRow(id);
        if (row != nullptr) {
            for (const char* name : row->names) g_sink = g_sink + std::strlen(name);
        }
        g_sink = g_sink + std::strlen(GetBgmName(id));
        const int32_t playable = GetPlayableBgmId(id);
        const int32_t alternate = GetBgmAlternateId(id);
        g_sink = g_sink + static_cast<std::size_t>(playable + alternate + GetBgmResumePosition(id));
        // What the checks promise: a playable id and an alternate are rows of the table (or the id itself).
        if (id >= 0 && id < kBgmRowCount && (GetBgmRow(alternate) == nullptr) != (alternate == -1)) __builtin_trap();
        if (playable != id && GetBgmRow(playable) == nullptr) __builtin_trap();
    }
    ClearBgmTable();
    return 0;
}
