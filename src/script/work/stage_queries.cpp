/*
 * Answers what event scripts ask about the stage: how many squads or units meet a condition, how a
 * unit stands, who leads in kills and who is acting. Each Lua function reads its arguments, calls
 * EndScriptArgs and then pushes its results. A script key starts at argument 1 and the next value
 * is read from argument 3. The squad counts walk the squads in play, while the kill ranking first
 * filters the main unit list by a bit mask.
 */
#include "script/work/stage_queries.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <lua.hpp>

#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_registry.h"
#include "map/sequence/map_sequence.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/map_position.h"
#include "script/selectors/unit_selectors.h"
#include "script/unit_keys.h"
#include "script/unit_parameters.h"
#include "script/work/local_work.h"
#include "map/providers/unit_work.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr uint32_t kGroupAbsentBits = 1u << 0 | 1u << 25;
constexpr uint8_t kRefreshBitArea = 1u << 2;
constexpr uint64_t kAllUnitsMaskBit = 0x200;
constexpr uint64_t kTopShooterMask = 0x8001000000000C07ull;
constexpr const char* kNoPilotKey = "pid_Invalid";
constexpr int kTopShooterCount = 3;

// A squad without a lead group record counts as active; with one, either of the two bits is enough
// to make it inactive.
bool IsActiveTag(const TagDun* tag) {
    const RobotGroupRecord* record = tag->GetLeadGroupRecord();
    return record == nullptr || (record->stateWord & kGroupAbsentBits) == 0;
}

// Stops at the first match, which makes it a cheap test before a count over many rectangles.
bool AnyTagMatches(const ScriptKey& key) {
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (KeyKeepsTag(key, tag)) return true;
    }
    return false;
}

Coordinator* QueryUnitOfKey(const ScriptKey& key) { return FindUnitByKeyInList(GetMainUnitList(), key); }

// Chooses which units are worth asking for a parameter. A mask of 0 means the parameter cannot be
// counted this way, and the caller answers 0 without collecting units; 18 ends there although
// GetUnitParameter knows it.
uint64_t ParameterMask(int32_t parameter) {
    switch (parameter) {
    case 0: case 1: case 2: case 17: return 0x4001451400000029ull;
    case 3: case 8: case 10: case 15: case 16: return 0x8000000000000004ull;
    case 4: case 5: case 6: case 7: case 9: case 19: case 20: return 0x8000000000000C04ull;
    default: return 0;
    }
}

// Has the shape ForEachRputWork expects of its callback: the operator and the limit arrive as its
// two extra numbers, and the work value is only read.
bool WorkPasses(int32_t& work, int32_t op, int32_t limit) { return CompareByOperator(op, work, limit); }

// A null text is replaced by the no-pilot key, so the script gets a string in either case.
int PushText(lua_State* state, const char* text) {
    lua_pushstring(state, text != nullptr ? text : kNoPilotKey);
    return 1;
}

// Up to three pilots of the units with the most kills (at least one), most first.
int GetTopShooters(CoordinatorListMng& units, std::array<int32_t, kTopShooterCount>& pilots) {
    std::array<int32_t, kTopShooterCount> kills{};
    int found = 0;
    units.ForEachInPlace([&](Coordinator* unit) {
        const PilotData* pilot = vela::mt::PilotRecordOf(unit);
        // Pilots without a kill never enter the ranking, so fewer than three may be found.
        if (pilot == nullptr || pilot->killCount == 0) return false;
        const int32_t id = Coordinator::GetPilotId(unit);
        // A pilot who is already placed is skipped, so one met through several units takes a
        // single place.
        if (std::find(pilots.begin(), pilots.begin() + found, id) != pilots.begin() + found) return false;
        // The place moves up only past strictly smaller counts, so on a tie the pilot met first
        // stays ahead. With 7, 5, 3 a newcomer with 6 lands second and gives 7, 6, 5, while one
        // with 2 stays at place 3 and is turned away.
        int place = found;
        while (place > 0 && kills[place - 1] < pilot->killCount) --place;
        if (place >= kTopShooterCount) return false;
        // Shifts the lower places down from the back so that none is overwritten before it is
        // copied; when all three are taken, the last one drops out.
        for (int i = std::min(found, kTopShooterCount - 1); i > place; --i) {
            pilots[i] = pilots[i - 1];
            kills[i] = kills[i - 1];
        }
        pilots[place] = id;
        kills[place] = pilot->killCount;
        found = std::min(found + 1, kTopShooterCount);
        return false;
    });
    return found;
}

}  // namespace

