// The use-parts window on the map task manager with scripted input: the part rows and the robot rows, the routing of
// a confirmed part by its class and the pilot's part-range skill, the plates of a single and a whole-squad part, an
// area part's effect on the units found, the way back to the unit command menu, and a wait task that cannot open.
#include <gtest/gtest.h>

#include <vector>

#include "app/input/input_actions.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/plates/map_plates.h"
#include "ui/providers/select_map_target.h"
#include "map/windows/command_window_world.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/unit_pilot_select.h"
#include "map/windows/use_parts_window.h"
#include "rules/parts/part_use.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "rules/commands/command_events.h"
#include "map/providers/event_stage_record.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/command_menu.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Plates and area effects are noted and end at once.
std::vector<int> g_partEffects;
int PlateStart(int id, int, float, float) {
    g_partEffects.push_back(id);
    return -1;
}
bool PlateIdle(int) { return false; }
bool NotBusy() { return false; }
void PlateRelease(int) {}
void PlatePosition(int, float, float) {}
void PlateStep(int, int) {}
constexpr PlateEffectLayer kPlates{PlateStart, PlatePosition, PlateRelease, PlateStep, PlateIdle, NotBusy, NotBusy};
int AreaStart(int id, int, float, float, float) {
    g_partEffects.push_back(id);
    return 0;
}
int AreaState(int) { return 0; }
constexpr AnimWaitEffectLayer kAreaFx{AreaStart, AreaState, NotBusy};

class UsePartsWindowTest : public mapwindowtest::CommandWindowWorld {
protected:
    void SetUp() override {
        CommandWindowWorld::SetUp();
        SetBlankParts();
        SetPlateEffectLayer(&kPlates);
        SetAnimWaitEffectLayer(&kAreaFx);
        g_partEffects.clear();
    }
    void TearDown() override {
        SetPlateEffectLayer(nullptr);
        SetAnimWaitEffectLayer(nullptr);
        CommandWindowWorld::TearDown();
    }

    // A squad of the side at (x, y) whose unit has 400 of 1000 HP and the parts in its four slots.
    TagDun* Carrying(int32_t side, int16_t x, int16_t y, std::vector<PartSlot> parts) {
        TagDun* tag = Mover(side, x, y);
        Coordinator* unit = tag->Unit();
        unit->robot->data->hp = 400;
        unit->robot->definition->basePartSlots = 4;
        for (size_t i = 0; i < parts.size(); ++i) unit->robot->data->parts[i] = parts[i];
        return tag;
    }

    // The unit command menu (row 7) of the squad over the free cursor.

    // The window as the unit command menu opens it, past its first frame.
    KZT_UIT_Cmd_UseParts* Open(TagDun* tag, KZT_UITask* parent = nullptr, int32_t member = 0) {
        params_ = ListDialogOpenParams{kPartsListId, nullptr, kPartUserRobotListId, 0};
        KZT_TagCoordSet link;
        link.tag = tag;
        link.slot = member;
        auto* window =
            dynamic_cast<KZT_UIT_Cmd_UseParts*>(OpenUITask(GetMapTaskMng(), kUsePartsTask, &params_, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->parent = parent != nullptr ? parent : Root();
        window->parent->AddStateFlags(kTaskInputOff);
        Frame();
        Cues();
        return window;
    }

    static std::vector<int32_t> States(const KZT_UIT_Cmd_UseParts* window) {
        std::vector<int32_t> states;
        for (int32_t i = 0; i < window->partCount; ++i) states.push_back(window->partRows[static_cast<size_t>(i)].state);
        return states;
    }
    static void RunUntilGone(const KZT_UITask* task) {
        for (int i = 0; i < 600 && GetMapTaskMng().IsListed(task); ++i) Frame();
    }

    ListDialogOpenParams params_;
};

TEST_F(UsePartsWindowTest, PartRowsKeepUsedPartsAndDisableThoseWithoutATarget) {
    // Slot 0 used, slot 1 an HP part the damaged unit needs, slot 2 an EN part at full EN, slot 3 empty.
    TagDun* tag = Carrying(0, 3, 3, {{44, 1, 0, 0}, {44, 0, 0, 0}, {42, 0, 1, 0}, {0, 0, 0, 0}});
    tag->Unit()->robot->data->en = tag->Unit()->robot->data->maxEn;
    KZT_UIT_Cmd_UseParts* window = Open(tag);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(States(window), (std::vector<int32_t>{-1, 1, 0}));
    EXPECT_EQ(DisabledRows(*window), "D.D");
    EXPECT_EQ(window->partRows[2].descriptionSelector, 1);
    EXPECT_EQ(window->Cursor(), 1);
    EXPECT_EQ(window->chosenCounter, 1);
    EXPECT_EQ(window->embedded.stateFlags & kTaskSuspended, kTaskSuspended);

    // Ok on the used part is refused and uses nothing.
    window->Cursor() = 0;
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);

    // A unit without robot lists nothing.
    EXPECT_EQ(ListUsableParts(window, nullptr), 0);
    EXPECT_EQ(window->itemCount, 0);
}

TEST_F(UsePartsWindowTest, AFirstRobotWithoutAUsablePartOpensDisabled) {
    // A squad holds one unit: its robot row is the only one, disabled while no part of it has a target.
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    tag->Unit()->robot->data->hp = 1000;  // nothing to heal
    KZT_UIT_Cmd_UseParts* window = Open(tag);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->embedded.itemCount, 1);
    EXPECT_EQ(DisabledRows(window->embedded), "D");
    EXPECT_EQ(window->embedded.Cursor(), 0);
    EXPECT_EQ(window->UserUnit(), tag->Unit());
    EXPECT_EQ(DisabledRows(*window), "D");

