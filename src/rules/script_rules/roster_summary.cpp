/*
 * Collects units into temporary lists and folds them into totals, an ace pilot or a save summary,
 * and also applies two roster-wide changes. BuildSaveSummary fills the block inside the data
 * model's state that GetSaveSummary exposes, and takes its ace from FindAcePilot. SetZenoxFlag
 * changes its flag and then refreshes the fixed pilots. RemapPilotAndRobotBgm works on the master
 * rows instead of units, general replacements first and fixed ones last.
 */
#include "rules/script_rules/roster_summary.h"

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_registry.h"
#include "rules/providers/bgm_alternates.h"
#include "music/slots/bgm_slots.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "base/text_utils.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

using vela::mt::Coordinator;

constexpr uint32_t kNoAceFlag = 1u << 17;
constexpr uint32_t kNoOwnBgmFlag = 1u << 14;
constexpr uint64_t kPilotDistinctPlayerMask = 0x8000000000000807ull;
constexpr int kZenoxGameFlag = 33;
constexpr int kZenoxProgressBit = 13;
constexpr const char* kNoAceName = "ーーーー";

// The fixed BGM reassignments: the robot and the weapon indexes (none: every weapon).
constexpr int32_t kBgm6Robot = 0x03000802;
constexpr int kBgm6Weapons[] = {7, 8};
constexpr int16_t kBgm6 = 6;
constexpr int32_t kBgm57Robot = 0x15D00017;
constexpr int16_t kBgm57 = 57;

// Visits the units in list order; a visitor's return only skips to the next unit and cannot end
// the walk.
template <class Visit>
void ForEachUnit(CoordinatorListMng& list, Visit visit) {
    vela::mt::ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) visit(unit);
}

// Whether candidate a beats the best so far b (a later unit wins only when strictly better).
bool IsBetterAce(const PilotObject* a, const PilotObject* b) {
    // Reads both runtime records and name records without checks, so the caller must have tested
    // them. With 50 kills each, 1200 experience beats 1000; with that equal too, sort value 3
    // beats 7.
    const int32_t killsA = a->data->killCount;
    const int32_t killsB = b->data->killCount;
    if (killsA != killsB) return killsA > killsB;
    if (a->data->experience != b->data->experience) return a->data->experience > b->data->experience;
    return a->data->nameRecord->sortValue < b->data->nameRecord->sortValue;
}

std::span<WeaponRow> WeaponsOf(int32_t robotId) {
    WeaponSet* set = FindWeaponOneRecord(robotId);
    // A missing set, missing rows or a count of 0 or less gives an empty span, so loops over it do
    // nothing and the cast below never sees a negative count.
    if (set == nullptr || set->entries == nullptr || set->count <= 0) return {};
    return {set->entries, static_cast<std::size_t>(set->count)};
}

// The BGM id of a robot's theme slot and of a weapon's slot become their alternates where one exists.
void ThemeToAlternate(const RobotDefinition* robot) {
    const int32_t alternate = GetBgmAlternateId(GetRobotThemeBgmId(robot));
    // An answer of -1 means there is no alternate, and the slot keeps its id.
    if (alternate != -1) SetRobotThemeBgmId(robot, alternate);
}
void WeaponToAlternate(const WeaponRecord* weapon) {
    const int32_t alternate = GetBgmAlternateId(GetWeaponBgmId(weapon));
    if (alternate != -1) SetWeaponBgmId(weapon, alternate);
}

}  // namespace

int32_t GetStageKillTotal() {
    CoordinatorListMng list;
    CollectUnitsWithMask800(list);
    int32_t total = 0;
    ForEachUnit(list, [&](Coordinator* unit) {
        // Adds killCount2, not the killCount that ranks the ace; units without a pilot record add
        // nothing.
        if (const PilotData* pilot = PilotRecordOf(unit)) total += pilot->killCount2;
    });
    return total;
}

PilotObject* FindAcePilot() {
    if ((GetDataModelState().gameStateFlags & kNoAceFlag) != 0) return nullptr;
    CoordinatorListMng list;
    CollectFlaggedUnits(list);
    PilotObject* best = nullptr;
    ForEachUnit(list, [&](Coordinator* unit) {
        PilotObject* pilot = unit->pilot;
        // Establishes what IsBetterAce needs, for the candidate now and for the best pilot later.
        if (pilot == nullptr || pilot->data == nullptr || pilot->data->nameRecord == nullptr) return;
        // Pilots without kills are skipped, so a roster with no kills yields null instead of a
        // winner by experience.
        if (pilot->data->killCount == 0) return;
        if (best == nullptr || IsBetterAce(pilot, best)) best = pilot;
    });
    return best;
}

