// The cursor position table and the cursor lookup of a pilot.
#include "script/positions/cursor_positions.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/event_id_tables.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_messages.h"
#include "script/commands/script_args.h"
#include "data/event_manager.h"
#include "script/flow/local_flags.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_table_reader.h"
#include "script/map_position.h"
#include "data/providers/placement_search.h"
#include "map/providers/map_positions.h"
#include "script/script_map_view.h"
#include "script/selectors/battle_context.h"
#include "script/selectors/unit_selectors.h"

namespace {

// Finds the map cell, cursor visibility and camera speed for showing a pilot. A lookup reads the
// rows of the Lua table, then branches on whether the pilot's squad is in play; without one it
// goes through the pilot's rows, related pilots, group rows and further fallbacks in a fixed
// order. Row keys are resolved by ResolvePositionRef, which can start another lookup, so a shared
// depth counter limits the nesting. Finding a squad may also change which of its units is
// selected, so a lookup is not a pure query.
constexpr const char* kCursorTableName = "CURPOS_TBL";
constexpr int32_t kRowKindPilot = 0;
constexpr int32_t kRowKindGroup = 1;
constexpr int32_t kRowKindFixedFallback = 3;
constexpr int32_t kAlwaysCondition = -1;
constexpr int32_t kConditionFlagBase = 64;
constexpr int32_t kHideCursor = 1;
constexpr int32_t kFallbackCell = 15;
constexpr int32_t kRelationPilot = 0;
constexpr int32_t kRelationRobotKey = 1;
constexpr int32_t kGroupOfSquadKind = 133;
constexpr int32_t kFirstSameGroup = 24;
constexpr int32_t kSecondSameGroup = 25;
constexpr int32_t kThirdSameGroup = 41;
constexpr int32_t kMergedGroup = 23;
constexpr int32_t kGroupUnlinked = 0x8000;
constexpr int32_t kSkippedLinkKey = 268;

// The table is a flat run of values with ten to a row, and the fields stand in the order they are
// read. A value missing from one row would shift the meaning of those after it.
struct CursorRow {
    int32_t kind = 0;
    int32_t subject = -1;  // the pilot id (kind 0) or the group (other kinds)
    int32_t keyKind = kPositionRefNone;
    int32_t keyNumber = 0;
    const char* keyText = nullptr;  // held by the table, which outlives the lookup
    // Only the lookup for a pilot whose squad is in play asks for this; off the map the row
    // applies even when it is 0.
    int32_t usable = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    int32_t condition = kAlwaysCondition;
    int32_t cursor = 0;
    int16_t camera = 0;
};

// Counts the lookups now running inside one another. Each path that raises it must lower it again,
// or later lookups would be refused.
int32_t g_lookupDepth = 0;

// One lookup: its rows and the related pilots it has followed.
struct CursorSearch {
    std::vector<CursorRow> rows;
    std::array<int32_t, kRelationChainLimit> visited{};

