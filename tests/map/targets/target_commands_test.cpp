// The unit commands that act on another squad chosen on the map, through the map task manager with scripted input:
// the plates they build, repair and supply ending in the support results, collect with its window's check, the
// tactics area's two steps and the extra orders paid from the battle counter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/flow/main_sequence_wiring.h"
#include "app/progress/game_progress.h"
#include "map/providers/support_command.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "map/plates/map_plates.h"
#include "map/plates/tag_animation_builders.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "map/spirits/spirit_target_draw.h"
#include "map/targets/extra_orders.h"
#include "map/targets/sortie_placement.h"
#include "map/targets/target_commands.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_world.h"
#include "rules/commands/map_command_states.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/unit_commands.h"
#include "rules/ranges/target_lists.h"
#include "rules/squads/squad_tension.h"
#include "script/event_view_record.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "rules/providers/persuasion.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/menus/command_menu.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "unitdev/lists/select_target_lists.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;


// The collect window as the collect target sees it: its chosen squads and a check that a test sets.
class FakeCollectWindow : public KZT_UITask, public CollectTargetOwner {
public:
    // The window under test writes into this list and reads the verdict below through the owner
    // interface, so a test can look at what was collected without a real collect window.
    TagListMng& ChosenCollectTags() override { return chosen; }
    bool CheckCollect() override { return accepts; }
    TagListMng chosen;
    // Set to false before Ok is pressed, it makes the collect check refuse. The default lets a
    // collect go through.
    bool accepts = true;
};

// Base fixture of the tests here that need a map. It opens target windows directly over the free
// cursor, serves the camera by hand and reads back plates and cues. The derived fixtures reuse
// these helpers and change only the way in: a menu, an order list, a collect owner or the sortie
// placement.
class TargetCommandTest : public mapwindowtest::MapWindowWorld {
protected:
    // The world comes first, because the parts, tasks and camera are set up on top of it. The
    // sequence state is put on a known value that no command ends in, so a test can tell whether a
    // command moved the sequence on or left it alone. The last frame runs the freshly reset task
    // list once.
    void SetUp() override {
        MapWindowWorld::SetUp();
        SetBlankParts();
        ResetUITasks();
        testsupport::InstallScriptedServices();
        camera_ = &maptest::MakeMapCamera();
        camera_->cursorCountdown = 0;
        SetMapCursorCell(1, 1);
        GetMapSequenceContext().state = kMapSeqCentreOnPlayer;
        Frame();
    }
    // The default sequence services go back before the world is taken down, so the scripted ones
    // do not stay in force for later tests.
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        MapWindowWorld::TearDown();
    }

    // Looked up anew at each call rather than kept, because tests reset the task list part way and
    // a stored pointer would then be stale.
    static KZT_UITask* Root() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask); }
    // Reading empties the record, so each call gives only the cues played since the last one.
    // Tests call it once just to drop what the opening of a window played. The bank is ignored;
    // only cue numbers are compared.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    // Asks by pointer whether the manager still has the task. Tests use it to see that a window
    // has closed, so they need not read the window's own fields for that. Null counts as not
    // listed.
    static bool Listed(const KZT_UITask* task) { return task != nullptr && GetMapTaskMng().IsListed(task); }

    // The squad window opened for the acting squad over `parent` (the free cursor by default) with the cursor on the
    // target's cell, run past its first frames; its candidates are then the given squads.
    KZT_UIT_SelectMapTag* OpenOn(void* block, TagDun* acting, TagDun* target, std::vector<TagDun*> candidates,
                                 KZT_UITask* parent = nullptr) {
        // Waiting camera requests are used up first; a centring request served later would move
        // the cursor off the cell set here. The cursor is then parked at (0, 0), so reaching the
        // target is a real move.
        ServeCamera();
        SetMapCursorCell(0, 0);
        KZT_TagCoordSet link;
        // The acting squad reaches the window through this link, while the block says which
        // command the window is for.
        link.tag = acting;
        auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(OpenUITask(GetMapTaskMng(), kSelectMapTagTask, block, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        // Opening a task directly leaves the test to name the parent. The parent is then
        // suspended, the same state the order list is in while its target window is open.
        window->parent = parent != nullptr ? parent : Root();
        window->parent->AddStateFlags(kTaskSuspended);
        ToTarget(window, target);
        // The candidates go in after the first frames, so the test's list is the one in force when
        // Ok is pressed. Dropping the cues last leaves only those of the command itself for the
        // test to compare.
        SetCandidates(window, candidates);
        Cues();
        return window;
    }
    // The window past its first frames, then the cursor moved onto the target's cell.
    void ToTarget(KZT_UIT_SelectMapTarget* window, TagDun* target) {
        // The window may need several frames and a served camera before it takes a selection. The
        // limit of four keeps a window that never gets there from hanging the test; the checks
        // after it fail instead.
        for (int i = 0; i < 4 && window->state != kMapTargetSelecting; ++i) {
            Frame();
            ServeCamera();
        }
        // Set only after the last camera request was served, since a centring request would
        // overwrite the cell. The frame that follows lets the window take the squad on that cell
        // as its selection.
        SetMapCursorCell(target->State().x, target->State().y);
        Frame();
    }
    // The camera serves what is queued: a centring request also moves the cursor there.
    void ServeCamera() {
        // The queue is copied before the read index catches up with the write index, because after
        // that step it counts as empty. With several centring requests queued, the cursor ends on
        // the cell of the last one.
        const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(*camera_);
        camera_->readIndex = camera_->writeIndex;
        for (const MapCameraRequest& request : requests) {
            if (request.kind == kCameraCentre) SetMapCursorCell(request.args.X(), request.args.Y());
        }
    }
    // Replaces whatever candidates the window's own rule found, so a test decides alone who may be
    // chosen. The local list is emptied by hand before it goes out of scope, as the other squad
    // and unit lists in these tests are.
    static void SetCandidates(KZT_UIT_SelectMapTarget* window, const std::vector<TagDun*>& candidates) {
        TagListMng squads;
        for (TagDun* tag : candidates) squads.Append(tag);
        window->SetCandidateSquads(&squads, false);
        squads.Clear();
    }
    // Frames until no tag-animation wait is listed (at most 600).
    static void RunPlates() {
        // Returns when the plates are over or the limit is reached, without saying which. Callers
        // check the effects of the command afterwards, which would be absent if a plate were still
        // running.
        for (int i = 0; i < 600 && GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask) != nullptr; ++i) Frame();
    }
    // Gives the first record of the running plate, or null when no plate is waiting or when the
    // wait holds other than one animation. The pointer leads into the wait task, so it must be
    // read before RunPlates lets that task end.
    static const OneTagAnimation* PlateRecord() {
        auto* wait = dynamic_cast<KZT_UIT_TagAnimationWait*>(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask));
        if (wait == nullptr || wait->animations.size() != 1) return nullptr;
        return &wait->animations[0].records[0];
    }

    MapCameraCtrl* camera_ = nullptr;
};

