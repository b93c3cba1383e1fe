// Spirit commands from the window to their effect: the target selection with its SP budget, a plan animated per
// caster squad, the map effect of the commands on all allies or all enemies, the cancel of a selection, the commit
// once the animation has ended, the spirit target list opened from the selection, the others confirmation, and a
// command used from the battle preparation window changing the forecast there.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/input/input_actions.h"
#include "base/resource_mng.h"
#include "data/window_queries.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "map/spirits/spirit_execution.h"
#include "map/spirits/spirit_others_confirm.h"
#include "map/spirits/spirit_target_draw.h"
#include "map/spirits/spirit_window_world.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "map/camera/queued_camera_requests.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_markers.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/map_anim_waits.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "map/providers/event_stage_record.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/menus/command_handlers.h"
#include "ui/menus/command_menu.h"
#include "ui/providers/list_window.h"
#include "unitdev/lists/map_target_list_actions.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;
using namespace spirittest;


// Fixture for the path from an open spirit window to the commit. Frames with key presses drive the
// windows, while the target selection's handlers are called directly. Commands chosen through
// SelectPatchTargets start from fixed figures, 100 SP at 30 a target, so three targets fit and 10
// SP are left.
class SpiritExecutionTest : public SpiritWindowWorld {
protected:
    // The selection task of the window's cast (kind 13), with the cursor on the squad.
    static KZT_UIT_SelectMapTag* Selection() {
        // The cast to the selection type is unchecked and rests on the task kind alone. It stays
        // null when no such task is listed, so a test has to assert the result before using it.
        return static_cast<KZT_UIT_SelectMapTag*>(Listed(kSelectMapTagTask));
    }
    // The caster's window confirms its Patch (cost 30 of 100 SP): the selection opens over it.
    KZT_UIT_SelectMapTag* SelectPatchTargets(TagDun* caster, KZT_UIT_Com_Spirit*& window) {
        // The slots have to be filled before the window opens and the Ok frame confirms, because
        // the command under the window's cursor is the one cast. The caller gets the window
        // through the reference and the selection as the result.
        GiveSlots(caster, 100, {{kPatch, 30}});
        window = OpenWindow(caster);
        Frame();
        Frame({kActionOk});
        return Selection();
    }
    static int Toggle(KZT_UIT_SelectMapTag* task, TagDun* squad) {
        // The handler takes its squad from the selection's cursor, so Select has to come first.
        // The returned value is the handler's own and does not say whether the target was taken;
        // tests read that from the cast's count and the squad's mark bits.
        task->Select(squad, 0);
        return SpiritTarget_OnToggle(task, nullptr, 0, 0, 0);
    }
};

// Follows the budget through selection, preview and commit. Three targets at 30 SP use 90 of 100,
// and the 10 left cannot pay for the fourth, which has to stay at 1 HP to the end.
TEST_F(SpiritExecutionTest, OneCommandOnThreeAlliesPaysThreeTimesWithinTheBudget) {
    TagDun* caster = Squad(0, 2, 2);
    TagDun* allies[4] = {Squad(1, 5, 5, true), Squad(2, 6, 6, true), Squad(3, 7, 7, true), Squad(4, 9, 9, true)};
    KZT_UIT_Com_Spirit* window = nullptr;
    KZT_UIT_SelectMapTag* task = SelectPatchTargets(caster, window);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->parent, window);
    EXPECT_TRUE(window->IsSuspended());
    EXPECT_EQ(task->preselected, caster->Unit());
    EXPECT_EQ(task->classWords[0], static_cast<uintptr_t>(kPatch));
    for (TagDun* ally : allies) EXPECT_TRUE(task->IsCandidateSquad(ally));
    EXPECT_FALSE(task->IsCandidateSquad(caster));
    // The shift binds tighter than the mask, so this reads bits 8 and 9 of the mode word: 0 is
    // unmarked, 1 a candidate and 2 a selected target. A word of 0x0200, for example, gives 2.
    EXPECT_EQ(allies[0]->State().modeWord >> 8 & 3u, 1u) << "candidates are marked";
    // Called only to drop the cues collected while the windows opened, so that the next check sees
    // those of the toggles alone.
    Cues();

    for (int i = 0; i < 3; ++i) Toggle(task, allies[i]);
    EXPECT_EQ(allies[0]->State().modeWord >> 8 & 3u, 2u) << "selected";
    // The refused toggle must leave the cast as it was. The single refuse cue expected next also
    // shows that the three accepted toggles added no cue to the list.
    Toggle(task, allies[3]);
    EXPECT_EQ(Cues(), std::vector<int>{kRefuse});
    EXPECT_EQ(CountSelectedCastTargets(0), 3);

    // Confirming builds one animation for each selected squad and opens the wait task, but the
    // casts stay pending until that task ends. This is why the SP is checked once before and once
    // after the wait.
    SpiritTarget_OnConfirm(task, nullptr, 0, 0, 0);
    auto* wait = static_cast<KZT_UIT_TagAnimationWait*>(Listed(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->count, 3);
    for (int i = 0; i < 3; ++i) {
        const OneTagAnimation& record = wait->animations[i].records[0];
        EXPECT_EQ(wait->animations[i].squad, allies[i]);
        EXPECT_EQ(record.effectId, 55);  // code 12: 43 + 12
        EXPECT_EQ(record.executed, 1);
        EXPECT_EQ(record.gauge, 1);
        EXPECT_EQ(record.hpBefore, 1);
        // The preview has to match the HP read after the commit. The multiplication comes before
        // the integer division: a maximum of 3500 gives 3500 * 3 / 10 = 1050, so the gauge runs
        // from 1 to 1051.
        EXPECT_EQ(record.hpAfter, 1 + GetMaxHp(allies[i]->Unit()) * 3 / 10);
    }
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 100) << "nothing is paid before the animation ends";
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetHp(allies[i]->Unit()), 1 + GetMaxHp(allies[i]->Unit()) * 3 / 10) << i;
    EXPECT_EQ(GetHp(allies[3]->Unit()), 1);
    CommitSpiritCasts();
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 10) << "casts commit once";
}

