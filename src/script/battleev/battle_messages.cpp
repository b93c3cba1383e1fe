/*
 * Reads a stage's message entries out of a Lua table and picks at most one of them before a fight.
 * The reader fills the caller's span, and the choice walks that span in order, testing flags,
 * events and fighters until a first entry passes, so table order is priority. Two variables
 * outlive the call: the chosen number, reset at the start of each choice, and the override ids,
 * which stay until they are cleared. The shown flag is only tested here, not set.
 */
#include "script/battleev/battle_messages.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "battle/prep/battle_prep.h"
#include "data/squads/tag_dun.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/squad_queries.h"
#include "script/commands/value_commands.h"
#include "script/entry/flag_conditions.h"
#include "script/event_view_record.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_table_reader.h"

#include <lua.hpp>

namespace {

using rask::mt::TagDun;

// One bit for each of the sides 0 to 3: side 2 gives 1 << 2 = 4, which lies inside 15, while side
// 4 gives 16, which does not.
constexpr int32_t kPlayerSideMask = 15;
constexpr std::array<int32_t, 4> kOverrideIds{static_cast<int32_t>(0xC9401A1Au), static_cast<int32_t>(0xC940001Au), -1,
                                              kBattleMessageOverrideRobot};

int32_t g_chosenMessage = -1;
// Its ids and game flag 57 are set together and cleared together; change one only with the other.
BattleMessageOverride g_override;

bool IsEventOrNone(int32_t number) { return number == -1 || IsEventNumber(number); }
bool IsGameFlagOrNone(int32_t flag) { return flag == -1 || (flag >= 0 && flag < kScriptGameFlagCount); }
// Number 5 uses local flag 133. A number of -1 would land on 127, below the message flags, which
// is why IsEntryInRange tests the number as well as the flag.
int32_t ShownFlagOf(const BattleMessageEntry& entry) { return kBattleMessageShownFlagBase + entry.number; }

// Reads one value of an entry: false at the end of the table.
bool NextNumber(lua_State* state, int index, int32_t& out) { return NextTableNumber(state, &out, index); }

// A fighter's key string as an id; -1 for a value that is not a string. False at the end of the table.
bool NextKeyId(lua_State* state, int index, int32_t (*lookup)(const char*), int32_t& out) {
    const char* text = nullptr;
    const int result = NextTableString(state, &text, index);
    if (result == kTableStringEnd) return false;
    // IsBattleJoinId takes -1 as any, so a value that is not a string widens the entry instead of
    // ending the read.
    out = result == kTableStringRead ? lookup(text) : -1;
    return true;
}

// The reads follow the table's column order, 1 + 8 + 8 + 2 + 4 + 2 = 25 values, so moving one
// shifts every field after it. Once a read reports the end, the && chain skips the rest and the
// entry is left partly filled.
bool ReadEntry(lua_State* state, int index, BattleMessageEntry& entry) {
    bool ok = NextNumber(state, index, entry.number);
    for (int32_t& flag : entry.conditionFlags) ok = ok && NextNumber(state, index, flag);
    for (int32_t& value : entry.conditionValues) ok = ok && NextNumber(state, index, value);
    ok = ok && NextNumber(state, index, entry.setFlag) && NextNumber(state, index, entry.setValue);
    ok = ok && NextKeyId(state, index, PilotIdFromName, entry.firstPilotId) &&
         NextKeyId(state, index, RobotIdFromName, entry.firstRobotId);
    ok = ok && NextKeyId(state, index, PilotIdFromName, entry.secondPilotId) &&
         NextKeyId(state, index, RobotIdFromName, entry.secondRobotId);
    return ok && NextNumber(state, index, entry.eventNotStarted) && NextNumber(state, index, entry.eventStarted);
}

bool IsEntryInRange(const BattleMessageEntry& entry) {
    const int32_t shown = ShownFlagOf(entry);
    return entry.number >= 0 && shown < kLocalFlagCount && IsEventOrNone(entry.eventNotStarted) &&
           IsEventOrNone(entry.eventStarted) && IsGameFlagOrNone(entry.setFlag);
}

// Counts squads of the main pair only, so a map weapon that hits several player squads is not
// excluded by its targets. An attacker of side 0 against a defender of side 2 counts 2 and gives
// true; side 0 against side 4 counts 1 and gives false.
bool MoreThanOnePlayerSquad(const BattleEventSource& source) {
    std::array<TagDun*, kBattleTagCapacity> tags{};
    const int32_t n = CollectBattleTags(source, kJoinMainPair, tags);
    const auto player = std::count_if(tags.begin(), tags.begin() + n,
                                      [](const TagDun* tag) { return ((1 << tag->State().side) & kPlayerSideMask) != 0; });
    return player > 1;
}

// source.prep is dereferenced only in the predicate, that is, once at least one target has been
// collected.
bool HitsOtherSideGroup(const BattleEventSource& source) {
    const BattlePrepData* d = source.prep;
    std::array<TagDun*, kBattleTagCapacity> tags{};
    const int32_t n = CollectBattleTags(source, kJoinDefender, tags);
    return std::any_of(tags.begin(), tags.begin() + n,
                       [&](const TagDun* tag) { return !AreTagsInSameSideGroup(d->attacker.tag, tag); });
}

bool EntryMatches(const BattleEventSource& source, const BattleMessageEntry& entry) {
    // Comes first because the tests below look up flags and events by these numbers.
    if (!IsEntryInRange(entry)) return false;
    if (!AreFlagConditionsMet(entry.conditionFlags.data(), entry.conditionValues.data(), 8)) return false;
    if (GetLocalFlag(ShownFlagOf(entry)) != 0) return false;
    if (entry.eventNotStarted != -1 && IsEventStarted(entry.eventNotStarted)) return false;
    if (entry.eventStarted != -1 && !IsEventStarted(entry.eventStarted)) return false;
    // Both fighter tests look only at slot 0 of the main pair, and they are independent: one squad
    // may satisfy both, and a fighter with both ids -1 passes in any battle.
    if (!IsBattleJoinId(source, entry.firstPilotId, entry.firstRobotId, true)) return false;
    if (!IsBattleJoinId(source, entry.secondPilotId, entry.secondRobotId, true)) return false;
    // A map-weapon battle needs at least one target outside the attacker's side group; other
    // battles pass here.
    return !IsMapWeaponBattle(source) || HitsOtherSideGroup(source);
}

}  // namespace

