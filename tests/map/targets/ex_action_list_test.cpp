// The extra actions list and the tactics list on the map task manager with scripted input: the selection against
// the battle counter, the plates of the selected actions, the commit, the cancel, and the row flag operations.
#include <gtest/gtest.h>

#include <vector>

#include "data/squads/tag_dun.h"
#include "map/plates/map_plates.h"
#include "map/plates/tag_animation_sets.h"
#include "ui/providers/select_map_target.h"
#include "map/targets/ex_action_list.h"
#include "map/targets/target_commands.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/command_window_world.h"
#include "rules/squads/squad_tension.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;

// The plates' effects are noted and never run, so each plate ends after its caption.
std::vector<int> g_exPlateEffects;
// Starts nothing: it only notes the id, so a test can compare which plates were begun and in what
// order.
int ExPlateStart(int id, int, float, float) {
    g_exPlateEffects.push_back(id);
    return -1;
}
bool ExPlateIdle(int) { return false; }
bool ExPlateNotBusy() { return false; }
void ExPlateRelease(int) {}
void ExPlatePosition(int, float, float) {}
void ExPlateStep(int, int) {}
// The entries are positional, so their order must follow the members of PlateEffectLayer; the one
// not-busy function fills the last two.
constexpr PlateEffectLayer kExPlates{ExPlateStart, ExPlatePosition, ExPlateRelease, ExPlateStep,
                                     ExPlateIdle,  ExPlateNotBusy,  ExPlateNotBusy};

class ExActionListTest : public mapwindowtest::CommandWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        SetPlateEffectLayer(&kExPlates);
        // The list is a global that outlives the fixture, so ids left by an earlier test would
        // break the exact comparisons.
        g_exPlateEffects.clear();
        ResetUITasks();
        testsupport::InstallScriptedServices();
        squad_ = Mover(0, 3, 3);
    }
    void TearDown() override {
        // Takes this file's plates out again, so that tests run later in the same program do not
        // note their effects here.
        SetPlateEffectLayer(nullptr);
        CommandWindowWorld::TearDown();
    }


    // The list of a definition for the squad over the free cursor, as the unit command menu opens it.
    KZT_UIT_ListDialog* OpenList(int32_t id, KZT_UITask* parent = nullptr) {
        // Returns the list after one frame and with the cue record emptied, so that a test's first
        // Cues() holds only what its own input caused. Null when the list did not open, which
        // callers assert on.
        KZT_UIT_ListDialog* list = OpenSquadList(id, squad_, parent);
        if (list == nullptr) return nullptr;
        Frame();
        Cues();
        return list;
    }
    void WithPoints(int32_t points) {
        // The add is relative, so the counter is reset first to end at exactly `points`.
        ResetTagTension(squad_);
        AddTagTension(squad_, points);
    }
    // "D" disabled, "." enabled, per row.
    static std::string Rows(const KZT_UIT_ListDialog* list) {
        std::string rows;
        for (int i = 0; i < kExActionRows; ++i) rows += (list->itemFlags[i] & kListItemDisabled) != 0 ? 'D' : '.';
        return rows;
    }
    // Writes the cursor directly instead of pressing a direction, so the expected cue lists need
    // no entry for the move.
    static void ToRow(KZT_UIT_ListDialog* list, int32_t row) { list->Cursor() = row; }
    // The same call selects and deselects: a second toggle of a selected row drops it. It leaves
    // the cursor on the row, which matters to a following Ok.
    static void Toggle(KZT_UIT_ListDialog* list, int32_t row) {
        ToRow(list, row);
        Frame(Bit(dialoginput::kSpecial1));
    }
    // Null when no such task is listed, since the cast of a null pointer stays null.
    static KZT_UIT_TagAnimationWait* Wait() {
        return dynamic_cast<KZT_UIT_TagAnimationWait*>(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask));
    }
    // The bound of 600 frames keeps a plate that never ends from hanging the run; the checks after
    // the call then fail instead.
    static void RunPlates() {
        for (int i = 0; i < 600 && GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask) != nullptr; ++i) Frame();
    }

    TagDun* squad_ = nullptr;
};

// The rows cost 2, 2, 3 and 3. A row is locked once the points left after the selection no longer
// cover it, unless it is itself selected.
TEST_F(ExActionListTest, FourPointsBuyTwoCheapActionsAndLockTheDearOnesUntilOneIsDropped) {
    WithPoints(4);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount, 4);
    EXPECT_EQ(Rows(list), "....");
    for (int i = 0; i < 4; ++i) EXPECT_NE(list->itemFlags[i] & kListRowSelectable, 0u) << i;

    Toggle(list, 0);
    EXPECT_EQ(Rows(list), "..DD");  // 2 left
    Toggle(list, 1);
    EXPECT_EQ(Rows(list), "..DD");  // 0 left; the selected rows stay open for deselecting
    EXPECT_EQ(Cues(), (std::vector<int>{18, 18}));
    // A locked row can neither be toggled nor decided.
    Toggle(list, 2);
    // The cursor still stands on locked row 2, so Ok is refused as well, although rows 0 and 1 are
    // selected.
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{6, 6}));
    // Dropping one leaves 2: the dear ones stay locked; dropping both frees them.
    Toggle(list, 1);
    EXPECT_EQ(Rows(list), "..DD");
    Toggle(list, 0);
    EXPECT_EQ(Rows(list), "....");
}

