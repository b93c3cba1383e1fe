// The sub-order scene over pilots of the rules' test world: slots filled, moved, removed and replaced through the
// pilot list's keys, the remaining count, the rewards by scenario number and kind (crew experience included), the
// seven automatic passes with their kill-rank stops, the run item and its two run modes, the sort index kept for the
// next opening, and sub-order bytes from save data whose kind or slot lies outside the table.
#include "unitdev/topmenu/sub_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/progress_display.h"
#include "data/scenario/scenario_table.h"
#include "data/windows/sort_rows.h"
#include "rules/values/values_fixture.h"
#include "support/scenario_table_fixture.h"
#include "support/se_requests.h"
#include "unitdev/topmenu/scene_keys.h"

namespace {

using vela::mt::Coordinator;

constexpr uint8_t Assigned(int32_t kind, int32_t slot) { return static_cast<uint8_t>(slot << 3 | (kind + 1)); }

class SubOrderTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
        SetCursorMemoryOption(0);
    }
    void TearDown() override {
        ResetSubOrder();
        pilots.Clear();
        ResetScenarioTable();
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
        ValuesWorld::TearDown();
    }

    static void Press(int action) { topmenutest::PressOnly(action); }
    static std::vector<int> Sounds() { return topmenutest::TakeSounds(); }
    // One frame of the current window's callback with the action.
    static int32_t Frame(int action) {
        Press(action);
        int32_t result = 0;
        switch (GetSubOrderWindows().Current()) {
            case kSubOrderWinTop: result = SubOrderTopInput(); break;
            case kSubOrderWinSingle: result = SubOrderSingleInput(); break;
            case kSubOrderWinRunAll: result = SubOrderRunAllInput(); break;
            case kSubOrderWinRunOne: result = SubOrderRunOneInput(); break;
            case kSubOrderWinList: result = SubOrderListInput(); break;
            case kSubOrderWinSlot: result = SubOrderSlotInput(); break;
            default: result = SubOrderNoticeStep(); break;
        }
        Press(-1);
        return result;
    }
    // `count` pilots in pilot order (their order numbers ascending), in the scene's list.
    void MakePilots(int count) {
        for (int i = 0; i < count; ++i) {
            Coordinator* unit = Make(static_cast<int32_t>(0x80010000u + static_cast<uint32_t>(i) * 0x10000u));
            units.push_back(unit);
            pilots.Append(unit);
        }
    }
    static uint8_t& Byte(Coordinator* unit) { return unit->pilot->data->subOrder; }
    static Coordinator* SlotUnit(int32_t kind, int32_t slot) { return GetSubOrderState().slots[kind][slot].unit; }
    // The list window of the kind opened from the top window, the cursor on the list's entry `index`.
    void OpenList(int32_t kind, int32_t index) {
        SubOrderState& s = GetSubOrderState();
        s.kind = kind;
        GetSubOrderWindows().Open(kSubOrderWinList);
        s.page = index / kSubOrderRowsPerPage;
        s.row = index % kSubOrderRowsPerPage;
    }
    // Puts the cursor on the unit (wherever the list's sort put it) and presses Ok.
    void Choose(Coordinator* unit) {
        const int32_t index = pilots.IndexOf(unit);
        GetSubOrderState().page = index / kSubOrderRowsPerPage;
        GetSubOrderState().row = index % kSubOrderRowsPerPage;
        Frame(kActionOk);
    }
    static void SetScenario(int number) {
        contentkit::ScenarioTableEntry entry = testsupport::ScenarioEntry("sc", 0, 1);
        entry.number = number;
        testsupport::SetScenarioTable({entry});
        std::memset(GetGameProgress().currentScenario, 0, 8);
        std::memcpy(GetGameProgress().currentScenario, "sc", 2);
    }

    CoordinatorListMng pilots;
    std::vector<Coordinator*> units;
};

