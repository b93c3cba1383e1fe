// The unit move window through the map task manager with scripted input: choosing a cell charges the path's energy
// and moves the squad; cancelling during the move, taking the move back from the after-move menu and the
// after-move menu's own cancel give the energy back once; a second move keeps the facing; "Enemy_Move_Turbo" puts
// the squad there at once; a unit swap puts the squad back on the layer recorded at arrival.
#include <gtest/gtest.h>

#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/onmap/map_grid.h"
#include "map/sequence/map_effect_layer.h"
#include "map/windows/map_window_world.h"
#include "ui/providers/unit_move_task.h"
#include "rules/robots/robot_values.h"
#include "data/providers/command_menu_row.h"
#include "ui/exec_tasks.h"

namespace {

// Effects that start in slot 0 and have ended when asked: a layer change plays through at once.
constexpr MapEffectLayer kInstantEffects = {
    [](int, float, float, float, bool) { return 0; },
    [](int) { return 0; },
    [](int, int) {},
    [](int) { return 0; },
    [](int) { return 0; },
    [](int) {},
    [](int) { return -1; },
};

using mapwindowtest::Bit;
using rask::mt::TagDun;

class UnitMoveTaskTest : public mapwindowtest::MapWindowWorld {
protected:
    void TearDown() override {
        SetMapEffectLayer(nullptr);
        MapWindowWorld::TearDown();
    }
    // A walker at (0, 0) of an 8 x 1 row of two land and six space cells (a space cell costs one energy), EN 100.
    TagDun* SpaceWalker() {
        ResetMapCellGrid(8, 1);
        SetRow(0, "..******");
        TagDun* tag = Mover(0, 0, 0, 5);
        tag->Unit()->robot->data->en = 100;
        return tag;
    }
    KZT_UIT_UnitMove* OpenMove(TagDun* tag) {
        KZT_TagCoordSet link;
        link.tag = tag;
        auto* move = static_cast<KZT_UIT_UnitMove*>(OpenUITask(GetMapTaskMng(), kUnitMoveTask, nullptr, &link));
        EXPECT_NE(move, nullptr);
        Frame();  // opened this frame: it first runs in the next
        Frame();  // the range
        return move;
    }
    static void Confirm(int32_t x, int32_t y, uint64_t held = 0) {
        SetMapCursorCell(x, y);
        Frame(Bit(kActionOk), held);
    }
    static KZT_UITask* AfterMoveMenu() { return GetMapTaskMng().FindTaskByKind(kCommandMenuTask); }
    static int32_t En(const TagDun* tag) { return GetEn(tag->Unit()); }
    static std::pair<int, int> Cell(const TagDun* tag) { return {tag->State().x, tag->State().y}; }
};

TEST_F(UnitMoveTaskTest, ACancelDuringTheMovePutsTheSquadBackWithItsEnergyAndShowsTheRangeAgain) {
    TagDun* tag = SpaceWalker();
    KZT_UIT_UnitMove* move = OpenMove(tag);
    ASSERT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    // (4, 0): three space cells, three energy.
    Confirm(4, 0);
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kMoving);
    EXPECT_EQ(En(tag), 97);
    ASSERT_NE(GetMapEffectStep(tag), 0) << "still on its way";
    GetMapAreaHighlight(kRangeHighlight).Clear();

    Frame(Bit(kActionCancel));
    EXPECT_EQ(Cell(tag), std::make_pair(0, 0));
    EXPECT_EQ(GetMapEffectStep(tag), 0);
    Frame();
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    EXPECT_EQ(En(tag), 100);
    EXPECT_EQ(GetMapAreaHighlight(kRangeHighlight).Cells().size(), 5u) << "(1, 0) to (5, 0) from the start cell";
}

TEST_F(UnitMoveTaskTest, TheAfterMoveMenuOpensOnArrivalAndItsCancelThenACancelPutTheSquadBackWithOneRefund) {
    TagDun* tag = SpaceWalker();
    KZT_UIT_UnitMove* move = OpenMove(tag);
    Confirm(4, 0);
    FramesUntilIdle(tag);
    Frame();  // arrival
    EXPECT_EQ(Cell(tag), std::make_pair(4, 0));
    EXPECT_EQ(GetMapTaskMng().unitMoved, 1);
    ASSERT_NE(AfterMoveMenu(), nullptr);
    EXPECT_EQ(GetCommandMenuRow(AfterMoveMenu()), kAfterMoveMenuRow);
    EXPECT_EQ(AfterMoveMenu()->parent, move);
    EXPECT_TRUE(move->IsSuspended());

    // The menu's cancel sends the window back to choosing: the energy is given back, the squad still stands there.
    Frame();
    Frame();
    Frame(Bit(kActionCancel));
    EXPECT_EQ(AfterMoveMenu(), nullptr);
    Frame();
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    EXPECT_EQ(En(tag), 100);
    EXPECT_EQ(GetMapTaskMng().unitMoved, 0);
    EXPECT_EQ(Cell(tag), std::make_pair(4, 0));

    // A cancel now puts it on its start cell; the energy is not given back a second time.
    Frame(Bit(kActionCancel));
    EXPECT_EQ(Cell(tag), std::make_pair(0, 0));
    EXPECT_EQ(En(tag), 100);
    Frame();
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kUnitMoveTask), nullptr);
}

