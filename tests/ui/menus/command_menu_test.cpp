// The command menu window: its masks by menu row, the cursor, toggles, cancel, decide and the mouse under scripted
// input, the open delay and skip counter, its messages and the parent-chain services.
#include "ui/menus/command_menu.h"

#include "ui/menus/menu_fixture.h"
#include "app/progress/game_progress.h"
#include "rules/parts/parts_stock.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"

#include <gmock/gmock.h>

namespace menutest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace dialoginput;

class CommandMenuTest : public MenuFixture {};

// Any non-null pointer serves as the target unit: the stand-ins only pass it on.
vela::mt::Coordinator* FakeUnit() {
    static int dummy = 0;
    return reinterpret_cast<vela::mt::Coordinator*>(&dummy);
}

TEST_F(CommandMenuTest, TheMapMenuShowsTheTeamListEntryThatTheSideGroupsInPlayCallFor) {
    InPlaySquads squads;
    struct Case {
        int32_t counts[4];
        uint64_t mask;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0xFDE3},  // nobody in play: no team list
        {{0, 3, 0, 0}, 0xFDF3},  // only enemies: the enemy list
        {{2, 0, 0, 0}, 0xFDEB},  // one group: the own list
        {{2, 1, 0, 0}, 0xFDE7},  // more groups: the switchable list
        {{2, 0, 0, 4}, 0xFDE7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        squads.Set(c.counts);
        uint64_t greyed = 1;
        EXPECT_EQ(ComputeCommandMenuMasks(kMapMenuRow, nullptr, FakeUnit(), nullptr, GetMapTaskMng(), greyed,
                                          nullptr),
                  c.mask);
        EXPECT_EQ(greyed, 0u);
    }
    // The window shows the item rows of the mask within its ten items: six without a team list.
    KZT_CommandMenuMng* menu = OpenMenu(kMapMenuRow);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->visibleRows, 7);  // the last case: the switchable list too
    // The map menu asks the unit rules nothing: the manager's copy of the availability record is left alone.
    GetMapTaskMng().availabilityCopy[0] = 5;
    uint64_t greyedOut = 0;
    ComputeCommandMenuMasks(kMapMenuRow, nullptr, FakeUnit(), nullptr, GetMapTaskMng(), greyedOut, nullptr);
    EXPECT_EQ(GetMapTaskMng().availabilityCopy[0], 5);
    GetMapTaskMng().availabilityCopy[0] = 0;
}

// The intermission's parts, equipment-change and training items (7, 8, 9) grey the preparation menu's items 0, 1
// and 2; nothing greys the others.
TEST_F(CommandMenuTest, ThePreparationMenuGreysTheItemsTheIntermissionDisables) {
    const std::pair<int, int> pairs[] = {{7, 0}, {8, 1}, {9, 2}, {3, -1}, {1, -1}};
    for (const auto& [disabled, item] : pairs) {
        SCOPED_TRACE(disabled);
        ResetImTopScene();
        ImTopScene::State().itemDisabled[static_cast<size_t>(disabled)] = 1;
        uint64_t greyed = 0;
        const uint64_t selectable =
            ComputeCommandMenuMasks(kPreparationMenuRow, nullptr, nullptr, nullptr, GetMapTaskMng(), greyed, nullptr);
        const uint64_t expected = item >= 0 ? uint64_t{1} << item : 0;
        EXPECT_EQ(greyed, expected);
        EXPECT_EQ(selectable, 0xFFFFu & ~expected);
    }
    // The mother ship's parts item is greyed while no part is in stock.
    GetGameProgress() = GameProgress{};
    uint64_t greyed = 0;
    ComputeCommandMenuMasks(kMotherShipMenuRow, nullptr, nullptr, nullptr, GetMapTaskMng(), greyed, nullptr);
    EXPECT_EQ(greyed, 2u);
    AddPartStock(86, 1);
    ComputeCommandMenuMasks(kMotherShipMenuRow, nullptr, nullptr, nullptr, GetMapTaskMng(), greyed, nullptr);
    EXPECT_EQ(greyed, 0u);
    GetGameProgress() = GameProgress{};
    // Any other row without a unit: everything.
    EXPECT_EQ(ComputeCommandMenuMasks(kSortieMenuRow, nullptr, nullptr, nullptr, GetMapTaskMng(), greyed, nullptr),
              0xFFFFu);
}

