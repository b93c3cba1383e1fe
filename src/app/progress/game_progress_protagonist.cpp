/*
 * Fills the protagonist part of a progress record from kProtagonistTable and the pilot master
 * data, and answers lookups about the chosen protagonist. InitProtagonistRecords has to run before
 * SelectProtagonist or ResetProtagonistRecords, because these copy their names from
 * g_protagonistNames, which is empty until then. Robot lookups go from the key to its table row,
 * then to the unit whose pilot id matches. The profile functions work only from the record passed
 * in, so they also follow a birthday that differs from the table's.
 */
#include "app/progress/game_progress.h"

#include "base/utf8.h"
#include "data/coordinator.h"
#include "data/pilot_names.h"
#include "encyclopedia/entries/protagonist_profile.h"
#include "rules/unit_container.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

namespace {

// The key's name record with its four texts owned here.
struct ProtagonistNames {
    // After InitProtagonistRecords its text pointers lead into the strings below, so a copy of
    // this struct would still point at the original's strings.
    PilotNameRecord record{};
    std::array<std::string, 4> texts;
};

// Indexed by the row's key, not by its position in the table: the first row has key 1 and uses
// element 1.
std::array<ProtagonistNames, 2> g_protagonistNames;

// Date classes by birthday (month x 100 + day): each range runs to the next row's value; the last ends at 1232.
struct DateClassRow {
    int32_t from;
    int32_t dateClass;
};
// Rows must stay in ascending order, as the lookup stops at the first later date. Class 8 stands
// at both ends because its range crosses the new year: 1222 to 1231 and 101 to 119.
constexpr DateClassRow kDateClasses[] = {
    {101, 8},  {120, 9},  {219, 10}, {321, 11}, {419, 11}, {420, 0},  {521, 1},
    {622, 2},  {723, 3},  {823, 4},  {923, 5},  {1024, 6}, {1123, 7}, {1222, 8},
};
constexpr int32_t kDateClassEnd = 1232;
constexpr int kBirthdayProfile = 288;

ProtagonistNames* NamesOfKey(int key) {
    const ProtagonistRow* row = FindProtagonistRow(key);
    return row != nullptr ? &g_protagonistNames[row->key] : nullptr;
}

// Copies a text into a fixed field, always terminated; a cut never splits a UTF-8 sequence.
void CopyTextField(std::span<char> field, const char* text) {
    std::fill(field.begin(), field.end(), '\0');
    if (text == nullptr || field.empty()) return;
    // One byte is held back for the terminator, which the fill above has already written: the
    // 81-byte name takes at most 80 bytes of text.
    const std::size_t length = utf8::WholeCharacterPrefix(text, std::strlen(text), field.size() - 1);
    std::memcpy(field.data(), text, length);
}

}  // namespace

const ProtagonistRow* FindProtagonistRow(int key) {
    for (const ProtagonistRow& row : kProtagonistTable) {
        // Tested before the key, so that asking for key 255 finds nothing instead of the end row.
        if (row.key == 255) break;
        if (row.key == key) return &row;
    }
    return nullptr;
}

const PilotNameRecord* GetProtagonistNameRecord(int key) {
    const ProtagonistNames* names = NamesOfKey(key);
    return names != nullptr ? &names->record : nullptr;
}

void InitProtagonistRecords() {
    for (const int key : {1, 0}) {
        const ProtagonistRow* row = FindProtagonistRow(key);
        ProtagonistNames* names = NamesOfKey(key);
        if (row == nullptr || names == nullptr) continue;
        // On a repeated call the record's old pointers into these strings are stale from here
        // until the copy below replaces them.
        for (std::string& text : names->texts) std::string().swap(text);
        std::memcpy(&names->record, FindPilotNameRecord(row->pilotId), sizeof names->record);
        for (std::size_t i = 0; i < names->texts.size(); ++i) {
            // A missing text stays null; CopyTextField later turns it into an empty field.
            if (names->record.texts[i] == nullptr) continue;
            names->texts[i] = names->record.texts[i];
            // Redirected only after the assignment, which reads the source through this pointer
            // and may move the string's buffer.
            names->record.texts[i] = names->texts[i].c_str();
        }
    }
}

