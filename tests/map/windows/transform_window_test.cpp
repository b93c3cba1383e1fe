// The transform window on the map task manager with scripted input: the forms of a robot's form set and the ones
// that cannot stand on the squad's cell, the toggle's automatic choice (a change, or cue 6 when no form can be
// taken), the change's effect and the squad's unit swapped for the new form, the event check armed only after a
// change, and the way back to the unit command menu.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "app/progress/option_settings.h"
#include "data/forms/shape_change.h"
#include "support/world_fixture.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "rules/squad_queries.h"
#include "map/windows/command_window_world.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/transform_window.h"
#include "ui/providers/unit_move_task.h"
#include "ui/exec_tasks.h"
#include "rules/roster/unit_lists.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_effect_layer.h"
#include "map/sequence/map_sequence.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "support/running_event.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// A form set of three robot ids of the shape-change catalogue.
constexpr int32_t kFormA = 0x0820000e;
constexpr int32_t kFormB = 0x0820010e;
constexpr int32_t kFormC = 0x0820020e;
constexpr int32_t kFormPilot = static_cast<int32_t>(0x8f60000eu);

std::vector<int> g_transformFx;
int TransformFxStart(int id, int, float, float, float) {
    g_transformFx.push_back(id);
    return -1;
}
int TransformFxState(int) { return 0; }
bool TransformFxBusy() { return false; }
constexpr AnimWaitEffectLayer kTransformFx{TransformFxStart, TransformFxState, TransformFxBusy};

// The map effects play nothing: a squad's layer change holds its first step until a test ends it.
int NoMapEffect(int, float, float, float, bool) { return -1; }
int NoMapEffectSlot(int) { return 0; }
void NoMapEffectStep(int, int) {}
int NoMapEffectFrame(int) { return -1; }
constexpr MapEffectLayer kNoMapEffects{NoMapEffect,     NoMapEffectSlot, NoMapEffectStep, NoMapEffectSlot,
                                       NoMapEffectSlot, [](int) {},      NoMapEffectFrame};

class TransformWindowTest : public mapwindowtest::CommandWindowWorld {
protected:
    void SetUp() override {
        CommandWindowWorld::SetUp();
        SetAnimWaitEffectLayer(&kTransformFx);
        SetMapEffectLayer(&kNoMapEffects);
        g_transformFx.clear();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        GetMainUnitList().Clear();
    }
    void TearDown() override {
        GetMainUnitList().Clear();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        SetAnimWaitEffectLayer(nullptr);
        SetMapEffectLayer(nullptr);
        CommandWindowWorld::TearDown();
    }

    // The squad on the cliff (3, 3) in form A, the current form; forms B and C in the roster, each moving by the caps
    // given (only a flying form stands on a cliff).
    TagDun* FormSquad(uint8_t capsB, uint8_t capsC, bool cliff = true) {
        Coordinator* a = Make(kFormPilot, kFormA);
        SetMoveCaps(a, movetest::kCapsGround, 0);
        Coordinator* b = Make(kFormPilot, kFormB);
        SetMoveCaps(b, capsB, 0);
        Coordinator* c = Make(kFormPilot, kFormC);
        SetMoveCaps(c, capsC, 0);
        for (Coordinator* unit : {a, b, c}) GetMainUnitList().Append(unit);
        EXPECT_EQ(Holder()->Register(a), 3);
        forms_ = {a, b, c};
        if (cliff) {
            GetMapGrid().At(3, 3)->terrainType = 27;
            GetMapGrid().At(3, 3)->terrainRow = 23;
        }
        TagDun* tag = Place(a, 0, 3, 3);
        tag->State().onMap = 1;
        tag->State().layer = 1;
        squad_ = tag;
        return tag;
    }

