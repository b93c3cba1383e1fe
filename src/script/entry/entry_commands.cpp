/*
 * Carries out the script commands that enter units in the roster, place squads and open sortie
 * screens. Arguments are read and ended with EndScriptArgs before units are placed or a screen
 * starts. The scramble commands share RunScramble, with a reader and a placer per side; two enemy
 * variants first remove a selecting argument so that the rest stands where the readers expect it.
 * Commands that take several frames yield with a continuation, whose poll function returns
 * kContinuationWaiting until the appear queue or the sortie screen is done.
 */
#include "script/entry/entry_commands.h"

#include <cstring>
#include <span>

#include <lua.hpp>

#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_parts.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/enemy_placement.h"
#include "script/entry/appear_queue.h"
#include "script/entry/entry_tables.h"
#include "script/entry/sortie_screens.h"
#include "script/entry/squad_placement.h"
#include "script/entry/unit_entry_executor.h"
#include "script/entry/unit_entry_model.h"
#include "script/event_view_record.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_record_table.h"
#include "script/map_position.h"
#include "rules/providers/operation_display.h"
#include "data/providers/pending_effects.h"

namespace {

constexpr int32_t kDefaultAppear = 1;
constexpr int32_t kDefaultSearch = 1;
constexpr int32_t kHardDifficulty = 1;
constexpr int32_t kDeployedPlayers = 1;
constexpr int32_t kDeployedSortie = 4;
constexpr int32_t kDeployedCarrier = 8;
// The fewest values a record of each table takes: a table cannot hold more records than its values allow.
constexpr int64_t kEntryValuesPerRecord = 19;
constexpr int64_t kPlayerValuesPerRecord = 27;

struct ScrambleOptions {
    int32_t appear = kDefaultAppear;
    MapPosition offset;
    bool noSearch = false;
};

// Arguments 2 to 4; an option is read only when every option before it is present.
ScrambleOptions ReadScrambleOptions(lua_State* state) {
    ScrambleOptions options;
    if (lua_isnoneornil(state, 2)) return options;
    options.appear = ScriptIntArg(state, 2);
    if (lua_isnoneornil(state, 3)) return options;
    options.offset = UnpackMapPosition(ScriptIntArg(state, 3));
    // Keeps the low 16 bits as a signed value, so an unpacked y of 65535 becomes -1 and the offset
    // can point either way.
    options.offset.y = static_cast<int16_t>(options.offset.y);
    if (lua_isnoneornil(state, 4)) return options;
    // Only the value 1 keeps the search; 0 or another number turns it off, while a missing
    // argument leaves it on.
    options.noSearch = ScriptIntArg(state, 4) != kDefaultSearch;
    return options;
}

uint8_t PollSquadAppear(TQLuaMng*) { return PollAppearQueue() ? kContinuationWaiting : 0; }
const ScriptContinuation kSquadAppearWait{PollSquadAppear};

// Only the step result 1 ends the wait; another value keeps the script suspended for the next
// poll.
uint8_t PollSortiePreparation(TQLuaMng*) { return StepRobotSortie() == 1 ? 0 : kContinuationWaiting; }
const ScriptContinuation kSortiePreparationWait{PollSortiePreparation};
uint8_t PollCarrierSortie(TQLuaMng*) { return StepMotherSortie() == 1 ? 0 : kContinuationWaiting; }
const ScriptContinuation kCarrierSortieWait{PollCarrierSortie};

int32_t ReadEntries(lua_State* state, std::span<UnitEntryRecord> records) {
    return ReadUnitEntryTable(state, records, nullptr);
}
int32_t ReadPlayers(lua_State* state, std::span<PlayerPlacementRecord> records) {
    return ReadPlayerPlacementTable(state, records);
}
int32_t ReadEnemies(lua_State* state, std::span<EnemyPlacementRecord> records) {
    return ReadEnemyPlacementTable(state, records);
}

// A scramble: the placement table and its options read, the squads placed (appearing at once while the event is
// skipped), the side's deployment bit set; waits while the squads appear.
template <class Record, class Read, class Place>
int RunScramble(lua_State* state, int64_t valuesPerRecord, Read read, Place place, int32_t deployed) {
    PrepareRosterForEntries();
    const std::span<Record> records = ReadTableRecords<Record>(state, valuesPerRecord, read);
    ScrambleOptions options = ReadScrambleOptions(state);
    EndScriptArgs(state);
    // An empty table places nothing and leaves the deployment bits untouched.
    if (records.empty()) return 0;
    if (IsEventSkipping()) options.appear = 0;
    const bool appearing = place(std::span<const Record>(records), options);
    // The records are given back before the possible yield, so the place function must not keep
    // pointers to them.
    ReleaseTableRecords(records);
    SetDeploymentBits(deployed);
    return appearing ? YieldWithContinuation(state, kSquadAppearWait) : 0;
}

// Needs the table at stack position 1 and the options from position 2, because the reader and
// ReadScrambleOptions use fixed positions.
int RunEnemyScramble(lua_State* state) {
    return RunScramble<EnemyPlacementRecord>(
        state, kEnemyPlacementValuesPerRecord, ReadEnemies,
        [](std::span<const EnemyPlacementRecord> records, const ScrambleOptions& options) {
            return PlaceEnemySquads(records, options.appear, options.offset.x, options.offset.y, options.noSearch);
        },
        kDeployedEnemies);
}

void OpenSortieScreen(lua_State* state, SortieSetup& setup) {
    ReadSortieTable(state, setup);
    EndScriptArgs(state);
    // While the event is skipped, pending effects are completed before the caller starts the
    // screen.
    if (IsEventSkipping()) CompletePendingEffects();
}

}  // namespace