    // True when the pilot is new and has been noted. The pilot a lookup starts with is not noted,
    // so a circle from A to B and back may reach A once more; there B is refused and the search
    // moves on.
    bool Visit(int32_t pilot) {
        for (int32_t& slot : visited) {
            if (slot == pilot) return false;
            if (slot == -1) {
                slot = pilot;
                return true;
            }
        }
        return false;  // eight followed already
    }
};

bool NamesPilotKey(int32_t keyKind) { return keyKind == 129; }
bool NamesRobotKey(int32_t keyKind) { return keyKind == 130 || keyKind == 136; }

// The flag is only ever lowered, so a row can be read straight through and tested once at its end.
int32_t NextNumber(lua_State* state, int index, bool& more) {
    int32_t value = 0;
    if (!NextTableNumber(state, &value, index)) more = false;
    return value;
}

const char* NextText(lua_State* state, int index, bool& more) {
    const char* text = NextTableText(state, index);
    if (text == nullptr) more = false;
    return text;
}

// The rows of the table at `index`: none when it is not a table or its version is below 100; a row cut short by
// the table's end is dropped.
void ReadCursorRows(lua_State* state, int index, std::vector<CursorRow>& rows) {
    // Reading is closed on this early path as well as after the loop, since the version has
    // already been read from the table.
    if (ReadTableVersion(state, true, index) < kMinStageTableVersion) {
        EndTableRead(state, index, index);
        return;
    }
    bool more = true;
    while (more) {
        CursorRow row;
        // Running out of values at this point is the normal end of the table; running out later
        // drops the unfinished row.
        row.kind = NextNumber(state, index, more);
        if (!more) break;
        if (row.kind == kRowKindPilot) {
            const char* pilot = NextText(state, index, more);
            // The name is null when the table ended here, so it is looked up only while values
            // remain.
            row.subject = more ? PilotIdFromName(pilot) : -1;
        } else {
            row.subject = NextNumber(state, index, more);
        }
        row.keyKind = NextNumber(state, index, more);
        // Kinds 129, 130 and 136 carry a text key and the others a number. The choice must agree
        // with the table, because reading the wrong type would upset the rest of the row.
        if (NamesPilotKey(row.keyKind) || NamesRobotKey(row.keyKind)) {
            row.keyText = NextText(state, index, more);
        } else {
            row.keyNumber = NextNumber(state, index, more);
        }
        row.usable = NextNumber(state, index, more);
        row.dx = static_cast<int16_t>(NextNumber(state, index, more));
        row.dy = static_cast<int16_t>(NextNumber(state, index, more));
        row.condition = NextNumber(state, index, more);
        row.cursor = NextNumber(state, index, more);
        row.camera = static_cast<int16_t>(NextNumber(state, index, more));
        if (more) rows.push_back(row);
    }
    EndTableRead(state, index, index);
}

// Condition -1 always holds. Others name a local flag counted from 64, so condition 3 asks for
// flag 67.
bool ConditionHolds(const CursorRow& row) {
    return row.condition == kAlwaysCondition || GetLocalFlag(row.condition + kConditionFlagBase) != 0;
}

std::optional<MapCellRef> ResolveRowKey(const CursorRow& row) {
    PositionRef ref;
    ref.kind = row.keyKind;
    ref.number = row.keyNumber;
    ref.text = row.keyText;
    return ResolvePositionRef(ref);
}

// The offset is added to the cell the key names: (10,8) with offset -1, 2 gives (9,10). The cursor
// is hidden only by the value 1, and a camera value other than 0 asks for the fast camera.
CursorLookup RowResult(const CursorRow& row, const MapCellRef& cell) {
    return CursorLookup{cell.x + row.dx, cell.y + row.dy, row.cursor != kHideCursor, row.camera != 0};
}

CursorLookup TagResult(rask::mt::TagDun* tag) {
    int16_t x = 0;
    int16_t y = 0;
    rask::mt::GetTagMapPosition(tag, x, y);
    return CursorLookup{x, y, true, false};
}

// Declared ahead because the lookups call each other: a pilot off the map can lead to a related
// pilot, who starts again from LookupPilot.
bool LookupOffMap(CursorSearch& search, int32_t pilot, CursorLookup& out);

// A usable row may send the cursor away from the squad, but the pilot is still selected within it.
// This always finds a cell, since the squad's own position is the last resort.
bool LookupOnTag(CursorSearch& search, int32_t pilot, rask::mt::TagDun* tag, CursorLookup& out) {
    const int32_t group = GetPilotDefinitionValue58(pilot);
    for (const CursorRow& row : search.rows) {
        if (!ConditionHolds(row) || row.usable == 0) continue;
        const bool matches = (row.kind == kRowKindPilot && row.subject == pilot) ||
                             (row.kind == kRowKindGroup && row.subject == group);
        if (!matches) continue;
        if (const std::optional<MapCellRef> cell = ResolveRowKey(row)) {
            out = RowResult(row, *cell);
            ShowPilotOnMap(tag, pilot);
            return true;
        }
        break;  // the first matching row decides; a key naming nothing falls back to the squad
    }
    out = TagResult(tag);
    ShowPilotOnMap(tag, pilot);
    return true;
}

// The pilot the relation row leads to; the pilot itself when a robot key finds no unit.
int32_t RelatedPilot(const PilotRelationRow& row, int32_t pilot) {
    if (row.kind == kRelationPilot) return row.value;
    if (row.kind != kRelationRobotKey) return pilot;
    // The robot key is cut to 16 bits before the search. When no unit is found, the pilot comes
    // back unchanged, and the caller takes that as a row leading nowhere.
    vela::mt::Coordinator* unit = vela::mt::FindUnitOnMapByRobotKey(static_cast<int16_t>(row.value));
    return unit != nullptr ? vela::mt::Coordinator::GetPilotId(unit) : pilot;
}

bool LookupPilot(CursorSearch& search, int32_t pilot, CursorLookup& out) {
    rask::mt::TagDun* tag = rask::mt::FindTagByPilotId(rask::mt::InPlayTagList(), pilot);
    return tag != nullptr ? LookupOnTag(search, pilot, tag, out) : LookupOffMap(search, pilot, out);
}

bool LookupOffMap(CursorSearch& search, int32_t pilot, CursorLookup& out) {
    // 1. The pilot's own rows, usable or not; a key naming nothing lets the next row try.
    for (const CursorRow& row : search.rows) {
        if (row.kind != kRowKindPilot || row.subject != pilot || !ConditionHolds(row)) continue;
        const std::optional<MapCellRef> cell = ResolveRowKey(row);
        if (!cell) continue;
        out = RowResult(row, *cell);
        ScriptKey key;
        // When the key names a unit, that unit is also made the selected one of its squad, so that
        // what stands at the cell is what the row meant.
        if (UnitKeyOfPositionKind(row.keyKind, row.keyNumber, row.keyText, key)) {
            rask::mt::TagDun* tag = FindTagByKey(rask::mt::InPlayTagList(), key);
            vela::mt::Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
            if (tag != nullptr && unit != nullptr) rask::mt::SelectTagSubSlot(tag, unit);
        }
        return true;
    }
    // 2. The related pilots, each followed once and at most eight in one lookup.
    for (const PilotRelationRow& relation : GetPilotRelationRows()) {
        if (relation.pilotId == -1) break;
        if (relation.pilotId != pilot) continue;
        const int32_t related = RelatedPilot(relation, pilot);
        // A related pilot of -1 ends this step, even if later rows also belong to the pilot. A row
        // that leads back to the pilot or to one already followed is merely skipped.
        if (related == -1) break;
        if (related == pilot || !search.Visit(related)) continue;
        // The search goes over to the related pilot for good: the group and fallback steps then
        // run with that pilot's data, and control does not return to the steps below.
        return LookupPilot(search, related, out);
    }
    // 3. The rows of the pilot's group and the rows of the fixed pilots; the first that applies decides.
    const int32_t group = GetPilotDefinitionValue58(pilot);
    for (const CursorRow& row : search.rows) {
        if (row.kind == kRowKindPilot || !ConditionHolds(row)) continue;
        // Rows that are neither pilot nor group rows apply here only to pilots with the definition
        // flag; step 5 later offers kind 3 to any pilot.
        const bool matches = row.kind == kRowKindGroup ? row.subject == group : IsDefinitionFlag80000(pilot);
        if (!matches) continue;
        if (const std::optional<MapCellRef> cell = ResolveRowKey(row)) {
            out = RowResult(row, *cell);
            return true;
        }
        // The first row that applies ends this step even when its key names nothing, unlike the
        // pilot's own rows, where the next one is tried.
        break;
    }
    // 4. The squad that best shows the pilot's group.
    PositionRef squads;
    // With the pilot in the second number, this kind resolves through PickSquadByPilotGroup.
    squads.kind = kGroupOfSquadKind;
    squads.secondNumber = pilot;
    if (const std::optional<MapCellRef> cell = ResolvePositionRef(squads)) {
        out = CursorLookup{cell->x, cell->y, true, false};
        return true;
    }
    // 5. The first fixed row.
    for (const CursorRow& row : search.rows) {
        if (row.kind != kRowKindFixedFallback || !ConditionHolds(row)) continue;
        if (const std::optional<MapCellRef> cell = ResolveRowKey(row)) {
            out = RowResult(row, *cell);
            return true;
        }
        break;
    }
    // 6. Nowhere in particular, the cursor hidden.
    out = CursorLookup{kFallbackCell, kFallbackCell, false, false};
    return true;
}

// The redirect is the battle message override's record: {pilot A, pilot B, replacement pilot, replacement robot}.
bool IsRedirectedPilot(int32_t pilot) {
    const std::array<int32_t, 4>& ids = GetBattleMessageOverride().ids;
    // The pilot -1 is excluded, so a lookup for no pilot cannot match a -1 in the record.
    return pilot != -1 && GameFlagGet(kBattleMessageOverrideFlag) != 0 && (pilot == ids[0] || pilot == ids[1]);
}

int32_t PilotGroupOfTagUnit(const vela::mt::Coordinator* unit) {
    return GetPilotDefinitionValue58(vela::mt::Coordinator::GetPilotId(unit));
}

bool IsPassedOver(const vela::mt::Coordinator* unit) {
    // Units are passed over only while the script view asks for it. A unit without a robot or
    // definition is never passed over.
    if ((GetScriptMapViewState().flags & kEventViewSkipLinkKey268) == 0) return false;
    const RobotDefinition* definition =
        unit->robot != nullptr && unit->robot->definition != nullptr ? unit->robot->definition : nullptr;
    return definition != nullptr && definition->carrierKey == kSkippedLinkKey;
}

template <class Match>
rask::mt::TagDun* FindTag(const TagListMng& list, Match match) {
    // Gives the first match in list order, or null; null entries are skipped before the test sees
    // them.
    rask::mt::TagDun* found = nullptr;
    list.ForEachInPlace([&](rask::mt::TagDun* tag) {
        if (tag == nullptr || !match(tag)) return false;
        found = tag;
        return true;
    });
    return found;
}

}  // namespace

