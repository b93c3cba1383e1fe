// The parts equipment scene: the tab lists (the remove entry first, never-obtained kinds hidden), equipping and
// removing with the stock exact, the holder list of a part whose copies are all in use (never the unit's own
// forms) and taking the part from a holder, marking mode, the preview that leaves the unit as it was, and the
// holder list's sort kinds.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/group_record.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"
#include "support/fresh_progress.h"
#include "support/se_requests.h"
#include "support/world_fixture.h"
#include "rules/parts/part_equip.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/scenes/parts_scene.h"

namespace {

using vela::mt::Coordinator;
using scenetest::Press;
using scenetest::Sounds;

// Demo part classes are kind % 5; kinds with kind % 4 == 1 add 500 maximum HP.
constexpr int32_t kClass0 = 20;
constexpr int32_t kClass1A = 6;
constexpr int32_t kClass1B = 21;  // +500 HP
constexpr int32_t kClass4 = 9;

class PartsSceneTest : public testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        // The form triple (one family), then two robots of other families.
        for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}}) {
            const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
            Coordinator* unit = world.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
            ASSERT_NE(unit, nullptr);
            unit->robot->definition->basePartSlots = 2;
            unit->robot->data->upgrades[3] = 0;
            unit->robot->data->robotAbility = 0;
            for (PartSlot& slot : unit->robot->data->parts) slot = PartSlot{};
            // Player units as the player-unit list admits them: fixed robot and pilot, placed in the group.
            unit->robot->definition->flags |= uint64_t{1} << 36;
            unit->pilot->definition->flags |= 0x80000;
            unit->GetGroupRecord()->flagsWord |= 1u << 20;
            units.push_back(unit);
        }
        ResetPartsScene();
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
    }
    void TearDown() override {
        ResetPartsScene();
        for (Coordinator* unit : units) {
            unit->robot->definition->flags &= ~(uint64_t{1} << 36);
            unit->pilot->definition->flags &= ~uint64_t{0x80000};
        }
        GetSoundManager().Shutdown();
        Press(-1);
        GetGameProgress() = GameProgress{};
    }
    static int32_t Frame(int action) {
        Press(action);
        const int32_t result = StepPartsScene();
        Press(-1);
        return result;
    }
    static std::vector<int32_t> Shown() {
        const PartsSceneState& s = GetPartsSceneState();
        return {s.partList.begin(), s.partList.begin() + s.partListShown};
    }
    // Puts the list cursor on the kind (false when it is not shown).
    static bool SelectKind(int32_t kind) {
        PartsSceneState& s = GetPartsSceneState();
        for (int32_t i = 0; i < s.partListShown; ++i) {
            if (s.partList[static_cast<size_t>(i)] != kind) continue;
            s.listPage = i / kPartsListRowsPerPage;
            s.listRow = i % kPartsListRowsPerPage;
            return true;
        }
        return false;
    }
    static int32_t Kind(Coordinator* unit, int32_t slot) { return unit->robot->data->parts[slot].kind; }

    testsupport::World world;
    std::vector<Coordinator*> units;
};

TEST_F(PartsSceneTest, EveryTabStartsWithTheRemoveEntryAndHidesKindsNeverObtained) {
    AddPartStock(kClass0, 1);
    AddPartStock(kClass1B, 2);
    AddPartStock(kClass1A, 0);  // obtained, none owned: still listed
    AddPartStock(kClass4, 1);
    InitPartsUnitList();
    SetupPartsScene(-1, 0, units[3]);
    const struct {
        int32_t tab;
        std::vector<int32_t> shown;
    } cases[] = {
        {0, {0, kClass0, kClass1A, kClass1B, kClass4}},  // by class, then kind
        {1, {0, kClass0}},
        {2, {0, kClass1A, kClass1B}},
        {3, {0}},
        {4, {0}},
    };
    for (const auto& c : cases) {
        BuildPartCategoryList(c.tab, false);
        EXPECT_EQ(Shown(), c.shown) << "tab " << c.tab;
        // Every other kind of the tab follows, unreachable.
        const PartsSceneState& s = GetPartsSceneState();
        EXPECT_GT(s.partListLength, s.partListShown) << "tab " << c.tab;
    }
    // Tab keys wrap over the five tabs.
    SetupPartsScene(-1, 0, units[3]);
    Frame(kActionPrevCatPage);
    EXPECT_EQ(GetPartsSceneState().tab, 4);
    EXPECT_EQ(Shown(), std::vector<int32_t>{0});
}