    // The window as the unit command menu's transform (list 3) or toggle (list 4) item opens it.
    KZT_UIT_Cmd_TransForm* Open(TagDun* tag, int32_t formList, KZT_UITask* parent) {
        params_ = ListDialogOpenParams{formList, nullptr, kTransformMemberListId, 0};
        KZT_TagCoordSet link;
        link.tag = tag;
        link.extra = 1;
        auto* window =
            dynamic_cast<KZT_UIT_Cmd_TransForm*>(OpenUITask(GetMapTaskMng(), kTransformTask, &params_, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->parent = parent;
        parent->AddStateFlags(kTaskInputOff);
        if (formList == kTransformToggleListId) window->windowWord = kTransformModeAutomatic;
        return window;
    }

    // The toggle item's window over the unit command menu of a form squad, past its first update.
    KZT_UIT_Cmd_TransForm* RunToggle(uint8_t capsB, uint8_t capsC, KZT_UITask*& menu) {
        TagDun* tag = FormSquad(capsB, capsC);
        menu = CommandMenu(tag);
        KZT_UIT_Cmd_TransForm* window = Open(tag, kTransformToggleListId, menu);
        Cues();
        Frame();
        Frame();
        return window;
    }

    static vela::mt::ShapeChangeStateHolder* Holder() { return vela::mt::ShapeChangeStateHolder::Instance(); }

    ListDialogOpenParams params_;
    std::vector<Coordinator*> forms_;
    TagDun* squad_ = nullptr;  // the squad FormSquad placed
};

TEST_F(TransformWindowTest, TheFormListShowsThePresentFormAndTheOthersThatCanStand) {
    testsupport::RecordingEventChecks events;
    TagDun* tag = FormSquad(movetest::kCapsAir, movetest::kCapsGround);
    KZT_UIT_Cmd_TransForm* window = Open(tag, kTransformFormListId, CommandMenu(tag));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->itemCount, 3);
    EXPECT_EQ(window->candidates[0].unit, forms_[0]);
    EXPECT_EQ(window->candidates[1].unit, forms_[1]);
    EXPECT_EQ(window->candidates[2].robotId, kFormC);
    // Row 0 is the present form; form C moves on the ground only and cannot stand on the cliff.
    EXPECT_EQ(DisabledRows(*window), "D.D");
    EXPECT_EQ(window->Cursor(), 1);
    EXPECT_EQ(window->Mode(), kTransformModeForms);
    EXPECT_EQ(window->candidates[1].maxHp, 1000);

    // A dimmed row is refused; the list's cancel ends the window without a change.
    Frame();
    window->Cursor() = 2;
    Cues();
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_EQ(tag->Unit(), forms_[0]);
    EXPECT_TRUE(Holder()->HasId(kFormA));
    Frame(Bit(dialoginput::kCancel));
    Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(GetCurrentCheckKind(), 0);
}

TEST_F(TransformWindowTest, TheToggleWithoutAPossibleFormPlaysCueSixAndEnds) {
    testsupport::RecordingEventChecks events;
    KZT_UITask* menu = nullptr;
    KZT_UIT_Cmd_TransForm* window = RunToggle(movetest::kCapsGround, movetest::kCapsGround, menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(squad_->Unit(), forms_[0]);
    EXPECT_TRUE(Holder()->HasId(kFormA));
    EXPECT_TRUE(g_transformFx.empty());
    EXPECT_EQ(GetCurrentCheckKind(), 0);
    EXPECT_EQ(menu->stateFlags & kTaskInputOff, 0);
}

TEST_F(TransformWindowTest, TheToggleChangesToTheFirstPossibleFormAndReturnsToTheMenu) {
    testsupport::RecordingEventChecks events;
    KZT_UITask* menu = nullptr;
    KZT_UIT_Cmd_TransForm* window = RunToggle(movetest::kCapsGround, movetest::kCapsAir, menu);
    ASSERT_NE(window, nullptr);
    // Form B cannot stand: form C takes the squad's place, played at the squad with effect 9 and cue 31; the flier
    // goes up from the cliff first, and the toggle ends once it is there.
    TagDun* tag = squad_;
    EXPECT_EQ(tag->Unit(), forms_[2]);
    EXPECT_EQ(forms_[2]->owner, tag);
    EXPECT_TRUE(Holder()->HasId(kFormC));
    EXPECT_FALSE(Holder()->HasId(kFormA));
    EXPECT_EQ(g_transformFx, (std::vector<int>{kTransformEffect}));
    EXPECT_EQ(Cues(), (std::vector<int>{kTransformCue}));
    EXPECT_NE(GetMapEffectStep(tag), 0) << "the layer change";
    SetMapEffectStep(tag, 0);
    for (int i = 0; i < 4 && Listed(window); ++i) Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckCommandAfter);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(Listed(menu));
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

TEST_F(TransformWindowTest, AChangeThatMakesAMotionAvailableSendsTheSequenceToItsScan) {
    ResetEventStageRecord();
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    TagDun* tag = FormSquad(movetest::kCapsAir, movetest::kCapsAir);
    // Form B, which the toggle takes, meets motion 4 (robot number 4, feature 39, Will 130).
    Coordinator* unit = forms_[1];
    unit->robot->definition->robotNumber = 4;
    unit->robot->data->abilityBits.bytes[39 / 8] |= static_cast<uint8_t>(1u << (39 % 8));
    unit->pilot->data->will = 130;
    KZT_UITask* menu = CommandMenu(tag);
    KZT_UIT_Cmd_TransForm* window = Open(tag, kTransformToggleListId, menu);
    ASSERT_NE(window, nullptr);
    Frame();
    Frame();
    ASSERT_EQ(tag->Unit(), unit);
    // The change ends once the layer change the cliff asks for is done.
    SetMapEffectStep(tag, 0);
    for (int i = 0; i < 4 && Listed(window); ++i) Frame();
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMotionScan);
    ResetEventStageRecord();
}

TEST_F(TransformWindowTest, AfterAMoveTheNewFormKeepsTheLayerTheMoveRecorded) {
    // A ground form on the plain stays on its layer (the cell asks for no change); the layer the move recorded for
    // the form (the sky) moves it there.
    TagDun* tag = FormSquad(movetest::kCapsGround, movetest::kCapsGround, false);
    ASSERT_EQ(GetTagCellTerrainMode(tag, 0), 0);
    KZT_TagCoordSet link;
    link.tag = tag;
    auto* move = dynamic_cast<KZT_UIT_UnitMove*>(OpenUITask(GetMapTaskMng(), kUnitMoveTask, nullptr, &link));
    ASSERT_NE(move, nullptr);
    move->parent = Root();
    move->AddStateFlags(kTaskSuspended);
    KZT_UITask* menu = CommandMenu(tag, kAfterMoveMenuRow);
    ASSERT_NE(menu, nullptr);
    menu->parent = move;
    KZT_UIT_Cmd_TransForm* window = Open(tag, kTransformFormListId, menu);
    ASSERT_NE(window, nullptr);
    // The move recorded form B on the sky layer.
    move->slot0Unit = forms_[1];
    move->layerAfterMove = 0;
    Frame();
    window->Cursor() = 1;
    Frame(Bit(dialoginput::kOk));
    ASSERT_EQ(tag->Unit(), forms_[1]) << "form B has the squad";
    EXPECT_NE(GetMapTaskMng().FindTaskByKind(kExFuncExecTask), nullptr);
    EXPECT_EQ(GetMapEffectStep(tag), 23);  // from the ground (layer 1) to the sky (layer 0)
    EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, kTaskSuspended);
    // The layer change is the map effects' animation; here it ends at once.
    SetMapEffectStep(tag, 0);
    for (int i = 0; i < 6 && Listed(window); ++i) Frame();
    EXPECT_FALSE(Listed(window));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

TEST_F(TransformWindowTest, FinishTransformHandsBackByWhatComesNext) {
    TagDun* tag = FormSquad(movetest::kCapsGround, movetest::kCapsGround);
    KZT_UITask* menu = CommandMenu(tag);
    KZT_UIT_Cmd_TransForm* window = Open(tag, kTransformFormListId, menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FinishTransform(window, nullptr, forms_[1]), kTaskCloseToFocus);
    EXPECT_EQ(FinishTransform(nullptr, Root(), forms_[1]), kTaskFinished);
    EXPECT_EQ(FinishTransform(window, menu, forms_[0]), kTaskFinished);
    EXPECT_EQ(window->parent, nullptr);
    EXPECT_EQ(menu->link.tag, tag);

    // The free cursor's menu marks the window it opens.
    EXPECT_FALSE(window->fromFreeCursor);
    MarkTransformFromFreeCursor(window);
    MarkTransformFromFreeCursor(Root());  // another kind of task: nothing
}

// ---- from the free cursor, over the demo roster -------------------------------------------------------------------

// The demo roster's form triple made and registered as a game registers its roster: the director's container holds
// the forms, so the unit rules find them linked and the free cursor's quick action offers the toggle.
class TransformFromFreeCursorTest : public TransformWindowTest {
protected:
    void SetUp() override {
        TransformWindowTest::SetUp();
        world_.emplace();  // the demo master data over the map world's own
        SetOptionByte(OptionByte::QuickCommandUnit, 3);  // the toggle
        for (const contentkit::DemoRosterUnit& member : std::span(contentkit::kDemoRoster).first(3)) {
            Coordinator* unit = world_->RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
            ASSERT_NE(unit, nullptr);
            GetMainUnitList().Append(unit);
            roster_.push_back(unit);
        }
    }
    void TearDown() override {
        SetOptionByte(OptionByte::QuickCommandUnit, 0);
        GetMainUnitList().Clear();
        world_.reset();
        TransformWindowTest::TearDown();
    }