// The same toggle on the same squad runs without and then with the camera, so the camera is the
// only difference. Without it the handler must leave everything alone: no selection, no changed
// mark and no cue.
TEST_F(SpiritExecutionTest, Special1TogglesATargetOnlyWhileTheMapHasItsCamera) {
    TagDun* caster = Squad(0, 2, 2);
    TagDun* ally = Squad(1, 5, 5, true);
    KZT_UIT_Com_Spirit* window = nullptr;
    KZT_UIT_SelectMapTag* task = SelectPatchTargets(caster, window);
    ASSERT_NE(task, nullptr);
    Cues();
    maptest::ReleaseCameraObjects();
    EXPECT_EQ(Toggle(task, ally), 0);
    EXPECT_EQ(CountSelectedCastTargets(0), 0);
    EXPECT_EQ(ally->State().modeWord >> 8 & 3u, 1u) << "still only a candidate";
    EXPECT_TRUE(Cues().empty());

    maptest::MakeMapCamera();
    Toggle(task, ally);
    EXPECT_EQ(CountSelectedCastTargets(0), 1);
    EXPECT_EQ(ally->State().modeWord >> 8 & 3u, 2u);
}

// Both pilots plan the same healing command on their shared robot. This checks that the records
// follow the crew and not the order of marking, and that each preview starts from the result of
// the one before it.
TEST_F(SpiritExecutionTest, APlanOfTwoCrewPilotsIsOneAnimationInCrewOrder) {
    TagDun* tag = CrewSquad(20, 3, 3);
    Coordinator* main = tag->Unit();
    main->robot->data->hp = 1;
    GiveSlots(main->pilot, 50, {{kRenewal, 10}});
    GiveSlots(crewSub_->pilot, 50, {{kRenewal, 10}});
    KZT_UIT_Com_Spirit* window = OpenWindow(tag);
    Frame();
    // The sub pilot marks first; the records still come in crew order.
    window->crewPage = 1;
    Frame({kActionSpecial1});
    // Changing the page moves the next Special1 press to the other pilot's commands. The first
    // mark belongs to the sub pilot and stays in the plan while the main pilot's is added.
    window->crewPage = 0;
    Frame({kActionSpecial1});
    ASSERT_TRUE(IsSpiritMarked(0, 0, 0));
    ASSERT_TRUE(IsSpiritMarked(0, 1, 0));
    Frame({kActionOk});
    auto* wait = static_cast<KZT_UIT_TagAnimationWait*>(Listed(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->count, 1);
    const TagMapAnimation& animation = wait->animations[0];
    EXPECT_EQ(animation.squad, tag);
    ASSERT_EQ(animation.records.size(), 2);
    const OneTagAnimation& first = animation.records[0];
    const OneTagAnimation& second = animation.records[1];
    EXPECT_EQ(first.pilot, main->pilot);
    EXPECT_EQ(second.pilot, crewSub_->pilot);
    EXPECT_EQ(first.effectId, 78);
    EXPECT_EQ(first.gauge, 1);
    EXPECT_EQ(first.hpBefore, 1);
    const int32_t half = GetMaxHp(main) * 5 / 10;
    EXPECT_EQ(first.hpAfter, 1 + half);
    // The previews are chained: the second record begins at the HP the first one ends with,
    // although the robot itself still has 1 HP. Starting both from the live HP would show the same
    // gain twice.
    EXPECT_EQ(second.hpBefore, first.hpAfter);
    // The cap matters for an even maximum. With 4000, half is 2000 and 1 + 2 * 2000 = 4001 is cut
    // to 4000; with 4001, half is again 2000 and the sum reaches 4001 exactly.
    EXPECT_EQ(second.hpAfter, std::min(GetMaxHp(main), 1 + 2 * half));
    EXPECT_EQ(GetHp(main), 1) << "previews change nothing";
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    // Each pilot pays for the command from their own SP, 50 - 10 = 40, even though both commands
    // share one animation.
    EXPECT_EQ(main->pilot->data->sp, 40);
    EXPECT_EQ(crewSub_->pilot->data->sp, 40);
}

// Both kinds of command skip the target selection and open the wait for a map effect directly. The
// loop runs the same steps for each, so only the expected effect id differs.
TEST_F(SpiritExecutionTest, CommandsOnAllAlliesOrAllEnemiesPlayOneMapEffect) {
    // Code 31 turned into a command on all enemies (side 2, scope 2).
    SpiritRow* rows = nullptr;
    SpiritRow* end = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetSpiritTable(rows, end));
    // The row is changed in the live table that the rules read, as the class of 8 on the next line
    // confirms. The table is indexed by the command code itself.
    rows[31].targetScope = 2;
    ASSERT_EQ(GetSpiritTargetClass(31), 8);
    ASSERT_EQ(GetSpiritTargetClass(kFieldRepair), 5);
    struct Case {
        int32_t code;
        int32_t effect;
    };
    // Moves the second case to fresh squads and cells, since the squads of the first stay on the
    // map. Offset 0 uses squads 0 to 2 in column 2, and offset 3 uses squads 3 to 5 in column 5.
    int offset = 0;
    for (const Case c : {Case{kFieldRepair, 77}, Case{31, 76}}) {
        SCOPED_TRACE(c.code);
        CloseAllUITasks();
        // The record has to be cleared for each case. Otherwise the second would find the first
        // one's effect id in the list and the ended flag still set from its finish.
        g_quietEffects = QuietEffects{};
        const auto at = static_cast<int16_t>(2 + offset);
        TagDun* caster = Squad(offset, at, 2, true);
        caster->State().layerHeight = -150;  // flying 1.5 above its cell
        Squad(offset + 1, at, 6, true);
        Squad(offset + 2, at, 10, false, 4);
        offset += 3;
        GiveSlots(caster, 60, {{c.code, 20}});
        OpenWindow(caster);
        Frame();
        Frame({kActionOk});
        EXPECT_EQ(Listed(kSelectMapTagTask), nullptr);
        ASSERT_NE(Listed(kAnimEndWaitTask), nullptr);
        Frame();
        EXPECT_EQ(g_quietEffects.ids, std::vector<int>{c.effect});
        // At the caster's squad as it stands: x and z half its cell, the height its flight above the flat cell.
        EXPECT_EQ(g_quietEffects.positions, (std::vector<std::array<float, 3>>{{at * 0.5f, 1.5f, 1.0f}}));
        // Stands for the effect playing to its end. Until this point the wait task is listed and
        // the command is unpaid; the payment is checked after the task has gone.
        g_quietEffects.ended = true;
        EXPECT_TRUE(RunUntilGone(kAnimEndWaitTask));
        EXPECT_EQ(caster->Unit()->pilot->data->sp, 40) << "paid once";
    }
}

