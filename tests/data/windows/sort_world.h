// Units and squads for the window-query and sort tests, without master data: each unit owns zeroed robot and
// pilot records, definitions, a name record and a weapon table of three weapons that tests fill as they need.
#pragma once
#include "data/coordinator.h"
#include "data/lists/list_sort.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/windows/sort_rows.h"
#include "rules/effects/effect_params.h"
#include "support/motion_ready.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

namespace sorttest {

struct SortUnit {
    vela::mt::Coordinator unit{};
    RobotDefinition robotDefinition{};
    RobotData robotData{};
    WeaponTable weaponTable{};
    WeaponRecord weapons[3]{};
    RobotObject robot{};
    PilotDefinition pilotDefinition{};
    PilotData pilotData{};
    PilotNameRecord name{};
    PilotObject pilot{};
};

class SortWorld {
public:
    SortWorld() { InitUnitListNodePool(); }
    // The rules' values the rows read build effect contexts of these units; they and the stand-ins' state go with
    // the world.
    ~SortWorld() {
        for (rask::mt::TagDun* tag : inPlay_) rask::mt::UnregisterTag(tag);
        ClearEffectCaches();
        ClearMotionStates();
        ResetUnlockContext();
        InitTacState(GetTacState());
        for (rask::mt::TagDun& tag : tags_) tag.Clear();
    }

    // A unit with robot and pilot records (pilot definition byte 45 set); withPilot false leaves the pilot out.
    SortUnit& Make(bool withPilot = true) {
        SortUnit& u = units_.emplace_back();
        u.weaponTable.robotId = -1;
        u.robot = RobotObject{&u.robotDefinition, &u.robotData, &u.weaponTable};
        u.unit.robot = &u.robot;
        u.pilotDefinition.baseStats[0] = 1;
        u.pilotData.nameRecord = &u.name;
        u.pilot = PilotObject{&u.pilotDefinition, &u.pilotData};
        if (withPilot) u.unit.pilot = &u.pilot;
        return u;
    }
    // Gives weapon slot `slot` (0..2) the power; returns the weapon for further traits.
    static WeaponRecord& Arm(SortUnit& u, int slot, uint16_t power) {
        u.weapons[slot].basePower = power;
        u.weaponTable.weapons[slot] = &u.weapons[slot];
        return u.weapons[slot];
    }
    // A squad of the kind holding the unit in slot 0 (or empty for null).
    rask::mt::TagDun* MakeTag(uint8_t kind, SortUnit* leader) {
        rask::mt::TagDun& tag = tags_.emplace_back();
        tag.State().kind = kind;
        if (leader != nullptr) {
            EXPECT_TRUE(tag.AddUnit(&leader->unit));
            leader->unit.owner = &tag;
        }
        return &tag;
    }

    // The TAC movement option (+1) obtained and the squad on the map and charged (tension 3).
    static void ChargeWithTacMove(rask::mt::TagDun* tag) {
        GetTacState().obtained[9] = 1;
        tag->State().stateFlags |= 0x4u;
        tag->State().tensionGauge = 3;
    }

    // Registers the squad in play, where the rules find it as its unit's squad; unregistered with the world.
    void PutInPlay(rask::mt::TagDun* tag) {
        rask::mt::RegisterTagInPlay(tag);
        inPlay_.push_back(tag);
    }

private:
    std::deque<SortUnit> units_;
    std::deque<rask::mt::TagDun> tags_;
    std::vector<rask::mt::TagDun*> inPlay_;
};

inline void FillUnits(CoordinatorListMng& list, const std::vector<SortUnit*>& units) {
    for (SortUnit* u : units) ASSERT_TRUE(list.Append(&u->unit));
}
inline std::vector<vela::mt::Coordinator*> UnitOrder(const CoordinatorListMng& list) {
    std::vector<vela::mt::Coordinator*> out;
    for (const ListNode* node = list.head.next; node != &list.tail; node = node->next)
        out.push_back(static_cast<vela::mt::Coordinator*>(node->payload));
    return out;
}
inline std::vector<rask::mt::TagDun*> TagOrder(const TagListMng& list) {
    std::vector<rask::mt::TagDun*> out;
    for (const ListNode* node = list.head.next; node != &list.tail; node = node->next)
        out.push_back(static_cast<rask::mt::TagDun*>(node->payload));
    return out;
}

// The list windows' sort by key k: the default row, k's second tie-break and tie-break rows, k itself, then
// (when asked) the variant row; every step stable over the whole list. Keys out of range are ignored.
inline void WindowSortUnits(CoordinatorListMng& list, int32_t key, int32_t defaultRow, void* argument, bool variant) {
    if (key < 0 || key >= kUnitSortRowCount) return;
    const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
    SortUnitList(list, &UnitSortRows[static_cast<size_t>(defaultRow)], argument, 0);
    if (row.secondTieBreakRow > 0) SortUnitList(list, &UnitSortRows[static_cast<size_t>(row.secondTieBreakRow)], argument, 0);
    if (row.tieBreakRow > 0) SortUnitList(list, &UnitSortRows[static_cast<size_t>(row.tieBreakRow)], argument, 0);
    SortUnitList(list, &row, argument, 0);
    if (variant) SortUnitList(list, &UnitSortRows[78], argument, 0);
}
inline void WindowSortTags(TagListMng& list, int32_t key, int32_t defaultRow, void* argument, bool variant) {
    if (key < 0 || key >= kTagSortRowCount) return;
    const TagSortRow& row = TagSortRows[static_cast<size_t>(key)];
    SortTagList(list, &TagSortRows[static_cast<size_t>(defaultRow)], argument, 0);
    if (row.secondTieBreakRow > 0) SortTagList(list, &TagSortRows[static_cast<size_t>(row.secondTieBreakRow)], argument, 0);
    if (row.tieBreakRow > 0) SortTagList(list, &TagSortRows[static_cast<size_t>(row.tieBreakRow)], argument, 0);
    SortTagList(list, &row, argument, 0);
    if (variant) SortTagList(list, &TagSortRows[39], argument, 0);
}

}  // namespace sorttest