int ScPlayerEntry(lua_State* state) {
    PrepareRosterForEntries();
    int32_t entrySet = -1;
    // The empty span makes this a first pass that fetches the entry set; the second pass below
    // fills the records and does not ask for the set.
    ReadUnitEntryTable(state, {}, &entrySet);
    const std::span<UnitEntryRecord> records =
        ReadTableRecords<UnitEntryRecord>(state, kEntryValuesPerRecord, ReadEntries);
    if (records.empty()) return 0;
    EndScriptArgs(state);
    // Read now because the records are released before the result is pushed.
    const int32_t notify = records[0].notify;
    ExecuteUnitEntries(records.data(), static_cast<int>(records.size()), entrySet, 1);
    ReleaseTableRecords(records);
    return PushScriptTruth(state, notify != 0);
}

// The entry table runs once per entry set: nothing when it holds no entry or its set has run already, else 1 when
// the executor started a layer change on the map, 0 when not.
int ScConditionalPlayerEntry(lua_State* state) {
    int32_t entrySet = -1;
    const int32_t count = ReadUnitEntryTable(state, {}, &entrySet);
    // The range test comes first so the shift stays within the mask; set 3 tests bit value 8, and
    // a set left at -1 never counts as run.
    const bool setHasRun = entrySet >= 0 && entrySet < kEntrySetCount && (GetEntrySetMask() & (1u << entrySet)) != 0;
    if (count <= 0 || setHasRun) {
        EndScriptArgs(state);
        return 0;
    }
    PrepareRosterForEntries();
    const std::span<UnitEntryRecord> records =
        ReadTableRecords<UnitEntryRecord>(state, kEntryValuesPerRecord, ReadEntries);
    EndScriptArgs(state);
    if (records.empty()) return 0;
    const bool placed = ExecuteUnitEntries(records.data(), static_cast<int>(records.size()), entrySet, 1);
    ReleaseTableRecords(records);
    return PushScriptTruth(state, placed);
}

int ScPlayerScramble(lua_State* state) {
    return RunScramble<PlayerPlacementRecord>(
        state, kPlayerValuesPerRecord, ReadPlayers,
        [](std::span<const PlayerPlacementRecord> records, const ScrambleOptions& options) {
            return PlacePlayerSquads(records, options.appear, options.offset.x, options.offset.y, false,
                                     options.noSearch);
        },
        kDeployedPlayers);
}