// The neighbours at (2, 3) and (3, 2) lie in the area around the caster at (2, 2), and the squad
// at (9, 9) lies outside. The caster is hurt as well, yet the target count of 2 leaves it out.
TEST_F(SpiritExecutionTest, TheAreaCommandTakesEveryTargetAndPaysOnce) {
    TagDun* caster = Squad(0, 2, 2, true);
    TagDun* near[2] = {Squad(1, 2, 3, true), Squad(2, 3, 2, true)};
    TagDun* far = Squad(3, 9, 9, true);
    GiveSlots(caster, 50, {{kMend, 20}});
    OpenWindow(caster);
    Frame();
    Frame({kActionOk});
    KZT_UIT_SelectMapTag* task = Selection();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->definition, &SpiritAreaTargetDefinition());
    for (TagDun* tag : near) {
        EXPECT_TRUE(task->IsCandidateSquad(tag));
        EXPECT_EQ(tag->State().modeWord >> 8 & 3u, 0u) << "the area marks no candidate";
    }
    EXPECT_FALSE(task->IsCandidateSquad(far));
    // Both neighbours are the cast's targets, and both are taken as selected.
    EXPECT_EQ(CollectCastTargets(0, *std::make_unique<CoordinatorListMng>()), 2);
    EXPECT_EQ(CountSelectedCastTargets(0), 2);
    Cues();
    SpiritArea_OnConfirm(task, nullptr, 0, 0, 0);
    EXPECT_EQ(Cues(), std::vector<int>{kDecide});
    ASSERT_NE(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    // The area has one price however many squads it reaches: 50 - 20 = 30. Paying for each of the
    // two targets would leave 10.
    EXPECT_EQ(caster->Unit()->pilot->data->sp, 30);
    for (TagDun* tag : near) EXPECT_GT(GetHp(tag->Unit()), 1);
    EXPECT_EQ(GetHp(far->Unit()), 1);
}

