// The command-menu handlers against a test manager: the windows they open under the menu, the confirmation
// lines, the team lists by toggle, the special and system commands and the move-layer codes.
#include "ui/menus/command_handlers.h"

#include "base/memory.h"
#include "contentkit/text_block_writer.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "map/map_phase_context.h"
#include "data/scenario/scenario_table.h"
#include "map/windows/map_anim_waits.h"
#include "rules/commands/map_command_states.h"
#include "rules/squads/squad_phases.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "data/lists/unit_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/window_tables.h"
#include "ui/exec_tasks.h"
#include "ui/menus/menu_fixture.h"
#include "ui/providers/list_window.h"
#include "support/scenario_table_fixture.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

#include <gmock/gmock.h>

#include <cstring>

namespace menutest {
namespace {

using testing::ElementsAre;
using namespace dialoginput;

// Kinds whose windows belong to later components: scripted windows stand for them here.
constexpr int kScriptedKinds[] = {6, 7, 13, 23};

// The animation end-waits play no effect: each ends on its first update and runs its end callback.
const AnimWaitEffectLayer kNoAnimations = {[](int, int, float, float, float) { return -1; }, [](int) { return 0; },
                                           [] { return false; }};

class CommandHandlersTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (const int kind : kScriptedKinds) RegisterUITaskClass<uitasktest::ScriptedTask>(kind);
        SetAnimWaitEffectLayer(&kNoAnimations);
        menu = OpenMenu(kUnitMenuRow);
        ASSERT_NE(menu, nullptr);
        menu->link.tag = &tag;
    }
    void TearDown() override {
        CloseAllUITasks();
        manager.CloseAll();
        for (const int kind : kScriptedKinds) ResetUITaskKind(kind);
        SetAnimWaitEffectLayer(nullptr);
        GetMainSysTextDictionary().Clear(true);
        MenuFixture::TearDown();
    }
    // System texts of the test, in the main dictionary.
    static void UseTexts(const std::vector<contentkit::TextBlockEntry>& entries) {
        testsupport::SetSystemTexts(entries);
    }
    KZT_UIT_ConfirmDialog* Confirm() const {
        const auto dialogs = TasksOfKind(kConfirmDialogTask);
        return dialogs.empty() ? nullptr : static_cast<KZT_UIT_ConfirmDialog*>(dialogs.back());
    }
    bool MenuSuspended() const { return (menu->stateFlags & kTaskSuspended) == kTaskSuspended; }

    rask::mt::TagDun tag;
    KZT_CommandMenuMng* menu = nullptr;
};

TEST_F(CommandHandlersTest, ThePhaseEndAsksWithTheNumberOfSquadsThatCanStillAct) {
    InPlaySquads squads;
    UseTexts({{"BTKW_CMM_PHASEENDCNF", {"End the phase?", "Sure?"}, {}},
              {"BTKW_CMM_NOACTIONCNF", {"Still ", " can act.", "End anyway?"}, {}}});
    struct Case {
        int32_t count;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0, "End the phase?", "Sure?"},
        {3, "Still 3 can act.", "End anyway?"},
        {123, "Still 23 can act.", "End anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        squads.Set({0, 0, 0, 0}, c.count);
        menu->RemoveStateFlags(kTaskSuspended);
        EXPECT_EQ(ConfirmPhaseEnd(menu, 0, nullptr), 0);
        KZT_UIT_ConfirmDialog* dialog = Confirm();
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->text.lines[0], c.first);
        EXPECT_STREQ(dialog->text.lines[1], c.second);
        EXPECT_EQ(dialog->text.lineCount, 2);
        EXPECT_EQ(dialog->text.choice, 0);
        EXPECT_EQ(dialog->text.flags[0], 1);
        EXPECT_EQ(dialog->parent, menu);
        EXPECT_TRUE(MenuSuspended());
    }
    // Yes ends the player phase and closes every map task.
    Press(kOk);
    EXPECT_EQ(Confirm()->Update(0), kTaskCloseAll);
    // No computer-controlled friendly squad: the enemy phase's banner is next.
    EXPECT_EQ(GetMapSequenceState(), kMapSeqEnemyPhaseStart);
    EXPECT_EQ(GetMapSequenceContext().actingSide, 2);
}

TEST_F(CommandHandlersTest, ASpecialCommandWithoutConfirmationLinesStartsAtOnce) {
    EXPECT_EQ(SpecialCommandLineCount(2), 0);
    EXPECT_EQ(ConfirmSpecialCommand(menu, 2, nullptr), 0);
    EXPECT_EQ(Confirm(), nullptr);
    const auto waits = TasksOfKind(29);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(GetAnimEndWaitCommand(waits[0]), 2) << "the animation's end runs command 2's events";
    EXPECT_EQ(waits[0]->parent, menu);
    EXPECT_TRUE(MenuSuspended());
    // One with lines asks first, on "no"; yes closes the question and starts it.
    EXPECT_EQ(ConfirmSpecialCommand(menu, 4, nullptr), 0);
    KZT_UIT_ConfirmDialog* dialog = Confirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text.lineCount, 3);
    EXPECT_EQ(dialog->text.choice, 1);
    EXPECT_EQ(TasksOfKind(29).size(), 1u) << "nothing starts before the answer";
    Press(kRight);
    dialog->Update(0);
    ClearInput();
    Press(kOk);
    dialog->Update(0);
    EXPECT_NE(dialog->stateFlags & kTaskCloseRequest, 0);
    const auto started = TasksOfKind(29);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(GetAnimEndWaitCommand(started[1]), 4);
}

