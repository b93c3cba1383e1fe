// The think routines: the setup of a unit's turn (record switch, turn gate, whether it may move), the candidate list
// narrowed step by step to one target by the record's preferences, and the two steps of map-weapon thinking.
#include "ai/think/think_routines.h"

#include "ai/turn/ai_components.h"
#include "ai/ai_facade.h"
#include "ai/turn/ai_routines.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/think/candidate_list_ops.h"
#include "ai/think/map_weapon_thinking.h"
#include "ai/cells/move_map.h"
#include "ai/think/move_range_probe.h"
#include "ai/think/stable_insertion_sort.h"
#include "ai/weapons/weapon_criteria.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/ai/collect_defenders.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>
#include <array>

namespace {

using vela::mt::CListUnit;
using vela::mt::Coordinator;

// Turn gates of a think record.
constexpr int32_t kGateStay = 0;
constexpr int32_t kGateOpen = 1;
// Holds the unit until the saved data reports it engaged. Gates other than 0, 1 and 15 are
// compared with the unit's think count.
constexpr int32_t kGateUntilEngaged = 15;
// Preference modes of a think record.
constexpr int32_t kPreferCarrier = 1;
constexpr int32_t kPreferSlowest = 2;
constexpr int32_t kPreferStatus = 3;
constexpr int32_t kPreferRandom = 4;
constexpr int32_t kPreferPilotFlag = 5;
// Focus groups and the key of a candidate no group member chose.
constexpr int32_t kLastFocusGroup = 15;
// Has to stay above every member's value plus one, so that candidates nobody chose sort behind the
// chosen ones.
constexpr int32_t kNotChosenByGroup = 32000;
// The acted marker of a unit that has decided an attack.
constexpr uint16_t kActed = 1;
// Robot choices of a think record.
constexpr int32_t kChooseOwnRobot = 0;
constexpr int32_t kChooseOnlyMember = 1;
constexpr int32_t kChooseWeakestMember = 2;

// Set by ThinkPrepareMapWeapon and read by ThinkDecideMapWeapon; it stays false unless the whole
// preparation succeeds.
bool g_mapWeaponReady = false;

// Null both without a manager and without a current record, so callers need a single test before
// reading the preferences.
const CAiSrcDataManager* CurrentRecordSource() {
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    return source != nullptr && source->Current() != nullptr ? source : nullptr;
}

// Only ever sets the stay flag, so the caller must clear it first. A gate already open in the
// saved data, or a think count of -1, leaves the unit free.
void ApplyTurnGate(Coordinator* unit, const CAiSrcDataManager& source) {
    const CAiSaveDataManager* saved = CAiSaveDataManager::Instance();
    if (unit == nullptr || saved == nullptr || saved->IsGateOpen(unit)) return;
    const int32_t count = saved->GetThinkCount(unit);
    if (count == -1 || source.Current() == nullptr) return;
    const int32_t gate = source.GetTurnGate();
    switch (gate) {
        case kGateStay: SetAiWorkFlag(kAiStayThisTurn, true); break;
        case kGateOpen: break;
        case kGateUntilEngaged:
            if (!saved->IsEngaged(unit)) SetAiWorkFlag(kAiStayThisTurn, true);
            break;
        default:
            // With gate 3, think counts 0 and 1 hold the unit (1 < 3, 2 < 3); at count 2 the test
            // fails and the gate is recorded as open, so the check at the top ends later calls
            // early.
            if (count + 1 < gate) {
                SetAiWorkFlag(kAiStayThisTurn, true);
            } else {
                saved->SetGateOpen(unit);
            }
            break;
    }
}

// The focus-group members that attacked: their robot value (byte 46 of the robot data) for each target they chose.
struct GroupMember {
    Coordinator* unit;
    int32_t value;
};
constexpr int32_t kMaxGroupMembers = vela::mt::kUnitListCapacity;

// Gathers the AI units with spent actions whose group number matches and whose record carries the
// acted marker. The group number comes from the saved data when that exists, otherwise from the
// unit's own record. The walk stops when the array is full.
int32_t CollectActedGroupMembers(int32_t group, std::array<GroupMember, kMaxGroupMembers>& out) {
    const CAiSaveDataManager* saved = CAiSaveDataManager::Instance();
    int32_t n = 0;
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); unit != nullptr && n < kMaxGroupMembers; unit = it.Next()) {
        const RobotGroupRecord* record = unit->GetGroupRecord();
        if (record == nullptr || !vela::mt::IsAiControlledWithActionsSpent(unit)) continue;
        const int32_t flags1 = saved != nullptr ? saved->GetAiFlags1(unit) : record->aiValue1;
        if (flags1 != group || record->aiResult != kActed) continue;
        // A member without robot data still counts, with value 0.
        const int32_t value = unit->robot != nullptr && unit->robot->data != nullptr ? unit->robot->data->value16 : 0;
        out[static_cast<std::size_t>(n++)] = GroupMember{unit, value};
    }
    return n;
}

}  // namespace