bool FindPilotCursorCellIn(lua_State* state, int32_t pilotId, CursorLookup& out) {
    // This is the one way the lookup fails, as LookupPilot always ends with some cell. The output
    // is then left as it was.
    if (g_lookupDepth >= kCursorLookupDepthLimit) return false;
    if (IsRedirectedPilot(pilotId)) {
        const std::array<int32_t, 4>& ids = GetBattleMessageOverride().ids;
        // The replacement pilot's squad is preferred, then that of the replacement robot. If
        // neither takes part in the battle, the ordinary lookup follows.
        rask::mt::TagDun* tag = GetBattleParticipantTagByPilot(ids[2]);
        if (tag == nullptr) tag = GetBattleParticipantTagByRobot(ids[3]);
        if (tag != nullptr) {
            out = TagResult(tag);
            // The original pilot is passed on, so the selection changes only if that pilot also
            // sits in the replacement's squad.
            ShowPilotOnMap(tag, pilotId);
            return true;
        }
    }
    ++g_lookupDepth;
    CursorSearch search;
    // -1 marks a free slot. Left at zero, the slots would make pilot 0 look already followed and
    // leave no room for the others.
    search.visited.fill(-1);
    // Room for the table and a traversal's key and value at each level of nesting.
    if (state != nullptr && lua_checkstack(state, 4) != 0) {
        const int height = lua_gettop(state);
        PushRawGlobal(state, kCursorTableName);
        ReadCursorRows(state, lua_gettop(state), search.rows);
        const bool found = LookupPilot(search, pilotId, out);
        // The stack is restored only after the lookup, because the rows point to texts held by the
        // table. Restoring the height also keeps nested lookups balanced.
        lua_settop(state, height);
        --g_lookupDepth;
        return found;
    }
    // Without a Lua state, or without stack room, the lookup runs with no rows: squads, related
    // pilots and the hidden cell (15,15) still give an answer.
    const bool found = LookupPilot(search, pilotId, out);
    --g_lookupDepth;
    return found;
}