// ---- plates ---------------------------------------------------------------------------------------------------------

TEST_F(TargetCommandTest, ARecordIsExecutedOnlyWithAFirstUnitAndAText) {
    // Two kinds of squad are needed: one with a first unit, and one fresh from the manager that
    // has had no unit put in it.
    TagDun* withUnit = Mover(0, 2, 2);
    TagDun* empty = rask::mt::TagManagerDun::Instance()->Allocate();
    // HP 100 to 150 of 200 and EN 10 to 20 of 30. All six values differ, so a value copied into
    // the wrong field would show.
    const TagGaugeRecord gauges{100, 150, 200, 10, 20, 30};
    struct Case {
        TagDun* squad;
        const char* executedText;
        uint8_t executed;
    };
    // Only the first case meets both conditions. An empty text and a null text count alike as no
    // text, and a good text does not help a squad without a unit.
    for (const Case& c : {Case{withUnit, "1", 1}, Case{withUnit, "", 0}, Case{withUnit, nullptr, 0},
                          Case{empty, "1", 0}}) {
        OneTagAnimation record;
        // The extra text has fourteen letters, but the record keeps ten, so "KLMN" must be cut
        // off.
        FillOneTagAnimation(record, c.squad, 4, 55, "Repair", c.executedText, &gauges, "ABCDEFGHIJKLMN");
        EXPECT_EQ(record.kind, 4);
        EXPECT_EQ(record.effectMode, 1);
        EXPECT_EQ(record.effectId, 55);
        EXPECT_STREQ(record.name, "Repair");
        // Kind, effect and name are filled in for each case. The gauges and the extra text follow
        // the executed flag and stay zero without it, so a plate can still be shown for a command
        // that changes nothing.
        EXPECT_EQ(record.executed, c.executed);
        EXPECT_EQ(record.gauge, c.executed);
        EXPECT_EQ(record.hpAfter, c.executed != 0 ? 150 : 0);
        EXPECT_EQ(record.enMax, c.executed != 0 ? 30 : 0);
        EXPECT_EQ(std::string(record.extraText, 10), c.executed != 0 ? "ABCDEFGHIJ" : std::string(10, '\0'));
    }
    // Without gauges the values stay zero; without extra text its characters are zeros.
    OneTagAnimation plain;
    // A missing gauge record does not stop the record from counting as executed; only its gauge
    // flag stays 0.
    FillOneTagAnimation(plain, withUnit, 2, 13, "Tactics", "1", nullptr, nullptr);
    EXPECT_EQ(plain.executed, 1);
    EXPECT_EQ(plain.gauge, 0);
    EXPECT_EQ(plain.hpBefore, 0);
    EXPECT_EQ(plain.extraText[0], '\0');
}

TEST_F(TargetCommandTest, GaugePreviewsStopAtTheMaxima) {
    Coordinator* unit = Make();
    unit->robot->data->hp = 900;  // of 1000; EN 100 of 200
    TagGaugeRecord record;
    FillGaugeRecord(record, unit);
    EXPECT_EQ(record.hpStart, 900);
    EXPECT_EQ(record.hpShown, 900);
    EXPECT_EQ(record.enMax, 200);
    // HP would be 900 + 500 = 1400 and stops at 1000, while EN has room and goes from 100 to 150.
    AddToGaugeRecord(record, 500, 50);
    EXPECT_EQ(record.hpShown, 1000);
    EXPECT_EQ(record.enShown, 150);
    // Amounts add to the shown values, not to the starting ones: EN goes on from 150, and 150 +
    // 500 stops at 200.
    AddToGaugeRecord(record, 0, 500);
    EXPECT_EQ(record.hpShown, 1000) << "no HP amount leaves the shown HP alone";
    EXPECT_EQ(record.enShown, 200);
}

// The guide of the parts windows: the command's guide text with the part's name in place of "%s"; without that
// text, the name between the two frame texts.
TEST(PartsGuideText, TheNameGoesIntoTheGuideOrBetweenTheFrameTexts) {
    // The key of the second lookup below is left out on purpose, which forces the path that puts
    // the name between the two frame texts.
    const std::vector<contentkit::TextBlockEntry> texts{{"BTKW_SPTARGET_MAPGUIDE_FRIEND", {"Use %s on whom?"}, {}},
                                                        {"BTKW_KK_TOP", {"<"}, {}},
                                                        {"BTKW_KK_BOTTOM", {">"}, {}}};
    testsupport::SetSystemTexts(texts);
    EXPECT_EQ(GuideTextWithName("BTKW_SPTARGET_MAPGUIDE_FRIEND", "Patch kit"), "Use Patch kit on whom?");
    EXPECT_EQ(GuideTextWithName("BTKW_COMMANDHELP_SPACTION", "Patch kit"), "<Patch kit>") << "no guide text";
    // The dictionary is shared by the whole program, so it is emptied to keep these texts out of
    // later tests.
    GetMainSysTextDictionary().Clear(true);
}

// The cursor stands on a real squad, so there is a selection, but only another squad is in the
// candidate list. Being selected must not be enough to start a plate.
TEST_F(TargetCommandTest, APlateOnASquadThatIsNotACandidateIsRefused) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    TagDun* other = Mover(0, 7, 5);
    auto* window = OpenOn(RepairTargetRecord(), acting, target, {other});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->selection.tag, target);
    EXPECT_EQ(StartTagAnimationOnTargetTag(window, 4, 83, "Order", nullptr), nullptr);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
    // A refusal leaves the window selecting and not suspended, so the player can go on to another
    // squad at once.
    EXPECT_EQ(window->state, kMapTargetSelecting);
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);
}