TEST_F(SpiritExecutionTest, CancellingTheSelectionAsksOnlyWithSelectedTargets) {
    TagDun* caster = Squad(0, 2, 2);
    TagDun* ally = Squad(1, 5, 5, true);
    KZT_UIT_Com_Spirit* window = nullptr;
    KZT_UIT_SelectMapTag* task = SelectPatchTargets(caster, window);
    ASSERT_NE(task, nullptr);
    Toggle(task, ally);
    Cues();
    // A result of 0 means the selection stays open and waits for the dialog's answer. The dialog's
    // yes handler is only compared, not run, so the target is still selected afterwards.
    EXPECT_EQ(SpiritTarget_OnCancel(task, nullptr, 0, 0, 0), 0);
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(Listed(kConfirmDialogTask));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->yes, &OnTargetSelectClearConfirmed);
    EXPECT_EQ(Cues(), std::vector<int>{kCancelCue});
    EXPECT_EQ(CountSelectedCastTargets(0), 1);

    // Without a selection it returns to the window at once with a fresh cache.
    ToggleCastTarget(0, ally->Unit());
    // A result of 1 means the selection is finished. By then the window takes input again, the
    // cast is gone, the plan is back at the full 100 SP and the candidate mark is cleared from the
    // squad.
    EXPECT_EQ(SpiritTarget_OnCancel(task, nullptr, 0, 0, 0), 1);
    EXPECT_FALSE(window->IsSuspended());
    EXPECT_EQ(GetCastCount(), 0);
    EXPECT_EQ(GetCrewPlanSp(0, 0), 100);
    EXPECT_EQ(ally->State().modeWord >> 8 & 3u, 0u);
}

TEST_F(SpiritExecutionTest, Special2OpensTheTargetListWhoseOkCastsOnTheSquadAtItsCursor) {
    TagDun* caster = Squad(0, 2, 2);
    TagDun* allies[2] = {Squad(1, 5, 5, true), Squad(2, 6, 6, true)};
    KZT_UIT_Com_Spirit* window = nullptr;
    KZT_UIT_SelectMapTag* task = SelectPatchTargets(caster, window);
    ASSERT_NE(task, nullptr);
    Cues();
    EXPECT_EQ(SpiritTarget_OnOpenList(task, nullptr, 0, 0, 0), 0);
    auto* list = AsListWindow(Listed(kSpiritTargetListTask));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parent, task);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_SPIRIT_TARGET_UNIT");
    auto* targets = dynamic_cast<KZT_UIT_SPTargetList*>(list);
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->spiritCode, kPatch) << "the caster pane's command";
    EXPECT_EQ(targets->caster, caster->Unit());
    // This compares pointers: the list window uses the selection's own squad list, not a copy. The
    // selection therefore has to keep that list alive while the window is open.
    EXPECT_EQ(list->tags, task->squadList) << "the selection's candidate squads";
    ASSERT_NE(list->tags, nullptr);
    EXPECT_EQ(list->tags->Count(), 2);
    EXPECT_TRUE(task->IsSuspended());
    EXPECT_EQ(Cues(), std::vector<int>{kDecide});

    // Ok with nothing selected: the squad at the cursor is taken alone and its animation starts.
    TagDun* first = list->GetCurrentTag();
    // The squad is read before the confirm so that the cast can be compared with it afterwards.
    // Either ally is accepted, so the test does not depend on the order of the list.
    ASSERT_TRUE(first == allies[0] || first == allies[1]);
    SpiritTargetList_OnConfirm(list, nullptr);
    EXPECT_EQ(CountSelectedCastTargets(0), 1);
    EXPECT_EQ(first->State().modeWord >> 8 & 3u, 2u);
    auto* wait = static_cast<KZT_UIT_TagAnimationWait*>(Listed(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->count, 1);
    EXPECT_EQ(wait->animations[0].squad, first);
}