int32_t CountKeyTagsInRect(const ScriptKey& key, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GetDataModelState().unitListRefresh |= kRefreshBitArea;
    // The corners are sorted first: (5, 9) and (2, 3) cover x 2 to 5 and y 3 to 9. Rows are
    // compared as unsigned 16-bit numbers for corners and squads alike, while x stays signed.
    const int32_t left = std::min(x1, x2);
    const int32_t right = std::max(x1, x2);
    const uint16_t top = std::min(static_cast<uint16_t>(y1), static_cast<uint16_t>(y2));
    const uint16_t bottom = std::max(static_cast<uint16_t>(y1), static_cast<uint16_t>(y2));
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& place = tag->State();
        const auto y = static_cast<uint16_t>(place.y);
        if (place.x >= left && place.x <= right && y >= top && y <= bottom && KeyKeepsTag(key, tag)) ++count;
    }
    return count;
}

int ScStableGetTagNum(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    // Left out, this is 1 and inactive squads are skipped; any other number counts them too.
    const int32_t activeOnly = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (KeyKeepsTag(key, tag) && (activeOnly != 1 || IsActiveTag(tag))) ++count;
    }
    return PushScriptInt(state, count);
}

int ScStableGetTagNumInArea(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t corner1 = ScriptIntArg(state, 3);
    // With one corner given, both are the same and the area is a single cell.
    const int32_t corner2 = ScriptIntArgOr(state, 4, corner1);
    EndScriptArgs(state);
    const MapPosition a = UnpackMapPosition(corner1);
    const MapPosition b = UnpackMapPosition(corner2);
    return PushScriptInt(state, CountKeyTagsInRect(key, a.x, a.y, b.x, b.y));
}

int ScStableGetTagNumInLwrect(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    std::array<int32_t, kLocalWorkCount> indices{};
    int count = 0;
    // The number of rectangles is open, but indices beyond the size of the local work array are
    // not read, which keeps the fixed array from overflowing.
    for (int arg = 3; arg <= lua_gettop(state) && count < kLocalWorkCount; ++arg) {
        indices[count++] = ScriptIntArg(state, arg);
    }
    EndScriptArgs(state);
    // Skips the rectangles, and with them the list refresh that CountKeyTagsInRect asks for, when
    // the key fits no squad in play.
    if (!AnyTagMatches(key)) return PushScriptInt(state, 0);
    int32_t total = 0;
    for (int i = 0; i < count; ++i) {
        const LocalWorkRect rect = GetLocalWorkRect(indices[i]);
        // Counts are added per rectangle, so a squad standing where two of them overlap is counted
        // twice.
        total += CountKeyTagsInRect(key, rect.x1, rect.y1, rect.x2, rect.y2);
    }
    return PushScriptInt(state, total);
}

int ScStableGetTagNumDistance(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const MapPosition cell = UnpackMapPosition(ScriptIntArg(state, 3));
    const int32_t distance = ScriptIntArg(state, 4);
    const int32_t op = ScriptIntArgOr(state, 5, 1);
    EndScriptArgs(state);
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (!KeyKeepsTag(key, tag)) continue;
        // The distance is steps along x plus steps along y: from (3, 4) to (5, 1) it is 2 + 3 = 5.
        const int32_t d = std::abs(cell.x - tag->State().x) + std::abs(static_cast<int16_t>(cell.y) - tag->State().y);
        if (CompareByOperator(op, d, distance)) ++count;
    }
    return PushScriptInt(state, count);
}