// ---- repair and supply ------------------------------------------------------------------------------------------

TEST_F(TargetCommandTest, ARepairAtFullHpPlaysUnchangedAndTheSupporterGainsOneExperience) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    // Starting from zero lets the gain be read directly at the end. The target is left as made, at
    // its full 1000 HP.
    acting->Unit()->pilot->data->experience = 0;
    auto* window = OpenOn(RepairTargetRecord(), acting, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->effectId, kRepairPlateEffect);
    EXPECT_EQ(plate->executed, 0) << "nothing to repair";
    EXPECT_EQ(window->state, kMapTargetCommandRunningEnd17);
    EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended);

    // The support takes effect only as the plates end. Even with 0 HP restored the supporter gets
    // 1 experience, so the gain has a floor here.
    RunPlates();
    EXPECT_EQ(target->Unit()->robot->data->hp, 1000);
    EXPECT_EQ(acting->Unit()->pilot->data->experience, 1);
    // The window closes a little after its plate, so a few frames are allowed. The check after the
    // loop fails if it is still there.
    for (int i = 0; i < 4 && Listed(window); ++i) Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqAfterCommand) << "the result windows";
}

TEST_F(TargetCommandTest, ARepairOfADamagedSquadShowsTheRestoredHpCappedAtTheMaximum) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    // 100 HP below the maximum of 1000, so the repair is limited by what is missing and the plate
    // has to end at exactly 1000.
    target->Unit()->robot->data->hp = 900;
    auto* window = OpenOn(RepairTargetRecord(), acting, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->executed, 1);
    EXPECT_EQ(plate->hpBefore, 900);
    EXPECT_EQ(plate->hpAfter, 1000);
    EXPECT_EQ(plate->hpMax, 1000);
    // The amount is fixed before the plate plays: the 100 HP the unit lacks.
    ASSERT_NE(GetSupportCommandState().record, nullptr);
    EXPECT_EQ(GetSupportCommandState().record->hp, 100);
    // The plate shows a preview. The unit itself still has 900 HP while it plays, and code that
    // reads the unit in this phase sees the old value.
    EXPECT_EQ(target->Unit()->robot->data->hp, 900);
}

// Differs from a repair at full HP, whose plate is not executed. Here EN stands at its maximum of
// 200, yet the record is executed and has gauges, with 200 both before and after.
TEST_F(TargetCommandTest, ASupplyAlwaysMarksItsMemberChangedEvenWithFullEn) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    target->Unit()->robot->data->en = 200;
    auto* window = OpenOn(SupplyTargetRecord(), acting, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->effectId, kSupplyPlateEffect);
    EXPECT_EQ(plate->executed, 1);
    EXPECT_EQ(plate->gauge, 1);
    EXPECT_EQ(plate->enBefore, 200);
    EXPECT_EQ(plate->enAfter, 200);
    EXPECT_EQ(window->state, kMapTargetCommandRunningEnd17);
}

TEST_F(TargetCommandTest, ASupportOkOnANonCandidateRefusesAndWaits) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    // Both support commands must refuse in the same way. The candidate list is empty, so the squad
    // under the cursor cannot qualify.
    for (SelectMapTagRecord* record : {RepairTargetRecord(), SupplyTargetRecord()}) {
        auto* window = OpenOn(record, acting, target, {});
        ASSERT_NE(window, nullptr);
        Frame(Bit(kActionOk));
        EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
        EXPECT_EQ(window->state, kMapTargetSelecting);
        EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kTagAnimationWaitTask), nullptr);
        // Closes the window before the next round opens one for the other command, and shows that
        // the refusal left cancel working.
        Frame(Bit(kActionCancel));
        EXPECT_FALSE(Listed(window));
    }
}

// ---- repair from the unit command menu ----------------------------------------------------------------------

// Plates that end at once, so the commands run on to their results.
int InstantPlateStart(int, int, float, float) { return -1; }
bool InstantPlateIdle(int) { return false; }
bool InstantNotBusy() { return false; }
void InstantPlateRelease(int) {}
void InstantPlatePosition(int, float, float) {}
void InstantPlateStep(int, int) {}
// The entries are matched by position: start, position, release, step, idle and the two busy
// queries. Start gives -1 and all three queries give false, so no plate is held up by a running
// effect.
constexpr PlateEffectLayer kInstantPlates{InstantPlateStart, InstantPlatePosition, InstantPlateRelease,
                                          InstantPlateStep,  InstantPlateIdle,     InstantNotBusy,
                                          InstantNotBusy};

// Reaches the target window the way a player does, through a command menu, and runs on to the
// results with plates that take no time. Unlike OpenOn, it leaves the candidates to the command's
// own rule.
class SupportFromMenuTest : public TargetCommandTest {
protected:
    void SetUp() override {
        TargetCommandTest::SetUp();
        SetPlateEffectLayer(&kInstantPlates);
    }
    // Open tasks are closed while the instant layer is still in place, so a plate cut short ends
    // on the layer it started with. Only then is the layer taken away and the rest torn down.
    void TearDown() override {
        CloseAllUITasks();
        SetPlateEffectLayer(nullptr);
        TargetCommandTest::TearDown();
    }
    // A unit command menu of the row for the acting squad (the after-move menu, as a unit move window opens it, or
    // the unit menu before a move), its cursor on the command, confirmed; the menu.
    KZT_CommandMenuMng* ConfirmInMenu(TagDun* acting, int32_t command, int32_t row) {
        // Same preparation as in OpenOn: no old camera request may move the cursor once the menu
        // is open.
        ServeCamera();
        CommandMenuOpenParams params{row, nullptr};
        KZT_TagCoordSet link;
        link.tag = acting;
        auto* menu = dynamic_cast<KZT_CommandMenuMng*>(OpenUITask(GetMapTaskMng(), kCommandMenuTask, &params, &link));
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr) return nullptr;
        menu->parent = Root();
        Root()->AddStateFlags(kTaskSuspended);
        Frame();
        // A command the menu does not show could not be reached by the cursor. The check names
        // that cause, and the search below stops after the last visible row in either case.
        EXPECT_TRUE(menu->IsShown(command));
        while (KZT_CommandMenuMng::GetCursorItem(menu) != command && menu->cursor < menu->visibleRows) ++menu->cursor;
        // A frame passes with the cursor already on the row before Ok is pressed, so moving and
        // confirming are separate steps.
        Frame();
        Frame(Bit(dialoginput::kOk));
        return menu;
    }
    // The command confirmed in the menu: the target window it opens, past its first frames with the cursor on the
    // target.
    KZT_UIT_SelectMapTag* ChooseInMenu(TagDun* acting, TagDun* target, int32_t command,
                                       int32_t row = kAfterMoveMenuRow) {
        KZT_CommandMenuMng* menu = ConfirmInMenu(acting, command, row);
        if (menu == nullptr) return nullptr;
        auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        // The target window hangs under the menu rather than the free cursor, so this also covers
        // the way back through the menu when the command ends.
        EXPECT_EQ(window->parent, menu);
        ToTarget(window, target);
        return window;
    }
    static void RunToResults(const KZT_UITask* window) {
        // Waits for the window to leave the task list, with a limit so that a command that is
        // stuck fails the caller's check instead of looping for ever.
        for (int i = 0; i < 600 && Listed(window); ++i) Frame();
    }
};