int ScEnemyScramble(lua_State* state) { return RunEnemyScramble(state); }

int ScEnemyEitherScramble(lua_State* state) {
    // Positions 1 and 2 hold two tables: the first is used in game mode kind 1, the second
    // otherwise. Removing the other one shifts the options down to position 2 onward.
    lua_remove(state, IsGameModeKind(kHardDifficulty) ? 2 : 1);
    return RunEnemyScramble(state);
}

int ScEnemyScrambleMode(lua_State* state) {
    if (!IsGameModeKind(ScriptIntArg(state, 2))) {
        EndScriptArgs(state);
        return 0;
    }
    // With the mode number gone, the options that followed it move from position 3 to position 2,
    // where they are expected.
    lua_remove(state, 2);
    return RunEnemyScramble(state);
}

int ScGoReadyB(lua_State* state) {
    SortieSetup setup;
    OpenSortieScreen(state, setup);
    // For a negative operation number BuildStageOperation runs before the screen starts, with a
    // pushed 0 on the stack; EndScriptArgs is then called a second time, before the yield.
    if (GetOperationNumber() < 0) {
        lua_pushinteger(state, 0);
        BuildStageOperation(state, 0);
        EndScriptArgs(state);
    }
    // The mark of a flow resumed from a save counts for this preparation only.
    SortieFunction& function = GetEventViewRecord().sortieFunction;
    const uint8_t resumed = function.resumed;
    function.resumed = 0;
    StartRobotSortie(setup, resumed);
    SetDeploymentBits(kDeployedSortie);
    return YieldWithContinuation(state, kSortiePreparationWait);
}

int ScGoMotherB(lua_State* state) {
    SortieSetup setup;
    OpenSortieScreen(state, setup);
    StartMotherSortie(setup);
    SetDeploymentBits(kDeployedCarrier);
    return YieldWithContinuation(state, kCarrierSortieWait);
}

int ScGoReadyFuncStart(lua_State* state) {
    SortieFunction& function = GetEventViewRecord().sortieFunction;
    char name[kSortieFunctionNameSize] = {};
    // Read into a local buffer so that a failed read leaves the registered function as it was.
    const bool named = ScriptTextArg(state, 1, name, sizeof(name));
    EndScriptArgs(state);
    if (!named) return 0;
    // Copies the full array, zero fill included; the local buffer must be at least as large as
    // function.name.
    std::memcpy(function.name, name, sizeof(function.name));
    function.registered = 1;
    lua_pushstring(state, function.name);
    return 1;
}

int ScPartsMove(lua_State* state) {
    char first[64] = {};
    char second[64] = {};
    ScriptTextArg(state, 1, first, sizeof(first));
    // Only a real string counts; a number in second place is treated as no second robot.
    const bool hasSecond = lua_type(state, 2) == LUA_TSTRING && ScriptTextArg(state, 2, second, sizeof(second));
    EndScriptArgs(state);
    vela::mt::Coordinator* from = FindCoordinatorByRobotId(RobotIdFromName(first));
    if (from == nullptr || from->robot == nullptr) return 0;
    vela::mt::Coordinator* to = hasSecond ? FindCoordinatorByRobotId(RobotIdFromName(second)) : nullptr;
    // A second robot that was not given or has no unit leads to the take-off branch, where values
    // are recomputed only when TakeOffParts reports true.
    if (to != nullptr) {
        MovePartsToUnit(from, to);
    } else if (TakeOffParts(from->robot, true)) {
        // Nowhere to go: the parts are only taken off, back to the stock.
        RecomputeParameters(from, kRecomputeAll);
    }
    return 0;
}

int ScElementChange(lua_State* state) {
    // The arguments are read and nothing is changed.
    ScriptIntArg(state, 1);
    ScriptIntArg(state, 2);
    ScriptIntArg(state, 3);
    char pilot[64] = {};
    ScriptTextArg(state, 4, pilot, sizeof(pilot));
    EndScriptArgs(state);
    return 0;
}
