/*
 * Loads the names and descriptions of robot abilities from one file and hands out pointers to
 * them. Loading copies the file into a static buffer, and the parser fills the tables with
 * pointers into that buffer, so a returned text is good until the next load. Lookups go by record
 * or by ability number and give an empty string, not null, when there is no text.
 */
#include "rules/robots/robot_ability_texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "app/files/file_loader.h"
#include "base/byte_reader.h"
#include "rules/tables/ability_texts.h"
#include "app/files/stage_data_path.h"

namespace {

// The text record of each ability number.
constexpr int32_t kAbilityTextRecord[] = {0,  3,  5,  6,  7,  8,  10, 12, 13, 15, 18, 19, 22, 35, 36,
                                          37, 38, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54,
                                          55, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
// One record for each ability number: ability 9 reads record 15, ability 31 record 60.
static_assert(std::size(kAbilityTextRecord) == 44);

constexpr char kEmptyText[] = "";
constexpr int32_t kLengthFieldSize = 4;

std::vector<uint8_t> g_textBuffer;
RobotAbilityTextTables g_tables;

void ClearTables(RobotAbilityTextTables& tables) {
    std::fill(std::begin(tables.names), std::end(tables.names), kEmptyText);
    std::fill(std::begin(tables.descriptions), std::end(tables.descriptions), kEmptyText);
}

const char* Record(const char* const (&table)[kRobotAbilityTextRecords], int32_t record) {
    // The null test covers tables that have not been cleared yet.
    if (record < 0 || record >= kRobotAbilityTextRecords || table[record] == nullptr) return kEmptyText;
    return table[record];
}

}  // namespace

// Names come first, then as many descriptions. A record's length includes its own four bytes: 12
// means 8 bytes of text, with the next record 12 bytes on. Texts are not copied, so data must
// outlive tables.
int32_t ParseRobotAbilityTexts(std::span<const uint8_t> data, RobotAbilityTextTables& tables) {
    ClearTables(tables);
    size_t at = 0;
    for (int32_t record = 0; record < 2 * kRobotAbilityTextRecords; ++record) {
        if (data.size() - at < kLengthFieldSize) return record;
        const int32_t length = ByteReader(data, "robot ability texts").I32At(at, "record length");
        // A length below 4 would not get past its own field, and one above the remaining bytes
        // would run out of the data. Parsing stops there and the unread texts stay empty.
        if (length < kLengthFieldSize || static_cast<uint64_t>(length) > data.size() - at) return record;
        const char* payload = reinterpret_cast<const char*>(data.data() + at + kLengthFieldSize);
        if (record < kRobotAbilityTextRecords) {
            tables.names[record] = payload;
        } else {
            tables.descriptions[record - kRobotAbilityTextRecords] = payload;
        }
        at += static_cast<size_t>(length);
    }
    return 2 * kRobotAbilityTextRecords;
}

void LoadRobotAbilityTexts(const char*) {
    // Cleared before the buffer so that no entry points at released memory, and so that a failed
    // load leaves empty texts.
    ClearTables(g_tables);
    g_textBuffer.clear();
    g_textBuffer.shrink_to_fit();
    StageDataPath entry{};
    if (!BuildStageDataPath(kRobotAbilityTextStageEntry, &entry)) return;
    entry.path[sizeof entry.path - 1] = '\0';
    LoadResult result;
    if (LoadFileByIndex(entry.path, entry.entryIndex, &result) != 0) return;
    // One zero past the data, so that a text without its own zero ends there.
    g_textBuffer.assign(result.buffer, result.buffer + result.size);
    // Must come before parsing, because push_back can move the buffer the tables will point into.
    // The span passed on leaves this zero out.
    g_textBuffer.push_back(0);
    FreeLoadResult(&result);
    ParseRobotAbilityTexts({g_textBuffer.data(), g_textBuffer.size() - 1}, g_tables);
}

const char* GetRobotAbilityNameRecord(int32_t record) { return Record(g_tables.names, record); }

const char* GetRobotAbilityDescriptionRecord(int32_t record) { return Record(g_tables.descriptions, record); }

const char* GetRobotAbilityDescriptionText(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(std::size(kAbilityTextRecord))) return kEmptyText;
    return Record(g_tables.descriptions, kAbilityTextRecord[n]);
}

const char* GetRobotAbilityNameText(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(std::size(kAbilityTextRecord))) return kEmptyText;
    return Record(g_tables.names, kAbilityTextRecord[n]);
}

const char* GetRobotAbilityDescriptionTextByRow(int32_t row) {
    constexpr int32_t kRowCount = 62;
    constexpr int32_t kTail[] = {65, 66, 56, 57, 58, 59};
    constexpr int32_t kTailStart = kRowCount - static_cast<int32_t>(std::size(kTail));
    if (row < 0 || row >= kRowCount) {
        // One buffer serves all rows out of range and is filled again on each such call, so a
        // pointer returned earlier sees the new text.
        static std::array<char, kAbilityTextSize> blank{};
        GetSceneText("Com_Blank", blank);
        blank.back() = '\0';
        return blank.data();
    }
    return GetRobotAbilityDescriptionText(row < kTailStart ? row : kTail[row - kTailStart]);
}
