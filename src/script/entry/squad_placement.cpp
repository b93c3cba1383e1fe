/*
 * Puts squads on the map in two stages: a loop over the records that finds a cell and writes each
 * squad's map state, then one finishing pass over all squads that got a place. The player and
 * enemy loops build the blocked-cell bitmap once, and TargetCell blocks every cell it hands out,
 * so later searches in the same call avoid it. Player squads must already exist; enemy squads are
 * created first and taken apart again when a step fails. PlaceTagOnMap wipes the squad's state
 * words, so layer, map mode, event fields and marks have to follow it. The finishing pass settles
 * layers left open, gives the Will and tension bonuses and starts the appear queue.
 */
#include "script/entry/squad_placement.h"

#include <algorithm>
#include <cstring>

#include "data/coordinator.h"
#include "data/scenario/scenario_table.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"
#include "data/lists/list_iterators.h"
#include "data/director/group_records.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/records/group_record.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/roster/unit_servicer.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/providers/map_layers.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/pilot_resets.h"
#include "rules/roster/unit_parts.h"
#include "rules/roster/unit_transfers.h"
#include "rules/squad_queries.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/roster_summary.h"
#include "rules/squads/squad_phases.h"
#include "rules/squads/squad_tension.h"
#include "script/entry/appear_queue.h"
#include "script/entry/enemy_unit_init.h"
#include "script/entry/entry_roster_ops.h"
#include "script/entry/flag_conditions.h"
#include "script/commands/value_commands.h"
#include "map/providers/event_stage_record.h"
#include "data/lua/event_skip.h"
#include "script/motions/special_motions.h"
#include "data/providers/placement_search.h"
#include "script/unit_command_services.h"