TEST_F(SupportFromMenuTest, ARepairChosenInTheMenuEndsInTheResultWindowsWithTheSupportersExperience) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    // Without this ability bit the repair row would not be expected in the menu, and ConfirmInMenu
    // checks that it is shown.
    acting->Unit()->robot->data->abilityBits.Set(25, true);  // a repairing robot
    acting->Unit()->pilot->data->experience = 0;
    // Half of the 1000 HP is missing, which makes the restored amount, and so the experience
    // worked out below, a round number.
    target->Unit()->robot->data->hp = 500;
    KZT_UIT_SelectMapTag* window = ChooseInMenu(acting, target, kCommandRepair);
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    EXPECT_EQ(window->state, kMapTargetCommandRunningEnd17);
    RunToResults(window);
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(target->Unit()->robot->data->hp, 1000);
    // 500 HP restored between pilots of one level (factor 80): 500 x 80 / 1000.
    EXPECT_EQ(acting->Unit()->pilot->data->experience, 40);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqAfterCommand) << "the result windows";
}

TEST_F(SupportFromMenuTest, ASupplyChosenInTheUnitMenuEndsInTheResultWindowsWithTheSupportersExperience) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    acting->Unit()->robot->data->abilityBits.Set(24, true);  // a supplying robot
    acting->Unit()->pilot->data->experience = 0;
    // 150 EN short of the maximum of 200. The amount matters for the refill only; the experience
    // below does not depend on it.
    target->Unit()->robot->data->en = 50;
    KZT_UIT_SelectMapTag* window = ChooseInMenu(acting, target, kCommandSupply, kUnitMenuRow);
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    EXPECT_EQ(window->state, kMapTargetCommandRunningEnd17);
    RunToResults(window);
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(target->Unit()->robot->data->en, 200) << "the EN filled up";
    // Whatever EN it restored, a supply gives each crew pilot 2 x the level-gap factor: 2 x 80 for one level.
    EXPECT_EQ(acting->Unit()->pilot->data->experience, 160);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqAfterCommand) << "the result windows";
}

TEST_F(SupportFromMenuTest, AnExtraOrderChosenInTheUnitMenuPlaysItsPlateAndLowersTheBattleCounter) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    TagDun* full = Mover(0, 5, 6);
    TagDun* far = Mover(0, 12, 12);
    // The counters stand for one case each: the issuer can pay, the target has room below 10, and
    // the third squad is already at 10. The distant squad is there for the range rule.
    acting->State().tensionGauge = 10;
    target->State().tensionGauge = 7;
    full->State().tensionGauge = 10;
    // This command opens a list of orders before any target window, so ChooseInMenu, which expects
    // the target window straight away, cannot be used.
    KZT_CommandMenuMng* menu = ConfirmInMenu(acting, kCommandExOrder, kUnitMenuRow);
    ASSERT_NE(menu, nullptr);
    auto* orders = dynamic_cast<KZT_UIT_ListDialog*>(GetMapTaskMng().FindTaskByKind(kListDialogTask));
    ASSERT_NE(orders, nullptr) << "the order list";
    EXPECT_EQ(orders->parent, menu);
    Frame();
    orders->Cursor() = 2;  // count-up, 3 from the counter
    Frame(Bit(kActionOk));
    auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(window, nullptr);
    ToTarget(window, target);
    // The order's rule gave the candidates: count-up takes the issuer and a squad in range below 10.
    EXPECT_TRUE(window->IsCandidateSquad(target));
    // The issuer stays a candidate although its own counter is at 10, the same value that shuts
    // out the other full squad.
    EXPECT_TRUE(window->IsCandidateSquad(acting));
    EXPECT_FALSE(window->IsCandidateSquad(full)) << "a full counter";
    EXPECT_FALSE(window->IsCandidateSquad(far)) << "out of the order's range";
    Frame(Bit(kActionOk));
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr) << "the order's plate";
    // The plate effect follows the order's row: 83 + 2 = 85 for count-up.
    EXPECT_EQ(plate->effectId, 85);
    RunPlates();
    // Count-up costs 3, so 10 becomes 7, and it gives the target 2, so 7 becomes 9. Both happen
    // only once the plate has run.
    EXPECT_EQ(acting->State().tensionGauge, 7) << "the battle counter paid the order";
    EXPECT_EQ(target->State().tensionGauge, 9);
}

// ---- collect ------------------------------------------------------------------------------------------------------

class CollectTargetTest : public TargetCommandTest {
protected:
    KZT_UIT_SelectMapTag* OpenCollect(TagDun* acting, TagDun* target, std::vector<TagDun*> candidates) {
        owner_.kind = 38;
        // The fake owner goes in as the parent, which is the one link the collect target has to
        // the chosen list and the check.
        return OpenOn(CollectionTargetRecord(), acting, target, candidates, &owner_);
    }
    // The window's parent is a member of this fixture, so the window is closed first. The chosen
    // list is emptied next, before the world that holds its squads is taken down.
    void TearDown() override {
        CloseAllUITasks();
        owner_.chosen.Clear();
        TargetCommandTest::TearDown();
    }
    FakeCollectWindow owner_;
};

