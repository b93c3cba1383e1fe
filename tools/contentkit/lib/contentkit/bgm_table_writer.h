// Writer of the BGM table file (music/playback/bgm_table_file.h) and the demo table: 131 rows with titles of our own in five
// language columns.
#pragma once
#include "contentkit/demo.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace contentkit {

struct BgmTableSourceRow {
    std::array<std::string, 5> names;  // language columns 0..4
    int16_t group = 0;
    int16_t id = 0;
    uint8_t kind = 0x12;
    uint8_t flag = 0;
    uint8_t mark = 0;
    uint8_t kind2 = 1;
    uint8_t alternate = 0;
    int32_t alternateId = -1;
    int32_t baseId = -1;
    int32_t resumePosition = 0;
};

// The file as the rows give it (whatever they hold, so tests can write broken tables); equal names share one text.
std::vector<uint8_t> BuildBgmTable(std::span<const BgmTableSourceRow> rows);

// The demo table. Groups 0..25 but 8, 16 and 20 hold three rows each (ids 0..68, in order), group 26 ids 69..130.
// The 35 alternate rows kDemoBgmAlternates[k] have base row k + 1 and show its titles; base rows 1..11 name their
// alternate back. Kinds: 0x00 for 124, 126 and 128..130, 0x02 for 120 and 122, 0x11 for the alternates and 55..68,
// 0x12 for the others. kind2 is 0 for 97, 120..122 and 126..130; rows 20, 21 and 23 have mark 1; rows 120, 122, 127
// and 128 flag 1. Resume positions are 0.
inline constexpr int16_t kDemoBgmAlternates[35] = {69, 70, 71, 72, 73, 88, 89, 90, 91, 92, 93, 94,
                                                   95, 96, 97, 98, 99, 100, 101, 102, 104, 105, 106, 107,
                                                   108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};
inline constexpr int kDemoBgmNamedBackCount = 11;
std::vector<BgmTableSourceRow> DemoBgmTable();

// The table's archive ("DATA/SOUND/BgmTable.cpk", one entry).
bool WriteDemoBgmTable(const DemoOptions& options, std::string& error);

}  // namespace contentkit