rask::mt::TagDun* PickSquadByPilotGroup(const TagListMng& tags, int32_t pilotId) {
    // With at most one squad there is nothing to choose, so it is returned even if the view would
    // pass its unit over.
    if (tags.Count() <= 1) return tags.First();
    int32_t group = GetPilotDefinitionValue58(pilotId);
    if ((group & kGroupUnlinked) != 0) return tags.First();
    // These groups are looked for as group 23, and the linked groups come from its record too: a
    // pilot of group 24 is sought under 23 first, then under the two links of record 23.
    if (group == kFirstSameGroup || group == kSecondSameGroup || group == kThirdSameGroup) group = kMergedGroup;
    int32_t groups[3] = {group, -1, -1};
    std::span<const PilotGroupLinkRecord> links;
    if (group >= 0 && GetPilotGroupLinkTable(links) && links.size() > static_cast<size_t>(group)) {
        groups[1] = links[static_cast<size_t>(group)].firstGroup;
        groups[2] = links[static_cast<size_t>(group)].secondGroup;
    }
    // The list is walked once for each group, so a squad of the pilot's group wins over one of a
    // linked group that stands earlier in the list.
    for (const int32_t wanted : groups) {
        rask::mt::TagDun* tag = FindTag(tags, [wanted](rask::mt::TagDun* candidate) {
            const vela::mt::Coordinator* unit = candidate->Unit();
            return unit != nullptr && !IsPassedOver(unit) && PilotGroupOfTagUnit(unit) == wanted;
        });
        if (tag != nullptr) return tag;
    }
    // When no group matches, the first squad with a unit that is not passed over is taken; the
    // result is null when there is none.
    return FindTag(tags, [](rask::mt::TagDun* candidate) {
        return candidate->Unit() != nullptr && !IsPassedOver(candidate->Unit());
    });
}