TEST_F(CollectTargetTest, WithNothingToggledTheCurrentCandidateIsCollected) {
    TagDun* carrier = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    auto* window = OpenCollect(carrier, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    // Ok with an empty list first puts the squad under the cursor into it, so a single collect
    // needs no toggling.
    EXPECT_EQ(owner_.chosen.Count(), 1);
    EXPECT_EQ(owner_.chosen.First(), target);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide});
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
}

TEST_F(CollectTargetTest, ARefusingCheckKeepsTheWindowWithCueSix) {
    TagDun* carrier = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    owner_.accepts = false;
    auto* window = OpenCollect(carrier, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
    EXPECT_TRUE(Listed(window));
    // Still the value SetUp gave it: a refused check neither closes the window nor ends the unit's
    // action.
    EXPECT_EQ(GetMapSequenceState(), kMapSeqCentreOnPlayer);
}

TEST_F(CollectTargetTest, SpecialOneTogglesACandidateInAndOutOfTheChosenList) {
    TagDun* carrier = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    TagDun* outsider = Mover(0, 7, 5);
    auto* window = OpenCollect(carrier, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionSpecial1));
    EXPECT_EQ(owner_.chosen.Count(), 1);
    // The squad's mode goes along with its place in the list: set when it is added and taken back
    // when the second press removes it. The two have to change together.
    EXPECT_TRUE(rask::mt::IsTagMode2(target));
    Frame(Bit(kActionSpecial1));
    EXPECT_EQ(owner_.chosen.Count(), 0);
    EXPECT_FALSE(rask::mt::IsTagMode2(target));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide, dialoginput::kCueDecide}));
    // A squad that is not a candidate is not taken.
    SetMapCursorCell(7, 5);
    // The window takes its selection from the cursor cell in a frame of its own, so the move needs
    // one before the button is pressed.
    Frame();
    Frame(Bit(kActionSpecial1));
    EXPECT_EQ(owner_.chosen.Count(), 0);
    EXPECT_FALSE(rask::mt::IsTagMode2(outsider));
    // Cancel asks the collect window to close.
    Frame(Bit(kActionCancel));
    EXPECT_FALSE(Listed(window));
    EXPECT_NE(owner_.stateFlags & 0x80, 0);
}

// ---- tactics area -------------------------------------------------------------------------------------------------

TEST_F(TargetCommandTest, CancellingAChosenTacticsAreaReturnsToTheAreaChoice) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* ally = Mover(0, 7, 5);
    // Cells (6, 5) to (8, 5) form the reachable area. The ally stands in it at (7, 5), which is
    // also where the cursor will be.
    for (int32_t x = 6; x <= 8; ++x) GetMapGrid().At(x, 5)->attackMark = 1;
    GetMapGrid().At(8, 5)->placementMark = 1;
    TacticsAreaParams params{&TacticsAreaDefinition(), 1, nullptr, nullptr};
    auto* window = OpenOn(&params, acting, ally, {ally});
    ASSERT_NE(window, nullptr);
    GetMapGrid().At(7, 5)->placementMark = 1;  // the cell the area rule chose
    Frame(Bit(kActionOk));
    EXPECT_EQ(window->areaChosen, 1);
    // The Next action is shut off while the area is being chosen and opens once a cell is fixed.
    // Cancel has to shut it off again, as checked below.
    EXPECT_EQ(window->disabledActions & Bit(kActionNext), 0u);
    // With an area chosen, cancel goes back one step and keeps the window open, unlike cancel in
    // the other target windows here.
    Frame(Bit(kActionCancel));
    EXPECT_TRUE(Listed(window));
    EXPECT_EQ(window->areaChosen, 0);
    EXPECT_NE(window->disabledActions & Bit(kActionNext), 0u);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide, dialoginput::kCueCancel}));
    // The area rule adds nothing here, so the area cannot be chosen again.
    ServeCamera();
    SetMapCursorCell(7, 5);
    Frame(Bit(kActionOk));
    // Going back also dropped the placement marks. Without one on the cell, Ok is refused although
    // the ally still stands there.
    EXPECT_EQ(window->areaChosen, 0);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
}

TEST_F(TargetCommandTest, AChosenCellPlaysTheTacticalCommandOnTheCandidatesAndEndsTheAction) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* ally = Mover(0, 7, 5);
    GetMapGrid().At(7, 5)->attackMark = 1;
    CoordinatorListMng openerUnits;
    // The acting unit is put second, at index 1, so the result cannot be mistaken for a plain
    // zero. The row starts at -1, which shows whether the command wrote it at all.
    openerUnits.Append(ally->Unit());
    openerUnits.Append(acting->Unit());
    int32_t row = -1;
    TacticsAreaParams params{&TacticsAreaDefinition(), 2, &openerUnits, &row};
    auto* window = OpenOn(&params, acting, ally, {ally});
    ASSERT_NE(window, nullptr);
    GetMapGrid().At(7, 5)->placementMark = 1;  // the cell the area rule chose
    // The first Ok only fixes the cell. The second one, after the camera request it may have
    // caused is served, plays the command on the candidates.
    Frame(Bit(kActionOk));
    EXPECT_EQ(window->areaChosen, 1);
    ServeCamera();
    Frame(Bit(kActionOk));
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->effectId, 13);
    RunPlates();
    // Matches the acting unit's index in the opener's list, ready for the opener to use after the
    // command.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    openerUnits.Clear();
}

// ---- extra orders -------------------------------------------------------------------------------------------------

