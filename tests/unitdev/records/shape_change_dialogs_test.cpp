// The combine and separate confirmations on the map task manager with scripted input and a small model of the data
// model's shape changes: the robot-selection dialog's gauge entry and the preview it opens with the partner ids of
// the change query, the preview's three-line question (cursor on no), a combination confirmed from the free
// cursor's menu that only puts the squad back aboard, a separation from the after-move menu that runs the change
// after the effect and sends the map sequence to the action end, a resulting unit off its layer whose layer change
// ends the action only for a combination, a query that finds nothing ending with code 3, and the values the
// preview's pilot pane hands its portrait and gauges.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "contentkit/text_block_writer.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/command_window_world.h"
#include "map/windows/map_anim_waits.h"
#include "rules/roster/unit_lists.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"
#include "support/scene_texts.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "ui/providers/shape_change_dialogs.h"
#include "unitdev/records/shape_change_services.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kSourceRobot = 0x00300000;
constexpr int32_t kCombinedRobot = 0x00310000;
constexpr int32_t kSeparatedRobot = 0x00320000;

// The model: the source robot combines into the combined robot and separates into the separated one; a change
// to a robot yields the units registered for it.
struct ShapeModel {
    bool queryFinds = true;
    int32_t contextMode = 1;
    std::vector<std::pair<int32_t, Coordinator*>> outcomes;
    std::vector<int32_t> performed;
    int hookCalls = 0;
};
ShapeModel g_model;

bool ModelQuery(int32_t kind, Coordinator* unit, ShapeChangeRecord& record) {
    if (!g_model.queryFinds || Coordinator::GetRobotId(unit) != kSourceRobot) return false;
    record.sourceRobotId = kSourceRobot;
    record.partnerIds[0] = kind == kShapeChangeCombine ? kCombinedRobot : kSeparatedRobot;
    record.changeKind = kind == kShapeChangeCombine ? 1 : 5;
    return true;
}
bool ModelPartners(Coordinator*, CoordinatorListMng&, CoordinatorListMng&) { return false; }
Coordinator* ModelPerform(int32_t robotId, CoordinatorListMng& out) {
    g_model.performed.push_back(robotId);
    Coordinator* first = nullptr;
    for (const auto& [id, unit] : g_model.outcomes) {
        if (id != robotId) continue;
        out.Append(unit);
        if (first == nullptr) first = unit;
    }
    return first;
}
bool ModelHook(Coordinator*) {
    ++g_model.hookCalls;
    return false;
}
int32_t ModelContextMode() { return g_model.contextMode; }
constexpr ShapeChangeServices kModel{ModelQuery, ModelPartners, ModelPerform, ModelHook, ModelContextMode};

int NoEffectStart(int, int, float, float, float) { return -1; }
int NoEffectState(int) { return 0; }
bool NoEffectBusy() { return false; }
constexpr AnimWaitEffectLayer kNoEffects{NoEffectStart, NoEffectState, NoEffectBusy};

class ShapeChangeDialogsTest : public mapwindowtest::CommandWindowWorld {
protected:
    void SetUp() override {
        CommandWindowWorld::SetUp();
        g_model = ShapeModel{};
        SetShapeChangeServices(&kModel);
        SetAnimWaitEffectLayer(&kNoEffects);
        savedState_ = GetMapSequenceState();
        SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"BTKW_GRCOMBINE_CONFIRM_1", {"Combine 1"}, {}}, {"BTKW_GRCOMBINE_CONFIRM_2", {"Combine 2"}, {}},
            {"BTKW_GRCOMBINE_CONFIRM_3", {"Combine 3"}, {}}, {"BTKW_SSEPARATE_CONFIRM_1", {"Separate 1"}, {}},
            {"BTKW_SSEPARATE_CONFIRM_2", {"Separate 2"}, {}}, {"BTKW_SSEPARATE_CONFIRM_3", {"Separate 3"}, {}}};
        testsupport::SetSystemTexts(texts);
        source_ = Make(static_cast<int32_t>(0x80010000u), kSourceRobot);
        squad_ = Place(source_, 0, 5, 5);
        units_.Append(source_);
    }
    void TearDown() override {
        units_.Clear();
        GetMainSysTextDictionary().Clear(true);
        SetMapSequenceState(savedState_, kMapSeqKeepContinue);
        SetAnimWaitEffectLayer(nullptr);
        SetShapeChangeServices(nullptr);
        CommandWindowWorld::TearDown();
    }

    // The robot-selection dialog of the list over the menu, as the unit command opens it (the menu waits).
    KZT_UIT_ListDialog* OpenSelection(int32_t listId, KZT_UITask* menu) {
        params_ = ListDialogOpenParams{listId, &units_, -1, 0};
        KZT_TagCoordSet link;
        link.tag = squad_;
        auto* dialog = dynamic_cast<KZT_UIT_ListDialog*>(OpenUITask(GetMapTaskMng(), kListDialogTask, &params_, &link));
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        dialog->parent = menu;
        menu->AddStateFlags(kTaskSuspended);
        return dialog;
    }
    static KZT_UIT_DispDialog* Preview() {
        return dynamic_cast<KZT_UIT_DispDialog*>(GetMapTaskMng().FindTaskByKind(kDispDialogTask));
    }
    static KZT_UIT_ConfirmDialog* Question() {
        return dynamic_cast<KZT_UIT_ConfirmDialog*>(GetMapTaskMng().FindTaskByKind(kConfirmDialogTask));
    }
    // Yes to the preview's question: the decide key on the preview, the cursor moved to yes, the decide key.
    static void AnswerYes() {
        Frame(Bit(dialoginput::kOk));
        Frame();
        Frame(Bit(dialoginput::kLeft));
        Frame(Bit(dialoginput::kOk));
    }

    Coordinator* source_ = nullptr;
    TagDun* squad_ = nullptr;
    CoordinatorListMng units_;
    ListDialogOpenParams params_;
    int32_t savedState_ = 0;
};