    // Shown again after a window over it closed, the robot rows are read anew: enabled once the unit is damaged.
    tag->Unit()->robot->data->hp = 10;
    window->OnMessage(1, 1, reinterpret_cast<void*>(uintptr_t{kTaskSuspended}));
    EXPECT_EQ(DisabledRows(window->embedded), ".");
    EXPECT_EQ(ListItemUnit(&window->embedded, 0), tag->Unit());
}

// With the focus on the robot rows the part list takes no input and draws through the dimming block: the colour
// rule gives its white half brightness and leaves the alpha whole. With the focus back it draws plainly.
TEST_F(UsePartsWindowTest, ThePartListWithoutTheFocusDrawsDimmedAndOpaque) {
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    KZT_UIT_Cmd_UseParts* window = Open(tag);
    ASSERT_NE(window, nullptr);
    window->chosenCounter = 0;
    Frame();
    ASSERT_NE(window->drawTemplate, nullptr);
    EXPECT_EQ(window->stateFlags & kTaskInputOff, kTaskInputOff);
    uint32_t white = 0xFFFFFFFFu;
    DrawParam::ModulateColor(white, window->drawTemplate, 0);
    EXPECT_EQ(white, 0xFF7F7F7Fu) << "255 * 128 / 256 on red, green and blue";

    window->chosenCounter = 1;
    Frame();
    EXPECT_EQ(window->drawTemplate, nullptr);
}

TEST_F(UsePartsWindowTest, AConfirmedPartGoesWhereItsClassAndThePartRangeSkillSendIt) {
    struct Case {
        uint8_t code;
        bool rangeSkill;
        int openedKind;
        int32_t detail;  // the map window's type, or the pilot window's list definition
    };
    const Case cases[] = {
        {44, true, kSelectMapTagTask, kMapTargetParts},        // one robot, with the skill: a squad first
        {47, true, kSelectMapTagTask, kMapTargetParts},        // a crew part with the skill: a squad first
        {47, false, kUnitPilotSelectTask, kPartPilotOwnListId},  // a crew part: one of the own pilots
        {46, false, kSelectMapTagTask, kMapTargetPartsConfirm},  // the whole squad: confirmed on the map
        {44, false, kTagAnimationWaitTask, 0},                  // one robot: used on itself at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int{c.code} << " skill " << c.rangeSkill);
        ResetUITasks();
        TagDun* tag = Carrying(0, 3, 3, {{c.code, 0, 0, 0}});
        tag->Unit()->pilot->data->sp = 0;
        GiveSkill(tag->Unit(), 0, c.rangeSkill ? 8 : 0);
        KZT_UIT_Cmd_UseParts* window = Open(tag);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(DisabledRows(*window), ".");
        Frame(Bit(dialoginput::kOk));
        KZT_UITask* opened = GetMapTaskMng().FindTaskByKind(c.openedKind);
        ASSERT_NE(opened, nullptr);
        if (auto* target = dynamic_cast<KZT_UIT_SelectMapTarget*>(opened)) {
            EXPECT_EQ(target->Type(), static_cast<uint32_t>(c.detail));
            EXPECT_EQ(target->parent, window);
            EXPECT_TRUE(dynamic_cast<KZT_UIT_SelectMapTag*>(target)->IsCandidateSquad(tag));
        }
        if (auto* pilots = dynamic_cast<KZT_UIT_UnitPilotSelect*>(opened)) {
            EXPECT_EQ(pilots->definitionCopy.id, c.detail);
            EXPECT_EQ(pilots->chosenCounter, 1);
            EXPECT_EQ(DisabledRows(*pilots), ".");
        }
        EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended);
        CloseAllUITasks();
    }
}