bool IsMapWeaponReady() { return g_mapWeaponReady; }

// The record is switched before the gate is applied, so the gate comes from the record that is now
// current. The stay flag is cleared in between, which keeps a hold from an earlier setup from
// reaching this unit.
int32_t ThinkSetup(CListUnit*) {
    CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    if (source != nullptr && source->HasAlternatives()) source->SwitchRecordIfDue();
    SetAiWorkFlag(kAiStayThisTurn, false);
    Coordinator* unit = GetAiWork().currentUnit;
    if (source != nullptr) ApplyTurnGate(unit, *source);
    if (IsMovingAllowed() && unit != nullptr) {
        // Without a move map the unit is held, just as with too few cells or an order already
        // reached.
        CAiMoveMapManager* moveMap = FindCAiMoveMapManager();
        if (moveMap == nullptr || moveMap->HasFewCells(unit) || (source != nullptr && source->IsOrderReached())) {
            SetAiWorkFlag(kAiStayThisTurn, true);
        }
    }
    return kRoutineDone;
}

// The larger of the reach from the present cell and the reach after moving. With reach 5,
// after-move reach 3 and a farthest move of 4 the result is 7; when the unit cannot move it is 5.
int32_t AiStrikeReach(Coordinator* unit, RobotObject* robot) {
    int32_t reach = 0;
    int32_t afterMove = 0;
    AiWeaponReach(unit, robot, reach, afterMove);
    CAiMoveMapManager* moveMap = FindCAiMoveMapManager();
    if (moveMap != nullptr && IsMovingAllowed() && unit != nullptr && !moveMap->HasFewCells(unit)) {
        return std::max(reach, moveMap->MaxDistance() + afterMove);
    }
    return std::max(reach, afterMove);
}

// Fills the list from the map and limits it by distance only when the record asks for that or the
// unit may not move.
void BuildTargetsInReach(CListUnit* candidates) {
    Coordinator* unit = GetAiWork().currentUnit;
    if (candidates == nullptr || !candidates->FillFromMap(unit, nullptr)) return;
    const CAiSrcDataManager* source = CurrentRecordSource();
    if (source == nullptr || (!source->HasFlag(kThinkWithinReachOnly) && IsMovingAllowed())) return;
    if (unit->robot == nullptr) return;
    const int32_t reach = AiStrikeReach(unit, unit->robot);
    // A reach of 0 gives no distance to filter by, so the list stays whole.
    if (reach == 0) return;
    // When the distance filter reports failure, the nearest candidates are kept instead, so the
    // unit still has something to head for.
    if (!KeepWithinDistance(candidates, unit, reach)) KeepNearest(candidates, unit);
}