int32_t IsFirstProtagonist() { return GetGameProgress().protagonistVariant == 1 ? 1 : 0; }

const ProtagonistNameRecord& GetSelectedProtagonistNameRecord() {
    const GameProgress& progress = GetGameProgress();
    return progress.protagonists[progress.protagonistKey == 1 ? 1 : 0];
}

void SelectProtagonist(int key, GameProgress* record) {
    GameProgress& g = record != nullptr ? *record : GetGameProgress();
    const ProtagonistRow* row = FindProtagonistRow(key);
    g.protagonistKey = static_cast<uint8_t>(key);
    // A key without a row is still stored, but the variant keeps its value and both name records
    // end up zeroed.
    if (row != nullptr) g.protagonistVariant = row->variant;
    std::memset(g.protagonists, 0, sizeof g.protagonists);
    if (row != nullptr) {
        const PilotNameRecord& names = g_protagonistNames[row->key].record;
        ProtagonistNameRecord& out = g.protagonists[row->key];
        out.flag = names.nameOrderFlag;
        CopyTextField(out.name, names.texts[0]);
        CopyTextField(out.secondText, names.texts[1]);
        CopyTextField(out.thirdText, names.texts[2]);
        out.birthdayDay = row->birthdayDay;
        out.birthdayMonth = row->birthdayMonth;
        out.profile = row->profile;
    }
    CopyTextField(g.affiliationName, GetSysText(kDefaultAffiliationKey, 0));
}

void ResetProtagonistRecords(int key, GameProgress* record) {
    GameProgress& g = record != nullptr ? *record : GetGameProgress();
    const int other = key == 0 ? 1 : 0;
    // Selecting clears both name records, so the other protagonist is built in a scratch copy. For
    // key 0, record 1 comes from the copy and record 0 from the selection made on g.
    GameProgress defaults = g;
    SelectProtagonist(other, &defaults);
    SelectProtagonist(key, &g);
    // Has to follow the selection on g, which would wipe this record again.
    g.protagonists[other] = defaults.protagonists[other];
}

int32_t FindProtagonistRobotId(int key) {
    const ProtagonistRow* row = FindProtagonistRow(key);
    if (row == nullptr) return -1;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    vela::mt::ListCoordIterator it(units);
    for (vela::mt::Coordinator* unit = it.First(); unit != nullptr; unit = it.Next()) {
        if (vela::mt::Coordinator::GetPilotId(unit) == row->pilotId) return vela::mt::Coordinator::GetRobotId(unit);
    }
    return -1;
}

const char* GetProtagonistRobotName() {
    const int key = GetGameProgress().protagonistKey;
    int32_t robotId = FindProtagonistRobotId(key);
    if (robotId == -1) {
        // The fallback id is used only if such a unit exists; otherwise the other protagonist's
        // unit is tried, which may again give -1.
        robotId = FindUnitByRobotId(kProtagonistFallbackRobotId) != nullptr ? kProtagonistFallbackRobotId
                                                                           : FindProtagonistRobotId(key == 0 ? 1 : 0);
    }
    return GetRobotNameById(robotId);
}

int ProtagonistProfileIndex(const ProtagonistNameRecord& record) {
    // Must come before the general rule, which would give 150 here (class 6 x 24 + 6). The general
    // rule reaches at most 282, so 288 stays unique.
    if (record.birthdayMonth == 11 && record.birthdayDay == 11 && record.profile == 1) return kBirthdayProfile;
    if (record.profile > 3) return -1;
    const int32_t date = record.birthdayMonth * 100 + record.birthdayDay;
    if (date < kDateClasses[0].from || date >= kDateClassEnd) return -1;
    int32_t dateClass = kDateClasses[0].dateClass;
    // Keeps the class of the last row not after the date: 4 February is 204, past 120 but before
    // 219, so class 9; with profile 3 the index is 216 + 18 = 234.
    for (const DateClassRow& row : kDateClasses) {
        if (date < row.from) break;
        dateClass = row.dateClass;
    }
    return dateClass * 24 + record.profile * 6;
}

void ApplyProtagonistProfile(const ProtagonistNameRecord& record) {
    const int index = ProtagonistProfileIndex(record);
    if (index >= 0) SetProtagonistProfile(index);
}