class ExtraOrderTest : public TargetCommandTest {
protected:
    // The flags are shared by the whole program, so an order switched off in one test would stay
    // off in the next.
    void TearDown() override {
        std::fill_n(ExtraOrderUnavailableFlags(), kExtraOrderCount, 0);
        TargetCommandTest::TearDown();
    }
    // The order list over the free cursor for the acting squad, its cursor on the order, Ok; then the target window
    // takes the target squad and plays the plate to its end.
    void RunOrder(int32_t order, TagDun* acting, TagDun* target) {
        // Goes from the order list to the end of the plate, and checks on the way that the list
        // row, the window type and the plate effect belong to the same order.
        ServeCamera();
        SetMapCursorCell(0, 0);
        KZT_TagCoordSet link;
        link.tag = acting;
        ListDialogOpenParams open{kExtraOrderListId, nullptr, -1, 0};
        auto* list = dynamic_cast<KZT_UIT_ListDialog*>(OpenUITask(GetMapTaskMng(), kListDialogTask, &open, &link));
        ASSERT_NE(list, nullptr);
        list->parent = Root();
        Frame();
        list->Cursor() = order;
        Frame(Bit(kActionOk));
        auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
        ASSERT_NE(window, nullptr);
        // Window types run in the order of the list rows, so row 2 must open the type two above
        // the first. Reordering either side breaks this link.
        EXPECT_EQ(window->Type(), static_cast<uint32_t>(kMapTargetDCommandKind0 + order));
        EXPECT_NE(list->stateFlags & kTaskSuspended, 0);
        ToTarget(window, target);
        // Overrides the order's own candidate rule. The cases need it: count-up on a squad already
        // at 10 would otherwise be turned away before its effect could be tested.
        SetCandidates(window, {target});
        Frame(Bit(kActionOk));
        const OneTagAnimation* plate = PlateRecord();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->effectId, 83 + order);
        RunPlates();
        // Closing, resetting and one frame bring the tasks back to the state SetUp leaves, so a
        // test can call this several times in a row.
        CloseAllUITasks();
        ResetUITasks();
        Frame();
    }
};

TEST_F(ExtraOrderTest, OrdersPayFromTheCounterAndActOnTheTarget) {
    struct Case {
        int32_t order;
        uint8_t actingCounter, targetCounter;
        int32_t actingAfter, targetAfter;
    };
    int16_t row = 2;
    // Count-up costs 3 and fight-up 2. A counter of 1 cannot cover 3 but the order still runs and
    // leaves 0, never a value below it. Adding 2 to a counter of 9 or 10 stops at 10.
    for (const Case& c : {Case{2, 1, 9, 0, 10},     // dearer than the counter: 0; count-up 9 -> 10
                          Case{2, 10, 10, 7, 10},   // count-up keeps 10
                          Case{1, 5, 0, 3, 0}}) {  // fight-up: the target's Will
        TagDun* acting = Mover(0, 5, row);
        TagDun* target = Mover(0, 6, row);
        // The squads of earlier cases stay on the map, so each case gets rows of its own.
        row += 2;
        acting->State().tensionGauge = c.actingCounter;
        target->State().tensionGauge = c.targetCounter;
        const int32_t willBefore = target->Unit()->pilot->data->will;
        RunOrder(c.order, acting, target);
        EXPECT_EQ(acting->State().tensionGauge, c.actingAfter) << "order " << c.order;
        EXPECT_EQ(target->State().tensionGauge, c.targetAfter) << "order " << c.order;
        // Fight-up raises Will by 10 and leaves the target's counter alone; count-up does the
        // reverse.
        EXPECT_EQ(target->Unit()->pilot->data->will, willBefore + (c.order == 1 ? 10 : 0));
    }
}

TEST_F(ExtraOrderTest, ActionUpWrapsAfterFourUses) {
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(0, 6, 5);
    const uint32_t start = target->State().stateFlags;
    std::vector<uint32_t> counts;
    for (int i = 0; i < 4; ++i) {
        // Filled up before each use, so the price of the earlier uses plays no part in the result.
        acting->State().tensionGauge = 10;
        RunOrder(3, acting, target);
        // The extra actions are a two-bit number in bits 3 and 4 of the flags. Each use adds one:
        // from 1 to 2 and 3, then round to 0 and back to 1.
        counts.push_back((target->State().stateFlags >> 3) & 3u);
    }
    // The squad starts with one extra action (bit 3).
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 3, 0, 1}));
    // Compares the whole word, not just the two bits: the step from 3 to 0 must not carry into bit
    // 5 or touch another flag.
    EXPECT_EQ(target->State().stateFlags, start);
}

TEST_F(ExtraOrderTest, SalvageCostsOneAndBoardsEvenWhenTheRuleDoesNotAct) {
    int16_t row = 2;
    for (const bool active : {true, false}) {
        // The acting squad has to be a carrier here, since the order ends with the target going
        // aboard it.
        TagDun* acting = Mover(0, 5, row, 5, movetest::kCapsGround, movetest::kCarrierFlags);
        TagDun* target = Mover(0, 6, row);
        row += 2;
        acting->State().tensionGauge = 4;
        if (!active) acting->State().side = 1;  // not a player squad
        RunOrder(0, acting, target);
        // A player squad pays 1, so 4 becomes 3. For another side nothing is taken, yet the target
        // still boards, so payment and boarding do not depend on the same condition.
        EXPECT_EQ(acting->State().tensionGauge, active ? 3 : 4);
        EXPECT_TRUE(rask::mt::IsTagAboard(target)) << (active ? "active" : "not active");
    }
}

TEST_F(ExtraOrderTest, AnUnavailableOrderIsADisabledRow) {
    ExtraOrderUnavailableFlags()[1] = 1;
    KZT_TagCoordSet link;
    link.tag = Mover(0, 5, 5);
    ListDialogOpenParams open{kExtraOrderListId, nullptr, -1, 0};
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(OpenUITask(GetMapTaskMng(), kListDialogTask, &open, &link));
    ASSERT_NE(list, nullptr);
    list->parent = Root();
    // An unavailable order keeps its row. Orders are found by row number, so leaving one out would
    // shift those after it.
    EXPECT_EQ(list->itemCount, 4);
    EXPECT_EQ(list->itemFlags[0], 0u);
    EXPECT_EQ(list->itemFlags[1], kListItemDisabled);
    Frame();
    Cues();
    list->Cursor() = 1;
    Frame(Bit(kActionOk));
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
    // Ok on the disabled row stops in the list; no target window is opened for it.
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask), nullptr);
}