namespace {

// Optional hook, called for player squads only; while it is null the step is skipped.
SortieBonusFn g_sortieBonus = nullptr;

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr uint32_t kPlacementFlags = 47;
// The state bits that survive a new placement: 0, 1 and 10. Bit 10 is the one the finishing pass
// sets through kTagFlag400.
constexpr uint32_t kKeptStateFlags = 0x3u | 0x400u;
constexpr uint32_t kPlacedStateFlags = 1u << 2 | 1u << 5;
constexpr uint32_t kModeOneFlag = 0x20000000u;
constexpr uint32_t kGroupPlacedFlag = 0x200000u;
constexpr uint32_t kGroupEventBit = 1u << 9;
// A two-bit field at bits 3 and 4 that holds the squad's action count, 0 to 3.
constexpr uint32_t kStateActionBits = 3u << 3;
constexpr uint32_t kStateClearedOnPlacing = 1u << 3 | 1u << 4 | 1u << 9;
constexpr uint32_t kStatePlacedMark = 1u << 7;
constexpr uint32_t kStateDisabledBit = 1u << 6;
constexpr uint32_t kTagFlag400 = 0x400u;
constexpr uint8_t kUnitListRefreshPlaced = 0x0D;
// Bit 0 of the squad's AI bits: the computer moves it.
constexpr uint8_t kSquadAiControlled = 0x01;
// Written by SetTagAppearance when the cell gives no layer and looked for by FinishSquadPlacement,
// so it must not be a real layer number.
constexpr uint8_t kUnresolvedLayer = 255;
constexpr int32_t kTerrainValueSpace = 2;
constexpr int32_t kEnemySquadKind = 5;
constexpr int32_t kWillToMaximum = 1000;
constexpr uint32_t kWillLockBit = 1u << 5;
constexpr uint32_t kRobotEventBit = 1u << 17;
constexpr int kRobotModeShift = 18;
constexpr uint32_t kRobotEventBits = kRobotEventBit | 3u << kRobotModeShift;
constexpr int32_t kHardModeKind = 1;
constexpr int32_t kSquadLikePlayerPlacementValue = 111;
constexpr uint32_t kModeBits = 3u << 8;
constexpr uint8_t kTopKillRank = 2;
constexpr uint8_t kBattleCounterMax = 10;
constexpr int16_t kRankedPilotWill = 5;

// The event fields of the slot-0 unit's group record: the event bit (bit 9 of the state word), the event value, the
// event-placed byte and the linked robot.
void SetGroupEventFields(RobotGroupRecord& group, bool eventBit, int16_t value, uint8_t placed, int32_t linkedRobotId) {
    // Player squads pass false, -1, 0 and -1, which wipes what an earlier placement left in the
    // record; enemy squads pass their record's values.
    if (eventBit) {
        group.stateWord |= kGroupEventBit;
    } else {
        group.stateWord &= ~kGroupEventBit;
    }
    group.eventValue = value;
    group.eventPlaced = placed;
    group.linkedRobotId = linkedRobotId;
}

// A new enemy unit's group record starts cleared but for its first 16-bit word (the reference count and the
// enemy-list bit). A record it shares with a unit already made is left as that unit keeps it.
void ClearOwnGroupRecord(Coordinator* unit) {
    RobotGroupRecord* group = unit->GetGroupRecord();
    if (group == nullptr || group->referenceCount != 1) return;
    // Both bytes are saved because the memset below covers the whole record; with a count of 0 the
    // unit's own reference would be lost.
    const uint8_t referenceCount = group->referenceCount;
    const uint8_t flagByte = group->flagByte;
    std::memset(static_cast<void*>(group), 0, sizeof *group);
    group->referenceCount = referenceCount;
    group->flagByte = flagByte;
}

bool PlayerConditionsHold(const PlayerPlacementRecord& record) {
    return AreFlagConditionsMet(record.conditionFlags, record.conditionValues, kEntryConditionCount);
}

// The target cell: the record's cell moved by the offset, then the nearest free cell unless the search is off (the
// squad's layer is not known yet: any free cell). The cell is blocked for the records after it.
bool TargetCell(int32_t x, int32_t y, int32_t dx, int32_t dy, bool noSearch, int16_t& outX,
                int16_t& outY) {
    // The sum is cut to 16 bits. Offsets may be negative: x 10 with dx -3 gives 7.
    int32_t cx = static_cast<int16_t>(x + dx);
    int32_t cy = static_cast<int16_t>(y + dy);
    if (!noSearch) {
        const auto cell = SearchFreeCell(nullptr, cx, cy);
        // Nothing has been blocked or written yet, so the caller can just skip the record.
        if (!cell) return false;
        cx = cell->x;
        cy = cell->y;
    }
    outX = static_cast<int16_t>(cx);
    outY = static_cast<int16_t>(cy);
    // Also done when the search is off. In that case the cell is taken as given, even if it was
    // already blocked, so two such records can name the same cell.
    BlockCellRect(cx, cy, cx, cy);
    return true;
}

// The slot-0 unit's refresh after it was put on the map.
void RefreshPlacedUnit(Coordinator* unit, int16_t x, int16_t y) {
    RefreshPilotAndRobot(unit, kPlacementFlags);
    // The group record holds its own copy of the cell beside the squad's map state, and both have
    // to agree.
    if (RobotGroupRecord* group = unit->GetGroupRecord()) {
        group->cellX = static_cast<uint16_t>(x);
        group->cellY = static_cast<uint16_t>(y);
        group->flagsWord &= ~kGroupFlagPreparedForSortie;
    }
    AttachLinkedUnits(unit, kPlacementFlags);
}

// Must run before the finishing pass, which reads the disabled bit to decide on the tension bonus.
// Player squads pass false, enemy squads true.
void MarkPlaced(TagDun* tag, bool disabled) {
    TagMapState& state = tag->State();
    state.stateFlags &= ~(kStateClearedOnPlacing | kStateDisabledBit);
    if (disabled) state.stateFlags |= kStateDisabledBit;
    // Only the low two bits fit the field: a count of 2 is stored as 2 << 3 = 16.
    const auto actions = static_cast<uint32_t>(GetActionCount(tag)) & 3u;
    state.stateFlags = (state.stateFlags & ~kStateActionBits) | actions << 3 | kStatePlacedMark;
    GetDataModelState().unitListRefresh |= kUnitListRefreshPlaced;
}

void SetTagMapMode(TagDun* tag, int32_t mapMode) {
    // A mode outside 0 to 3, such as kMapModeNotPreset, leaves the word alone; after PlaceTagOnMap
    // has zeroed it, that means mode 0. Mode 2 is stored as 0x200.
    if (mapMode < 0 || mapMode > 3) return;
    TagMapState& state = tag->State();
    state.modeWord = (state.modeWord & ~kModeBits) | static_cast<uint32_t>(mapMode) << 8;
}

// The layer a squad takes on its cell: space terrain 1, else the cell's move class (-1 unresolved).
int32_t CellLayer(TagDun* tag) {
    if (GetTagCellTerrainMode(tag, 0) == kTerrainValueSpace) return 1;
    return GetTagCellMoveClass(tag);
}

// Fits the reset to the CrewPilotFn signature; the two numbers are not used.
void ResetPilot(PilotObject* pilot, int32_t, int32_t) { ResetPilotForNewGame(pilot, kPlacementFlags); }

void WillOp(PilotObject* pilot, int32_t op, int32_t value) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    switch (op) {
    case 1: AddPilotWill(pilot, static_cast<int16_t>(value)); break;
    case 2: AddPilotWill(pilot, static_cast<int16_t>(-value)); break;
    case 3: AddPilotWill(pilot, kWillToMaximum); break;
    case 4:
        // The target is reached by adding the difference: with Will at 100 and a value of 130, 30
        // is added. The lock bit is set after that.
        AddPilotWill(pilot, static_cast<int16_t>(value - pilot->data->will));
        pilot->data->lockFlags |= kWillLockBit;
        break;
    default: break;
    }
}