TEST_F(SubOrderTest, APilotMovesBetweenKindsAndTheLaterSlotsMoveUp) {
    MakePilots(4);
    ASSERT_TRUE(StartSubOrder(&pilots));
    EXPECT_EQ(GetSubOrderState().remaining, 4) << "min(4 pilots, 20) - nothing pending";
    OpenList(0, 0);
    Choose(units[0]);
    Choose(units[1]);
    Choose(units[2]);
    EXPECT_EQ(Byte(units[2]), Assigned(0, 2));
    EXPECT_EQ(GetSubOrderState().remaining, 1);
    Sounds();

    // The first pilot taken for kind 1: its kind-0 slot empties and the two after it move up.
    GetSubOrderState().kind = 1;
    Choose(units[0]);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_EQ(Byte(units[0]), Assigned(1, 0));
    EXPECT_EQ(SlotUnit(0, 0), units[1]);
    EXPECT_EQ(SlotUnit(0, 1), units[2]);
    EXPECT_EQ(SlotUnit(0, 2), nullptr);
    EXPECT_EQ(Byte(units[1]), Assigned(0, 0));
    EXPECT_EQ(Byte(units[2]), Assigned(0, 1));
    EXPECT_EQ(GetSubOrderState().remaining, 1) << "a move neither gives nor takes an assignment";

    // Chosen again in the same kind: removed, one more assignment left.
    GetSubOrderState().kind = 0;
    Choose(units[1]);
    EXPECT_EQ(Byte(units[1]) & kSubOrderKindBits, 0);
    EXPECT_EQ(SlotUnit(0, 0), units[2]);
    EXPECT_EQ(Byte(units[2]), Assigned(0, 0));
    EXPECT_EQ(GetSubOrderState().remaining, 2);
    EXPECT_EQ(FirstFreeSubOrderSlot(0), 1);
}

TEST_F(SubOrderTest, WithFiveSlotsFilledTheSlotChoiceOpensOnTheFirstSlotNotYetRewarded) {
    MakePilots(7);
    for (int i = 0; i < 5; ++i) Byte(units[static_cast<size_t>(i)]) = Assigned(0, i);
    Byte(units[0]) |= kSubOrderRewarded;  // rewarded earlier: out of the list, still in its slot
    ASSERT_TRUE(StartSubOrder(&pilots));
    EXPECT_EQ(pilots.Count(), 6);
    EXPECT_EQ(SlotUnit(0, 0), units[0]);
    EXPECT_EQ(GetSubOrderState().remaining, 6 - 4) << "min(6, 20 - 1 done) - 4 pending";

    OpenList(0, 0);
    Choose(units[5]);
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinSlot);
    EXPECT_EQ(GetSubOrderState().slotCursor, 1);
    // Up wraps among slots 1..4 only.
    Frame(kActionUp);
    EXPECT_EQ(GetSubOrderState().slotCursor, 4);
    Frame(kActionDown);
    Frame(kActionDown);
    EXPECT_EQ(GetSubOrderState().slotCursor, 2);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinList);
    EXPECT_EQ(SlotUnit(0, 2), units[5]);
    EXPECT_EQ(Byte(units[5]), Assigned(0, 2));
    EXPECT_EQ(Byte(units[2]) & kSubOrderKindBits, 0) << "the replaced pilot loses its assignment";
    EXPECT_EQ(GetSubOrderState().remaining, 2);

    // Every slot of a kind rewarded: the kind refuses the list.
    for (int i = 1; i < 5; ++i) Byte(units[static_cast<size_t>(i == 2 ? 5 : i)]) |= kSubOrderRewarded;
    RebuildSubOrderSlots(true);
    GetSubOrderState().kind = 0;
    GetSubOrderWindows().ShowOnly(kSubOrderWinTop);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinTop);
}