// Each step narrows what the one before left: preference mode, focus group, then hit chance. Hit
// chance comes last, so weapons are tested only against the remaining candidates.
int32_t ThinkBuildTargets(CListUnit* candidates) {
    BuildTargetsInReach(candidates);
    const CAiSrcDataManager* source = CurrentRecordSource();
    if (candidates == nullptr || candidates->GetCount() <= 0 || source == nullptr) return kRoutineDone;
    Coordinator* unit = GetAiWork().currentUnit;
    // If the list cannot be rebuilt the preference is skipped, but the focus group below is still
    // tried.
    if (const int32_t mode = source->GetPreferMode(); mode != 0 && RebuildCandidatesIfEmpty(candidates)) {
        switch (mode) {
            case kPreferCarrier: PreferKey7(candidates, unit); break;
            case kPreferSlowest: PreferLowestMovement(candidates); break;
            case kPreferStatus: PreferKey12(candidates, unit); break;
            case kPreferRandom: PickRandomCandidate(candidates); break;
            case kPreferPilotFlag: PreferKey13(candidates, unit); break;
            default: break;
        }
    }
    if (const int32_t group = source->GetFocusGroup(); group != 0) PreferFocusGroup(candidates, group);
    if (source->GetReachLevel() != 0) {
        if (!RebuildCandidatesIfEmpty(candidates)) return kRoutineDone;
        KeepByHitChance(candidates);
    }
    return kRoutineDone;
}

// Steers the unit toward targets that members of the group have already attacked. When no
// candidate matches, the list keeps its length, although its sort values have been overwritten.
void PreferFocusGroup(CListUnit* candidates, int32_t group) {
    if (candidates == nullptr || group < 1 || group > kLastFocusGroup) return;
    // Shared by all calls; only the first memberCount entries belong to the current one.
    static std::array<GroupMember, kMaxGroupMembers> members{};
    const int32_t memberCount = CollectActedGroupMembers(group, members);
    if (memberCount == 0 || !RebuildCandidatesIfEmpty(candidates)) return;
    const std::span<GroupMember> acted(members.data(), static_cast<std::size_t>(memberCount));
    StableInsertionSort(acted, [](const GroupMember& a, const GroupMember& b) { return a.value < b.value; });
    int32_t chosen = 0;
    for (int32_t i = 0; i < candidates->GetCount(); ++i) {
        candidates->SetValue(i, kNotChosenByGroup);
        Coordinator* candidate = candidates->GetUnit(i);
        const RobotGroupRecord* record = candidate != nullptr ? candidate->GetGroupRecord() : nullptr;
        if (record == nullptr || record->aiMarker != group) continue;
        const int32_t robotId = Coordinator::GetRobotId(candidate);
        const int32_t pilotId = Coordinator::GetPilotId(candidate);
        // The members sorted by robot value: the first that chose this candidate gives its key.
        for (const GroupMember& member : acted) {
            const RobotGroupRecord* own = member.unit->GetGroupRecord();
            // The members' records name their target by robot and pilot id, so both ids must
            // match.
            if (own->targetRobotId != robotId || own->targetPilotId != pilotId) continue;
            // The value is shifted by one, so 0 becomes key 1. A negative value gives no key, and
            // the search still ends at this member without asking the next.
            if (member.value >= 0) {
                candidates->SetValue(i, member.value + 1);
                ++chosen;
            }
            break;
        }
    }
    // With two chosen out of five, keys such as 21 and 31 sort ahead of three entries of 32000,
    // and the cut to two keeps just the chosen ones.
    if (chosen > 0) {
        candidates->SortByValue(true, -1);
        candidates->Truncate(chosen);
    }
}

