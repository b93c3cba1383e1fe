// The free cursor through the map task manager with scripted input: squad cycling, "Open_Map_Menu" and the mouse
// on squads and empty cells, the help button, the information window and the quick actions.
#include <gtest/gtest.h>

#include <vector>

#include "app/progress/option_settings.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "map/camera/queued_camera_requests.h"
#include "data/onmap/map_grid.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/free_cursor.h"
#include "ui/providers/unit_move_task.h"
#include "rules/commands/map_command_states.h"
#include "rules/robots/robot_values.h"
#include "data/providers/tag_map_ops.h"
#include "support/fake_picture_files.h"
#include "map/windows/map_window_world.h"
#include "ui/ability_window.h"
#include "data/providers/command_menu_row.h"
#include "ui/exec_tasks.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;

class FreeCursorTest : public mapwindowtest::MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        SetOptionByte(OptionByte::QuickCommandUnit, 0);
        SetOptionByte(OptionByte::QuickCommandMap, 0);
        ResetUITasks();
        SetMapCursorCell(10, 10);
        Frame();  // opened this frame: it first runs in the next
    }
    void TearDown() override {
        SetOptionByte(OptionByte::QuickCommandUnit, 0);
        SetOptionByte(OptionByte::QuickCommandMap, 0);
        MapWindowWorld::TearDown();
    }

    // The ability window's status screen asks for the robot's picture: its files come from memory.
    testsupport::FakePictureFiles pictures;

    TagDun* Ally(int16_t x, int16_t y) { return Mover(0, x, y); }
    TagDun* Enemy(int16_t x, int16_t y) {
        TagDun* tag = Mover(4, x, y);
        tag->State().aiBits |= 1;
        return tag;
    }
    static KZT_UIT_FreeCursor* Cursor() {
        return dynamic_cast<KZT_UIT_FreeCursor*>(GetMapTaskMng().FindTaskByKind(kFreeCursorTask));
    }
    static KZT_UITask* Listed(int kind) { return GetMapTaskMng().FindTaskByKind(kind); }
    static void PressOn(int32_t x, int32_t y, int action) {
        SetMapCursorCell(x, y);
        Frame(Bit(action));
    }
    // The command menu that "Open_Map_Menu" on (x, y) opened; null when none did.
    static KZT_CommandMenuMng* OpenMenuOn(int32_t x, int32_t y) {
        PressOn(x, y, kActionOpenMapMenu);
        return dynamic_cast<KZT_CommandMenuMng*>(Listed(kCommandMenuTask));
    }
    // The unit menu's move item decided once the menu takes input: the move window opens.
    static void ChooseMove(KZT_CommandMenuMng* menu) {
        while (KZT_CommandMenuMng::GetCursorItem(menu) != kMoveItem && menu->cursor < menu->visibleRows) {
            ++menu->cursor;
        }
        Frame();
        Frame();
        Frame(Bit(kActionOk));
    }
    // In the open move window, the squad sent to (x, y); the frames of its walk.
    static void WalkTo(const TagDun* tag, int32_t x, int32_t y) {
        Frame();
        Frame();
        PressOn(x, y, kActionOk);
        FramesUntilIdle(tag);
        Frame();
    }
};

TEST_F(FreeCursorTest, AllyCyclingWrapsStartsFromTheFirstAndKeepsReturningASingleAlly) {
    TagDun* a = Ally(1, 1);
    TagDun* b = Ally(3, 1);
    TagDun* c = Ally(5, 1);
    TagDun* enemy = Enemy(7, 1);
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    const std::vector<TagDun*> expected = {a, b, c, a};
    for (TagDun* tag : expected) {
        Frame(Bit(kActionNextAlly));
        EXPECT_EQ(manager.lastAlly, tag);
    }
    Frame(Bit(kActionPrevAlly));
    EXPECT_EQ(manager.lastAlly, c) << "back from the first to the last";
    EXPECT_EQ(manager.cursorTag, c);

    manager.lastAlly = enemy;  // a squad the ally filter does not take
    Frame(Bit(kActionNextAlly));
    EXPECT_EQ(manager.lastAlly, a);

    // Only a keeps an action: it is returned again and again, and the camera goes to it each time.
    b->State().stateFlags &= ~0x18u;
    c->State().stateFlags &= ~0x18u;
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorCountdown = 0;
    for (int i = 0; i < 2; ++i) {
        Frame(Bit(kActionNextAlly));
        EXPECT_EQ(manager.lastAlly, a);
    }
    const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(camera);
    ASSERT_EQ(requests.size(), 2u);
    for (const MapCameraRequest& request : requests) {
        EXPECT_EQ(request.kind, kCameraCentre);
        EXPECT_EQ(request.args.X(), 1);
        EXPECT_EQ(request.args.Y(), 1);
    }
}