    std::optional<testsupport::World> world_;
    std::vector<Coordinator*> roster_;
};

TEST_F(TransformFromFreeCursorTest, TheQuickActionTogglesTheSquadToItsNextFormOnItsLayer) {
    testsupport::RecordingEventChecks events;
    SetMapCursorCell(10, 10);
    Frame();
    ASSERT_EQ(roster_.size(), 3u);
    TagDun* tag = Place(roster_[0], 0, 4, 4);
    tag->State().onMap = 1;
    tag->State().layer = 1;
    tag->State().stateFlags |= 0x8;
    SetMapCursorCell(4, 4);
    Frame(Bit(kActionMapAction));
    auto* window = dynamic_cast<KZT_UIT_Cmd_TransForm*>(GetMapTaskMng().FindTaskByKind(kTransformTask));
    ASSERT_NE(window, nullptr) << "the toggle is offered: the roster links the forms";
    EXPECT_EQ(window->parent, Root());
    for (int i = 0; i < 2 && tag->Unit() == roster_[0]; ++i) Frame();
    EXPECT_EQ(tag->Unit(), roster_[1]) << "the next form of the triple";
    EXPECT_TRUE(Holder()->HasId(contentkit::kDemoRoster[1].robotId));
    EXPECT_EQ(g_transformFx, (std::vector<int>{kTransformEffect}));
    for (int i = 0; i < 6 && Listed(window); ++i) Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(tag->State().layer, 1);
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckCommandAfter);
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, 0) << "the free cursor has the input again";
}

}  // namespace