TEST_F(CommandHandlersTest, TheSpecialCommandListOffersTheFirstUnitAndConfirmsItsGroup) {
    unittest::UnitWorld world;
    vela::mt::Coordinator* unit = world.Make(1, 1);
    ASSERT_TRUE(tag.AddUnit(unit));
    unit->owner = &tag;
    CoordinatorListMng units;
    ASSERT_TRUE(units.Append(unit));
    const auto open = [&] {
        ListDialogOpenParams params{30, &units, -1, 0};
        auto* list = static_cast<KZT_UIT_ListDialog*>(OpenUITask(manager, kListDialogTask, &params, nullptr));
        if (list != nullptr) list->parent = menu;
        return list;
    };
    // While the map's special commands may not be used, the unit is offered disabled.
    KZT_UIT_ListDialog* list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemCount, 1);
    EXPECT_EQ(UnitChoiceEntries[0].unit, unit);
    EXPECT_EQ(list->itemFlags[0] & kListItemDisabled, kListItemDisabled);

    // The map's command states as the last command menu built them (what the map icon set reads).
    auto& shared = const_cast<MapCommandStates&>(GetMapCommandStates());
    shared.states[kCommandSpecial16] = 1;
    list = open();
    EXPECT_EQ(list->itemFlags[0] & kListItemDisabled, 0u);
    // A unit without special command: the list leaves, back to the focus (no free cursor menu is open).
    Press(kOk);
    EXPECT_EQ(list->Update(0), kTaskCloseToFocus);
    ClearInput();

    // Crew slot 0 with kind 5 gives group 2, whose command starts at once; the list waits behind it.
    shared.special16Variant = 5;
    list = open();
    Cues();
    Press(kOk);
    EXPECT_EQ(list->Update(0), 0);
    ClearInput();
    const auto waits = TasksOfKind(29);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(GetAnimEndWaitCommand(waits[0]), 2);
    EXPECT_TRUE(list->IsSuspended());
    EXPECT_EQ(list->decided, 1);
    EXPECT_THAT(Cues(), ElementsAre(18));
    units.Clear();
    UnitChoiceEntries = {};
    ResetMapCommandStates();
}

TEST_F(CommandHandlersTest, TheToggleValuePicksTheGroupOfTeamListsShown) {
    InPlaySquads squads;
    squads.Set({2, 0, 1, 0});
    for (const int32_t toggle : {0, 1}) {
        SCOPED_TRACE(toggle);
        for (KZT_UITask* list : TasksOfKind(7)) list->AddStateFlags(kTaskCloseRequest), list->parent = nullptr;
        manager.CloseAll();
        menu = OpenMenu(kMapMenuRow);
        menu->toggleValue = toggle;
        EXPECT_EQ(OpenTeamLists(menu, 7, nullptr), 0);
        const auto lists = TasksOfKind(7);
        ASSERT_EQ(lists.size(), 4u);  // two panes for each of the two groups
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const bool shown = i == static_cast<std::size_t>(2 * toggle);
            EXPECT_EQ((lists[i]->stateFlags & kTaskSuspended) == 0, shown) << i;
            EXPECT_EQ(lists[i]->parent, menu);
        }
        EXPECT_TRUE(MenuSuspended());
    }
    // No group in play: nothing opens and the menu stays.
    manager.CloseAll();
    squads.Clear();
    menu = OpenMenu(kMapMenuRow);
    OpenTeamLists(menu, 7, nullptr);
    EXPECT_TRUE(TasksOfKind(7).empty());
    EXPECT_FALSE(MenuSuspended());
}

TEST_F(CommandHandlersTest, TakeOffFromASquadWithoutCargoDoesNothing) {
    WriteListCursorMemory(5, 1, 2);
    EXPECT_EQ(OpenTakeOffList(menu, 0, nullptr), 0);
    EXPECT_TRUE(TasksOfKind(6).empty());
    EXPECT_FALSE(MenuSuspended());
    EXPECT_EQ(ReadListCursorMemory(5).sortRow, 2);  // the launch list's memory is kept
    // Loading needs a carrier among the opening parameter's squads.
    GetMapPhaseContext().unitGridStride = 7;
    EXPECT_EQ(LoadIntoCarrier(menu, 0, nullptr), 0);
    EXPECT_EQ(GetMapPhaseContext().unitGridStride, 7);
}

