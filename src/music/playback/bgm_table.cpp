/*
 * Keeps the one BGM table in memory and answers questions about its rows. The table starts as
 * plain rows without names or links; LoadBgmTable reads the archive entry, and ApplyBgmTableFile
 * swaps the result in only when the whole file has passed its checks. Lookups by id go through
 * RowOf, so an id outside the table gives a neutral answer instead of a bad index.
 */
#include "data/providers/bgm_table.h"

#include "rules/providers/bgm_alternates.h"
#include "music/playback/bgm_table_file.h"

#include "app/files/file_loader.h"
#include "app/progress/language_index.h"
#include "base/fatal_error.h"
#include "platform/os/log_sink.h"

#include <string>

namespace {

// Language index -> name column.
constexpr int32_t kNameColumnOfLanguage[kBgmNameColumns] = {0, 1, 4, 2, 3};
constexpr const char* kNoName = "";

BgmTableImage MakePlainTable() {
    BgmTableImage table;
    for (int32_t n = 0; n < kBgmRowCount; ++n) {
        BgmRow& row = table.rows[static_cast<std::size_t>(n)];
        for (const char*& name : row.names) name = kNoName;
        row.id = static_cast<int16_t>(n);
        row.alternateId = -1;
        row.baseId = -1;
    }
    return table;
}

BgmTableImage g_bgmTable = MakePlainTable();

const BgmRow* RowOf(int32_t id) {
    return id >= 0 && id < kBgmRowCount ? &g_bgmTable.rows[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

void LoadBgmTable() {
    LoadResult result;
    if (LoadFileByName(kBgmTableArchive, kBgmTableEntry, &result) != 0 || result.buffer == nullptr) {
        FatalError("%s", kLoadErrorMessage);
    }
    // The reader copies the text block into memory of its own, so the load buffer can be freed at
    // once, before a failure is reported.
    const bool applied = ApplyBgmTableFile({result.buffer, result.size});
    FreeLoadResult(&result);
    if (!applied) FatalError("%s", kLoadErrorMessage);
}

bool ApplyBgmTableFile(std::span<const uint8_t> bytes) {
    BgmTableImage table;
    std::string why;
    if (!ReadBgmTableFile(bytes, table, why)) {
        plat::os::LogError("%s (%s): %s\n", kBgmTableArchive, kBgmTableEntry, why.c_str());
        return false;
    }
    // Names point into the heap block of texts, which keeps its address in this move. The old
    // block is freed here, so names fetched earlier must not be used afterwards.
    g_bgmTable = std::move(table);
    return true;
}

void ClearBgmTable() { g_bgmTable = MakePlainTable(); }

const BgmRow* GetBgmRow(int32_t n) { return RowOf(n); }

const char* GetBgmRowName(const BgmRow& row) {
    const int language = GetLanguageIndex();
    // Language 2 reads column 4 and language 3 column 2; an index outside 0..4 falls back to
    // column 0.
    const int32_t column = language >= 0 && language < kBgmNameColumns ? kNameColumnOfLanguage[language] : 0;
    return row.names[column] != nullptr ? row.names[column] : kNoName;
}

const char* GetBgmName(int32_t id) {
    const BgmRow* row = RowOf(id);
    return row != nullptr ? GetBgmRowName(*row) : kNoName;
}

bool IsAlternateBgmRow(const BgmRow& row) { return row.alternate == 1; }

bool IsAlternateBgm(int32_t id) {
    const BgmRow* row = RowOf(id);
    return row != nullptr && IsAlternateBgmRow(*row);
}

int32_t GetPlayableBgmId(int32_t id) {
    const BgmRow* row = RowOf(id);
    // An alternate row whose base is 12 gives 12, unless the variant flag is 1; an unknown id
    // comes back unchanged.
    if (row == nullptr || row->alternate == 0 || GetContentVariantFlag(GetPlatformInfo()) == 1) return id;
    return row->baseId;
}

int32_t GetBgmAlternateId(int32_t bgm) {
    const BgmRow* row = RowOf(bgm);
    return row == nullptr || IsAlternateBgmRow(*row) ? -1 : row->alternateId;
}

int32_t GetBgmResumePosition(int32_t id) {
    const BgmRow* row = RowOf(id);
    return row != nullptr ? row->resumePosition : 0;
}
