/*
 * Lays out BGM table rows as the bytes of the table file and makes up the demo's rows.
 * DemoBgmTable fills the rows, BuildBgmTable serialises them and WriteDemoBgmTable stores the
 * result as an archive's one entry. Rows and texts grow in separate buffers, because a row holds
 * only text offsets and the header needs the final text size before either buffer goes out.
 */
#include "contentkit/bgm_table_writer.h"

#include "contentkit/le_bytes.h"
#include "music/playback/bgm_table_file.h"

#include <algorithm>
#include <map>

namespace contentkit {

namespace {

constexpr const char* kTitleWords[16] = {"Morning", "Silver", "Distant", "Crimson", "Quiet", "Rising", "Broken",
                                         "Endless", "Hidden",  "Iron",   "Falling", "Last",    "Bright", "Cold",
                                         "Burning", "Open"};
constexpr const char* kTitleNouns[9] = {"Drive", "Horizon", "Signal", "Harbour", "Orbit",
                                        "Frontier", "Engine", "Promise", "Skies"};

// The first word changes with each row and the noun once per 16 rows, so 144 titles pass before
// one repeats. Row 20 takes word 4 and noun 1, "Quiet Horizon".
std::array<std::string, 5> DemoTitles(int n) {
    const std::string title = std::string(kTitleWords[n % 16]) + " " + kTitleNouns[n / 16 % 9];
    const std::string number = std::to_string(n);
    return {"第" + number + "曲 " + title, title, "曲目" + number + " " + title, "樂曲" + number + " " + title,
            "곡" + number + " " + title};
}

}  // namespace

std::vector<uint8_t> BuildBgmTable(std::span<const BgmTableSourceRow> rows) {
    std::vector<uint8_t> texts;
    std::map<std::string, uint32_t> offsets;
    const auto offsetOf = [&](const std::string& name) {
        // The size before appending is where a new text will start, counted from the first text
        // byte, not from the start of the file.
        const auto [it, added] = offsets.try_emplace(name, static_cast<uint32_t>(texts.size()));
        if (added) {
            texts.insert(texts.end(), name.begin(), name.end());
            texts.push_back(0);
        }
        return it->second;
    };
    std::vector<uint8_t> table;
    for (const BgmTableSourceRow& row : rows) {
        for (const std::string& name : row.names) PutU32(table, offsetOf(name));
        PutU16(table, static_cast<uint16_t>(row.group));
        PutU16(table, static_cast<uint16_t>(row.id));
        // Five fields and three zero bytes make eight, so the three words that follow stay on a
        // four-byte boundary.
        for (uint8_t byte : {row.kind, row.flag, row.mark, row.kind2, row.alternate, uint8_t{0}, uint8_t{0}, uint8_t{0}}) {
            PutU8(table, byte);
        }
        PutU32(table, static_cast<uint32_t>(row.alternateId));
        PutU32(table, static_cast<uint32_t>(row.baseId));
        PutU32(table, static_cast<uint32_t>(row.resumePosition));
    }
    std::vector<uint8_t> out;
    PutU32(out, kBgmTableMagic);
    PutU32(out, kBgmTableVersion);
    PutU32(out, static_cast<uint32_t>(rows.size()));
    PutU32(out, static_cast<uint32_t>(texts.size()));
    PutBytes(out, table);
    PutBytes(out, texts);
    return out;
}

std::vector<BgmTableSourceRow> DemoBgmTable() {
    std::vector<BgmTableSourceRow> rows(kBgmRowCount);
    std::vector<int16_t> groups;
    for (int16_t g = 0; g < 26; ++g) {
        if (g != 8 && g != 16 && g != 20) groups.push_back(g);
    }
    for (int n = 0; n < kBgmRowCount; ++n) {
        BgmTableSourceRow& row = rows[static_cast<std::size_t>(n)];
        row.id = static_cast<int16_t>(n);
        // The 23 listed groups take three ids each, which uses up ids 0 to 68. With group 8 left
        // out, id 24 reads groups[8], which is group 9.
        row.group = n < 69 ? groups[static_cast<std::size_t>(n / 3)] : int16_t{26};
        row.names = DemoTitles(n);
        row.kind = n >= 55 && n <= 68 ? 0x11 : 0x12;
        if (n == 120 || n == 122) row.kind = 0x02;
        if (n == 124 || n == 126 || n >= 128) row.kind = 0x00;
        const bool kind2Zero = n == 97 || (n >= 120 && n <= 122) || n >= 126;
        row.kind2 = kind2Zero ? 0 : 1;
        row.mark = n == 20 || n == 21 || n == 23 ? 1 : 0;
        row.flag = n == 120 || n == 122 || n == 127 || n == 128 ? 1 : 0;
    }
    // Must follow the loop above, as it copies finished base titles and overrides kinds set there.
    // k = 5 makes row 88 the alternate of row 6, which points back to 88; k = 11 gives row 94 base
    // 12, but row 12 keeps alternateId -1.
    for (std::size_t k = 0; k < std::size(kDemoBgmAlternates); ++k) {
        const int32_t base = static_cast<int32_t>(k) + 1;
        BgmTableSourceRow& alternate = rows[static_cast<std::size_t>(kDemoBgmAlternates[k])];
        alternate.alternate = 1;
        alternate.baseId = base;
        alternate.kind = 0x11;
        alternate.names = rows[static_cast<std::size_t>(base)].names;
        if (static_cast<int>(k) < kDemoBgmNamedBackCount) {
            rows[static_cast<std::size_t>(base)].alternateId = kDemoBgmAlternates[k];
        }
    }
    return rows;
}

bool WriteDemoBgmTable(const DemoOptions& options, std::string& error) {
    ArchiveWriter archive;
    archive.Add(kBgmTableEntry, BuildBgmTable(DemoBgmTable()));
    return WriteDemoArchive(options, "DATA/SOUND/BgmTable.cpk", archive, error);
}

}  // namespace contentkit