// The caster box and the target list's caster pane: a Patch of 30 SP from 100, paid for each selected target. The
// SP left keeps the number's colour while nothing is paid, turns 0xFFFF80FF while another Patch can still be paid
// and 0xFF8080FF below one.
TEST_F(SpiritExecutionTest, TheCasterFiguresPayTheCostOncePerTarget) {
    TagDun* caster = Squad(0, 2, 2);
    // Patch sits in the second slot on purpose: its cost has to be found by the command code.
    // Taking the first slot's 10 SP would leave 90 after one payment and not 70.
    GiveSlots(caster, 100, {{kPhaseStep, 10}, {kPatch, 30}});
    struct Case {
        int32_t paid;
        int32_t left;
        uint32_t color;
    };
    for (const Case& c : {Case{0, 100, 0}, Case{1, 70, 0xFFFF80FFu}, Case{2, 40, 0xFFFF80FFu},
                          Case{3, 10, 0xFF8080FFu}}) {
        SCOPED_TRACE(c.paid);
        const SpiritCasterFigures figures = GetSpiritCasterFigures(caster->Unit(), kPatch, c.paid);
        EXPECT_EQ(figures.cost, 30);
        EXPECT_EQ(figures.sp, 100);
        EXPECT_EQ(figures.maxSp, 200);
        EXPECT_EQ(figures.left, c.left);
        EXPECT_EQ(figures.leftColor, c.color);
    }
    // A command the pilot lacks costs nothing; without a caster every figure is 0.
    EXPECT_EQ(GetSpiritCasterFigures(caster->Unit(), kMend, 2).left, 100);
    const SpiritCasterFigures none = GetSpiritCasterFigures(nullptr, kPatch, 2);
    EXPECT_EQ(none.cost + none.sp + none.maxSp + none.left, 0);
    EXPECT_EQ(none.leftColor, 0u);
}

// The cast itself can be prepared, with kind 2 for a command on the pilot's own squad, but the
// builder is handed an empty list of units. It has to report failure without allocating the
// animation array.
TEST_F(SpiritExecutionTest, NothingToAnimateOpensNothing) {
    TagDun* caster = Squad(0, 2, 2);
    GiveSlots(caster, 100, {{kFervor, 30}});
    OpenWindow(caster);
    Frame();
    ASSERT_EQ(PrepareSpiritCast(0, 0, 0), 2);
    CoordinatorListMng none;
    TagAnimationWaitParams parameters;
    TagMapAnimationArray animations;
    parameters.animations = &animations;
    EXPECT_FALSE(BuildSpiritAnimations(parameters, none, caster->Unit(), kFervor));
    EXPECT_FALSE(animations.HasBlock());
}