void SpOp(PilotObject* pilot, int32_t op, int32_t value) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    switch (op) {
    case 1: AddPilotSp(pilot, static_cast<int16_t>(value)); break;
    case 2: AddPilotSp(pilot, static_cast<int16_t>(-value)); break;
    // Written straight into the field, where the other SP operations go through AddPilotSp.
    case 3: pilot->data->sp = pilot->data->maxSp; break;
    default: break;
    }
}

// The top ace of the placement's finishing pass.
const PilotObject* g_topAce = nullptr;

// A pilot with a kill rank gains 5 Will, the top ace 10 in all. The rank test comes first, so an
// ace without a kill rank gains nothing. The ace comes through a file variable because the
// callback carries only two integers.
void RankedPilotWill(PilotObject* pilot, int32_t, int32_t) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->data->killRank == 0) return;
    AddPilotWill(pilot, kRankedPilotWill);
    if (pilot == g_topAce) AddPilotWill(pilot, kRankedPilotWill);
}

bool FinishAndStart(const PlacedTags& placed, int32_t appear) {
    // With no squad placed the finishing pass is left out, yet the latch call is made on both
    // paths.
    if (placed.count == 0) {
        LatchSkipReleaseWait();
        return false;
    }
    // The result is held so that the latch call comes after the finishing pass. It tells whether
    // the appear queue was started, not whether squads were placed.
    const bool started = FinishSquadPlacement(placed, appear);
    LatchSkipReleaseWait();
    return started;
}

}  // namespace

void SetSortieBonus(SortieBonusFn bonus) { g_sortieBonus = bonus; }

// Calls fn for the lead pilot, then follows the chain of related pilots for this robot until it
// ends or returns to the lead: a ring A, B, C, A calls fn for A, B and C once each. Without a unit
// or a pilot nothing is called.
void ForEachCrewPilot(Coordinator* unit, CrewPilotFn fn, int32_t a, int32_t b) {
    if (unit == nullptr || unit->pilot == nullptr) return;
    PilotObject* first = unit->pilot;
    fn(first, a, b);
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    const int32_t robotId = Coordinator::GetRobotId(unit);
    PilotObject* pilot = relations != nullptr ? relations->FindRelated(first, robotId) : nullptr;
    // The guard ends the walk when the chain runs into a loop that does not contain the first
    // pilot.
    for (int guard = 0; pilot != nullptr && pilot != first && guard < vela::mt::PilotRelationInfo::kEntryCount;
         ++guard) {
        fn(pilot, a, b);
        pilot = relations->FindRelated(pilot, robotId);
    }
}

void ForEachListCrewPilot(const CoordinatorListMng& list, CrewPilotFn fn, int32_t a, int32_t b) {
    vela::mt::ListCoordIterator walk(list);
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) ForEachCrewPilot(unit, fn, a, b);
}