TEST_F(ShapeChangeDialogsTest, ChoosingTheRobotOpensThePreviewWithThePartnerAndItsQuestion) {
    KZT_UITask* menu = CommandMenu(squad_, kAfterMoveMenuRow);
    KZT_UIT_ListDialog* dialog = OpenSelection(kCombineRobotListId, menu);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->itemCount, 1);
    const UnitChoiceEntry& gauges = RobotGaugeRecord();
    EXPECT_EQ(dialog->items[0], &gauges);
    EXPECT_EQ(gauges.unit, source_);
    EXPECT_EQ(gauges.hp, 1000);
    EXPECT_EQ(gauges.maxHp, 1000);
    EXPECT_EQ(gauges.en, 100);
    EXPECT_EQ(gauges.maxEn, 200);

    Frame();
    Cues();
    Frame(Bit(dialoginput::kOk));
    KZT_UIT_DispDialog* preview = Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->row, nullptr);
    EXPECT_EQ(preview->row->id, kShapeChangeCombine);
    EXPECT_EQ(ChangePreviewPartner(preview, 0), kCombinedRobot);
    EXPECT_EQ(ChangePreviewPartner(preview, 1), -1);
    EXPECT_EQ(preview->parent, dialog);
    EXPECT_TRUE(dialog->IsSuspended()) << "the selection waits behind the preview";
    EXPECT_TRUE(Listed(dialog)) << "a choice keeps the selection open";
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide}));

    Frame();
    Frame(Bit(dialoginput::kOk));
    KZT_UIT_ConfirmDialog* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->parent, preview);
    EXPECT_EQ(question->text.lineCount, 3);
    EXPECT_EQ(std::string(question->text.lines[0]), "Combine 1");
    EXPECT_EQ(std::string(question->text.lines[2]), "Combine 3");
    EXPECT_EQ(question->text.choice, 1) << "the cursor starts on no";
    EXPECT_TRUE(preview->IsSuspended());
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide}));

    // No, and then Cancel on the preview: back to the selection, which takes input again.
    Frame();
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Question(), nullptr);
    Frame();
    Cues();
    Frame(Bit(dialoginput::kCancel));
    Frame();
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueCancel}));
    EXPECT_EQ(dialog->stateFlags & kTaskSuspended, 0);
    EXPECT_TRUE(g_model.performed.empty());
}

TEST_F(ShapeChangeDialogsTest, TheSeparateSelectionAsksForMaximaWhenTheUnitDoesNotActFromTheMap) {
    for (const int32_t mode : {1, 2}) {
        g_model.contextMode = mode;
        KZT_UIT_ListDialog* dialog = OpenSelection(kSeparateRobotListId, CommandMenu(squad_, kAfterMoveMenuRow));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->itemCount, 1);
        EXPECT_EQ(dialog->spare[0] & 1u, mode == 1 ? 0u : 1u) << "mode " << mode;
        units_.Clear();
        CoordinatorListMng none;
        params_ = ListDialogOpenParams{kSeparateRobotListId, &none, -1, 0};
        dialog->Open(&params_, &dialog->link);
        EXPECT_EQ(dialog->itemCount, 0) << "no unit, no entry";
        units_.Append(source_);
    }
}

