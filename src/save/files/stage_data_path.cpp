/*
 * Turns a stage data entry number and a language into the pack file and the index inside it that
 * hold the data. Constant tables, built at compile time, map entry numbers to indexes for three
 * sets of packs, and a lookup tries the common pack first, then the language's pack, then its
 * regional one. Consent pages bypass that search and take their file straight from a table of
 * their own. Both routes end in the same formatter, which fills the caller's StageDataPath;
 * nothing here opens a file or keeps changing state.
 */
#include "app/files/stage_data_path.h"

#include "app/progress/game_progress.h"
#include "data/hints/hint_texts.h"
#include "data/scenario/scenario_table.h"
#include "rules/robots/robot_ability_texts.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "data/providers/message_text.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace {

using EntryTable = std::array<StageDataEntry, kStageDataNumberCount>;

struct EntryRow {
    int number;
    int32_t index;
};

// Spreads a sparse list of rows over a table with one slot per entry number, so a lookup is a
// plain array access. A row number outside the table stops the compilation when the result is
// constexpr. If a number is listed twice, the later row wins.
constexpr EntryTable MakeEntryTable(std::initializer_list<EntryRow> rows) {
    EntryTable table{};
    // Index 0 is a real position in a pack, so absent entries need -1; the zeroes of the
    // initialiser would make every number look present.
    for (StageDataEntry& e : table) e = StageDataEntry{-1, 0};
    for (const EntryRow& row : rows) table[static_cast<std::size_t>(row.number)] = StageDataEntry{row.index, 0};
    return table;
}

// The common pack: the scenario table, then the consent screen's interface images at entries 1 to 18.
constexpr EntryTable MakeCommonEntries() {
    EntryTable table = MakeEntryTable({{kStageDataScenarioTableEntry, 0}});
    // The images start at index 1 because the scenario table holds index 0: i = 0 gives index 1, i
    // = 17 gives index 18.
    for (int i = 0; i < kStageDataConsentImageCount; ++i) {
        table[static_cast<std::size_t>(kStageDataConsentImageFirst + i)] = StageDataEntry{1 + i, 0};
    }
    return table;
}
constexpr EntryTable kCommonEntries = MakeCommonEntries();
// Every language pack: the message texts, the robot ability texts, the flow chart's node table, synopsis and images,
// and the hint titles.
constexpr EntryTable kLanguageEntries = MakeEntryTable({{kMessageStageDataEntry, 0},
                                                        {kRobotAbilityTextStageEntry, 1},
                                                        {kStageDataFlowChartSynopsis, 2},
                                                        {kStageDataFlowChartNodes, 3},
                                                        {kStageDataFlowChartImages[0], 4},
                                                        {kStageDataFlowChartImages[1], 5},
                                                        {kStageDataFlowChartImages[2], 6},
                                                        {kStageDataFlowChartImages[3], 7},
                                                        {kStageDataFlowChartImages[4], 8},
                                                        {kStageDataHintTexts, 9}});
// Every regional pack: the bonus scenario records.
constexpr EntryTable kRegionalEntries = MakeEntryTable({{kStageDataBonusRecords, 0}});

constexpr std::array<StageDataPack, 1> kCommonPacks = {{{"CMN", "WPACK_PC_CMN.CPK", kCommonEntries}}};
// The language number picks the row here and in kRegionalPacks, so both must keep the same order:
// language 3 takes TW here and CN there.
constexpr std::array<StageDataPack, kStageDataLanguageCount> kLanguagePacks = {{
    {"JP", "WPACK_P4_LN_JP.CPK", kLanguageEntries},
    {"EN", "WPACK_P4_LN_EN.CPK", kLanguageEntries},
    {"HG", "WPACK_P4_LN_HG.CPK", kLanguageEntries},
    {"TW", "WPACK_P4_LN_TW.CPK", kLanguageEntries},
    {"HK", "WPACK_P4_LN_HK.CPK", kLanguageEntries},
}};
// Both Chinese variants share the one regional pack.
constexpr std::array<StageDataPack, kStageDataLanguageCount> kRegionalPacks = {{
    {"JP", "WPACK_P4_RG_JP.CPK", kRegionalEntries},
    {"EN", "WPACK_P4_RG_EN.CPK", kRegionalEntries},
    {"HG", "WPACK_P4_RG_HG.CPK", kRegionalEntries},
    {"CN", "WPACK_P4_RG_CN.CPK", kRegionalEntries},
    {"CN", "WPACK_P4_RG_CN.CPK", kRegionalEntries},
}};