TEST_F(UsePartsWindowTest, AUseFromTheUnitCommandMenuPlaysThePlateAppliesThePartAndRefocusesTheMenu) {
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    KZT_UITask* menu = CommandMenu(tag);
    ASSERT_NE(menu, nullptr);
    KZT_UIT_Cmd_UseParts* window = Open(tag, menu);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* wait = dynamic_cast<KZT_UIT_TagAnimationWait*>(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->count, 1);
    EXPECT_EQ(wait->animations[0].squad, tag);
    EXPECT_EQ(wait->animations[0].records[0].effectId, 55);
    // Flag 2 of the HP part: the plate's gauge fills from 400 to the maximum (600 missing, below 6000).
    EXPECT_EQ(wait->animations[0].records[0].gauge, 1);
    EXPECT_EQ(wait->animations[0].records[0].hpBefore, 400);
    EXPECT_EQ(wait->animations[0].records[0].hpAfter, 1000);
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(tag->Unit()->robot->data->hp, 400);

    RunUntilGone(window);
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(tag->Unit()->robot->data->hp, 1000);
    EXPECT_TRUE(IsPartSlotUsed(tag->Unit(), 0));
    EXPECT_EQ(dynamic_cast<KZT_CommandMenuMng*>(menu)->rebuild, 1);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(Listed(menu));
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

TEST_F(UsePartsWindowTest, AWholeSquadPartIsConfirmedOnTheMapAndPlaysOnePlatePerSquad) {
    TagDun* tag = Carrying(0, 3, 3, {{46, 0, 0, 0}});
    TagDun* neighbour = Carrying(0, 3, 4, {});
    TagDun* far = Carrying(0, 9, 9, {});
    KZT_UIT_Cmd_UseParts* window = Open(tag, CommandMenu(tag));
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* confirm = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->Type(), kMapTargetPartsConfirm);
    EXPECT_EQ(confirm->definition, &PartConfirmDefinition());

    EXPECT_EQ(UsePartOnOwnUnit(confirm, nullptr, 0, 0, 0), kTaskKeepRunning);
    auto* wait = dynamic_cast<KZT_UIT_TagAnimationWait*>(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->count, 2);
    EXPECT_EQ(wait->animations[0].squad, tag);
    EXPECT_EQ(wait->animations[1].squad, neighbour);
    EXPECT_EQ(wait->parent, confirm);

    RunUntilGone(window);
    EXPECT_FALSE(Listed(confirm));
    // 600 missing each, below the area part's 5000.
    EXPECT_EQ(tag->Unit()->robot->data->hp, 1000);
    EXPECT_EQ(neighbour->Unit()->robot->data->hp, 1000);
    EXPECT_EQ(far->Unit()->robot->data->hp, 400);
    EXPECT_TRUE(IsPartSlotUsed(tag->Unit(), 0));
    EXPECT_EQ(g_partEffects, (std::vector<int>{55, 55}));
}

TEST_F(UsePartsWindowTest, CancelsCloseTheListOrReturnFromTheMapWindow) {
    TagDun* tag = Carrying(0, 3, 3, {{46, 0, 0, 0}});
    KZT_UITask* menu = CommandMenu(tag);
    KZT_UIT_Cmd_UseParts* window = Open(tag, menu);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* confirm = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(confirm, nullptr);
    Cues();
    EXPECT_EQ(CancelPartTarget(confirm, nullptr, 0, 0, 0), kTaskFinished);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueCancel}));
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);
    EXPECT_FALSE(IsPartSlotUsed(tag->Unit(), 0));

    Frame();
    Frame(Bit(dialoginput::kCancel));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueCancel}));
    Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(menu->stateFlags & kTaskInputOff, 0);
}