void ResetCrewPilots(Coordinator* unit) { ForEachCrewPilot(unit, ResetPilot, 0, 0); }

void ApplyCrewWillOp(Coordinator* unit, int32_t op, int32_t value) {
    // Operation 0 is stopped before the crew is walked; operation 5 walks the crew but changes
    // nothing.
    if (op != 0) ForEachCrewPilot(unit, WillOp, op, value);
}

void ApplyCrewSpOp(Coordinator* unit, int32_t op, int32_t value) {
    if (op != 0) ForEachCrewPilot(unit, SpOp, op, value);
}

// Returns false when the squad has no unit or its group cannot be activated, and callers then drop
// the record. On success the squad is registered in play, but its layer is still unset and it is
// not yet shown.
bool PlaceTagOnMap(TagDun* tag, int16_t x, int16_t y, uint8_t side, int32_t placementValue, int32_t mode) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return false;
    // Activation comes before any write to the squad's state, so a refused squad keeps its old
    // cell, side and flags as far as this function goes.
    if (!ActivateTagLeaderGroup(tag, ActivationRequest{x, y, 0})) {
        CoordinatorListMng& onMap = vela::mt::GetUnitListOnMap();
        if (vela::mt::CoordinatorFinder(&onMap).Contains(unit)) rask::mt::SetUnitGroupStateBits(unit, side == 0, 2);
        return false;
    }
    TagMapState& state = tag->State();
    state.modeWord = 0;
    // Drops every flag of an earlier stay except the kept bits, then adds bits 2 and 5.
    state.stateFlags = (state.stateFlags & kKeptStateFlags) | kPlacedStateFlags;
    state.placeValue = static_cast<uint32_t>(placementValue);
    state.x = x;
    state.y = y;
    state.side = side;
    // Left at 0 here; SetTagAppearance decides whether the squad shows at once.
    state.onMap = 0;
    state.carrierLink = -1;
    state.layerHeight = 0;
    state.pendingAction = 0;
    std::memset(state.scriptWords, 0, sizeof(state.scriptWords));
    if (RobotGroupRecord* group = unit->GetGroupRecord()) {
        group->flagsWord |= kGroupPlacedFlag;
        group->side = side;
        // Enemy squads get their linked robot after this call, through SetGroupEventFields.
        group->linkedRobotId = -1;
        std::memset(group->scriptWords, 0, sizeof(group->scriptWords));
    }
    if (mode == 1) {
        state.stateFlags |= kModeOneFlag;
    } else {
        state.stateFlags &= ~kModeOneFlag;
    }
    // Registered last, once the state is complete.
    rask::mt::RegisterTagInPlay(tag);
    return true;
}

// Reads the terrain under the squad, so it needs the cell that PlaceTagOnMap has set. Space
// terrain gives layer 1 whatever the layer mode; otherwise mode 0 takes the cell's move class,
// mode 1 takes layer 0, and any other mode takes layer 2 on terrain mode 0 and layer 1 elsewhere.
bool SetTagAppearance(TagDun* tag, int32_t appear, int32_t layerMode, int32_t mapMode) {
    TagMapState& state = tag->State();
    // With appear 0 the squad is on the map at once; any other value leaves it off.
    state.onMap = appear == 0 ? 1 : 0;
    int32_t layer = 0;
    if (GetTagCellTerrainMode(tag, 0) == kTerrainValueSpace) {
        layer = 1;
    } else if (layerMode == 0) {
        layer = GetTagCellMoveClass(tag);
    } else if (layerMode == 1) {
        layer = 0;
    } else {
        layer = GetTagCellTerrainMode(tag, 0) == 0 ? 2 : 1;
    }
    // Set before the layer test, so that a squad with an open layer has its map mode as well.
    SetTagMapMode(tag, mapMode);
    if (layer < 0) {
        state.layer = kUnresolvedLayer;
        return false;
    }
    SetUnitLayer(tag, layer);
    return true;
}

// True only when the layer really changed: a negative answer or the present layer leaves the squad
// as it is.
bool RefreshTagLayer(TagDun* tag) {
    if (tag == nullptr) return false;
    const int32_t layer = rask::mt::CheckUnitCellAction(tag, tag->State().layer, -1, -1);
    if (layer < 0 || layer == tag->State().layer) return false;
    SetUnitLayer(tag, layer);
    return true;
}