TEST_F(SubOrderTest, RewardsFollowTheScenarioNumberAndARunPaysEachPendingPilotOnce) {
    struct Case {
        int scenario;
        int32_t rewards[4];
    };
    for (const Case& c : {Case{-1, {20, 2, 500, 5000}}, Case{39, {20, 2, 500, 5000}}, Case{40, {50, 2, 500, 10000}}}) {
        SetScenario(c.scenario);
        for (int32_t code = 1; code <= 4; ++code) {
            EXPECT_EQ(GetSubOrderReward(code), c.rewards[code - 1]) << "scenario " << c.scenario << " code " << code;
        }
    }
    EXPECT_EQ(GetSubOrderReward(0), 0);
    EXPECT_EQ(GetSubOrderReward(5), 0);

    SetScenario(39);
    MakePilots(4);
    Byte(units[0]) = Assigned(0, 0);
    Byte(units[1]) = Assigned(0, 1);
    Byte(units[2]) = Assigned(3, 0);
    Byte(units[3]) = Assigned(1, 0);
    units[3]->pilot->data->killCount = 7;
    ASSERT_TRUE(StartSubOrder(&pilots));
    GetSubOrderState().kind = 0;
    const int32_t chips = GetChips();
    ExecuteSubOrder();
    EXPECT_EQ(GetChips(), chips + 40);
    EXPECT_NE(Byte(units[0]) & kSubOrderRewarded, 0);
    EXPECT_EQ(Byte(units[2]) & kSubOrderRewarded, 0) << "only the current kind runs";
    EXPECT_EQ(pilots.Count(), 2) << "rewarded pilots leave the list";
    ExecuteSubOrder();
    EXPECT_EQ(GetChips(), chips + 40) << "nobody is paid twice";

    SetScenario(40);
    const int32_t money = GetMoney();
    GetSubOrderState().kind = 3;
    ExecuteSubOrder();
    EXPECT_EQ(GetMoney(), money + 10000);
    // Rewarded pilots left the list at the first run; a later run keeps them in their slots.
    EXPECT_EQ(SlotUnit(0, 0), units[0]);
    EXPECT_EQ(SlotUnit(0, 1), units[1]);
    EXPECT_EQ(FirstFreeSubOrderSlot(0), 2);
    GetSubOrderState().kind = 1;
    ExecuteSubOrder();
    EXPECT_EQ(units[3]->pilot->data->killCount, 9);
}

TEST_F(SubOrderTest, ExperienceReachesTheCrewExceptPilotsWhoseDefinitionByte45IsSet) {
    Coordinator* main = Make(ruletest::kPilotA);
    Coordinator* sub1 = Make(ruletest::kPilotB);
    Coordinator* sub2 = Make(ruletest::kPilotC);
    MakeCrew(main, {sub1, sub2});
    sub1->pilot->definition->baseStats[0] = 0;  // definition byte 45 clear: takes the crew's share
    pilots.Append(main);
    Byte(main) = Assigned(2, 0);
    ASSERT_TRUE(StartSubOrder(&pilots));
    GetSubOrderState().kind = 2;
    ExecuteSubOrder();
    EXPECT_EQ(main->pilot->data->experience, 500);
    EXPECT_EQ(sub1->pilot->data->experience, 500);
    EXPECT_EQ(sub2->pilot->data->experience, 0);
}