TEST_F(ShapeChangeDialogsTest, ACombinationConfirmedFromTheFreeCursorsMenuOnlyPutsTheSquadBackAboard) {
    TagDun* carrier = Place(Make(static_cast<int32_t>(0x80020000u), 0x00400000), 0, 5, 6);
    TagListMng carried;
    carried.Append(carrier);
    auto* menu = dynamic_cast<KZT_CommandMenuMng*>(CommandMenu(squad_, kFreeCursorMenuRow));
    ASSERT_NE(menu, nullptr);
    menu->carriedList = &carried;
    g_model.outcomes = {{kCombinedRobot, Make(static_cast<int32_t>(0x80030000u), kCombinedRobot)}};
    ASSERT_NE(OpenChangePreview(menu, kShapeChangeCombine), nullptr);
    Frame();
    AnswerYes();
    Frame();
    EXPECT_NE(squad_->State().carrierLink, -1) << "aboard the carrier";
    EXPECT_EQ(squad_->State().onMap, 0);
    EXPECT_EQ(g_model.hookCalls, 1);
    EXPECT_TRUE(g_model.performed.empty()) << "no change runs";
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask), nullptr);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    carried.Clear();
}

TEST_F(ShapeChangeDialogsTest, ASeparationFromTheAfterMoveMenuRunsTheChangeAndEndsTheAction) {
    Coordinator* separated = Make(static_cast<int32_t>(0x80030000u), kSeparatedRobot);
    SetMoveCaps(separated, movetest::kCapsGround);
    TagDun* separatedSquad = Place(separated, 0, 6, 5);
    separatedSquad->State().onMap = 1;
    separatedSquad->State().layer = 1;  // already on the ground layer its plain cell asks for
    g_model.outcomes = {{kSeparatedRobot, separated}};
    KZT_UITask* menu = CommandMenu(squad_, kAfterMoveMenuRow);
    ASSERT_NE(OpenSelection(kSeparateRobotListId, menu), nullptr);
    Frame();
    Frame(Bit(dialoginput::kOk));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(ChangePreviewPartner(Preview(), 0), kSeparatedRobot);
    Frame();
    AnswerYes();
    KZT_UITask* wait = GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask);
    ASSERT_NE(wait, nullptr) << "the change waits for effect 9 first";
    EXPECT_EQ(wait->parent, menu);
    EXPECT_TRUE(g_model.performed.empty());
    for (int frame = 0; frame < 4 && Listed(menu); ++frame) Frame();
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kExFuncExecTask), nullptr) << "no layer change";
    EXPECT_EQ(g_model.performed, (std::vector<int32_t>{kSeparatedRobot}));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    EXPECT_FALSE(Listed(menu)) << "every window closes";
}

TEST_F(ShapeChangeDialogsTest, AQueryThatFindsNothingStillRunsTheStepWhichEndsWithCodeThree) {
    g_model.queryFinds = false;
    KZT_UITask* menu = CommandMenu(squad_, kAfterMoveMenuRow);
    ASSERT_NE(OpenSelection(kSeparateRobotListId, menu), nullptr);
    Frame();
    Frame(Bit(dialoginput::kOk));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(ChangePreviewPartner(Preview(), 0), -1);
    Frame();
    AnswerYes();
    auto* wait = GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(RunShapeChange(wait), kTaskCloseToFocus);
    EXPECT_EQ(g_model.performed, (std::vector<int32_t>{-1}));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    // Without a command menu above, the change ends with code 3 as well.
    g_model.queryFinds = true;
    g_model.outcomes = {{kSeparatedRobot, source_}};
    wait->parent = nullptr;
    wait->classWords[0] = static_cast<uint32_t>(kSeparatedRobot);
    EXPECT_EQ(RunShapeChange(wait), kTaskCloseToFocus);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
}