TEST_F(ExtraOrderTest, TheTargetListPutsTheChosenSquadUnderTheOrder) {
    // A carrier, because the nearby squad is linked aboard it later in this test.
    TagDun* acting = Mover(0, 5, 5, 5, movetest::kCapsGround, movetest::kCarrierFlags);
    TagDun* near = Mover(0, 6, 5);
    TagDun* far = Mover(0, 9, 9);
    acting->State().tensionGauge = 10;
    far->State().tensionGauge = 7;
    ServeCamera();
    SetMapCursorCell(0, 0);
    KZT_TagCoordSet link;
    link.tag = acting;
    ListDialogOpenParams open{kExtraOrderListId, nullptr, -1, 0};
    auto* orders = dynamic_cast<KZT_UIT_ListDialog*>(OpenUITask(GetMapTaskMng(), kListDialogTask, &open, &link));
    ASSERT_NE(orders, nullptr);
    orders->parent = Root();
    Frame();
    orders->Cursor() = 2;  // count-up
    Frame(Bit(kActionOk));
    auto* window = dynamic_cast<KZT_UIT_SelectMapTag*>(GetMapTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(window, nullptr);
    ToTarget(window, near);
    SetCandidates(window, {near, far});
    Cues();
    // Opens the squad list from the target window and gives it one frame to settle. It is used
    // twice, so both openings are checked alike. The result may be null, which the callers test.
    const auto openList = [&] {
        Frame(Bit(kActionSpecial2));
        auto* list = dynamic_cast<KZT_UIT_SelectTargetList_Tag*>(
            GetMapTaskMng().FindTaskByKind(kSelectTargetListTagTask));
        EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide});
        EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended) << "the target window hides";
        Frame();
        return list;
    };
    // Cancelled, the list gives the target window back with its candidates.
    KZT_UIT_SelectTargetList_Tag* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parent, window);
    EXPECT_EQ(list->ownTags.Count(), 2);
    Frame(Bit(kActionCancel));
    EXPECT_FALSE(Listed(list));
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);
    ASSERT_NE(window->squadList, nullptr);
    EXPECT_EQ(window->squadList->Count(), 2);
    Cues();
    // Chosen, the squad becomes the selection and its plate plays; the squad pointed at before, aboard the acting
    // carrier and shown for it, leaves the map again.
    ASSERT_TRUE(rask::mt::LinkTagToCarrier(near, acting->Unit()));
    // The selection is made again after boarding, and the squad is put on the map by hand, as if
    // it were being shown for its carrier. That gives the choice below something to take back.
    window->Select(near, 0);
    near->State().onMap = 1;
    list = openList();
    ASSERT_NE(list, nullptr);
    list->SelectTag(far);
    Frame(Bit(kActionOk));
    EXPECT_FALSE(Listed(list));
    // Choosing in the list replaces the selection and runs the order at once, with no second Ok on
    // the map and a single decide cue.
    EXPECT_EQ(window->selection.tag, far);
    EXPECT_EQ(near->State().onMap, 0);
    const OneTagAnimation* plate = PlateRecord();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->effectId, 85);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide});
    RunPlates();
    // The issuer pays 3 of its 10 and the chosen squad goes from 7 to 9. The squad first pointed
    // at keeps 0, which proves the order moved over to the new one.
    EXPECT_EQ(acting->State().tensionGauge, 7);
    EXPECT_EQ(far->State().tensionGauge, 9);
    EXPECT_EQ(near->State().tensionGauge, 0);
}

// ---- persuasion ---------------------------------------------------------------------------------------------------

TEST_F(TargetCommandTest, PersuasionReadiesTheEntrysEventOnlyForACandidate) {
    // The test changes both of these shared records, so copies are put back at the end.
    const EventViewRecord savedView = GetEventViewRecord();
    const GameProgress savedProgress = GetGameProgress();
    ClearLocalBlock();  // a stage's start: no event is ready (an earlier case may have readied this one)
    constexpr int32_t kEvent = 7;
    TagDun* acting = Mover(0, 5, 5);
    TagDun* target = Mover(1, 6, 5);
    // The entry ties the event to a pair of pilots, the speaker first and the target second, and
    // the ids are read from the squads just made.
    const PersuadeEntry entry{kEvent, -1, -1, -1, 0, Coordinator::GetPilotId(acting->Unit()),
                              Coordinator::GetPilotId(target->Unit())};
    SetPersuadeEntries({&entry, 1});
    ASSERT_FALSE(IsEventReady(kEvent));
    // Not a candidate: nothing at all, not even a cue.
    auto* window = OpenOn(PersuasionTargetRecord(), acting, target, {});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    EXPECT_TRUE(Listed(window));
    EXPECT_FALSE(IsEventReady(kEvent));
    EXPECT_TRUE(Cues().empty());
    // Closes the first window, so the second one opens on a clear task list and its result cannot
    // come from the first.
    Frame(Bit(kActionCancel));
    ASSERT_FALSE(Listed(window));
    // A candidate: the event is ready, the unit's action ends and the window closes.
    window = OpenOn(PersuasionTargetRecord(), acting, target, {target});
    ASSERT_NE(window, nullptr);
    Frame(Bit(kActionOk));
    EXPECT_TRUE(IsEventReady(kEvent));
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerActionEnd);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide});
    // The entry was passed by pointer and count and lives in this function, so the list is emptied
    // before the function ends.
    SetPersuadeEntries({});
    GetEventViewRecord() = savedView;
    GetGameProgress() = savedProgress;
}

// ---- sortie placement ---------------------------------------------------------------------------------------------

// Four slots on row 3 (x 3 to 6); squads a, b and c in slots 0 to 2, slot 3 empty.
class SortiePlacementTest : public TargetCommandTest {
protected:
    // Squads get their slots before the grid is rebuilt, so the grid has them on their slot cells.
    // The placement then works on the fixture's own slot array, and the tests read each change
    // straight from it.
    void SetUp() override {
        TargetCommandTest::SetUp();
        slots_.count = 4;
        for (int16_t i = 0; i < 4; ++i) slots_.slots[i] = UnitSlot{static_cast<int16_t>(3 + i), 3, nullptr};
        for (int i = 0; i < 3; ++i) {
            squads_[i] = Mover(0, 0, static_cast<int16_t>(10 + i));
            slots_.Assign(i, squads_[i]);
        }
        RebuildUnitGrid();
        OpenSortiePlacement(&slots_);
        // The placement is stepped by hand, not by the task frames, and its camera requests have
        // to be served for it to reach selection.
        for (int i = 0; i < 6 && GetSortiePlacementTask().state != kMapTargetSelecting; ++i) {
            ServeCamera();
            Step();
        }
        ASSERT_EQ(GetSortiePlacementTask().state, kMapTargetSelecting);
        Cues();
    }
    // The placement uses the slots of this fixture and the squads of the world, so it is closed
    // before either goes away.
    void TearDown() override {
        CloseSortiePlacement();
        TargetCommandTest::TearDown();
    }
    // One step of the placement with the actions pressed.
    static int Step(uint64_t pressed = 0) {
        // The input is written in directly and cleared after the step, so a press lasts for
        // exactly one step. Left set, it would hold a squad and release it again in the next one.
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = pressed;
        const int result = StepSortiePlacement();
        input.triggered = input.repeated = input.held = 0;
        return result;
    }
    // The cursor onto the cell, then Ok there.
    int OkAt(int32_t x, int32_t y) {
        // The empty step between moving and pressing lets the selection follow the cursor; Ok then
        // acts on the new cell. The result is that of the Ok step.
        ServeCamera();
        SetMapCursorCell(x, y);
        Step();
        return Step(Bit(kActionOk));
    }
    std::vector<TagDun*> Slots() const {
        std::vector<TagDun*> out;
        for (int32_t i = 0; i < slots_.count; ++i) out.push_back(slots_.GetAt(i));
        return out;
    }
    // The mark shows which squads a swap could be made with: all slot squads when nothing is held,
    // and all but the held one otherwise.
    static bool Marked(const TagDun* squad) { return (squad->State().stateFlags & kTargetCandidateMark) != 0; }