int32_t ReadBattleMessageTable(lua_State* state, std::span<BattleMessageEntry> out) {
    if (state == nullptr) return -1;
    const int base = lua_gettop(state);
    PushRawGlobal(state, "BTLMESS_TBL");
    // An absolute index still points at the table after the readers push values on the stack.
    const int index = base + 1;
    int32_t count = -1;
    if (ReadTableVersion(state, true, index) >= kMinStageTableVersion) {
        count = 0;
        BattleMessageEntry entry;
        // The size test stands first, so a full span ends the loop before another entry is read.
        while (count < static_cast<int32_t>(out.size()) && ReadEntry(state, index, entry)) {
            out[static_cast<size_t>(count++)] = entry;
            entry = BattleMessageEntry{};
        }
    }
    // Drops the table and whatever the reads left on the stack, for a rejected table too.
    lua_settop(state, base);
    return count;
}

bool ChooseBattleMessage(const BattleEventSource& source, std::span<const BattleMessageEntry> entries) {
    // Reset before the early returns, so a battle without a choice does not report the previous
    // one's number.
    g_chosenMessage = -1;
    if (MoreThanOnePlayerSquad(source)) return false;
    const auto chosen = std::find_if(entries.begin(), entries.end(),
                                     [&](const BattleMessageEntry& entry) { return EntryMatches(source, entry); });
    if (chosen == entries.end()) return false;
    // Only this exact pair sets the override. Choosing another entry leaves an earlier override in
    // place.
    if (chosen->secondPilotId == -1 && chosen->secondRobotId == kBattleMessageOverrideRobot) {
        g_override.ids = kOverrideIds;
        GameFlagSet(kBattleMessageOverrideFlag);
    }
    g_chosenMessage = chosen->number;
    SetGameFlagValue(chosen->setFlag, chosen->setValue);
    return true;
}

int32_t GetChosenBattleMessage() { return g_chosenMessage; }

const BattleMessageOverride& GetBattleMessageOverride() { return g_override; }

void ClearBattleMessageOverride() {
    g_override = BattleMessageOverride{};
    GameFlagClear(kBattleMessageOverrideFlag);
}