TEST_F(SubOrderTest, TheSevenAutomaticPassesStopAtTheirKillRanks) {
    MakePilots(12);
    // Pilots 0..2 of kill rank 2 with many kills, 3..11 of rank 0 or 1; experience makes the order of passes 2 and 4.
    for (size_t i = 0; i < units.size(); ++i) {
        PilotData& data = *units[i]->pilot->data;
        data.killRank = i < 3 ? 2 : static_cast<uint8_t>(i % 2);
        data.killCount = static_cast<uint16_t>(i < 3 ? 100 - i : 20 - i);
        data.experience = static_cast<uint16_t>(1000 + i * 100);
    }
    ASSERT_TRUE(StartSubOrder(&pilots));
    GetSubOrderState().kind = 2;
    Sounds();
    Frame(kActionSuborderFill);
    EXPECT_EQ(Sounds(), (std::vector<int>{25, 18}));
    EXPECT_EQ(GetSubOrderState().kind, 2) << "the kind selection is kept";
    // Kind 3: the three rank-2 pilots by kills, then the two with most experience.
    EXPECT_EQ(SlotUnit(3, 0), units[0]);
    EXPECT_EQ(SlotUnit(3, 1), units[1]);
    EXPECT_EQ(SlotUnit(3, 2), units[2]);
    EXPECT_EQ(SlotUnit(3, 3), units[11]);
    EXPECT_EQ(SlotUnit(3, 4), units[10]);
    // Kind 0: no rank-2 pilot left, so its first pass stops at once; then by experience.
    for (int s = 0; s < 5; ++s) EXPECT_EQ(SlotUnit(0, s), units[static_cast<size_t>(9 - s)]) << s;
    // Kind 1 by fewest kills takes the last two (neither of rank 2); kind 2 finds nobody left.
    EXPECT_EQ(SlotUnit(1, 0), units[4]);
    EXPECT_EQ(SlotUnit(1, 1), units[3]);
    EXPECT_EQ(SlotUnit(2, 0), nullptr);
    EXPECT_EQ(GetSubOrderState().remaining, 0);
    Frame(kActionSuborderFill);
    EXPECT_EQ(Sounds(), std::vector<int>{6}) << "nothing left to assign";
}

TEST_F(SubOrderTest, TheKindOneFirstPassStopsAtTheFirstPilotOfKillRank2) {
    MakePilots(3);
    units[0]->pilot->data->killRank = 0;
    units[0]->pilot->data->killCount = 1;
    units[1]->pilot->data->killRank = 2;
    units[1]->pilot->data->killCount = 2;
    units[2]->pilot->data->killRank = 0;
    units[2]->pilot->data->killCount = 3;
    ASSERT_TRUE(StartSubOrder(&pilots));
    GetSubOrderState().kind = 1;
    SortUnitList(pilots, &UnitSortRows[68], nullptr, 0);
    AutoAssignSubOrders(true, false);
    EXPECT_EQ(SlotUnit(1, 0), units[0]);
    EXPECT_EQ(SlotUnit(1, 1), nullptr) << "stopped at the rank-2 pilot";
}

TEST_F(SubOrderTest, TheRunItemShowsOnlyWhilePendingAndRunsAllOrOneKindAtATime) {
    SetScenario(10);
    MakePilots(3);
    ASSERT_TRUE(StartSubOrder(&pilots));
    // Nothing pending: Up from kind 0 wraps to kind 3.
    Frame(kActionUp);
    EXPECT_EQ(GetSubOrderState().kind, 3);

    AssignSubOrderSlot(units[0], 0, 0);
    AssignSubOrderSlot(units[1], 2, 0);
    GetSubOrderState().kind = 3;
    Frame(kActionDown);
    EXPECT_EQ(GetSubOrderState().kind, kSubOrderRunItem);

    // Run mode true: the player picks kind by kind.
    Frame(kActionStart);
    EXPECT_TRUE(GetSubOrderState().runMode);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinSingle);
    EXPECT_EQ(GetSubOrderState().kind, 0) << "the first kind with a pending pilot";
    Frame(kActionDown);  // kind 1: nothing pending
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    Frame(kActionUp);
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), (std::vector<int>{5, 11}));
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinRunOne);
    const int32_t chips = GetChips();
    Frame(kActionOk);
    EXPECT_EQ(GetChips(), chips + 20);
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinSingle) << "kind 2 still pending";
    GetSubOrderState().kind = 2;
    Frame(kActionOk);
    Frame(kActionOk);
    EXPECT_EQ(units[1]->pilot->data->experience, 500);
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinNotices);
    EXPECT_TRUE(GetSubOrderWindows().IsShown(kSubOrderWinTop));
    EXPECT_EQ(FirstPendingSubOrderKind(), -1);

    // Run mode false: one confirmation runs every pending kind in turn.
    StartSubOrder(&pilots);
    AssignSubOrderSlot(units[2], 3, 0);
    ASSERT_EQ(pilots.Count(), 1);
    GetSubOrderState().kind = kSubOrderRunItem;
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), (std::vector<int>{15, 18}));
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinRunAll);
    const int32_t money = GetMoney();
    Frame(kActionCancel);
    EXPECT_EQ(GetMoney(), money + 5000);
    EXPECT_EQ(GetSubOrderWindows().Current(), kSubOrderWinNotices);
    EXPECT_EQ(GetSubOrderState().kind, 0) << "the first kind with an empty slot";
}