bool FinishSquadPlacement(const PlacedTags& placed, int32_t appear) {
    // Unresolved squads take the nearest cell that gives them a layer; without one they stay with layer 1.
    for (int i = 0; i < placed.count; ++i) {
        TagDun* tag = placed.tags[i];
        if (tag->State().layer != kUnresolvedLayer) continue;
        // Rebuilt for each open squad, because the squads settled before it may have moved to
        // other cells.
        BuildBlockedCellBitmap();
        for (int j = 0; j < placed.count; ++j) {
            TagDun* other = placed.tags[j];
            // The cells of the other open squads are only provisional, so they are offered to this
            // squad as well.
            if (other != tag && other->State().layer == kUnresolvedLayer) UnblockCell(other->State().x, other->State().y);
        }
        const int16_t firstX = tag->State().x;
        const int16_t firstY = tag->State().y;
        bool resolved = false;
        // Each search starts again from the squad's first cell, so the nearest candidates come
        // first. A cell that gives no layer is blocked below, which makes the next search return
        // another one.
        for (int tries = 0; tries < kPlacementCellLimit && !resolved; ++tries) {
            const auto cell = SearchFreeCell(nullptr, firstX, firstY);
            if (!cell) break;
            // The squad is moved before the test because CellLayer reads the terrain under the
            // squad itself.
            rask::mt::SetTagMapPosition(tag, static_cast<int16_t>(cell->x), static_cast<int16_t>(cell->y));
            tag->State().onMap = appear == 0 ? 1 : 0;
            const int32_t layer = CellLayer(tag);
            if (layer >= 0) {
                SetUnitLayer(tag, layer);
                resolved = true;
            } else {
                BlockCellRect(cell->x, cell->y, cell->x, cell->y);
            }
        }
        if (!resolved) {
            // The tries have moved the squad about, so it goes back to its first cell.
            rask::mt::SetTagMapPosition(tag, firstX, firstY);
            SetUnitLayer(tag, 1);
        }
    }
    // Looked up once for the whole pass and cleared after the loop, so no pilot pointer outlives
    // it.
    g_topAce = FindAcePilot();
    const bool tensionBonus = IsBonusScenarioCode("_now_") &&
                              (GetEventStageRecord().stageFlags & kStageFlagTensionBonus) != 0;
    EntryUnitList units;
    for (int i = 0; i < placed.count; ++i) {
        TagDun* tag = placed.tags[i];
        // The squad's refresh for a new stage on the map: tension, latch and EX actions reset, the TAC start bonus,
        // the crew's support counts and the entry effects of its parts and skills.
        PrepareForEntry(tag);
        // What follows adds to values that PrepareForEntry has just reset, so it cannot move ahead
        // of that call.
        Coordinator* unit = tag->Unit();
        // A lead pilot of kill rank 2 raises the squad's battle counter; every crew pilot with a kill rank gets Will,
        // and the top ace more.
        const PilotData* lead = vela::mt::PilotRecordOf(unit);
        // The gauge rises by one at most to the cap: 9 becomes 10, and 10 stays.
        if (lead != nullptr && lead->killRank == kTopKillRank && tag->State().tensionGauge < kBattleCounterMax) {
            ++tag->State().tensionGauge;
        }
        // Only side 0 squads that MarkPlaced left enabled get the bonus.
        if (tensionBonus && tag->State().side == 0 && (tag->State().stateFlags & kStateDisabledBit) == 0) {
            AddTagTension(tag, kTensionBonus);
        }
        ForEachCrewPilot(unit, RankedPilotWill, 0, 0);
        // The units are gathered so that the motions are triggered once, after every squad is
        // finished.
        units.Add(unit);
        tag->State().stateFlags |= kTagFlag400;
    }
    g_topAce = nullptr;
    GetDataModelState().unitListRefresh |= kUnitListRefreshPlaced;
    TriggerMotionsForUnits(units);
    // The queue is started for appear 1 only; with any other value it is not touched and the
    // answer is false.
    return appear == 1 && StartAppearQueue(placed);
}