    UnitSlotArray slots_;
    TagDun* squads_[3] = {};
};

TEST_F(SortiePlacementTest, HoldReleaseSwapAndMoveToAFreePlacementCell) {
    auto [a, b, c] = squads_;
    // The marker drawing reads the placement's own array, so whatever a step writes there is what
    // gets drawn.
    EXPECT_EQ(GetSortieMarkerState().list, GetSortiePlacementState().markers);
    // Hold a: every other slot squad is marked.
    OkAt(3, 3);
    EXPECT_EQ(GetSortiePlacementState().held, a->Unit());
    EXPECT_FALSE(Marked(a));
    EXPECT_TRUE(Marked(b) && Marked(c));
    // Markers are brought up to date by a step after the change, so a check right after Ok would
    // still see the old ones.
    Step();
    EXPECT_EQ(GetSortiePlacementState().markers[0].kind, 2) << "the held squad's marker";
    // Ok on its own cell releases it.
    Step(Bit(kActionOk));
    EXPECT_EQ(GetSortiePlacementState().held, nullptr);
    EXPECT_TRUE(Marked(a) && Marked(b) && Marked(c));
    Step();
    EXPECT_EQ(GetSortiePlacementState().markers[0].kind, 1) << "the marker under the cursor";
    EXPECT_EQ(GetSortiePlacementState().markers[1].kind, 0);
    // The four slots use markers 0 to 3, and the next one ends the list.
    EXPECT_EQ(GetSortiePlacementState().markers[4].x, kSortieMarkerListEnd);
    // Held a put on c swaps the two slots and cells.
    Step(Bit(kActionOk));
    OkAt(5, 3);
    // The swap changes places in the array and cells on the map together: a goes from x 3 to 5 and
    // c from 5 to 3. The selection stays with the squad that was moved.
    EXPECT_EQ(Slots(), (std::vector<TagDun*>{c, b, a, nullptr}));
    EXPECT_EQ(a->State().x, 5);
    EXPECT_EQ(c->State().x, 3);
    EXPECT_EQ(GetSortiePlacementState().held, nullptr);
    EXPECT_EQ(GetSortiePlacementTask().selection.tag, a);
    // Held a put on the free placement cell moves it to that slot.
    Step(Bit(kActionOk));
    OkAt(6, 3);
    // The slot it leaves, number 2, becomes empty. The others do not close up, so a slot keeps its
    // cell.
    EXPECT_EQ(Slots(), (std::vector<TagDun*>{c, b, nullptr, a}));
    EXPECT_EQ(a->State().x, 6);
    EXPECT_EQ(a->State().onMap, 1);
    // Held b put on a cell that is no placement cell: nothing.
    OkAt(4, 3);
    OkAt(9, 9);
    EXPECT_EQ(GetSortiePlacementState().held, b->Unit());
    // Seven cues: hold, release, hold, swap, hold, move and hold b. The last Ok, on (9, 9), plays
    // none, and b stays held.
    EXPECT_EQ(Cues(), std::vector<int>(7, dialoginput::kCueDecide));
}

TEST_F(SortiePlacementTest, TheOrderMirrorsOnlyWithNothingHeldAndStartConfirms) {
    auto [a, b, c] = squads_;
    OkAt(3, 3);
    // Mirroring would move the held squad's slot under it, so it is turned down. The cue list
    // checked below shows that neither this nor the start press makes a sound.
    Step(Bit(kActionSpecial1));
    EXPECT_EQ(Slots(), (std::vector<TagDun*>{a, b, c, nullptr})) << "refused while a squad is held";
    EXPECT_EQ(Step(Bit(kActionStart)), kSortiePlacementRunning) << "nor can it start";
    // Cancel drops the held squad and goes on.
    EXPECT_EQ(Step(Bit(kActionCancel)), kSortiePlacementRunning);
    EXPECT_EQ(GetSortiePlacementState().held, nullptr);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide, dialoginput::kCueCancel}));
    Step(Bit(kActionSpecial1));
    // The whole array is turned round, the empty slot included. Squad a goes from slot 0 to slot
    // 3, at x 3 + 3 = 6, and c goes from slot 2 to slot 1, at x 4.
    EXPECT_EQ(Slots(), (std::vector<TagDun*>{nullptr, c, b, a}));
    EXPECT_EQ(a->State().x, 6);
    EXPECT_EQ(c->State().x, 4);
    EXPECT_EQ(Step(Bit(kActionStart)), kSortiePlacementConfirmed);
    EXPECT_EQ(GetSortiePlacementState().confirmed, 1);
}

TEST_F(SortiePlacementTest, CancelWithNothingHeldEndsCancelled) {
    // The same button that drops a held squad ends the placement when there is none to drop.
    EXPECT_EQ(Step(Bit(kActionCancel)), kSortiePlacementCancelled);
    EXPECT_EQ(GetSortiePlacementState().confirmed, 0);
    // Closed here so its effects can be checked: no markers drawn and no marks left on the squads.
    // TearDown closes it again, so closing twice has to work.
    CloseSortiePlacement();
    EXPECT_FALSE(GetSortieMarkerState().enabled);
    EXPECT_FALSE(Marked(squads_[0]));
}

}  // namespace