TEST_F(PartsSceneTest, ThePartListPagesByTenAndWrapsByRow) {
    for (int32_t kind = 1; kind <= 15; ++kind) AddPartStock(kind, 1);  // 16 rows with the remove entry
    InitPartsUnitList();
    SetupPartsScene(-1, 0, units[3]);
    Frame(kActionOk);
    PartsSceneState& s = GetPartsSceneState();
    ASSERT_EQ(s.partListShown, 16);
    EXPECT_EQ(s.lastListPage, 1);
    s.listRow = 7;
    Sounds();
    Frame(kActionRight);  // row 7 of page 1 is past the end: the last row
    EXPECT_EQ(s.listPage, 1);
    EXPECT_EQ(s.listRow, 5);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    Frame(kActionRight);  // no further page
    EXPECT_TRUE(Sounds().empty());
    Frame(kActionDown);  // from the last row to the first
    EXPECT_EQ(s.listPage, 0);
    EXPECT_EQ(s.listRow, 0);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    Frame(kActionLeft);  // no page before the first
    EXPECT_TRUE(Sounds().empty());
    Frame(kActionUp);
    EXPECT_EQ(s.listPage, 1);
    EXPECT_EQ(s.listRow, 5);
}

TEST_F(PartsSceneTest, EquipAndRemoveKeepTheStockExact) {
    AddPartStock(kClass1B, 2);
    InitPartsUnitList();
    Coordinator* unit = units[3];
    SetupPartsScene(-1, 0, unit);
    const int32_t hp = GetMaxHp(unit);
    Frame(kActionOk);  // slot 0, mode 1
    ASSERT_EQ(GetPartsSceneState().mode, kPartsModeList);
    // Removing from an empty slot is refused.
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(GetPartsSceneState().mode, kPartsModeList);

    ASSERT_TRUE(SelectKind(kClass1B));
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{25});
    EXPECT_EQ(Kind(unit, 0), kClass1B);
    EXPECT_EQ(GetFreePartCount(kClass1B), 1);
    EXPECT_EQ(GetPartStockCount(kClass1B), 2);
    EXPECT_EQ(GetPartsSceneState().mode, kPartsModeSlots);
    EXPECT_EQ(GetPartsSceneState().baseline.values[2], hp + 500);

    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(0));
    Frame(kActionOk);
    EXPECT_EQ(Kind(unit, 0), 0);
    EXPECT_EQ(GetFreePartCount(kClass1B), 2);
    EXPECT_EQ(GetPartsSceneState().baseline.values[2], hp);
}

TEST_F(PartsSceneTest, ThePreviewLeavesTheUnitAsItWas) {
    AddPartStock(kClass1B, 1);
    InitPartsUnitList();
    Coordinator* unit = units[3];
    SetupPartsScene(-1, 0, unit);
    RobotData before;
    std::memcpy(&before, unit->robot->data, sizeof before);
    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(kClass1B));
    Frame(-1);  // mode 1 computes the preview each frame
    const PartsSceneState& s = GetPartsSceneState();
    EXPECT_EQ(s.preview.values[2], s.baseline.values[2] + 500);
    EXPECT_EQ(std::memcmp(&before, unit->robot->data, sizeof before), 0);
    // The holder preview too.
    unit->robot->data->parts[1] = PartSlot{static_cast<uint8_t>(kClass1B), 1, 0, 0};
    std::memcpy(&before, unit->robot->data, sizeof before);
    GetPartsSceneState().holderKind = kClass1B;
    ComputeHolderPreview(unit);
    EXPECT_EQ(std::memcmp(&before, unit->robot->data, sizeof before), 0);
}