TEST_F(UnitMoveTaskTest, AnUndoFromTheAfterMoveMenuReturnsTheSquadAndRefundsItsEnergyOnce) {
    TagDun* tag = SpaceWalker();
    KZT_UIT_UnitMove* move = OpenMove(tag);
    Confirm(4, 0);
    FramesUntilIdle(tag);
    Frame();
    ASSERT_EQ(En(tag), 97);
    AfterMoveReturn undo{nullptr, 1};
    EXPECT_EQ(move->OnMessage(0, 1, &undo), 1);
    EXPECT_EQ(Cell(tag), std::make_pair(0, 0));
    EXPECT_EQ(En(tag), 100);
    move->RemoveStateFlags(kTaskSuspended);
    Frame();
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    EXPECT_EQ(En(tag), 100) << "the return to choosing gives back nothing more";
}

TEST_F(UnitMoveTaskTest, ASecondMoveInTheSameWindowKeepsTheFacing) {
    ResetMapCellGrid(10, 10);
    TagDun* tag = Mover(0, 2, 2, 5);
    KZT_UIT_UnitMove* move = OpenMove(tag);
    Confirm(2, 5);
    FramesUntilIdle(tag);
    Frame();
    EXPECT_EQ(tag->State().facing, 2) << "a move down faces down";
    Frame();
    Frame();
    Frame(Bit(kActionCancel));  // the after-move menu's cancel
    Frame();
    ASSERT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    Confirm(4, 2);
    EXPECT_EQ(tag->State().facing, 2) << "a first move to the right would face right (3)";
    FramesUntilIdle(tag);
    EXPECT_EQ(tag->State().facing, 2);
}

TEST_F(UnitMoveTaskTest, EnemyMoveTurboStandsTheSquadOnItsDestinationAtOnce) {
    TagDun* tag = SpaceWalker();
    OpenMove(tag);
    Confirm(4, 0, Bit(kActionEnemyMoveTurbo));
    EXPECT_EQ(Cell(tag), std::make_pair(4, 0));
    EXPECT_EQ(En(tag), 97);
}

TEST_F(UnitMoveTaskTest, ItsOwnCellOrAnUnreachableCellChangesNothingAndACancelEndsTheWindow) {
    TagDun* tag = SpaceWalker();
    KZT_UIT_UnitMove* move = OpenMove(tag);
    for (const int32_t x : {0, 7}) {
        SCOPED_TRACE(x);
        Confirm(x, 0);
        EXPECT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
        EXPECT_EQ(GetMapEffectStep(tag), 0);
        EXPECT_EQ(En(tag), 100);
    }
    Frame(Bit(kActionCancel));
    Frame();
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kUnitMoveTask), nullptr);
    EXPECT_EQ(Cell(tag), std::make_pair(0, 0));
}

TEST_F(UnitMoveTaskTest, AUnitSwapInTheAfterMoveMenuPutsTheSquadBackOnTheLayerRecordedAtArrival) {
    SetMapEffectLayer(&kInstantEffects);
    ResetMapCellGrid(10, 10);
    TagDun* tag = Mover(0, 2, 2, 5, movetest::kCapsGround | movetest::kCapsAir);
    KZT_UIT_UnitMove* move = OpenMove(tag);
    Confirm(2, 4);
    FramesUntilIdle(tag);
    Frame();
    ASSERT_EQ(move->layerAfterMove, 1);
    // The after-move menu swapped the squad's unit for another, which took it into the air.
    vela::mt::Coordinator* other = Make();
    SetMoveCaps(other, movetest::kCapsGround | movetest::kCapsAir, 0);
    ASSERT_TRUE(tag->SetSlotUnit(other));
    tag->State().layer = 2;
    AfterMoveReturn back{AfterMoveMenu(), 0};
    move->OnMessage(0, 1, &back);
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kUnitSwapped);
    move->RemoveStateFlags(kTaskSuspended);
    Frame();
    EXPECT_NE(GetMapTaskMng().FindTaskByKind(kExFuncExecTask), nullptr) << "the layer change runs";
    FramesUntilIdle(tag);
    EXPECT_EQ(tag->State().layer, 1);
}

}  // namespace