SaveSummary& GetSaveSummary() {
    // Views the state's storage as the summary, so writes through the reference change the state
    // directly. The size assertion in the header must keep holding for this.
    return *reinterpret_cast<SaveSummary*>(GetDataModelState().saveSummary);
}

bool BuildSaveSummary() {
    rask::mt::RebuildPartyLists();
    SaveSummary& summary = GetSaveSummary();
    // Clears the whole block first, so no text from an earlier, longer name or title remains
    // behind the new one.
    std::memset(&summary, 0, sizeof summary);
    const GameProgress& progress = GetGameProgress();
    summary.valid = 1;
    summary.money = progress.carryMoney;
    summary.chips = progress.carryChips;
    // With a last number of 60, scenario 60 is stored as 59; a scenario counter of 45 then makes
    // the shown number 45.
    summary.scenarioNumber = std::min(GetScenarioNumber("_now_"), GetLastScenarioNumber() - 1);
    summary.scenarioShown = std::min(summary.scenarioNumber, GetDataModelState().scenarioCounter);

    CoordinatorListMng list;
    // These values and the dash name stay in place when no unit is collected.
    summary.pilotCount = -1;
    summary.killRankCount = -1;
    summary.aceKills = -1;
    StrCopyBoundedAlt(summary.aceName, kNoAceName, sizeof summary.aceName);
    if (CollectFlaggedUnits(list) > 0) {
        summary.pilotCount = list.Count();
        // Counting must start from 0, since the -1 set above would make the result one too low.
        summary.killRankCount = 0;
        ForEachUnit(list, [&](Coordinator* unit) {
            if (const PilotData* pilot = PilotRecordOf(unit); pilot != nullptr && pilot->killRank != 0) {
                ++summary.killRankCount;
            }
        });
        // There can be units but no ace, when the ace flag is set or nobody has kills; aceKills
        // then stays -1 beside a real pilot count.
        if (const PilotObject* ace = FindAcePilot()) {
            summary.aceKills = ace->data->killCount;
            const char* name = ace->data->nameRecord->texts[0];
            StrCopyBoundedAlt(summary.aceName, name != nullptr ? name : kNoAceName, sizeof summary.aceName);
        }
    }
    FormatScenarioTitle("_now_", summary.title, sizeof summary.title);
    return true;
}

void SetZenoxFlag(bool on) {
    if (on) {
        GameFlagSet(kZenoxGameFlag);
        SetProgressBit32(kZenoxProgressBit);
    } else {
        // Switching off leaves the progress bit as it was. The flag changes before the refresh
        // below, so whatever reads it there sees the new state.
        GameFlagClear(kZenoxGameFlag);
    }
    CoordinatorListMng list;
    CollectUnitsByMask(GetMainUnitList(), list, kPilotDistinctPlayerMask, nullptr);
    ForEachUnit(list, [](Coordinator* unit) {
        PilotObject* pilot = unit->pilot;
        if (pilot == nullptr || pilot->definition == nullptr || (pilot->definition->flags & kPilotFixed) == 0) return;
        RefreshPilotFromDefinition(pilot, kRefreshAll);
        // Adding 0 gains nothing; it brings the current value back within its limits, and so must
        // follow the refresh that may move them.
        AddPilotSp(pilot, 0);
        AddPilotWill(pilot, 0);
    });
}

void RemapPilotAndRobotBgm() {
    RobotDefinition* begin = nullptr;
    RobotDefinition* end = nullptr;
    // Without a robot table the fixed reassignments are skipped as well.
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetRobotTable(begin, end)) return;
    for (const RobotDefinition* robot = begin; robot != end; ++robot) {
        ThemeToAlternate(robot);
        for (const WeaponRow& weapon : WeaponsOf(robot->robotId)) WeaponToAlternate(&weapon.record);
    }
    const std::span<WeaponRow> weapons6 = WeaponsOf(kBgm6Robot);
    // Each index is checked against the real row count: a set of eight weapons changes only index
    // 7, and a missing set changes none.
    for (int index : kBgm6Weapons) {
        if (static_cast<std::size_t>(index) < weapons6.size()) {
            SetWeaponBgmId(&weapons6[static_cast<std::size_t>(index)].record, kBgm6);
        }
    }
    // The fixed ids come after the general pass; in the other order that pass could replace them
    // with alternates.
    SetRobotThemeBgmId(FindRobotMasterRecord(kBgm57Robot), kBgm57);
    for (const WeaponRow& weapon : WeaponsOf(kBgm57Robot)) SetWeaponBgmId(&weapon.record, kBgm57);
}

// The units and keys are ignored, so one flag decides for every pairing.
bool IsOwnBattleBgmAllowed(const Coordinator*, const Coordinator*, int32_t, int32_t) {
    // The listed-pilot and listed-pair exceptions of a set flag have no entries.
    return (GetDataModelState().gameStateFlags & kNoOwnBgmFlag) == 0;
}