// Checks that a failed opening can be repeated: the plan, the SP and the window must be as they
// were before, so that a later Ok carries out the same marks.
TEST_F(SpiritExecutionTest, ATaskThatCannotOpenFailsAndCommitsNothing) {
    TagDun* tag = Squad(0, 2, 2);
    GiveSlots(tag, 50, {{kFervor, 10}, {kSoul, 10}});
    KZT_UIT_Com_Spirit* window = OpenWindow(tag);
    Frame();
    Frame({kActionSpecial1});
    ASSERT_TRUE(HasSpiritMarks());
    Cues();
    // Every list node of the task managers taken: no task can open.
    KZT_ListMng held;
    // Takes nodes until the pool returns null. They are kept in the held list so that they can all
    // be given back at once.
    while (UiNodePool.AcquireInto(held) != nullptr) {
    }
    // The cursor argument points at Soul, but a mark exists, so the result is 1 and the marked
    // Fervor is what gets prepared.
    EXPECT_EQ(PrepareSpiritCast(0, 0, 1), 1);
    EXPECT_FALSE(ExecuteSpiritCast(window, -1));
    // The nodes have to go back before the next Ok frame, since the wait task needs one to open.
    // The retry then pays for Fervor alone, 50 - 10 = 40.
    UiNodePool.ReleaseAll(held);
    EXPECT_EQ(Cues(), std::vector<int>{kRefuse});
    EXPECT_FALSE(window->IsSuspended()) << "the window is shown again";
    EXPECT_EQ(tag->Unit()->pilot->data->sp, 50);
    EXPECT_TRUE(HasSpiritMarks());
    // The window still executes the plan once a task can open.
    Frame({kActionOk});
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(tag->Unit()->pilot->data->sp, 40);
}

// The effect id is not one fixed offset. Codes 1, 12, 16, 21 and 35 give the code plus 43, but 33
// and 34 take 65 and 67, next to 66 and 68 for codes 22 and 23. Codes outside 1 to 35 give 0 and
// no gauge.
TEST_F(SpiritExecutionTest, EffectIdsAndGaugeCodes) {
    struct Case {
        int32_t code;
        int32_t effect;
        bool gauge;
    };
    const Case cases[] = {{1, 44, false},  {12, 55, true},  {16, 59, true},  {21, 64, false}, {22, 66, false},
                          {23, 68, false}, {32, 77, true},  {33, 65, false}, {34, 67, false}, {35, 78, true},
                          {0, 0, false},   {36, 0, false},  {-3, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpiritEffectId(c.code), c.effect) << c.code;
        EXPECT_EQ(IsSpiritGaugeCode(c.code), c.gauge) << c.code;
    }
}

// Starts each test with the others confirmation already open over the healer's window. The healer
// has 50 SP and a Patch of 20, and the receiver is hurt so that the command has an effect. A
// failed assertion in SetUp keeps the test body from running.
class OthersConfirmTest : public SpiritExecutionTest {
protected:
    void SetUp() override {
        SpiritExecutionTest::SetUp();
        receiver_ = Squad(0, 2, 2, true);
        healer_ = Squad(1, 8, 8);
        GiveSlots(healer_, 50, {{kPatch, 20}});
        target_.tag = receiver_;
        SpiritWindowParams params;
        params.link.tag = healer_;
        params.pilot = healer_->Unit()->pilot;
        params.target = kPatch;
        params.option = kSpiritLayoutOthersCaster;
        // The window is given a pointer to the receiver's link. The link is a member of the
        // fixture and not a local of SetUp, so it stays valid for the whole test.
        params.targetLink = &target_;
        SpiritWindowParams::SetContextFlags(&params, 1);
        window_ = static_cast<KZT_UIT_Com_Spirit*>(
            OpenUITask(GetMapTaskMng(), kSpiritWindowTask, &params, &params.link));
        ASSERT_NE(window_, nullptr);
        Frame();
        Frame({kActionOk});
        confirm_ = static_cast<KZT_UIT_Com_Spirit_OthersConfirm*>(Listed(kSpiritOthersConfirmTask));
        ASSERT_NE(confirm_, nullptr);
        ASSERT_EQ(confirm_->parent, window_);
        ASSERT_TRUE(window_->IsSuspended());
        ASSERT_NE(confirm_->button, nullptr);
        Frame();
        Cues();
    }

    TagDun* receiver_ = nullptr;
    TagDun* healer_ = nullptr;
    KZT_TagCoordSet target_;
    KZT_UIT_Com_Spirit* window_ = nullptr;
    KZT_UIT_Com_Spirit_OthersConfirm* confirm_ = nullptr;
};