bool PlacePlayerSquads(std::span<const PlayerPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy,
                       bool noRefresh, bool noSearch) {
    BuildBlockedCellBitmap();
    PlacedTags placed;
    for (const PlayerPlacementRecord& record : records) {
        // A record whose conditions fail, whose slot has no squad or that finds no cell is passed
        // over without stopping the others.
        if (!PlayerConditionsHold(record)) continue;
        TagDun* tag = rask::mt::GetTagBySlotIndex(record.slotIndex);
        if (tag == nullptr || tag->Unit() == nullptr) continue;
        int16_t x = 0;
        int16_t y = 0;
        if (!TargetCell(record.x, record.y, dx, dy, noSearch, x, y)) continue;
        if (!PlaceTagOnMap(tag, x, y, 0, record.placementValue, 0)) continue;
        Coordinator* unit = tag->Unit();
        // Skips the level update too, not only the resets.
        if (!noRefresh) {
            // The data model's refresh starts the pilot anew (Will included): a crew that keeps its status skips it.
            if (record.keepStatus == 0) RefreshPlacedUnit(unit, x, y);
            if (record.keepStatus == 0) {
                // The refresh above skips a robot or pilot already refreshed this pass; a squad that does not keep
                // its status starts the stage restored all the same.
                ResetRobotState(unit, kPlacementFlags);
                // The resets must come before the Will and SP operations, which work on the fresh
                // values and would otherwise be wiped.
                ResetPilotWithSide(unit, kPlacementFlags);
                ResetCrewPilots(unit);
                ApplyCrewWillOp(unit, record.willOp, record.willValue);
                ApplyCrewSpOp(unit, record.spOp, record.spValue);
            }
            // Done for crews that keep their status as well.
            if (unit->pilot != nullptr) SetPilotLevelFromExp(unit->pilot);
        }
        // The result can be ignored: an open layer is marked in the state, and the finishing pass
        // settles it.
        SetTagAppearance(tag, appear, record.layerMode, record.mapMode);
        if (RobotGroupRecord* group = unit->GetGroupRecord()) SetGroupEventFields(*group, false, -1, 0, -1);
        if (g_sortieBonus != nullptr) g_sortieBonus(unit, record.noSortieBonus != 0);
        MarkPlaced(tag, false);
        placed.Add(tag);
    }
    return FinishAndStart(placed, appear);
}

// Returns null when the unit cannot be added. Otherwise the unit is already in the enemy list but
// in no squad, so a caller that cannot use it has to call RemoveEnemyUnit.
Coordinator* CreateEnemyUnit(const EnemyPlacementRecord& placement) {
    Coordinator* unit = vela::mt::AddEnemyUnit(placement.robotId, placement.pilotId);
    if (unit == nullptr) return nullptr;
    // Comes before InitEnemyUnit, so that nothing the set-up writes to the group record is wiped.
    ClearOwnGroupRecord(unit);
    EnemyUnitInit init{placement.upgradeLevel, placement.robotLevel, placement.pilotLevel, placement.pilotKillBonus,
                       kEnemyInitBase};
    if (!IsGameModeKind(kHardModeKind)) init.flags |= kEnemyInitNotHard;
    if (placement.linkedRobotId != -1) {
        init.flags |= kEnemyInitLinked;
        SetGameModeLinkedMarker();
    }
    InitEnemyUnit(init, unit);
    if (RobotData* robot = vela::mt::RobotRecordOf(unit)) {
        for (int32_t part : placement.partIds) {
            int32_t slot = 0;
            // The slot that was filled is not needed here; parts of 0 or below are skipped.
            if (part > 0) PutPartInFirstFreeSlot(unit->robot, part, slot);
        }
        robot->eventValues[0] = std::max(placement.robotEventValue1, 0);
        robot->eventValues[1] = placement.robotEventValue2;
        robot->eventShorts[0] = static_cast<int16_t>(placement.robotEventValue3);
        robot->eventShorts[1] = static_cast<int16_t>(placement.robotEventValue4);
    }
    return unit;
}