TEST_F(UsePartsWindowTest, AnAreaPartPlaysAtTheTargetAndAppliesToTheUnitsItsMarkingFound) {
    // The Will-lowering part reaches every enemy squad on the map.
    TagDun* tag = Carrying(0, 3, 3, {{52, 0, 0, 0}});
    TagDun* enemy = Carrying(4, 8, 8, {});
    enemy->Unit()->pilot->data->will = 130;
    KZT_UIT_Cmd_UseParts* window = Open(tag, CommandMenu(tag));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(DisabledRows(*window), ".");
    Frame(Bit(dialoginput::kOk));
    auto* wait = dynamic_cast<KZT_UIT_AnimExec_EndWait*>(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->params.animation, 68);
    EXPECT_EQ(wait->params.modeWord, 0x9u);
    ASSERT_NE(wait->params.units, nullptr);
    EXPECT_EQ(wait->params.units->First(), enemy->Unit());

    RunUntilGone(window);
    EXPECT_LT(enemy->Unit()->pilot->data->will, 130);
    EXPECT_TRUE(IsPartSlotUsed(tag->Unit(), 0));
    EXPECT_EQ(g_partEffects, (std::vector<int>{68}));
}

// The soft reset while the area part's effect plays: the units it reached are let go with the job (their list would
// otherwise keep nodes of a pool the next data model makes anew), and nothing is used.
TEST_F(UsePartsWindowTest, AnAreaPartsUseCutShortLetsItsUnitsGo) {
    TagDun* tag = Carrying(0, 3, 3, {{52, 0, 0, 0}});
    TagDun* enemy = Carrying(4, 8, 8, {});
    KZT_UIT_Cmd_UseParts* window = Open(tag, CommandMenu(tag));
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* wait = dynamic_cast<KZT_UIT_AnimExec_EndWait*>(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask));
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(wait->params.units, nullptr);
    ASSERT_EQ(wait->params.units->First(), enemy->Unit());
    AbandonPartUse();
    EXPECT_EQ(wait->params.units->Count(), 0);
    EXPECT_FALSE(IsPartSlotUsed(tag->Unit(), 0));
}

TEST_F(UsePartsWindowTest, AWaitTaskThatCannotOpenUsesNothingAndLeavesTheWindowsShown) {
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    KZT_UITask* menu = CommandMenu(tag);
    KZT_UIT_Cmd_UseParts* window = Open(tag, menu);
    ASSERT_NE(window, nullptr);
    RegisterUITaskKind(kTagAnimationWaitTask, nullptr, 0);
    Frame(Bit(dialoginput::kOk));
    RegisterUITaskClass<KZT_UIT_TagAnimationWait>(kTagAnimationWaitTask);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);
    EXPECT_EQ(menu->stateFlags & kTaskDrawOff, 0);
    EXPECT_FALSE(IsPartSlotUsed(tag->Unit(), 0));
    EXPECT_EQ(tag->Unit()->robot->data->hp, 400);
    EXPECT_TRUE(Listed(window));
}

TEST_F(UsePartsWindowTest, APartIsUsedFromTheFreeCursorsUnitCommandMenu) {
    constexpr int32_t kPartsItem = 13;
    SetMapCursorCell(10, 10);
    Frame();
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    SetMapCursorCell(3, 3);
    Frame(Bit(kActionOpenMapMenu));
    auto* menu = dynamic_cast<KZT_CommandMenuMng*>(GetMapTaskMng().FindTaskByKind(kCommandMenuTask));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsShown(kPartsItem));
    while (KZT_CommandMenuMng::GetCursorItem(menu) != kPartsItem && menu->cursor < menu->visibleRows) ++menu->cursor;
    Frame();
    Frame();
    Frame(Bit(dialoginput::kOk));
    KZT_UIT_Cmd_UseParts* window = FindUsePartsWindow(GetMapTaskMng());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, menu);
    EXPECT_EQ(window->UserUnit(), tag->Unit());
    Frame();
    Frame(Bit(dialoginput::kOk));
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
    RunUntilGone(window);
    EXPECT_EQ(g_partEffects, (std::vector<int>{55}));
    EXPECT_EQ(tag->Unit()->robot->data->hp, 1000);
    EXPECT_TRUE(IsPartSlotUsed(tag->Unit(), 0));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(Listed(menu));
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
    EXPECT_EQ(menu->selectable >> kPartsItem & 1u, 0u) << "rebuilt: the used part leaves nothing to use";
}