TEST_F(PartsSceneTest, APartInUseEverywhereIsTakenFromAHolderOfAnotherFamily) {
    AddPartStock(kClass1B, 3);
    // Every copy in use: in the asking unit's own slot 0 (it and its forms are of one family) and on two other
    // robots.
    EquipPartInSlot(units[0], 0, kClass1B);
    EquipPartInSlot(units[3], 1, kClass1B);
    EquipPartInSlot(units[4], 0, kClass1B);
    ASSERT_EQ(GetFreePartCount(kClass1B), 0);
    InitPartsUnitList();
    Coordinator* asking = units[0];
    SetupPartsScene(-1, 0, asking);
    Frame(kActionDown);  // slot 1
    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(kClass1B));
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    const PartsSceneState& s = GetPartsSceneState();
    ASSERT_EQ(s.mode, kPartsModeHolders);
    ASSERT_EQ(s.holderCount, 2);
    for (int32_t i = 0; i < s.holderCount; ++i) {
        EXPECT_TRUE(s.holders[static_cast<size_t>(i)] == units[3] || s.holders[static_cast<size_t>(i)] == units[4]);
    }
    Coordinator* holder = s.holders[0];
    const int32_t holderSlot = holder == units[3] ? 1 : 0;
    Frame(kActionOk);
    EXPECT_EQ(Kind(holder, holderSlot), 0);
    EXPECT_EQ(Kind(asking, 1), kClass1B);
    EXPECT_EQ(GetFreePartCount(kClass1B), 0);
    EXPECT_EQ(GetPartStockCount(kClass1B), 3);
    EXPECT_EQ(s.mode, kPartsModeSlots);
    EXPECT_EQ(s.currentUnit, asking);
    EXPECT_EQ(s.holderCount, 0);

    // A kind none of which is owned is refused without a holder list.
    Frame(kActionOk);
    AddPartStock(kClass0, 0);
    BuildPartCategoryList(0, false);
    ASSERT_TRUE(SelectKind(kClass0));
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(s.mode, kPartsModeList);
}

TEST_F(PartsSceneTest, MarkingModeStripsTheMarkedUnits) {
    AddPartStock(kClass1B, 2);
    AddPartStock(kClass0, 1);
    EquipPartInSlot(units[3], 0, kClass1B);
    EquipPartInSlot(units[3], 1, kClass0);
    EquipPartInSlot(units[4], 0, kClass1B);
    // A mark left from before is cleared when the list is built.
    units[4]->robot->data->stateWord |= kPartsHolderMark;
    EXPECT_EQ(OpenPartHolderListMarking(0, 0), 2);
    const PartsSceneState& s = GetPartsSceneState();
    EXPECT_EQ(s.mode, kPartsModeHolders);
    EXPECT_EQ(units[4]->robot->data->stateWord & kPartsHolderMark, 0u);
    Sounds();
    EXPECT_EQ(Frame(kActionOk), 1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});

    Coordinator* marked = s.holders[0];
    Coordinator* other = s.holders[1];
    Frame(kActionSpecial1);
    EXPECT_NE(marked->robot->data->stateWord & kPartsHolderMark, 0u);
    EXPECT_EQ(Frame(kActionOk), -1);
    EXPECT_EQ(Kind(marked, 0), 0);
    EXPECT_EQ(Kind(marked, 1), 0);
    EXPECT_NE(Kind(other, 0), 0);

    // No holder at all: 0, the mode left alone.
    for (Coordinator* unit : units) RemoveAllParts(unit);
    GetPartsSceneState().mode = kPartsModeSlots;
    EXPECT_EQ(OpenPartHolderListMarking(0, 0), 0);
    EXPECT_EQ(s.mode, kPartsModeSlots);
}