// Builds a single player record whose default conditions of -1 hold, then runs the normal player
// path with the cell search on. The squad can therefore land beside the given cell, and since
// keepStatus is 0 its crew is reset.
bool PlaceSquadLikePlayer(TagDun* tag, int16_t x, int16_t y) {
    if (tag == nullptr) return false;
    PlayerPlacementRecord record;
    record.placementValue = kSquadLikePlayerPlacementValue;
    record.slotIndex = rask::mt::GetTagSlotIndex(tag);
    record.x = x;
    record.y = y;
    record.mapMode = 0;
    PlacePlayerSquads(std::span(&record, 1), 0, 0, 0, false, false);
    // The state is asked because the call above reports only whether an appear queue was started,
    // which is false for appear 0.
    return tag->State().onMap != 0;
}

bool PlaceEnemySquads(std::span<const EnemyPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy,
                      bool noSearch) {
    BuildBlockedCellBitmap();
    PlacedTags placed;
    for (const EnemyPlacementRecord& record : records) {
        if (record.robotId == -1 || record.pilotId == -1) continue;
        const char* name = record.squadName;
        // Tested before anything is created, so nothing has to be undone. A null name is accepted
        // and simply not set.
        if (name != nullptr && std::strlen(name) > rask::mt::kTagNameMaxLength) continue;
        TagDun* tag = rask::mt::CreateTag(kEnemySquadKind, record.squadNumber);
        if (tag == nullptr) continue;
        Coordinator* unit = CreateEnemyUnit(record);
        // Two failures meet here: without a unit only the squad is released; a unit the squad did
        // not take is removed first.
        if (unit == nullptr || !tag->AddUnit(unit)) {
            if (unit != nullptr) vela::mt::RemoveEnemyUnit(unit);
            rask::mt::ReleaseTag(tag);
            continue;
        }
        unit->SetOwnerTag(tag);
        if (name != nullptr) tag->SetDisplayName(name);
        int16_t x = 0;
        int16_t y = 0;
        // Only the low byte is kept, so -1 becomes side 255.
        const auto side = static_cast<uint8_t>(record.side & 0xFF);
        // The order of the two tests matters: PlaceTagOnMap needs the cell that TargetCell writes
        // and is not called when there is none.
        if (!TargetCell(record.x, record.y, dx, dy, noSearch, x, y) ||
            !PlaceTagOnMap(tag, x, y, side, record.placementValue, 0)) {
            // The unit leaves the squad before it is removed, so the squad does not hold a removed
            // unit when it is released.
            tag->RemoveAt(0);
            vela::mt::RemoveEnemyUnit(unit);
            rask::mt::ReleaseTag(tag);
            continue;
        }
        tag->LoadStateFromGroupRecord();
        RefreshPlacedUnit(unit, x, y);
        // The computer moves what this command places: the unit's AI state reset (its AI-control byte 1), the
        // squad's AI-control flag set.
        vela::mt::UnitServicer(unit).ResetAiState();
        tag->State().aiBits |= kSquadAiControlled;
        SetTagAppearance(tag, appear, record.layerMode, record.mapMode);
        if (RobotGroupRecord* group = unit->GetGroupRecord()) {
            // Has to follow PlaceTagOnMap, which sets the linked robot to -1.
            SetGroupEventFields(*group, record.groupEventBit != 0, static_cast<int16_t>(record.groupValue), 1,
                                record.linkedRobotId);
        }
        if (RobotData* robot = vela::mt::RobotRecordOf(unit)) {
            // Replaces three bits and keeps the rest of the word. An event bit with mode 2 gives
            // 0x20000 + 0x80000 = 0xA0000; a mode above 3 loses its higher bits, so 5 is stored as
            // 1.
            robot->stateWord = (robot->stateWord & ~kRobotEventBits) |
                               (record.robotEventBit != 0 ? kRobotEventBit : 0u) |
                               (static_cast<uint32_t>(record.robotTwoBitMode) & 3u) << kRobotModeShift;
            robot->eventWord = record.robotWord;
        }
        // Enemy squads start with the disabled bit set, which also keeps them from the tension
        // bonus.
        MarkPlaced(tag, true);
        placed.Add(tag);
    }
    return FinishAndStart(placed, appear);
}

// Bits are only added: calls with 1 and then 4 leave 5.
void SetDeploymentBits(int32_t bits) { GetEventStageRecord().deploymentBits |= bits; }
int32_t GetDeploymentBits() { return GetEventStageRecord().deploymentBits; }