TEST_F(UsePartsWindowTest, ACrewPartIsUsedOnThePilotChosenInThePilotWindow) {
    Part(47).displayValue = 30;
    TagDun* tag = Carrying(0, 3, 3, {{47, 0, 0, 0}});
    PilotData& pilot = *tag->Unit()->pilot->data;
    pilot.maxSp = 80;
    pilot.sp = 10;
    KZT_UITask* menu = CommandMenu(tag);
    KZT_UIT_Cmd_UseParts* window = Open(tag, menu);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* pilots = dynamic_cast<KZT_UIT_UnitPilotSelect*>(GetMapTaskMng().FindTaskByKind(kUnitPilotSelectTask));
    ASSERT_NE(pilots, nullptr);
    ASSERT_EQ(pilots->itemCount, 1);
    EXPECT_EQ(static_cast<const PilotRingEntry*>(pilots->items[0])->pilot, tag->Unit()->pilot);
    Frame();
    Frame(Bit(dialoginput::kOk));
    auto* wait = dynamic_cast<KZT_UIT_TagAnimationWait*>(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->parent, pilots);
    EXPECT_EQ(wait->animations[0].records[0].effectId, 65);
    RunUntilGone(window);
    EXPECT_FALSE(Listed(pilots));
    EXPECT_EQ(pilot.sp, 40);  // 30 of the 70 missing
    EXPECT_TRUE(IsPartSlotUsed(tag->Unit(), 0));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

// With the part-range skill a crew part goes to a squad on the map first: the squad confirmed there opens the pilot
// window of its crew over the map window, which stays drawn with its input off.
TEST_F(UsePartsWindowTest, ACrewPartWithTheRangeSkillOpensTheChosenSquadsPilotsOverTheMapWindow) {
    TagDun* tag = Carrying(0, 3, 3, {{47, 0, 0, 0}});
    tag->Unit()->pilot->data->sp = 0;
    GiveSkill(tag->Unit(), 0, 8);
    KZT_UIT_Cmd_UseParts* window = Open(tag);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    auto* target = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(target, nullptr);
    KZT_TagCoordSet::SetUnit(target->selection, tag->Unit());  // the map cursor on the squad
    EXPECT_EQ(ConfirmPartTargetTag(target, nullptr, 0, 0, 0), kTaskKeepRunning);
    auto* pilots = dynamic_cast<KZT_UIT_UnitPilotSelect*>(GetMapTaskMng().FindTaskByKind(kUnitPilotSelectTask));
    ASSERT_NE(pilots, nullptr);
    EXPECT_EQ(pilots->definitionCopy.id, kPartPilotOtherListId);
    EXPECT_EQ(pilots->parent, target);
    EXPECT_EQ(pilots->chosenCounter, 1);
    EXPECT_EQ(target->stateFlags & kTaskSuspended, kTaskInputOff) << "its input off, still drawn";
    CloseAllUITasks();
}

TEST_F(UsePartsWindowTest, AUseThatMakesAMotionAvailableSendsTheSequenceToItsScan) {
    ResetEventStageRecord();
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    TagDun* tag = Carrying(0, 3, 3, {{44, 0, 0, 0}});
    // The unit meets motion 4 (robot number 4, feature 39, Will 130).
    Coordinator* unit = tag->Unit();
    unit->robot->definition->robotNumber = 4;
    unit->robot->data->abilityBits.bytes[39 / 8] |= static_cast<uint8_t>(1u << (39 % 8));
    unit->pilot->data->will = 130;
    ASSERT_TRUE(IsAnyMotionAvailable());
    auto* menu = dynamic_cast<KZT_CommandMenuMng*>(CommandMenu(tag));
    ASSERT_NE(menu, nullptr);
    KZT_UIT_Cmd_UseParts* window = Open(tag, menu);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    RunUntilGone(window);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMotionScan);
    EXPECT_EQ(menu->rebuild, 1);
    EXPECT_EQ(menu->cameraCountdown, 2);
    ResetEventStageRecord();
}

TEST_F(UsePartsWindowTest, TheTableGivesUnknownCodesItsFirstRow) {
    EXPECT_EQ(FindUsablePartRow(46).effect, 55);
    EXPECT_EQ(FindUsablePartRow(53).flags, kPartUseListsAreaUnits);
    EXPECT_EQ(FindUsablePartRow(20).code, 42);
    EXPECT_EQ(FindUsablePartRow(0).code, 42);
}

}  // namespace