TEST_F(SubOrderTest, LeavingKeepsTheSortIndexForTheNextOpeningWithCursorMemory) {
    MakePilots(2);
    ASSERT_TRUE(StartSubOrder(&pilots));
    Frame(kActionOk);  // kind 0's list
    ASSERT_EQ(GetSubOrderWindows().Current(), kSubOrderWinList);
    Frame(kActionPrevious);
    EXPECT_EQ(GetSubOrderState().sortIndex, 3) << "wraps to kind 0's last key";
    Frame(kActionCancel);
    EXPECT_EQ(Frame(kActionCancel), -2);
    EXPECT_EQ(GetRememberedSubOrderSortIndex(), 3);

    StartSubOrder(&pilots);
    EXPECT_EQ(GetSubOrderState().sortIndex, 0) << "cursor memory off";
    SetCursorMemoryOption(1);
    StartSubOrder(&pilots);
    EXPECT_EQ(GetSubOrderState().sortIndex, 3);
    SetCursorMemoryOption(0);
}

TEST_F(SubOrderTest, ASaveByteWithAKindOrSlotOutsideTheTableCountsAsUnassigned) {
    struct Case {
        uint8_t byte;
        uint8_t expected;
    };
    constexpr Case kCases[] = {
        {0x05, 0x00},                  // kind 4
        {0x07 | 0x40, 0x40},           // kind 6, rewarded kept
        {5 << 3 | 1, 0x00},            // slot 5
        {7 << 3 | 4 | 0x80, 0x80},     // slot 7, sortie mark kept
        {4 << 3 | 4, 4 << 3 | 4},      // kind 3 slot 4: in range
        {0x00, 0x00},
    };
    for (const Case& c : kCases) EXPECT_EQ(SanitizeSubOrderByte(c.byte), c.expected) << int{c.byte};

    MakePilots(3);
    Byte(units[0]) = 7 << 3 | 4;
    Byte(units[1]) = Assigned(1, 4);
    Byte(units[2]) = Assigned(1, 4);  // a second pilot claiming the same slot
    ASSERT_TRUE(StartSubOrder(&pilots));
    EXPECT_EQ(Byte(units[0]), 0);
    EXPECT_EQ(SlotUnit(1, 4), units[1]);
    EXPECT_EQ(Byte(units[2]) & kSubOrderKindBits, 0);
    EXPECT_EQ(GetSubOrderState().remaining, 2);
}

TEST_F(SubOrderTest, StatusRequestAndPagesOfTheList) {
    MakePilots(14);
    ASSERT_TRUE(StartSubOrder(&pilots));
    EXPECT_EQ(GetSubOrderState().lastPage, 1);
    EXPECT_EQ(GetSubOrderState().lastPageRows, 1);
    OpenList(0, 11);
    Frame(kActionRight);
    EXPECT_EQ(GetSubOrderState().page, 1);
    EXPECT_EQ(GetSubOrderState().row, 1) << "clamped to the last page's rows";
    Frame(kActionDown);
    EXPECT_EQ(GetSubOrderState().row, 0) << "wraps within the last page";
    Frame(kActionStart);
    EXPECT_EQ(GetSubOrderCursorUnit(), pilots.GetAt(0));
    Frame(kActionStart);
    EXPECT_EQ(GetSubOrderCursorUnit(), pilots.GetAt(13));
    EXPECT_EQ(Frame(kActionSpecial2), -3);
}

}  // namespace