// Does nothing unless the probe already exists and the record sets a reach level.
void KeepByHitChance(CListUnit* candidates) {
    Coordinator* unit = GetAiWork().currentUnit;
    const CAiSrcDataManager* source = CurrentRecordSource();
    AiMoveRangeProbe* probe = FindAiMoveRangeProbe();
    if (candidates == nullptr || unit == nullptr || unit->robot == nullptr || source == nullptr || probe == nullptr) {
        return;
    }
    const int32_t level = source->GetReachLevel();
    if (level == 0) return;
    // Level 1 asks for 40, level 2 for 60 and any other non-zero level for 80.
    const int32_t threshold = level == 1   ? kHitThresholdLow
                              : level == 2 ? kHitThresholdMiddle
                                           : kHitThresholdHigh;
    // Must come before the loop: it resets the probe's level, which then builds up over all
    // candidates.
    probe->Prepare(unit);
    int32_t reached = 0;
    for (int32_t i = 0; i < candidates->GetCount(); ++i) {
        Coordinator* target = candidates->GetUnit(i);
        if (target == nullptr) continue;
        const CAiTargetRecord context{unit, unit->robot, target, target->robot};
        // A target without a robot gives -1 and is not counted. Lower thresholds are allowed, so a
        // strict record can still settle for 60 or 40.
        if (probe->Evaluate(context, *candidates->GetEntry(i), threshold, true) == 1) ++reached;
    }
    // When no candidate was reached, the list stays whole rather than becoming empty.
    if (reached == 0) return;
    // The final level applies to earlier candidates too. If the first reached 60 with a chance of
    // 65 and a later one reached 80, the limit passed on is 80, above the first one's 65.
    if (probe->level > 0) KeepAtLeastHitChance(candidates, probe->level);
    KeepMarked(candidates);
}

// Narrows to the top ties only when the can-attack measure counts at least one candidate;
// otherwise no candidate is dropped.
int32_t ThinkPreferDestroyable(CListUnit* candidates) {
    if (!RebuildCandidatesIfEmpty(candidates)) return kRoutineDone;
    if (candidates->EvaluateSortCount(vela::mt::kMeasureCanAttack, false, nullptr, -1) > 0) {
        candidates->KeepTopTies();
    }
    return kRoutineDone;
}

// Hit points are judged before distance, so the nearest is picked only among those the first step
// kept. Lists of one or none are left alone.
int32_t ThinkPreferWeakestNearest(CListUnit* candidates) {
    if (candidates == nullptr || candidates->GetCount() <= 1) return kRoutineDone;
    KeepLowestHp(candidates, 1);
    candidates->KeepNearest(GetAiWork().currentUnit);
    return kRoutineDone;
}

// The narrowing this routine was meant for never takes effect: it leaves the candidates as they are.
int32_t ThinkKeepStrikableHere(CListUnit*) { return kRoutineDone; }

int32_t ThinkPreferNearest(CListUnit* candidates) {
    KeepNearestOne(candidates, GetAiWork().currentUnit);
    return kRoutineDone;
}

int32_t ThinkPreferLowestHp(CListUnit* candidates) {
    if (candidates != nullptr && candidates->GetCount() > 1) candidates->EvaluateSortKeepTop(vela::mt::kMeasureHp, true, nullptr);
    return kRoutineDone;
}

int32_t ThinkPickRandom(CListUnit* candidates) {
    PickRandomCandidate(candidates);
    return kRoutineDone;
}

int32_t ThinkEnd(CListUnit*) { return kRoutineDone; }

// Stores the robot to attack in the entry's second field; when it returns false that field is
// untouched. Special weapons, a record with an attack tag and a missing record source all take the
// unit's own robot, whatever the choice says.
bool ChooseTargetRobot(vela::mt::ListEntry* entry, const WeaponRecord* weapon) {
    Coordinator* unit = entry != nullptr ? static_cast<Coordinator*>(entry->element) : nullptr;
    if (weapon == nullptr || unit == nullptr || unit->robot == nullptr) return false;
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    const int32_t choice = source != nullptr ? source->GetRobotChoice() : kChooseOwnRobot;
    if (IsWeaponSpecial(weapon) || (source != nullptr && source->GetAttackTag() != 0) || choice == kChooseOwnRobot) {
        entry->second = unit->robot;
        return true;
    }
    if (choice != kChooseOnlyMember && choice != kChooseWeakestMember) return false;
    std::array<Coordinator*, kMaxDefenders> members{};
    // The defenders are collected for the acting unit and this weapon's slot, so the outcome can
    // differ from weapon to weapon.
    const int32_t n = CollectDefenders(GetAiWork().currentUnit, unit, weapon->slotNumber, members);
    if (choice == kChooseOnlyMember) {
        if (n <= 0) return false;
        // A lone defender is attacked directly; with several, the unit's own robot is taken, and
        // with none the choice fails.
        entry->second = n == 1 ? members[0]->robot : unit->robot;
        return true;
    }
    entry->second = unit->robot;
    if (n > 1) {
        StableInsertionSort(std::span<Coordinator*>(members.data(), static_cast<std::size_t>(n)),
                            [](Coordinator* a, Coordinator* b) { return AiGetUnitHp(a) < AiGetUnitHp(b); });
        // Only a strictly weakest member replaces the unit's own robot: 300 against 500 picks the
        // first, while 300 against 300 keeps the default.
        if (AiGetUnitHp(members[0]) < AiGetUnitHp(members[1])) entry->second = members[0]->robot;
    }
    return true;
}