void ShowPilotOnMap(rask::mt::TagDun* tag, int32_t pilotId) {
    const int32_t slot = rask::mt::FindTagSlotOfPilot(tag, pilotId);
    // A pilot who is not in the squad leaves its selection as it was.
    if (slot < 0) return;
    rask::mt::SelectTagSubSlot(tag, rask::mt::TagDun::GetSlot(tag, slot));
}

rask::mt::TagDun* GetBattleParticipantTagByPilot(int32_t pilotId) {
    return FindTag(rask::mt::InPlayTagList(), [pilotId](rask::mt::TagDun* tag) {
        // The pilot is compared with the squad's current unit only, so a pilot in another slot of
        // a fighting squad is not found.
        return IsTagInCurrentBattle(tag) && tag->Unit() != nullptr &&
               vela::mt::Coordinator::GetPilotId(tag->Unit()) == pilotId;
    });
}

rask::mt::TagDun* GetBattleParticipantTagByRobot(int32_t robotId) {
    return FindTag(rask::mt::InPlayTagList(), [robotId](rask::mt::TagDun* tag) {
        return IsTagInCurrentBattle(tag) && tag->Unit() != nullptr &&
               vela::mt::Coordinator::GetRobotId(tag->Unit()) == robotId;
    });
}

bool FindPilotCursorCell(int32_t pilotId, int32_t& x, int32_t& y, bool& showCursor, bool& fastCamera) {
    CursorLookup lookup;
    // On failure none of the four outputs is written, so callers must test the result or set them
    // beforehand.
    if (!FindPilotCursorCellIn(GetEventLuaState(), pilotId, lookup)) return false;
    x = lookup.x;
    y = lookup.y;
    showCursor = lookup.showCursor;
    fastCamera = lookup.fastCamera;
    return true;
}
