/*
 * Turns the stage script's OPERATE_TBL into the numbered objective lines the player reads, and
 * keeps the stage's operation number and its two countdowns. ReadOperationTable fills an
 * OperationTable from the Lua state, and BuildOperationDisplay formats one entry of it, marking
 * what is new against a previous operation. BuildStageOperation joins the two steps and writes the
 * shared display, then the number in the event stage record that the next build compares with.
 * Each countdown stores a starting value and a count, so what is left is worked out on request and
 * nothing ticks.
 */
#include "rules/providers/operation_display.h"

#include "app/progress/game_progress.h"
#include "base/text_utils.h"
#include "base/utf8.h"
#include "data/records/data_model_state.h"
#include "data/scenario/scenario_table.h"
#include "rules/protagonist_names.h"
#include "rules/script_rules/game_mode.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_table_reader.h"
#include "data/lua/tagged_value.h"
#include "data/providers/message_text.h"

#include <algorithm>
#include <cstring>

#include <lua.hpp>

namespace {

constexpr int32_t kOperationTableVersion = kMinStageTableVersion;
// The id table is flat, ten values to an operation: its number, the show flag, three main and
// three sub text indices, the final line and the final line for beginner mode.
constexpr int kIdValuesPerEntry = 10;
constexpr std::size_t kColumnTextSize = 32;
constexpr const char* kColumnKeys[kObjectiveSlots] = {"TBT_APPUI_OP_COLUMN_NO_1", "TBT_APPUI_OP_COLUMN_NO_2",
                                                      "TBT_APPUI_OP_COLUMN_NO_3"};
constexpr const char* kContinuedLinePrefix = "　　";
constexpr int32_t kBeginnerMode = 3;
// Scenario kinds without a DN point: first benefit, extra, final, prologue and epilogue stages.
constexpr int kScenarioKindsWithoutDnPoint[] = {1, 2, 7, 10, 11};
constexpr const char* kDnPointAlreadyKey = "TBT_APPUI_OP_DNPOINT_ALREADY";
constexpr const char* kDnPointGameOverKey = "TBT_APPUI_OP_DNPOINT_GAMEOVERPLAY";
constexpr const char* kOperationBuilder = "SC_OPERATION_BUILD";

// The one display shared by the whole stage: BuildStageOperation fills it, ResetStageOperation
// clears it, and GetOperationDisplay hands out a reference to it rather than a copy.
OperationDisplay g_operationDisplay{};

// Appends as much of `text` as fits in the line (its last byte stays the terminator), cut after a whole character.
void AppendObjectiveText(ObjectiveLine& line, const char* text) {
    // The line must already be terminated, so callers set its first byte to zero before the first
    // append. With 10 bytes of room and a text of three-byte characters, 9 bytes are copied.
    const std::size_t used = std::strlen(line.text);
    const std::size_t room = kObjectiveLineSize - 1 - used;
    const std::size_t take = utf8::WholeCharacterPrefix(text, std::strlen(text), room);
    std::memcpy(line.text + used, text, take);
    line.text[used + take] = '\0';
}

// The field `name` of the table at `index` pushed without metamethods; false (nothing left pushed) when it is not a
// table.
bool PushTableField(lua_State* state, int index, const char* name) {
    // The name goes on top of the stack before the raw read, so a relative index would point one
    // slot off; callers pass an absolute one.
    lua_pushstring(state, name);
    lua_rawget(state, index);
    if (lua_type(state, -1) == LUA_TTABLE) return true;
    lua_settop(state, -2);
    return false;
}

void ReadOperationTexts(lua_State* state, int index, OperationTable& table) {
    const int saved = BeginTableRead(state, index);
    const char* text = nullptr;
    int read = kTableStringRead;
    // The count is tested first, so no value is fetched once the table is full. A slot is taken
    // for a value that is not a string too and stays empty, which keeps later texts at the indices
    // the id table uses.
    while (table.textCount < kOperationTextCount && (read = NextTableString(state, &text, index)) != kTableStringEnd) {
        char* slot = table.texts[table.textCount++];
        if (read == kTableStringRead) ReplaceNamePlaceholders(text, slot, kOperationTextSize);
    }
    EndTableRead(state, saved, index);
}

// The next value of the id table: a number truncated, a boolean as 1 or 0, anything else -1; false at the end.
bool NextIdValue(lua_State* state, int index, int32_t& value) {
    if (!PushNextTableValue(state, index)) return false;
    switch (lua_type(state, -1)) {
    case LUA_TNUMBER: value = TruncateLuaNumber(lua_tonumberx(state, -1, nullptr)); break;
    case LUA_TBOOLEAN: value = lua_toboolean(state, -1); break;
    default: value = -1; break;
    }
    lua_settop(state, -2);
    return true;
}

void ReadOperationEntries(lua_State* state, int index, OperationTable& table) {
    const int saved = BeginTableRead(state, index);
    int32_t values[kIdValuesPerEntry];
    for (;;) {
        int filled = 0;
        while (filled < kIdValuesPerEntry && NextIdValue(state, index, values[filled])) ++filled;
        // A last group with fewer than ten values is dropped whole.
        if (filled < kIdValuesPerEntry) break;
        const int32_t number = values[0];
        // All ten values are already consumed here, so skipping a bad number leaves the next group
        // aligned. A number listed twice keeps its later entry.
        if (number < 0 || number >= kOperationEntryCount) continue;
        OperationEntry& entry = table.entries[number];
        entry.show = values[1] != 0 ? 1 : 0;
        for (int k = 0; k < kObjectiveSlots; ++k) {
            // The cast turns the -1 of a value that is neither number nor boolean into 255.
            entry.main[k] = static_cast<uint8_t>(values[2 + k]);
            entry.sub[k] = static_cast<uint8_t>(values[5 + k]);
        }
        entry.finalLine = static_cast<uint8_t>(values[8]);
        entry.beginnerFinalLine = static_cast<uint8_t>(values[9]);
        // The limit is the highest number plus one, not a count: operations 0 and 4 give 5, and 1
        // to 3 stay empty entries.
        table.operationLimit = std::max(table.operationLimit, number + 1);
    }
    EndTableRead(state, saved, index);
}

// The text of an index; an index past the texts read is an empty text.
const char* ObjectiveText(const OperationTable& table, uint8_t index) {
    return index < table.textCount ? table.texts[index] : "";
}

// Position does not matter, so an objective that only moved to another slot is not new.
bool Contains(const uint8_t (&indices)[kObjectiveSlots], uint8_t index) {
    return std::find(std::begin(indices), std::end(indices), index) != std::end(indices);
}

// One group of objectives into its lines, one after another; `previous` null: every objective is new.
void FormatObjectiveGroup(const OperationTable& table, const uint8_t (&indices)[kObjectiveSlots],
                          const uint8_t (*previous)[kObjectiveSlots], std::span<ObjectiveLine> lines) {
    std::size_t used = 0;
    // The first empty slot ends the group, and slots after it are not shown. An objective may take
    // several lines, so the next one starts after the lines really used, not at line k.
    for (int k = 0; k < kObjectiveSlots && indices[k] != kNoObjective; ++k) {
        const bool isNew = previous == nullptr || !Contains(*previous, indices[k]);
        used += static_cast<std::size_t>(
            FormatObjectiveLines(ObjectiveText(table, indices[k]), lines.subspan(used), k + 1, isNew));
    }
}

uint8_t FinalLineIndex(const OperationEntry& entry, bool beginner) {
    return beginner ? entry.beginnerFinalLine : entry.finalLine;
}

CountDownBase& RemainingTurnsBase() { return GetEventStageRecord().remainingTurns; }
CountDownBase& RemainingShootDownsBase() { return GetEventStageRecord().remainingShootDowns; }

// A count of 5 set at turn 3 leaves 5 + 3 - 6 = 2 at turn 6, and 0 from turn 8 on. The sum is made
// in 64 bits so that large script counts cannot overflow before the clamp.
int32_t Remaining(const CountDownBase& base, int32_t current) {
    const int64_t left = int64_t{base.count} + base.valueWhenSet - current;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

int32_t CurrentTurn() { return GetGameProgress().stageTurn; }

}  // namespace

void ResetOperationTable(OperationTable& table) {
    std::memset(table.texts, 0, sizeof table.texts);
    table.textCount = 0;
    std::fill(std::begin(table.entries), std::end(table.entries), kEmptyOperationEntry);
    table.operationLimit = 0;
}

bool ReadOperationTable(lua_State* state, OperationTable& table) {
    // Resetting first means a failed read leaves an empty table with limit 0, for which
    // BuildOperationDisplay refuses every operation.
    ResetOperationTable(table);
    if (state == nullptr) return false;
    const int height = lua_gettop(state);
    PushRawGlobal(state, "OPERATE_TBL");
    const int index = lua_gettop(state);
    bool read = false;
    if (ReadTableVersion(state, false, index) >= kOperationTableVersion && PushTableField(state, index, "str_tbl")) {
        const int texts = lua_gettop(state);
        // Both tables are on the stack before either is read, so a missing id table does not leave
        // texts without entries. The id table then sits just above the text table, at texts + 1.
        if (PushTableField(state, index, "id_tbl")) {
            ReadOperationTexts(state, texts, table);
            ReadOperationEntries(state, texts + 1, table);
            read = true;
        }
    }
    // Drops whatever was pushed, on success and on each failed check alike.
    lua_settop(state, height);
    return read;
}

// Splits the text into display lines and returns how many were used, never more than the span
// holds; the remaining text is dropped. An empty text still takes one line. A number outside 1 to
// kObjectiveSlots, such as the 0 passed for final lines, gives no column text.
int FormatObjectiveLines(const char* text, std::span<ObjectiveLine> lines, int number, bool isNew) {
    char column[kColumnTextSize] = {};
    const bool numbered = number >= 1 && number <= kObjectiveSlots;
    if (numbered) GetMessageText(kColumnKeys[number - 1], column, sizeof column);
    char lineText[kOperationTextSize];
    const char* rest = text;
    int used = 0;
    while (rest != nullptr && static_cast<std::size_t>(used) < lines.size()) {
        rest = CopyTextLine(rest, lineText, sizeof lineText);
        ObjectiveLine& line = lines[static_cast<std::size_t>(used)];
        line.present = 1;
        line.isNew = isNew ? 1 : 0;
        line.text[0] = '\0';
        // Only the first line carries the number column; the following ones get the blank prefix
        // in its place.
        if (numbered) AppendObjectiveText(line, used == 0 ? column : kContinuedLinePrefix);
        AppendObjectiveText(line, lineText);
        ++used;
    }
    return used;
}

bool GetDnPointNotice(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return false;
    // Emptied before the tests, so a caller that gets false still holds a valid empty string.
    buffer[0] = '\0';
    const EventStageRecord& stage = GetEventStageRecord();
    if (IsGameModeKind(kBeginnerMode)) return false;
    const int kind = GetScenarioKind("_now_");
    if (std::ranges::find(kScenarioKindsWithoutDnPoint, kind) != std::end(kScenarioKindsWithoutDnPoint)) return false;
    if ((stage.stageFlags & (kStageFlagNoDnPoint | kStageFlagNoDnPointB)) != 0) return false;
    const char* key = nullptr;
    // The obtained state wins when the game-over flag is set as well.
    if ((stage.dnPointState & kDnPointObtained) != 0) {
        key = kDnPointAlreadyKey;
    } else if ((stage.stageFlags & kStageFlagGameOverReplay) != 0) {
        key = kDnPointGameOverKey;
    }
    if (key == nullptr) return false;
    GetMessageText(key, buffer, size);
    return true;
}

bool BuildOperationDisplay(const OperationTable& table, OperationDisplay& display, int32_t previous,
                           int32_t operation) {
    // Tested before the display is touched, so a refused operation leaves the old display
    // standing.
    if (operation < 0 || operation >= table.operationLimit || operation >= kOperationEntryCount) return false;
    const OperationEntry& entry = table.entries[operation];
    const OperationEntry* before =
        previous >= 0 && previous < kOperationEntryCount ? &table.entries[previous] : nullptr;
    display = OperationDisplay{};
    display.show = entry.show;
    // With main objectives 4 and 7 before and 7 and 9 now, only 9 is marked new.
    FormatObjectiveGroup(table, entry.main, before != nullptr ? &before->main : nullptr, display.main);
    FormatObjectiveGroup(table, entry.sub, before != nullptr ? &before->sub : nullptr, display.sub);

    const bool beginner = IsGameModeKind(kBeginnerMode);
    char notice[kDnPointNoticeSize];
    // A notice takes the place of the entry's own final line and is never marked new.
    if (GetDnPointNotice(notice, sizeof notice)) {
        FormatObjectiveLines(notice, display.finalLines, 0, false);
        return true;
    }
    const uint8_t index = FinalLineIndex(entry, beginner);
    if (index != kNoObjective) {
        // Both operations are read through the same mode's final line, so the mode itself never
        // makes a line look new.
        const bool isNew = before == nullptr || FinalLineIndex(*before, beginner) != index;
        FormatObjectiveLines(ObjectiveText(table, index), display.finalLines, 0, isNew);
    }
    return true;
}

OperationDisplay& GetOperationDisplay() { return g_operationDisplay; }

bool BuildStageOperation(lua_State* state, int32_t operation) {
    OperationTable table;
    if (!ReadOperationTable(state, table) || operation < 0) return false;
    EventStageRecord& stage = GetEventStageRecord();
    // At the first turn's opening event the previous operation is the stage's start, unless the stage keeps it.
    const bool opening = CurrentTurn() == 1 && IsEventRunning() &&
                         (stage.stageFlags & kStageFlagKeepPreviousOperation) == 0;
    const int32_t previous = opening ? kNoOperation : stage.operationNumber;
    if (!BuildOperationDisplay(table, g_operationDisplay, previous, operation)) return false;
    // Stored only after a successful build, because it is the previous operation of the next one.
    stage.operationNumber = static_cast<int16_t>(operation);
    return true;
}

void RebuildOperation() {
    EventStageRecord& stage = GetEventStageRecord();
    // The script builder needs a real operation number, so a stage without one starts from
    // operation 0.
    if (stage.operationNumber < 0) stage.operationNumber = 0;
    CallEventFunction3(kOperationBuilder, stage.operationNumber, 0, 0);
}

int32_t GetOperationNumber() { return GetEventStageRecord().operationNumber; }

void ResetStageOperation() {
    EventStageRecord& stage = GetEventStageRecord();
    stage.operationNumber = kNoOperation;
    stage.remainingTurns = CountDownBase{};
    stage.remainingShootDowns = CountDownBase{};
    g_operationDisplay = OperationDisplay{};
}

void SetRemainingTurnBase(int32_t count) { RemainingTurnsBase() = {CurrentTurn(), count}; }
// The count starts from the shoot-downs so far: 10 set after 4 of them leaves 3 once the total is
// 11.
void SetRemainingShootDownBase(int32_t count) { RemainingShootDownsBase() = {GetStageShootDownCount(), count}; }
int32_t GetRemainingTurns() { return Remaining(RemainingTurnsBase(), CurrentTurn()); }
int32_t GetRemainingShootDowns() { return Remaining(RemainingShootDownsBase(), GetStageShootDownCount()); }

int32_t GetStageShootDownCount() {
    const DataModelState& state = GetDataModelState();
    return static_cast<int32_t>(state.killCounters[0] + state.killCounters[1]);
}