TEST_F(CommandHandlersTest, TheMoveLayerCodeComesFromTheMovementTypeAndTheLayer) {
    const int32_t codes[4][4] = {{-1, 25, 27, 31}, {23, -1, 42, 35}, {29, 40, -1, 46}, {33, 37, 44, -1}};
    for (int type = 0; type < 4; ++type) {
        for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(MoveLayerCode(type, layer), codes[type][layer]);
    }
    EXPECT_EQ(MoveLayerCode(4, 0), -1);
    EXPECT_EQ(MoveLayerCode(-1, 1), -1);
    // The handler starts the layer change as the squad's map effect step (its row the squad's layer) and waits
    // under the menu until the step is back at 0.
    tag.State().layer = 1;
    EXPECT_EQ(ChangeMoveLayer(menu, 2, nullptr), 0);
    EXPECT_EQ(tag.State().pendingAction, 42);
    ASSERT_EQ(TasksOfKind(kExFuncExecTask).size(), 1u);
    KZT_UITask* wait = TasksOfKind(kExFuncExecTask)[0];
    EXPECT_EQ(wait->parent, menu);
    EXPECT_TRUE(MenuSuspended());
    EXPECT_EQ(MoveLayerChangeStep(nullptr, wait), 0) << "the layer change still runs";
    tag.State().pendingAction = 0;
    EXPECT_EQ(MoveLayerChangeStep(nullptr, wait), 1);
    // A layer outside the table changes nothing, as a code of -1 does.
    menu->RemoveStateFlags(kTaskSuspended);
    tag.State().layer = 9;
    ChangeMoveLayer(menu, 0, nullptr);
    EXPECT_EQ(tag.State().pendingAction, 0);
    EXPECT_FALSE(MenuSuspended());
}

TEST_F(CommandHandlersTest, WaitEndsTheActionAndSortieItemsReturnTheirMode) {
    menu->link.slot = 2;
    EXPECT_EQ(EndUnitAction(menu, 0, nullptr), kTaskCloseAll);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    EXPECT_EQ(GetMapTaskMng().links[0].slot, 2);
    menu->menuRow = kTargetCommandMenuRow;
    EndUnitAction(menu, 0, nullptr);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqResultWindows);
    for (const auto& item : SortieCommandItems()) EXPECT_EQ(item.handler(menu, item.kindOrMode, nullptr), item.index + 1);
}

TEST_F(CommandHandlersTest, AUsedSystemCommandOnlyReportsWhileAFreshOneAsks) {
    menu->availability[kSystemCommandUsedWord] = 1;
    OpenSystemCommand(menu, 0, nullptr);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    EXPECT_EQ(TasksOfKind(kReportDialogTask).size(), 1u);
    EXPECT_EQ(Confirm(), nullptr);
    menu->availability[kSystemCommandUsedWord] = 0;
    OpenSystemCommand(menu, 0, nullptr);
    ASSERT_NE(Confirm(), nullptr);
    EXPECT_EQ(Confirm()->text.lineCount, 3);
    EXPECT_EQ(Confirm()->text.choice, 1);
    EXPECT_TRUE(MenuSuspended());
}

TEST_F(CommandHandlersTest, TheSkyItemReadsSpaceOnASpaceStage) {
    UseTexts({{"BTKW_COMMANDMENU_UNIT_ML_SKY", {"Sky"}, {}}, {"BTKW_COMMANDITEMSTRINGEXCHANGE_SPACE", {"Space"}, {}}});
    testsupport::SetCurrentStageSpace(false);
    EXPECT_STREQ(KZT_CommandMenuMng::GetItemText(menu, kSkyLayerItem), "Sky");
    testsupport::SetCurrentStageSpace(true);
    EXPECT_STREQ(KZT_CommandMenuMng::GetItemText(menu, kSkyLayerItem), "Space");
    ResetScenarioTable();
}

TEST_F(CommandHandlersTest, TheSystemCommandIsUsedOnceItsAnimationHasPlayed) {
    ASSERT_EQ(menu->availability[kSystemCommandUsedWord], 0);
    OpenSystemCommand(menu, 0, nullptr);
    KZT_UIT_ConfirmDialog* dialog = Confirm();
    ASSERT_NE(dialog, nullptr);
    Press(kLeft);  // from "no" to "yes"
    dialog->Update(0);
    ClearInput();
    Press(kOk);
    dialog->Update(0);
    ClearInput();
    const auto waits = TasksOfKind(kAnimEndWaitTask);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_FALSE(IsCommand18Used()) << "nothing is used before the animation has played";
    waits[0]->Update(0);
    EXPECT_TRUE(IsCommand18Used());
    // The availability a menu asks for next reports it, and the command only tells the player so.
    QueryCommandAvailability(&tag, kUnitMenuRow, menu->availability, nullptr);
    EXPECT_EQ(menu->availability[kSystemCommandUsedWord], 1);
    const size_t questions = TasksOfKind(kConfirmDialogTask).size();
    Cues();
    OpenSystemCommand(menu, 0, nullptr);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    EXPECT_EQ(TasksOfKind(kConfirmDialogTask).size(), questions) << "no second question";
    EXPECT_EQ(TasksOfKind(kReportDialogTask).size(), 1u);
}

}  // namespace
}  // namespace menutest