TEST_F(OthersConfirmTest, OkCastsOnTheReceivingUnit) {
    Frame({kActionOk});
    EXPECT_EQ(Cues(), std::vector<int>{kDecide});
    ASSERT_NE(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(healer_->Unit()->pilot->data->sp, 30);
    EXPECT_GT(GetHp(receiver_->Unit()), 1);
}

TEST_F(OthersConfirmTest, TheCancelButtonActsAsCancel) {
    // The click is set on the button by hand and Update is called directly, so its return value
    // can be checked: 1 ends the confirmation.
    confirm_->button->secondClicked = 1;
    EXPECT_EQ(confirm_->Update(0), 1);
    EXPECT_EQ(Cues(), std::vector<int>{kCancelCue});
    EXPECT_FALSE(window_->IsSuspended());
    EXPECT_EQ(healer_->Unit()->pilot->data->sp, 50);
}

TEST_F(OthersConfirmTest, ACastThatCannotBeBuiltEndsBackInTheCastersWindow) {
    healer_->Unit()->pilot->data->sp = 10;
    // The cache was built while the healer had 50 SP, so it has to be rebuilt before the lower
    // value counts. With 10 SP against a cost of 20 the command can no longer be prepared, and Ok
    // then ends as a cancel does.
    ResetMapListCache(healer_, window_->contextFlags);
    // The press is put straight into the input manager because Update is called without a frame.
    // The 64-bit one keeps the shift defined for action numbers above 31.
    GetInputManager().triggered = uint64_t{1} << kActionOk;
    EXPECT_EQ(confirm_->Update(0), 1);
    EXPECT_EQ(Cues(), std::vector<int>{kCancelCue});
    EXPECT_FALSE(window_->IsSuspended());
    EXPECT_EQ(Listed(kTagAnimationWaitTask), nullptr);
}

TEST_F(OthersConfirmTest, TheMarkerStillWorksWhileItWaits) {
    // Counts the markers in use by their x value. The test compares the count before and after the
    // press, so markers that are already there do not matter.
    const auto filled = [] {
        int n = 0;
        for (const MapMarker& marker : GetEventStageRecord().markers) n += marker.x != kEmptyMapMarker ? 1 : 0;
        return n;
    };
    const int before = filled();
    Frame({kActionMarker});
    EXPECT_EQ(filled(), before + 1);
    EXPECT_NE(Listed(kSpiritOthersConfirmTask), nullptr);
}

}  // namespace

namespace {

using rask::mt::TagDun;
using namespace spirittest;

class SpiritFromTheCommandMenuTest : public SpiritWindowWorld {};

// Follows one command from the unit menu to its payment. With the cursor on the second row, the
// mark lowers the planned SP to 50 - 15 = 35 while the real SP stays 50 until the plate has
// played.
TEST_F(SpiritFromTheCommandMenuTest, AMarkedCommandPlaysItsPlateAndPaysItsSp) {
    TagDun* tag = Squad(0, 2, 2);
    PilotObject* pilot = tag->Unit()->pilot;
    GiveSlots(tag, 50, {{kFervor, 10}, {kSoul, 15}});
    CommandMenuOpenParams open{kFreeCursorMenuRow, nullptr};
    KZT_TagCoordSet link;
    link.tag = tag;
    auto* menu = static_cast<KZT_CommandMenuMng*>(OpenUITask(GetMapTaskMng(), kCommandMenuTask, &open, &link));
    ASSERT_NE(menu, nullptr);
    Frame();
    OpenSpiritItem(menu, 0, nullptr);
    auto* window = static_cast<KZT_UIT_Com_Spirit*>(Listed(kSpiritWindowTask));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, menu);
    EXPECT_TRUE(menu->IsSuspended());
    Frame();
    window->row = 1;
    Frame({kActionSpecial1});
    EXPECT_EQ(GetCrewPlanSp(0, 0), 35);
    EXPECT_EQ(pilot->data->sp, 50);
    Frame({kActionOk});
    ASSERT_NE(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_EQ(pilot->data->sp, 50);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(g_quietEffects.plates, std::vector<int>{SpiritEffectId(kSoul)}) << "the plate played the command";
    EXPECT_EQ(pilot->data->sp, 35);
    EXPECT_TRUE(TestSpiritFlag(pilot->data->activeSpiritFlags, kSoul));
    EXPECT_FALSE(TestSpiritFlag(pilot->data->activeSpiritFlags, kFervor));
}

}  // namespace