TEST_F(PartsSceneTest, SortKindsKeepTheCursorOnItsUnitAndStartAtZeroWithoutCursorMemory) {
    AddPartStock(kClass1B, 4);
    EquipPartInSlot(units[0], 0, kClass1B);
    EquipPartInSlot(units[3], 0, kClass1B);
    EquipPartInSlot(units[3], 1, kClass1B);
    EquipPartInSlot(units[4], 0, kClass1B);
    SetCursorMemoryOption(0);
    ASSERT_EQ(OpenPartHolderList(kClass1B, 0), 3);
    PartsSceneState& s = GetPartsSceneState();
    // Sort kind 0: robot order keys ascending.
    for (int32_t i = 1; i < s.holderCount; ++i) {
        EXPECT_LE(s.holders[static_cast<size_t>(i - 1)]->robot->definition->orderKey,
                  s.holders[static_cast<size_t>(i)]->robot->definition->orderKey);
    }
    Frame(kActionDown);
    Coordinator* under = s.holders[1];
    EXPECT_EQ(s.currentUnit, under);
    Frame(kActionNext);
    Frame(kActionNext);  // sort kind 2: the most slots of the kind first
    EXPECT_EQ(s.sortKind, 2);
    EXPECT_EQ(s.holders[0], units[3]);
    EXPECT_EQ(s.holders[static_cast<size_t>(s.holderPage * kPartsHolderRowsPerPage + s.holderRow)], under);
    Frame(kActionNext);
    EXPECT_EQ(s.sortKind, 0);
    Frame(kActionPrevious);
    EXPECT_EQ(s.sortKind, 2);

    // Opening again: sort kind 0 without cursor memory, kept with it.
    InitPartsUnitList();
    SetupPartsScene(-1, 0, units[3]);
    EXPECT_EQ(s.sortKind, 0);
    s.sortKind = 2;
    SetCursorMemoryOption(1);
    SetupPartsScene(-1, 0, units[3]);
    EXPECT_EQ(s.sortKind, 2);
    SetCursorMemoryOption(0);
}

TEST_F(PartsSceneTest, TheSortieStepsThroughItsListAndClearsItWhenTheSceneEnds) {
    CoordinatorListMng list;
    list.Append(units[3]);
    list.Append(units[4]);
    OpenPartsSceneWithList(units[3], &list);
    CoordinatorListMng& top = ImTopScene::State().lists[1];
    EXPECT_EQ(top.Count(), 2);
    const PartsSceneState& s = GetPartsSceneState();
    EXPECT_EQ(s.entryKind, 3);
    Press(kActionNext);
    EXPECT_EQ(StepPartsSceneForSortie(true), 0);  // the first frame only steps the scene
    EXPECT_EQ(s.currentUnit, units[3]);
    Press(kActionNext);
    EXPECT_EQ(StepPartsSceneForSortie(false), 0);
    EXPECT_EQ(s.currentUnit, units[4]);
    EXPECT_EQ(s.startingUnit, units[4]);
    Press(kActionNext);
    StepPartsSceneForSortie(false);
    EXPECT_EQ(s.currentUnit, units[3]);  // cyclic
    Press(kActionCancel);
    EXPECT_EQ(StepPartsSceneForSortie(false), 1);
    EXPECT_EQ(top.Count(), 0);
    Press(-1);
}

TEST_F(PartsSceneTest, TheHolderListStopsAtItsRoom) {
    // More holders than the list's 128 entries: the units past them are not listed.
    CoordinatorListMng& list = GetPartsUnitList();
    list.Clear();
    int32_t made = 0;
    for (int32_t i = 0; i < kPartsHolderCapacity + 3; ++i) {
        Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        if (unit == nullptr) break;
        unit->robot->definition->basePartSlots = 2;
        unit->robot->data->parts[0] = PartSlot{static_cast<uint8_t>(kClass0), 1, 0, 0};
        list.Append(unit);
        ++made;
    }
    ASSERT_GT(made, kPartsHolderCapacity);
    BuildPartHolderList(kClass0, true, false);
    EXPECT_EQ(GetPartsSceneState().holderCount, kPartsHolderCapacity);
    EXPECT_EQ(GetPartsSceneState().lastHolderPage, (kPartsHolderCapacity - 1) / kPartsHolderRowsPerPage);
}

}  // namespace