TEST_F(FreeCursorTest, CycleUnitTakesOnlyTheSquadsOfItsFilter) {
    TagDun* a = Ally(1, 1);
    TagDun* e1 = Enemy(7, 1);
    TagDun* e2 = Enemy(9, 1);
    TagDun* aboard = Ally(2, 2);
    aboard->State().onMap = 0;
    EXPECT_EQ(CycleUnit(true, CycleFilter::Enemies, nullptr), e1);
    EXPECT_EQ(CycleUnit(true, CycleFilter::Enemies, e2), e1);
    EXPECT_EQ(CycleUnit(false, CycleFilter::Enemies, e1), e2);
    EXPECT_EQ(CycleUnit(true, CycleFilter::Allies, a), a);
    a->State().stateFlags &= ~0x18u;
    EXPECT_EQ(CycleUnit(true, CycleFilter::Allies, a), nullptr) << "no ally with an action left";
}

TEST_F(FreeCursorTest, OpenMapMenuTwiceOnAnEnemyShowsItsRangeThenItsAbilityWindowUnlessTheCursorLeftIt) {
    Enemy(7, 1);
    const MapAreaHighlight& range = GetMapAreaHighlight(kRangeHighlight);
    PressOn(7, 1, kActionOpenMapMenu);
    EXPECT_FALSE(range.Cells().empty());
    EXPECT_EQ(Listed(kAbilityWindowTask), nullptr);

    // Away and back: the range is hidden and the next press shows it again.
    SetMapCursorCell(10, 10);
    Frame();
    EXPECT_TRUE(range.Cells().empty());
    PressOn(7, 1, kActionOpenMapMenu);
    EXPECT_FALSE(range.Cells().empty());
    EXPECT_EQ(Listed(kAbilityWindowTask), nullptr);

    PressOn(7, 1, kActionOpenMapMenu);
    ASSERT_NE(Listed(kAbilityWindowTask), nullptr);
    EXPECT_EQ(Listed(kAbilityWindowTask)->parent, Cursor());
    EXPECT_TRUE(Cursor()->IsSuspended());
    EXPECT_TRUE(range.Cells().empty());
}

TEST_F(FreeCursorTest, TheButtonOpensTheMapOrUnitMenuAClickOnAnEmptyCellNothingAndHelpOverASquadNothing) {
    TagDun* ally = Ally(3, 3);
    // A click on an empty cell.
    SetMapCursorCell(10, 10);
    Click();
    EXPECT_EQ(Listed(kCommandMenuTask), nullptr);
    // Help over a squad.
    PressOn(3, 3, kActionHelp);
    EXPECT_EQ(Listed(kExFuncExecTask), nullptr);
    EXPECT_FALSE(Cursor()->IsSuspended());
    // The button over a squad of the player: its unit menu.
    PressOn(3, 3, kActionOpenMapMenu);
    ASSERT_NE(Listed(kCommandMenuTask), nullptr);
    EXPECT_EQ(GetCommandMenuRow(Listed(kCommandMenuTask)), kFreeCursorMenuRow);
    EXPECT_EQ(Listed(kCommandMenuTask)->link.tag, ally);
    EXPECT_EQ(GetMapTaskMng().links[0].tag, ally);
    EXPECT_TRUE(Cursor()->IsSuspended());

    ResetUITasks();
    Frame();
    // The button on an empty cell: the map menu.
    PressOn(10, 10, kActionOpenMapMenu);
    ASSERT_NE(Listed(kCommandMenuTask), nullptr);
    EXPECT_EQ(GetCommandMenuRow(Listed(kCommandMenuTask)), kMapMenuRow);
}

TEST_F(FreeCursorTest, UnitInfoOpensTheInformationWindowWithTheLandRecordAndClosesIt) {
    Ally(3, 3);
    PressOn(3, 3, kActionUnitInfo);
    auto* info = dynamic_cast<KZT_UIT_MiniInfoWindow*>(Listed(kMiniInfoTask));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Cursor()->infoWindow, info);
    EXPECT_EQ(info->landRecord, &Cursor()->landRecord);
    EXPECT_EQ(info->parent, Cursor());
    PressOn(3, 3, kActionUnitInfo);
    EXPECT_EQ(Cursor()->infoWindow, nullptr);
    Frame();
    EXPECT_EQ(Listed(kMiniInfoTask), nullptr);
}