namespace {

using rask::mt::TagDun;
using namespace spirittest;

class SpiritFromThePreparationWindowTest : public SpiritWindowWorld {
protected:
    // The battle preparation window of `mine`'s attack on `enemy` with its first weapon, opened on the map's manager;
    // null when the unit has no weapon or the window cannot open.
    static KZT_UIT_BattlePrepare* OpenPreparation(TagDun* mine, TagDun* enemy) {
        int32_t slot = 0;
        while (slot < 21 && mine->Unit()->GetWeaponTable()->weapons[slot] == nullptr) ++slot;
        // Slot 21 is one past the last one searched, so reaching it means that no weapon was
        // found. The loop tests the bound before it reads the table.
        if (slot == 21) return nullptr;
        BattlePrepareParams params;
        params.attacker = mine;
        params.target = enemy;
        params.weaponSlot = slot;
        params.targetMember = 1;
        params.easyDisplay = 1;
        KZT_TagCoordSet link;
        link.tag = mine;
        return dynamic_cast<KZT_UIT_BattlePrepare*>(OpenUITask(GetMapTaskMng(), kBattlePrepareTask, &params, &link));
    }
};

// True Aim is cast from inside the preparation window, and the forecast is read again from the
// shared preparation state. The window must stay listed throughout, since it is the one showing
// the new value.
TEST_F(SpiritFromThePreparationWindowTest, ACommandUsedThereChangesTheForecastItShows) {
    TagDun* mine = Squad(0, 2, 2);
    TagDun* enemy = Squad(4, 3, 2, false, 4);
    enemy->State().aiBits |= 1;
    GiveSlots(mine, 100, {{kTrueAim, 10}});
    for (auto& stat : enemy->Unit()->pilot->data->stats) stat = 400;  // hard to hit without the command
    KZT_UIT_BattlePrepare* prepare = OpenPreparation(mine, enemy);
    ASSERT_NE(prepare, nullptr);
    Frame();
    const int32_t before = GetCurrentBattlePrepState().Data().attacker.forecastHit;
    ASSERT_GE(before, 0);
    ASSERT_LT(before, 100) << "room for the command to change it";

    Frame({kActionSpecial1});
    auto* window = static_cast<KZT_UIT_Com_Spirit*>(Listed(kSpiritWindowTask));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, prepare);
    EXPECT_TRUE(prepare->IsSuspended());
    Frame();
    // Nothing is marked here: in the preparation window Special1 opened the spirit window and did
    // not mark a command. Ok therefore casts the command at the cursor, the pilot's only one.
    Frame({kActionOk});
    ASSERT_NE(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(mine->Unit()->pilot->data->sp, 90);
    EXPECT_EQ(GetCurrentBattlePrepState().Data().attacker.forecastHit, 400) << "a sure hit (shown clamped to 100)";
    EXPECT_TRUE(GetMapTaskMng().IsListed(prepare));
}

// A command cast in the defence window of a computer's attack, while the defender's robot has an automatic motion
// ready (motion 7: robot number 7 with feature 42, Will 130), asks the map sequence to build the window again.
TEST_F(SpiritFromThePreparationWindowTest, ACommandInAComputerAttacksDefenceWindowRebuildsItForAReadyMotion) {
    // The event stage record is shared by all tests, so it is reset here and again at the end to
    // keep this test's state from reaching others.
    ResetEventStageRecord();
    TagDun* mine = Squad(0, 2, 2);
    TagDun* enemy = Squad(4, 3, 2, false, 4);
    enemy->State().aiBits |= 1;
    GiveSlots(mine, 100, {{kTrueAim, 10}});
    Coordinator* unit = mine->Unit();
    unit->robot->definition->robotNumber = 7;
    unit->robot->data->abilityBits.Set(42, true);
    unit->pilot->data->will = 130;
    KZT_UIT_BattlePrepare* prepare = OpenPreparation(mine, enemy);
    ASSERT_NE(prepare, nullptr);
    prepare->forComputerAttack = true;  // as the map sequence's opener of the defence window sets it
    SetMapSequenceState(kMapSeqDefenceWindow, kMapSeqKeepContinue);
    // Cleared beforehand so that the 1 expected at the end can only come from the command cast
    // below.
    GetMapSequenceContext().rebuildDefenceWindow = 0;
    Frame();
    Frame({kActionSpecial1});
    ASSERT_NE(Listed(kSpiritWindowTask), nullptr);
    Frame();
    Frame({kActionOk});
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask, 3000));
    EXPECT_EQ(mine->Unit()->pilot->data->sp, 90);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMotionScan) << "the motions are scanned next";
    EXPECT_EQ(GetMapSequenceContext().rebuildDefenceWindow, 1);
    ResetEventStageRecord();
}

}  // namespace