TEST_F(ExActionListTest, ThreePointsAfterOneCheapActionLockTheRest) {
    WithPoints(3);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    // Row 2 costs 3 and takes the whole counter: 3 - 3 = 0 left, so the other three lock while row
    // 2 stays open to be dropped.
    Toggle(list, 2);
    EXPECT_EQ(Rows(list), "DD.D");
}

TEST_F(ExActionListTest, AnActionUsedEarlierStaysDisabled) {
    // Ten points cover any row, so the lock on row 2 can only come from the action already being
    // active.
    WithPoints(10);
    SetTagExAction(squad_, 2);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Rows(list), "..D.");
    Toggle(list, 2);
    EXPECT_EQ(Cues(), (std::vector<int>{6}));
    EXPECT_EQ(Rows(list), "..D.");
}

TEST_F(ExActionListTest, CancelLeavesTheSquadAsItWas) {
    WithPoints(6);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    Toggle(list, 0);
    Toggle(list, 1);
    // Drops the cues of the two toggles, leaving the cancel's cue alone for the next check.
    Cues();
    Frame(Bit(dialoginput::kCancel));
    EXPECT_EQ(Cues(), (std::vector<int>{7}));
    // The list is looked for only after one more frame following the cancel.
    Frame();
    EXPECT_FALSE(GetMapTaskMng().IsListed(list));
    // Selecting pays nothing: the counter still holds 6 after rows 0 and 2 points each were picked
    // and abandoned.
    EXPECT_EQ(GetTagTension(squad_), 6);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(IsTagExActionActive(squad_, i)) << i;
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, 0);
}

TEST_F(ExActionListTest, ADecideWithASelectionPlaysOnlyTheSelectionThenPaysAndMarks) {
    WithPoints(7);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    Toggle(list, 0);
    Toggle(list, 2);
    Cues();
    // Row 1 is unselected but open: 7 - 2 - 3 leaves 2, just its cost. Ok is therefore accepted
    // here, yet commits rows 0 and 2 only.
    ToRow(list, 1);
    Frame(Bit(dialoginput::kOk));
    KZT_UIT_TagAnimationWait* wait = Wait();
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->animations.size(), 1);
    const TagMapAnimation& plate = wait->animations[0];
    EXPECT_EQ(plate.squad, squad_);
    ASSERT_EQ(plate.records.size(), 2);
    // The effect id follows the row: 79 for row 0, 81 for row 2, and 80 for row 1 in the next
    // test.
    EXPECT_EQ(plate.records[0].effectId, 79);
    EXPECT_EQ(plate.records[1].effectId, 81);
    EXPECT_EQ(plate.records[0].kind, 3);
    EXPECT_EQ(plate.records[0].executed, 1);
    EXPECT_EQ(plate.records[0].gauge, 0);
    EXPECT_EQ(wait->link.extra, 0);  // the decided row was not added
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(GetTagTension(squad_), 7);  // nothing paid before the plates end

    RunPlates();
    ASSERT_EQ(Wait(), nullptr);
    EXPECT_EQ(g_exPlateEffects, (std::vector<int>{79, 81}));
    // Both selected rows are paid together once the plates are over: 7 - (2 + 3) = 2.
    EXPECT_EQ(GetTagTension(squad_), 2);
    EXPECT_TRUE(IsTagExActionActive(squad_, 0));
    EXPECT_FALSE(IsTagExActionActive(squad_, 1));
    EXPECT_TRUE(IsTagExActionActive(squad_, 2));
}

TEST_F(ExActionListTest, ADecideWithoutASelectionPlaysTheDecidedRow) {
    WithPoints(2);
    KZT_UIT_ListDialog* list = OpenList(kExActionListId);
    ASSERT_NE(list, nullptr);
    ToRow(list, 1);
    Frame(Bit(dialoginput::kOk));
    KZT_UIT_TagAnimationWait* wait = Wait();
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->animations[0].records.size(), 1);
    EXPECT_EQ(wait->animations[0].records[0].effectId, 80);
    // With nothing selected the wait carries 2, the cost of the decided row; with a selection it
    // carries 0.
    EXPECT_EQ(wait->link.extra, 2);
    RunPlates();
    EXPECT_EQ(g_exPlateEffects, (std::vector<int>{80}));
    EXPECT_EQ(GetTagTension(squad_), 0);
    EXPECT_TRUE(IsTagExActionActive(squad_, 1));
}