// The ready flag and the held aims are reset before any test, so an early return cannot leave
// results of a previous unit for ThinkDecideMapWeapon.
int32_t ThinkPrepareMapWeapon(CListUnit* candidates) {
    g_mapWeaponReady = false;
    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::FindCMapAttackResultHolder();
    if (holder != nullptr) holder->Clear();
    Coordinator* unit = GetAiWork().currentUnit;
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    if (CurrentRecordSource() == nullptr || unit == nullptr || unit->robot == nullptr ||
        !weapons->FillUsableMapWeapons(unit, IsAiDestinationDecided())) {
        return kRoutineDone;
    }
    bool hasMapWeapon = false;
    for (int32_t i = 0; i < weapons->GetCount() && !hasMapWeapon; ++i) {
        hasMapWeapon = GetMapWeaponKind(weapons->GetWeapon(i)) != 0;
    }
    if (!hasMapWeapon || candidates == nullptr) return kRoutineDone;
    ns_Mt::CInfluenceMap* influence = GetCInfluenceMap();
    // The candidate list is borrowed here to hand all map units to the influence map.
    if (candidates->FillAllMapUnits() && influence->Build(unit, candidates)) {
        if (IsMovingAllowed() && !IsAiDestinationDecided()) {
            CAiMoveMapManager* moveMap = GetCAiMoveMapManager();
            const int32_t reach = moveMap->IsBuilt() ? moveMap->ReachCount() : moveMap->Build(unit);
            // A unit that may still move needs at least one reachable cell; a unit that stays put
            // is ready as soon as the influence map is built.
            g_mapWeaponReady = !(weapons->GetCount() > 0 && reach < 1);
        } else {
            g_mapWeaponReady = true;
        }
    }
    // Emptied again so that the borrowed units are not taken for attack candidates afterwards.
    candidates->Clear();
    return kRoutineDone;
}

// Handles one weapon per call and asks to be called again while more remain. With three weapons,
// the first two calls evaluate and drop one each, and the third evaluates the last and takes the
// best aim held over all three. The shared weapon list must stay as the preparation left it until
// then.
int32_t ThinkDecideMapWeapon(CListUnit*) {
    const CAiSrcDataManager* source = CurrentRecordSource();
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    const int32_t n = weapons->GetCount();
    if (!g_mapWeaponReady || source == nullptr || n < 1 || GetMapWeaponKind(weapons->GetWeapon(0)) == 0) {
        return kRoutineDone;
    }
    // The return value is not needed, since an acceptable aim shows up in the holder.
    ns_Mt::GetCMapAttackThinker()->Evaluate(weapons->GetWeapon(0), source->GetMapWeaponMinHostile(),
                                            source->GetMapWeaponOthersLimit());
    if (n != 1) {
        weapons->DropFirst(0, 1);
        return kRoutineAgain;
    }
    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::GetCMapAttackResultHolder();
    AiMapWeaponRecord record;
    ns_Mt::MapAttackCandidate scratch{};
    // With no aim held, no map-weapon attack is set.
    if (holder->Count() > 0 && holder->Take(record, scratch)) SetMapWeaponAttack(record);
    return kRoutineDone;
}