TEST_F(CommandMenuTest, UpAndDownWrapAroundTheShownRows) {
    KZT_CommandMenuMng* menu = OpenTestMenu(kUnitMenuRow, 0b111);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->visibleRows, 3);
    Press(kUp);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 2);
    Press(kDown);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 0);
    Press(kDown);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 1);
    EXPECT_EQ(KZT_CommandMenuMng::GetCursorItem(menu), 1);
    EXPECT_THAT(Cues(), ElementsAre(kCueCursor, kCueCursor, kCueCursor));
    // With item 0 hidden, row 0 is item 1; past the rows the item is the number shown.
    menu->selectable = 0b110;
    LayoutCommandMenu(menu);
    menu->cursor = 0;
    EXPECT_EQ(KZT_CommandMenuMng::GetCursorItem(menu), 1);
    menu->cursor = 5;
    EXPECT_EQ(KZT_CommandMenuMng::GetCursorItem(menu), 2);
}

TEST_F(CommandMenuTest, AGreyedItemTakesTheCursorButOnlyBuzzes) {
    KZT_CommandMenuMng* menu = OpenTestMenu(kUnitMenuRow, 0b101, 0b010);
    ASSERT_EQ(menu->visibleRows, 3);
    Press(kDown);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 1);
    Cues();
    Press(kOk);
    EXPECT_EQ(Frame(menu), 0);
    EXPECT_THAT(HandlerCalls(), IsEmpty());
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    // A selectable one runs its handler, whose result is the menu's, and sounds the decide cue.
    Press(kDown);
    Frame(menu);
    Cues();
    HandlerResult() = 5;
    Press(kOk);
    EXPECT_EQ(Frame(menu), 5);
    EXPECT_THAT(HandlerCalls(), ElementsAre(2));
    EXPECT_THAT(Cues(), IsEmpty());  // item 2 is silent
}

TEST_F(CommandMenuTest, ADecideThatEndsTheMenuWakesItsParentAndSetsTheLinksExtraFromTheRecord) {
    uitasktest::ScriptedTask* parent = TaskFixture::Open("P");
    parent->AddStateFlags(kTaskSuspended);
    KZT_CommandMenuMng* menu = OpenTestMenu(kUnitMenuRow, 0b111, 0, parent);
    menu->availability[kAvailabilityItems + 0] = 42;
    // The decide rebuilds the party layer: a squad in play takes its slot-0 unit back as its owner.
    rask::mt::TagDun squad;
    vela::mt::Coordinator unit;
    ASSERT_TRUE(squad.SetSlotUnit(&unit));
    unit.owner = nullptr;
    ASSERT_TRUE(rask::mt::InPlayTagList().Append(&squad));
    HandlerResult() = 1;
    Press(kOk);
    EXPECT_EQ(Frame(menu), 1);
    EXPECT_EQ(menu->link.extra, 42);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide));
    EXPECT_EQ(unit.owner, &squad);
    rask::mt::InPlayTagList().Clear();
}

TEST_F(CommandMenuTest, CancelEndsTheMenuExceptInTheTargetAndSortieMenus) {
    for (const int32_t row : {kTargetCommandMenuRow, kSortieMenuRow}) {
        SCOPED_TRACE(row);
        KZT_CommandMenuMng* menu = OpenTestMenu(row, 0b111);
        Press(kCancel);
        EXPECT_EQ(Frame(menu), 0);
        EXPECT_THAT(Cues(), IsEmpty());
    }
    KZT_CommandMenuMng* menu = OpenTestMenu(kMapMenuRow, 0b111);
    Press(kCancel);
    EXPECT_EQ(Frame(menu), 1);
    EXPECT_THAT(Cues(), ElementsAre(kCueCancel));
    // Row 2 tells its parent that it was left.
    uitasktest::ScriptedTask* parent = TaskFixture::Open("P");
    parent->AddStateFlags(kTaskSuspended);
    menu = OpenTestMenu(kOneLineUnitMenuRow, 0b111, 0, parent);
    uitasktest::Events().clear();
    Press(kCancel);
    EXPECT_EQ(Frame(menu), 1);
    ASSERT_FALSE(uitasktest::Events().empty());
    EXPECT_EQ(uitasktest::Events()[0].substr(0, 13), "P message 0 1");
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    // The map menu and the unit menu wake the window that opened them (the free cursor) as they end.
    for (const int32_t row : {kMapMenuRow, kFreeCursorMenuRow}) {
        SCOPED_TRACE(row);
        parent->AddStateFlags(kTaskSuspended);
        menu = OpenTestMenu(row, 0b111, 0, parent);
        Press(kCancel);
        EXPECT_EQ(Frame(menu), 1);
        EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    }
}