TEST_F(ExActionListTest, AfterThePlatesTheUnitCommandMenuIsRebuiltAndTheListCloses) {
    WithPoints(3);
    CommandMenuOpenParams menuParams{7, nullptr};
    KZT_TagCoordSet link;
    link.tag = squad_;
    KZT_UITask* menu = OpenUITask(GetMapTaskMng(), kCommandMenuTask, &menuParams, &link);
    ASSERT_NE(menu, nullptr);
    // The menu hangs under the root and the list under the menu, so the chain to be resumed after
    // the commit is complete.
    menu->parent = Root();
    KZT_UIT_ListDialog* list = OpenList(kExActionListId, menu);
    ASSERT_NE(list, nullptr);
    ToRow(list, 2);
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, kTaskSuspended);
    // Waits for the list itself to go rather than for the plates, because the commit and the
    // closing follow them.
    for (int i = 0; i < 600 && GetMapTaskMng().IsListed(list); ++i) Frame();
    EXPECT_FALSE(GetMapTaskMng().IsListed(list));
    EXPECT_TRUE(IsTagExActionActive(squad_, 2));
    EXPECT_EQ(GetTagTension(squad_), 0);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(GetMapTaskMng().IsListed(menu));
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

TEST_F(ExActionListTest, TheTacticsListHandsItsRowToTheTacticsArea) {
    // No command item opens this list: it is opened directly.
    KZT_UIT_ListDialog* list = OpenList(kTacticsListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount, 3);
    // Two steps down reach row 2, the value expected in commandKind below.
    Frame(Bit(dialoginput::kDown));
    Frame(Bit(dialoginput::kDown));
    Cues();
    Frame(Bit(dialoginput::kOk));
    auto* target = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(target, nullptr);
    // The target selection is a child of the list, which stays open but suspended beneath it, as
    // does the root.
    EXPECT_EQ(target->parent, list);
    const auto* block = static_cast<const TacticsAreaParams*>(target->parameters);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->definition, &TacticsAreaDefinition());
    EXPECT_EQ(block->commandKind, 2);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, kTaskSuspended);
}

TEST_F(ExActionListTest, RowFlagsReachEveryRowForANegativeRowAndIgnoreRowSixteen) {
    // A bare list, never opened as a task: the flag operations need nothing but its itemFlags.
    KZT_UIT_ListDialog list;
    SetListRowFlags(&list, -1, 0x5);
    for (uint32_t flags : list.itemFlags) EXPECT_EQ(flags, 0x5u);
    ClearListRowFlags(&list, 3, 0x1);
    EXPECT_EQ(list.itemFlags[3], 0x4u);
    EXPECT_EQ(list.itemFlags[2], 0x5u);
    SetListRowFlags(&list, 16, 0x2);
    ClearListRowFlags(&list, 16, 0x5);
    for (int i = 0; i < kListItemCapacity; ++i) EXPECT_EQ(list.itemFlags[i], i == 3 ? 0x4u : 0x5u) << i;
    ClearListRowFlags(&list, -1, 0x4);
    // Clearing 0x4 everywhere turns 0x5 into 0x1, and row 3, which held only 0x4, into 0.
    for (int i = 0; i < kListItemCapacity; ++i) EXPECT_EQ(list.itemFlags[i], i == 3 ? 0x0u : 0x1u) << i;
}

TEST_F(ExActionListTest, ASetGivesEachSquadOneRecordPerInputWithGaugesOnlyWhenAsked) {
    // A squad without any unit, to show that it still gets its records but none marked as
    // executed.
    TagDun* empty = rask::mt::TagManagerDun::Instance()->Allocate();
    TagListMng squads;
    squads.Append(squad_);
    squads.Append(empty);
    // The two inputs differ in their fourth value, 1 and 0, which decides whether the six gauge
    // numbers are taken over. The first record thus has hpAfter 20, and the second has 0 although
    // its input says 2.
    const TagAnimationInput inputs[2] = {{55, "a", 1, 1, {10, 20, 30, 40, 50, 60}}, {56, "b", 1, 0, {1, 2, 3, 4, 5, 6}}};
    TagAnimationSet set;
    ASSERT_TRUE(BuildTagAnimationSet(set, squads, 7, inputs, nullptr));
    // The list is emptied before the checks, so the set must hold its results by itself.
    squads.Clear();
    ASSERT_EQ(set.count, 2);
    const OneTagAnimation& first = set.animations[0].records[0];
    EXPECT_EQ(first.kind, 7);
    EXPECT_EQ(first.effectMode, 1);
    EXPECT_EQ(first.executed, 1);
    EXPECT_EQ(first.hpAfter, 20);
    EXPECT_EQ(first.enMax, 60);
    EXPECT_EQ(set.animations[0].records[1].hpAfter, 0);
    EXPECT_EQ(set.animations[1].records[0].executed, 0);  // no first unit
    EXPECT_EQ(set.animations[1].records.size(), 2);
}

}  // namespace