int ScStableGetUnitNumInTag(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    // Searches all squads, not just those in play, and answers for the first one the key keeps; no
    // match gives 0.
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
        if (KeyKeepsTag(key, tag)) return PushScriptInt(state, tag->OccupiedCount());
    }
    return PushScriptInt(state, 0);
}

int ScStableGetUnitHp(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    Coordinator* unit = QueryUnitOfKey(key);
    // The -1 lets a script tell a unit that was not found from one with 0 HP.
    return PushScriptInt(state, unit != nullptr ? GetHp(unit) : -1);
}

int ScStableUnitHpperChk(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t op = ScriptIntArg(state, 3);
    const int32_t percent = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    return PushScriptTruth(state, IsUnitHpPercent(QueryUnitOfKey(key), op, percent));
}

int ScStableActendTagChk(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    // The squad tested is the one last handed to SetActionEndTag.
    return PushScriptTruth(state, KeyKeepsTag(key, GetActionEndTag()));
}

int ScStableGetCorrespondPlayerNum(lua_State* state) {
    const int32_t parameter = ScriptIntArg(state, 1);
    const int32_t op = ScriptIntArg(state, 2);
    const int32_t limit = ScriptIntArg(state, 3);
    const int32_t allUnits = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    // Parameters 11 to 14 are the work words, so 12 becomes kind 1. They are counted over all
    // records of that kind, not only the player's units, and the fourth argument has no effect.
    if (parameter >= 11 && parameter <= 14) {
        return PushScriptInt(state, ForEachRputWork(parameter - 11, WorkPasses, op, limit));
    }
    const uint64_t mask = ParameterMask(parameter);
    if (mask == 0) return PushScriptInt(state, 0);
    vela::mt::MarkUnitListsDirty();
    CoordinatorListMng players;
    CollectPlayerUnits(false, players);
    CoordinatorListMng kept;
    CollectUnitsByMask(players, kept, mask | (allUnits == 1 ? kAllUnitsMaskBit : 0), nullptr);
    int32_t count = 0;
    kept.ForEachInPlace([&](Coordinator* unit) {
        const int32_t value = GetUnitParameter(unit, parameter);
        // GetUnitParameter answers -1 when it has no value; without the first test such a unit
        // could pass a "less than" comparison.
        if (value >= 0 && CompareByOperator(op, value, limit)) ++count;
        return false;
    });
    return PushScriptInt(state, count);
}

int ScStableGetTop3Shooter(lua_State* state) {
    EndScriptArgs(state);
    CoordinatorListMng kept;
    CollectUnitsByMask(GetMainUnitList(), kept, kTopShooterMask, nullptr);
    std::array<int32_t, kTopShooterCount> pilots{};
    const int found = GetTopShooters(kept, pilots);
    // Three strings are pushed however many pilots were found, so a script can always take three
    // results.
    for (int i = 0; i < kTopShooterCount; ++i) PushText(state, i < found ? GetPilotText24ById(pilots[i]) : nullptr);
    return kTopShooterCount;
}

int ScStableGetActPid(lua_State* state) {
    const int32_t which = ScriptIntArgOr(state, 1, 0);
    EndScriptArgs(state);
    TagDun* tag = GetCommandMenuTag();
    // A pilot is named only while the player's side is acting and a command-menu squad is set.
    if (GetMapSequenceContext().actingSide != kActingPlayer || tag == nullptr) return PushText(state, nullptr);
    // Only slots 0 and 1 can be asked for; another number ends in the no-pilot key.
    Coordinator* unit = which == 0 || which == 1 ? TagDun::GetSlot(tag, which) : nullptr;
    if (unit == nullptr || unit->pilot == nullptr) return PushText(state, nullptr);
    return PushText(state, GetPilotText24ById(Coordinator::GetPilotId(unit)));
}