// A menu marked for closing (state flag 0x80, as the combination step marks the carrier's menu) ends at its next
// update and wakes the window that opened it; without the mark it stays.
TEST_F(CommandMenuTest, ACloseRequestEndsTheMenuAtItsNextUpdateAndWakesItsParent) {
    uitasktest::ScriptedTask* parent = TaskFixture::Open("P");
    parent->AddStateFlags(kTaskSuspended);
    KZT_CommandMenuMng* menu = OpenTestMenu(kFreeCursorMenuRow, 0b111, 0, parent);
    ASSERT_NE(menu, nullptr);
    manager.Update();
    ASSERT_TRUE(manager.IsListed(menu));
    menu->AddStateFlags(kTaskCloseRequest);
    manager.Update();
    EXPECT_FALSE(manager.IsListed(menu));
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(CommandMenuTest, TheFrameAfterOpeningAndAfterWakingIgnoresInput) {
    KZT_CommandMenuMng* menu = OpenMenu(kSortieMenuRow);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->visibleRows, 5);
    // The decide pressed with the open is not seen.
    Press(kOk);
    EXPECT_EQ(Frame(menu), 0);
    EXPECT_THAT(Cues(), IsEmpty());
    Press(kOk);
    EXPECT_EQ(Frame(menu), 1);  // the sortie menu's first mode
    // Woken by a child (message 1/1 with the no-input bit), it lets one frame pass.
    menu->AddStateFlags(kTaskSuspended);
    EXPECT_EQ(menu->OnMessage(1, 1, reinterpret_cast<void*>(uintptr_t{kTaskSuspended})), 1);
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
    Press(kOk);
    EXPECT_EQ(Frame(menu), 0);
    Press(kOk);
    EXPECT_EQ(Frame(menu), 1);
}

TEST_F(CommandMenuTest, AMenuWithoutShownRowsIgnoresTheCursorKeysAndDecide) {
    KZT_CommandMenuMng* menu = OpenTestMenu(kUnitMenuRow, 0);
    ASSERT_EQ(menu->visibleRows, 0);
    for (const int key : {kUp, kDown, kOk}) {
        Press(key);
        EXPECT_EQ(Frame(menu), 0);
    }
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_THAT(HandlerCalls(), IsEmpty());
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(CommandMenuTest, AToggleFlipsWithLeftRightAndTheWheel) {
    for (auto& kind : testKinds) kind.items = g_toggleItems.data(), kind.itemCount = 2;
    KZT_CommandMenuMng* menu = OpenTestMenu(kMapMenuRow, 0b11);
    EXPECT_EQ(g_toggleTarget, 0);
    Press(kLeft);
    Frame(menu);
    EXPECT_EQ(menu->toggleValue, 1);
    EXPECT_EQ(g_toggleTarget, 1);
    Press(kRight);
    Frame(menu);
    EXPECT_EQ(menu->toggleValue, 0);
    GetMouseState().wheel = -1;
    Frame(menu);
    GetMouseState().wheel = 0;
    EXPECT_EQ(menu->toggleValue, 1);
    EXPECT_THAT(Cues(), ElementsAre(kCueCursor, kCueCursor, kCueCursor));
    // Not on a plain item.
    menu->cursor = 1;
    Press(kLeft);
    Frame(menu);
    EXPECT_EQ(menu->toggleValue, 1);
}

TEST_F(CommandMenuTest, AClickOnARowRunsItAndHoveringMovesTheCursor) {
    KZT_CommandMenuMng* menu = OpenTestMenu(kUnitMenuRow, 0b111, 0b100);
    menu->hitLeft = -0.5f;
    menu->hitWidth = 0.5f;
    menu->hitTop = 0.0f;
    menu->rowPitch = 0.1f;
    menu->hitRowHeight = 0.1f;
    // Reference pixel of normalised (x, y).
    const auto px = [](float x) { return (x + 1.0f) * 960.0f; };
    const auto py = [](float y) { return (y + 1.0f) * 540.0f; };
    Point(px(-0.25f), py(0.15f), false);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 1);
    EXPECT_THAT(Cues(), ElementsAre(kCueCursor));
    Point(px(-0.25f), py(0.05f), true);
    Frame(menu);
    EXPECT_THAT(HandlerCalls(), ElementsAre(0));
    // A click on the greyed row moves there and buzzes; outside the band nothing happens.
    Cues();
    Point(px(-0.25f), py(0.25f), true);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 2);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    Point(px(0.1f), py(0.05f), true);
    Frame(menu);
    EXPECT_EQ(menu->cursor, 2);
    EXPECT_THAT(HandlerCalls(), ElementsAre(0));
    // The help button ends the frame's input before the mouse.
    Press(24);
    Point(px(-0.25f), py(0.05f), true);
    Frame(menu);
    EXPECT_THAT(HandlerCalls(), ElementsAre(0));
}