TEST_F(ShapeChangeDialogsTest, AResultingUnitOffItsLayerChangesLayerAndOnlyACombinationEndsTheAction) {
    struct Case {
        int32_t kind;
        int32_t robot;
        int32_t state;
    };
    for (const Case c : {Case{kShapeChangeCombine, kCombinedRobot, kMapSeqPlayerActionEnd},
                         Case{kShapeChangeSeparate, kSeparatedRobot, kMapSeqPlayerControl}}) {
        SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
        // The resulting unit stands on the ground layer of a sea cell: it goes down to the water.
        Coordinator* resulting = Make(static_cast<int32_t>(0x80030000u), c.robot);
        SetMoveCaps(resulting, movetest::kCapsGround | movetest::kCapsWater);
        SetTerrain(8, 8, ruletest::kTerrainSea);
        TagDun* resultingSquad = Place(resulting, 0, 8, 8);
        resultingSquad->State().onMap = 1;
        resultingSquad->State().layer = 1;
        g_model.outcomes = {{c.robot, resulting}};
        KZT_UITask* menu = CommandMenu(squad_, kAfterMoveMenuRow);
        ASSERT_NE(OpenChangePreview(menu, c.kind), nullptr);
        Frame();
        AnswerYes();
        Frame();
        Frame();
        KZT_UITask* change = GetMapTaskMng().FindTaskByKind(kExFuncExecTask);
        ASSERT_NE(change, nullptr) << "kind " << c.kind;
        EXPECT_EQ(change->parent, menu);
        EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask), nullptr);
        EXPECT_TRUE(menu->IsSuspended()) << "the menu waits for the layer change";
        EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
        // The squad's layer-change sequence has played to its end.
        SetMapEffectStep(resultingSquad, 0);
        for (int frame = 0; frame < 4 && Listed(change); ++frame) Frame();
        EXPECT_FALSE(Listed(change));
        EXPECT_EQ(GetMapSequenceState(), c.state) << "kind " << c.kind;
        CloseAllUITasks();
        ResetUITasks();
    }
}


namespace shape_change_preview_draw {

// The pilot pane of the preview: element 0 (tag 1) notes its value word, element 1 (tag 2) the 16 bytes of its four
// values.
constexpr char kPilotPaneSkin[] = R"(
design 1920 1080
program PORTRAIT id=36 param=1
end
program GAUGES id=36 param=4098
end
group PILOT
  sub 0 0 program PORTRAIT
  sub 0 0 program GAUGES
end
named KZFK_TEST_CHANGE_PILOT
  sub 0 0 group PILOT callback=1
end
)";

class ChangePreviewPilotPaneTest : public ShapeChangeDialogsTest {};

// The partner's pilot id reaches the portrait as its value; the gauges get HP, maximum HP, EN and maximum EN, with
// the maxima in place of the current values for a separation.
TEST_F(ChangePreviewPilotPaneTest, ThePortraitGetsThePilotIdAndTheGaugesTheirFourValues) {
    struct Case {
        int32_t kind;
        int32_t partnerRobot;
        int32_t partnerPilot;
        std::array<int32_t, 4> values;
    };
    Coordinator* combined = Make(static_cast<int32_t>(0x80040000u), kCombinedRobot);
    Coordinator* separated = Make(static_cast<int32_t>(0x80050000u), kSeparatedRobot);
    for (Coordinator* unit : {combined, separated}) {
        unit->robot->data->hp = 400;
        ASSERT_TRUE(GetMainUnitList().Append(unit));
    }
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kPilotPaneSkin, error)) << error;
    const Case cases[] = {
        {kShapeChangeCombine, kCombinedRobot, static_cast<int32_t>(0x80040000u), {400, 1000, 100, 200}},
        {kShapeChangeSeparate, kSeparatedRobot, static_cast<int32_t>(0x80050000u), {1000, 1000, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        KZT_UIT_ListDialog* dialog = OpenSelection(kCombineRobotListId, CommandMenu(squad_, kAfterMoveMenuRow));
        ASSERT_NE(dialog, nullptr);
        KZT_UIT_DispDialog* preview = OpenChangePreview(dialog, c.kind);
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(ChangePreviewPartner(preview, 0), c.partnerRobot);

        testsupport::SkinProbe probe;
        static constexpr SkinCallback kPane[] = {nullptr, DrawChangePilot};
        DrawParam param;
        InitDrawParam(param);
        param.userData = preview;
        GetSystemSkin()->DrawPartByName("KZFK_TEST_CHANGE_PILOT", &param, kPane);
        ASSERT_EQ(probe.Tags(), (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(probe.Of(1)[0].Value(), c.partnerPilot);
        EXPECT_EQ(probe.Of(1)[0].flags & 0x80000000u, 0u) << "a value, not a unit";
        std::array<int32_t, 4> values{};
        ASSERT_EQ(probe.Of(2)[0].bytes.size(), sizeof values);
        std::memcpy(values.data(), probe.Of(2)[0].bytes.data(), sizeof values);
        EXPECT_EQ(values, c.values);
    }
    GetMainUnitList().Clear();
    InitSkinManager();
    GetSkinManager()->Unload();
}

}  // namespace shape_change_preview_draw

}  // namespace
