// The unit command menus' masks from a squad's command states in the unit rules: the rows asked, the greyed items,
// the record copied to the map manager, the carrier list of the after-move menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "data/lists/unit_list_mng.h"
#include "data/records/data_model_state.h"
#include "rules/commands/map_command_states.h"
#include "rules/squads/squad_fixture.h"
#include "rules/squads/squad_phases.h"
#include "map/providers/unit_work.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

namespace {

using rask::mt::TagDun;

constexpr uint32_t kOneActionLeft = 0x4 | 0x8;
constexpr uint32_t kMoveLock = 1u << 15;
constexpr int32_t kTargetMenuRow = 3;  // a target's unit menu

// The rules world of the squads (a 20 x 20 land map); the map manager's menu state put back after each case.
class UnitCommandMenuTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        GetDataModelState().gameStateFlags &= ~kCommand18Used;
        ResetMap();
    }
    void TearDown() override {
        ResetMap();
        ResetMapCommandStates();
        SquadWorld::TearDown();
    }
    static void ResetMap() {
        KZT_UI_TaskMng& map = GetMapTaskMng();
        map.targetMenuLock = 0;
        std::fill(std::begin(map.availabilityCopy), std::end(map.availabilityCopy), 0);
    }

    // A player squad at (5, 5) with one action left and a weapon of range 1..3 usable after moving; an enemy two cells
    // away.
    TagDun* ArmedWithTarget() {
        vela::mt::Coordinator* unit = Make();
        Arm(unit, 0, {});
        TagDun* tag = Place(unit, 0, 5, 5);
        tag->State().stateFlags = kOneActionLeft;
        Place(Make(), 4, 5, 7);
        return tag;
    }

    static uint64_t Bits(std::initializer_list<int32_t> items) {
        uint64_t mask = 0;
        for (int32_t item : items) mask |= uint64_t{1} << item;
        return mask;
    }
};

TEST_F(UnitCommandMenuTest, TheMasksAreTheSquadsCommandStatesForTheRow) {
    TagDun* tag = ArmedWithTarget();
    KZT_UI_TaskMng& map = GetMapTaskMng();
    int32_t availability[kAvailabilityWords] = {};
    uint64_t greyed = 1;

    // The target's menu (row 3) is the move-only menu: move, spirit, wait.
    EXPECT_EQ(ComputeCommandMenuMasks(kTargetMenuRow, nullptr, tag->Unit(), tag, map, greyed, availability),
              Bits({kCommandMove, kCommandSpirit, kCommandWait}));
    EXPECT_EQ(greyed, 0u);
    EXPECT_EQ(GetCommandMenuTag(), tag) << "the event layer's command-menu squad";
    EXPECT_TRUE(std::equal(std::begin(availability), std::end(availability), std::begin(map.availabilityCopy)));
    EXPECT_EQ(map.availabilityCopy[kCommandWait], 1);

    // A locked move is shown greyed.
    tag->State().stateFlags |= kMoveLock;
    EXPECT_EQ(ComputeCommandMenuMasks(kTargetMenuRow, nullptr, tag->Unit(), tag, map, greyed, availability),
              Bits({kCommandSpirit, kCommandWait}));
    EXPECT_EQ(greyed, Bits({kCommandMove}));
    tag->State().stateFlags &= ~kMoveLock;

    // The one-line menu after moving offers the attack on the enemy in reach, and wait; without a record of its own
    // the mask is the same.
    const uint64_t afterMove = Bits({kCommandAttack, kCommandWait});
    EXPECT_EQ(ComputeCommandMenuMasks(kOneLineUnitMenuRow, nullptr, tag->Unit(), tag, map, greyed, availability),
              afterMove);
    EXPECT_EQ(ComputeCommandMenuMasks(kOneLineUnitMenuRow, nullptr, tag->Unit(), tag, map, greyed, nullptr),
              afterMove);

    // Row 2 asks as row 8 while a target's menu is open: the carrier menu has no attack.
    map.targetMenuLock = 1;
    EXPECT_EQ(ComputeCommandMenuMasks(kOneLineUnitMenuRow, nullptr, tag->Unit(), tag, map, greyed, availability),
              Bits({kCommandWait}));
}

TEST_F(UnitCommandMenuTest, ACarrierListAsOpeningParameterLeavesBoardingAlone) {
    TagDun* tag = ArmedWithTarget();
    TagDun* carrier = Place(Make(), 0, 5, 4);
    TagListMng carrierList;
    ASSERT_TRUE(carrierList.Append(carrier));
    KZT_UI_TaskMng& map = GetMapTaskMng();
    uint64_t greyed = 1;
    EXPECT_EQ(ComputeCommandMenuMasks(kOneLineUnitMenuRow, &carrierList, tag->Unit(), tag, map, greyed, nullptr),
              Bits({kCommandLoad}));
    EXPECT_EQ(greyed, 0u);
    // Boarding locked: greyed, and the other after-move commands come back.
    tag->State().stateFlags |= 1u << 14;
    EXPECT_EQ(ComputeCommandMenuMasks(kOneLineUnitMenuRow, &carrierList, tag->Unit(), tag, map, greyed, nullptr),
              Bits({kCommandAttack, kCommandWait}));
    EXPECT_EQ(greyed, Bits({kCommandLoad}));
}

}  // namespace