TEST_F(CommandMenuTest, MessagesReopenRelinkAndForward) {
    uitasktest::ScriptedTask* parent = TaskFixture::Open("P");
    KZT_CommandMenuMng* menu = OpenMenu(kUnitMenuRow, parent);
    KZT_TagCoordSet link;
    link.slot = 3;
    link.extra = 9;
    EXPECT_EQ(menu->OnMessage(1, 3, &link), 0);
    EXPECT_EQ(menu->link.slot, 3);
    EXPECT_EQ(menu->OnMessage(1, 3, nullptr), 0);
    EXPECT_EQ(menu->link.slot, 0);
    EXPECT_EQ(menu->OnMessage(0, 3, nullptr), 1);
    EXPECT_EQ(menu->rebuild, 1);
    EXPECT_EQ(menu->OnMessage(0, 4, reinterpret_cast<void*>(intptr_t{12})), 1);
    EXPECT_EQ(menu->cameraCountdown, 12);
    uitasktest::Events().clear();
    EXPECT_EQ(menu->OnMessage(1, 2, nullptr), 0);
    EXPECT_THAT(uitasktest::Events(), ElementsAre("P message 1 2 0"));
    // Hiding restarts the slide in from the right.
    menu->slides[0].Restart(true);
    EXPECT_EQ(menu->OnMessage(1, 0, reinterpret_cast<void*>(uintptr_t{kTaskDrawOff})), 1);
    EXPECT_FLOAT_EQ(menu->slides[0].offsetX, 0.2f);
    EXPECT_EQ(menu->stateFlags & kTaskDrawOff, kTaskDrawOff);
}

TEST_F(CommandMenuTest, TheParentChainServicesFindTheMenusAndEndTheRightAction) {
    KZT_CommandMenuMng* targetMenu = OpenMenu(kTargetCommandMenuRow);
    KZT_CommandMenuMng* unitMenu = OpenMenu(kUnitMenuRow, targetMenu);
    uitasktest::ScriptedTask* child = TaskFixture::Open("C", {}, unitMenu);
    EXPECT_EQ(FindCommandMenuAncestor(child), unitMenu);
    EXPECT_EQ(FindCommandMenuAncestor(unitMenu), unitMenu);
    EXPECT_EQ(FindCommandMenuAncestor(TaskFixture::Open("D")), nullptr);
    EXPECT_EQ(GetCommandMenuRow(targetMenu), kTargetCommandMenuRow);
    EXPECT_EQ(GetCommandMenuRow(child), -1);
    EndUnitActionForTask(child);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqResultWindows);
    KZT_CommandMenuMng* lone = OpenMenu(kUnitMenuRow);
    EndUnitActionForTask(lone);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    // Only menus with a target are relinked, and the walk stops after a free cursor's menu.
    rask::mt::TagDun squad;
    rask::mt::TagDun* tag = &squad;
    KZT_CommandMenuMng* freeMenu = OpenMenu(kFreeCursorMenuRow);
    KZT_CommandMenuMng* inner = OpenMenu(kUnitMenuRow, freeMenu);
    KZT_CommandMenuMng* outer = OpenMenu(kUnitMenuRow);
    freeMenu->parent = outer;
    inner->link.tag = freeMenu->link.tag = outer->link.tag = tag;
    KZT_TagCoordSet fresh;
    fresh.tag = tag;
    fresh.slot = 1;
    RelinkCommandMenus(inner, &fresh, nullptr);
    EXPECT_EQ(inner->link.slot, 1);
    EXPECT_EQ(freeMenu->link.slot, 1);
    EXPECT_EQ(outer->link.slot, 0);
}

}  // namespace
}  // namespace menutest
