/*
 * Turns a stage data number into the path of the pack that holds it and the entry's index inside
 * that pack. Constant tables list the numbers each kind of pack contains, and
 * BuildStageDataPathFor searches the common, language and regional packs in that order.
 * BuildStageDataPath does the same for the language held in the system progress.
 */
#include "save/stage_data_path.h"

#include "app/progress/game_progress.h"
#include "data/hints/hint_texts.h"
#include "data/scenario/scenario_table.h"
#include "rules/robots/robot_ability_texts.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "ui/message_text.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace {

using EntryTable = std::array<StageDataEntry, kStageDataNumberCount>;

struct EntryRow {
    int number;
    int32_t index;
};

// Every number starts at index -1, because 0 is a valid place in a pack and a zeroed table would
// claim to hold everything. In these constexpr tables a row number out of range fails the build;
// of two rows with the same number the later wins.
constexpr EntryTable MakeEntryTable(std::initializer_list<EntryRow> rows) {
    EntryTable table{};
    for (StageDataEntry& e : table) e = StageDataEntry{-1, 0};
    for (const EntryRow& row : rows) table[static_cast<std::size_t>(row.number)] = StageDataEntry{row.index, 0};
    return table;
}

// The common pack: the scenario table.
constexpr EntryTable kCommonEntries = MakeEntryTable({{kStageDataScenarioTableEntry, 0}});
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
// The position in this array is the language number and must agree with kRegionalPacks: 3 and 4
// are TW and HK here, and both are CN there.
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

// An unknown language falls back to 0, not to the nearest one: -1 and kStageDataLanguageCount both
// give the JP packs.
int ClampStageDataLanguage(int language) {
    return language < 0 || language >= kStageDataLanguageCount ? 0 : language;
}

}  // namespace

// The reference points into constant tables and stays valid for the whole run. The common pack
// ignores the language, and an unknown set also yields it.
const StageDataPack& GetStageDataPack(StageDataPackSet set, int language) {
    const std::size_t l = static_cast<std::size_t>(ClampStageDataLanguage(language));
    switch (set) {
    case kStageDataLanguage: return kLanguagePacks[l];
    case kStageDataRegional: return kRegionalPacks[l];
    case kStageDataCommon:
    default: return kCommonPacks[0];
    }
}

// For the hint texts in language 1 the common pack has no entry, so the language pack answers with
// folder EN and index 9. A null `out` only asks whether the entry exists; when the result is
// false, `out` is left untouched.
bool BuildStageDataPathFor(int entry, int language, StageDataPath* out) {
    if (entry < 0 || entry >= kStageDataNumberCount) return false;
    for (const StageDataPackSet set : {kStageDataCommon, kStageDataLanguage, kStageDataRegional}) {
        const StageDataPack& pack = GetStageDataPack(set, language);
        const StageDataEntry& row = pack.entries[static_cast<std::size_t>(entry)];
        if (row.index < 0) continue;
        if (out != nullptr) {
            *out = StageDataPath{};
            // snprintf cuts a path that is too long for the buffer and still terminates it.
            std::snprintf(out->path, sizeof out->path, "DATA\\teskdata\\%s\\%s", pack.folder, pack.fileName);
            out->entryIndex = row.index;
            out->flags = 0;
            out->size = row.size;
        }
        return true;
    }
    return false;
}

// The language is read on each call, so a changed setting takes effect with the next path built.
bool BuildStageDataPath(int entry, StageDataPath* out) {
    return BuildStageDataPathFor(entry, GetSystemProgress().language, out);
}