TEST_F(FreeCursorTest, QuickActionsTakeTheCommandOfTheirOptionWhenTheSquadMayUseIt) {
    struct Case {
        uint8_t option;
        int32_t onUnit;
        int32_t onEmptyCell;
    };
    const Case cases[] = {{0, -1, -1}, {1, 22, 8}, {2, 21, 2}, {3, 25, 1}, {4, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(QuickActionCommand(c.option, true), c.onUnit);
        EXPECT_EQ(QuickActionCommand(c.option, false), c.onEmptyCell);
    }
    constexpr uint64_t kTransform = uint64_t{1} << 14;
    constexpr uint64_t kSpirit = uint64_t{1} << 21;
    constexpr uint64_t kAbility = uint64_t{1} << 22;
    constexpr uint64_t kToggle = uint64_t{1} << 25;
    constexpr uint64_t kMove = uint64_t{1} << 2;
    EXPECT_EQ(QuickActionUnitCommands(kMove | kTransform | kSpirit, false), kMove | kSpirit | kAbility | kToggle);
    EXPECT_EQ(QuickActionUnitCommands(kMove | kTransform | kSpirit, true), kMove | kAbility)
        << "a squad of none of the player's sides: no transform, no spirit";
    EXPECT_EQ(QuickActionUnitCommands(0, false), kAbility);

    // Option 1 on a squad opens its ability window; option 0 does nothing.
    Ally(3, 3);
    PressOn(3, 3, kActionMapAction);
    EXPECT_EQ(Listed(kAbilityWindowTask), nullptr);
    SetOptionByte(OptionByte::QuickCommandUnit, 1);  // the quick-command settings' "ability"
    PressOn(3, 3, kActionMapAction);
    ASSERT_NE(Listed(kAbilityWindowTask), nullptr);
    EXPECT_TRUE(Cursor()->IsSuspended());
}

}  // namespace

namespace {

TEST_F(FreeCursorTest, APlayerSquadMovesThroughItsUnitMenuAndTheMoveWindowAndTheUndoGivesBackItsEnergy) {
    ResetMapCellGrid(8, 8);
    SetRow(3, "..******");
    TagDun* ally = Ally(0, 3);
    ally->Unit()->robot->data->en = 100;
    KZT_CommandMenuMng* menu = OpenMenuOn(0, 3);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsShown(kMoveItem));
    ChooseMove(menu);
    ASSERT_NE(Listed(kUnitMoveTask), nullptr);
    EXPECT_EQ(Listed(kUnitMoveTask)->parent, menu);
    WalkTo(ally, 4, 3);
    EXPECT_EQ(GetEn(ally->Unit()), 97);
    EXPECT_EQ(ally->State().x, 4);
    // The after-move menu's cancel, then the move window's: the squad is back and its energy too.
    Frame();
    Frame();
    Frame(Bit(kActionCancel));
    Frame();
    Frame(Bit(kActionCancel));
    Frame();
    EXPECT_EQ(ally->State().x, 0);
    EXPECT_EQ(GetEn(ally->Unit()), 100);
    EXPECT_EQ(Listed(kUnitMoveTask), nullptr);
    EXPECT_FALSE(menu->IsSuspended()) << "the unit menu is back";
}

// A squad that has moved and waited (the after-move menu's wait, then the map sequence's end of the action) gets its
// unit menu again for its spirit commands and the rest, but without the move: no second move and attack this phase.
TEST_F(FreeCursorTest, ASquadWhoseActionHasEndedGetsItsUnitMenuWithoutTheMove) {
    ResetMapCellGrid(8, 8);
    TagDun* ally = Ally(0, 3);
    KZT_CommandMenuMng* menu = OpenMenuOn(0, 3);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsShown(kMoveItem));
    ChooseMove(menu);
    ASSERT_NE(Listed(kUnitMoveTask), nullptr);
    WalkTo(ally, 2, 3);
    ASSERT_EQ(ally->State().x, 2);
    // The after-move menu of a squad without weapons: the wait alone.
    Frame();
    Frame();
    Frame(Bit(kActionOk));
    ASSERT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    EndTargetTurnUI();  // the action-end state's step: the windows close and the squad's action counter steps down
    EXPECT_TRUE(IsTagActionCounterZero(ally));
    ResetUITasks();
    Frame();

    menu = OpenMenuOn(2, 3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetCommandMenuRow(menu), kFreeCursorMenuRow);
    EXPECT_FALSE(menu->IsShown(kMoveItem));
    EXPECT_TRUE(menu->IsShown(kCommandSpirit));
    EXPECT_TRUE(menu->IsShown(kCommandAbility));
    SetCurrentScriptTag(nullptr);
}

// A unit chosen in another window: its squad becomes the last enemy when its leader's group record holds a side
// outside 0..3, else the last ally, whatever side its map state shows; the cursor goes to it.
TEST_F(FreeCursorTest, AUnitChosenElsewhereIsAnEnemyByItsGroupRecordsSide) {
    TagDun* tag = Ally(4, 4);
    vela::mt::Coordinator* unit = TagDun::GetSlot(tag, 0);
    ASSERT_NE(unit, nullptr);
    RobotGroupRecord group{};
    unit->SetGroupRecord(&group);
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    for (auto [side, enemy] : {std::pair{0, false}, {3, false}, {4, true}, {9, true}}) {
        group.side = static_cast<uint8_t>(side);
        manager.lastAlly = manager.lastEnemy = nullptr;
        ASSERT_NE(Cursor(), nullptr);
        Cursor()->OnMessage(1, kFreeCursorUnitChosen, unit);
        EXPECT_EQ(manager.lastEnemy, enemy ? tag : nullptr) << "side " << side;
        EXPECT_EQ(manager.lastAlly, enemy ? nullptr : tag) << "side " << side;
        EXPECT_EQ(manager.cursorTag, tag);
    }
    unit->ClearGroupRecord();
}

}  // namespace