// Two tiles a page: a full tile and the page's last, shorter one.
constexpr std::array<ConsentPageRow, kConsentPageRowCount> kConsentPageRows = {{
    {"CMN", "WPACK_PC_TERMS_JP.CPK", 2},
    {"CMN", "WPACK_PC_TERMS_EN.CPK", 2},
    {"CMN", "WPACK_PC_TERMS_CN.CPK", 2},
    {"CMN", "WPACK_PC_TERMS_KR.CPK", 2},
}};

// Clears the whole result before filling it, so nothing from an earlier use remains. `out` must
// not be null; the callers check that.
void FormatStageDataPath(const char* folder, const char* fileName, int32_t index, uint32_t size, StageDataPath* out) {
    *out = StageDataPath{};
    // Language 1 gives DATA\teskdata\EN\WPACK_P4_LN_EN.CPK for its language pack. A path longer
    // than the buffer is cut off but still terminated.
    std::snprintf(out->path, sizeof out->path, "DATA\\teskdata\\%s\\%s", folder, fileName);
    out->entryIndex = index;
    out->flags = 0;
    out->size = size;
}

// A language outside the tables falls back to row 0, the JP packs, so the result can index them
// directly.
int ClampStageDataLanguage(int language) {
    return language < 0 || language >= kStageDataLanguageCount ? 0 : language;
}

}  // namespace

// The reference points into a constant table and stays valid for the whole run. The common set
// ignores the language.
const StageDataPack& GetStageDataPack(StageDataPackSet set, int language) {
    const std::size_t l = static_cast<std::size_t>(ClampStageDataLanguage(language));
    switch (set) {
    case kStageDataLanguage: return kLanguagePacks[l];
    case kStageDataRegional: return kRegionalPacks[l];
    case kStageDataCommon:
    default: return kCommonPacks[0];
    }
}

// Returns false, leaving `out` untouched, when the number is out of range or no pack has it. A
// null `out` makes this a plain test for presence.
bool BuildStageDataPathFor(int entry, int language, StageDataPath* out) {
    if (entry < 0 || entry >= kStageDataNumberCount) return false;
    // The order decides which pack wins when an entry number is present in more than one.
    for (const StageDataPackSet set : {kStageDataCommon, kStageDataLanguage, kStageDataRegional}) {
        const StageDataPack& pack = GetStageDataPack(set, language);
        const StageDataEntry& row = pack.entries[static_cast<std::size_t>(entry)];
        if (row.index < 0) continue;
        if (out != nullptr) FormatStageDataPath(pack.folder, pack.fileName, row.index, row.size, out);
        return true;
    }
    return false;
}

// Reads the language at each call, so a path built before a language change still names the old
// pack.
bool BuildStageDataPath(int entry, StageDataPath* out) {
    return BuildStageDataPathFor(entry, GetSystemProgress().language, out);
}

const ConsentPageRow* GetConsentPageRow(int page) {
    if (page < 0 || page >= kConsentPageRowCount) return nullptr;
    return &kConsentPageRows[static_cast<std::size_t>(page)];
}

bool BuildConsentPagePath(int page, StageDataPath* out) {
    const ConsentPageRow* row = GetConsentPageRow(page);
    if (row == nullptr) return false;
    // The size field carries the page's tile count here: page 1 gives the EN terms file, index 0
    // and size 2.
    if (out != nullptr) FormatStageDataPath(row->folder, row->fileName, 0, row->tileCount, out);
    return true;
}
