// The BGM target list on demo units: the fixed rows, leaving with and without changes (the scene music request, the
// changed report held by the sound gate, the parent's ops), the resets of Special1, the reset-all question, the
// whole-team choice's result, the preview's refusals and the sort keys keeping the cursor on its unit.
#include "musicwindows/settings/bgm_target_list.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/progress_display.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/roster/change_record.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "script/script_music.h"
#include "support/bgm_sound_fixture.h"
#include "support/bgm_table_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using testing::ElementsAre;
using namespace dialoginput;

// Records the operations the list sends its parent (message 0) and the finish (message 1, op 1, flags 3).
class ListParent : public KZT_UITask {
public:
    int OnMessage(int message, int operation, void* value) override {
        if (message == 0) ops.push_back(operation);
        return KZT_UITask::OnMessage(message, operation, value);
    }
    std::vector<int> ops;
};

BgmSettingsRecord UserFileRecord(const char* path) {
    BgmSettingsRecord record{};
    std::snprintf(record.path, sizeof record.path, "%s", path);
    std::snprintf(record.tag, sizeof record.tag, "%s", "Tagged");
    return record;
}

class BgmTargetListTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        ResetBgmSettings();
        ResetScriptMusicState();
        SetCursorMemoryOption(0);
        GetBgmTargetListMemory() = {};
        GetGameProgress().options[2] = 0;
        RegisterBgmSettingsTaskClasses();
    }
    void TearDown() override {
        manager.CloseAll();
        ClearBgmTable();
        ResetBgmSettings();
        SetCursorMemoryOption(0);
        GetBgmTargetListMemory() = {};
        GetGameProgress().options[2] = 0;
        DialogFixture::TearDown();
    }

    // A unit of the player's fixed forces (robot and pilot of the fixed demo ids).
    vela::mt::Coordinator* PlaceFixed() {
        vela::mt::ChangeRecord record;
        record.robotId = contentkit::kDemoFixedRobotId;
        record.pilotId = contentkit::kDemoFixedPilotId;
        record.flags = 1;
        vela::mt::Coordinator* unit = nullptr;
        EXPECT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        return unit;
    }
    KZT_UIT_BGMTargetList* OpenList(bool intermission) {
        word = intermission ? kBgmOpenInIntermission : 0;
        auto* list = static_cast<KZT_UIT_BGMTargetList*>(OpenUITask(manager, kBgmTargetListKind, &word, nullptr));
        if (list != nullptr) list->parent = &parent;
        return list;
    }
    // One frame of the list with the action pressed.
    static int Frame(KZT_UIT_BGMTargetList* list, int action = -1) {
        if (action >= 0) Press(action);
        const int result = list->Update(0);
        ClearInput();
        return result;
    }
    template <typename T>
    T* Child(int kind) {
        return dynamic_cast<T*>(manager.FindTaskByKind(kind));
    }

    testsupport::World world;
    ListParent parent;
    int32_t word = 0;
};

TEST_F(BgmTargetListTest, WithoutUnitsTheListHasTheTwoFixedRowsOnOnePage) {
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cursor.itemCount, 2);
    EXPECT_EQ(list->cursor.pageCount, 1);
    EXPECT_EQ(list->UnitAtRow(1), nullptr);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_BGM_SETTEI");
    EXPECT_TRUE(list->InIntermission());
}

TEST_F(BgmTargetListTest, UnitsFollowTheFixedRows) {
    vela::mt::Coordinator* unit = PlaceFixed();
    ASSERT_NE(unit, nullptr);
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cursor.itemCount, 3);
    EXPECT_EQ(list->UnitAtRow(2), unit);
    EXPECT_EQ(list->UnitAtRow(3), nullptr);
}

// On the map the list takes the player's units whose robot has a theme: the fixed robot of the demo set has one, the
// first robot has none.
TEST_F(BgmTargetListTest, OnTheMapTheUnitsOfRobotsWithAThemeFollowTheFixedRows) {
    vela::mt::Coordinator* unit = PlaceFixed();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->robot->definition->bgmNumber, 0);
    // On the map the unit stands in a squad of the player's side, with its group record.
    ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{1, 1, 0}));
    ASSERT_NE(world.PutInSquad(unit, 1, 1), nullptr);
    KZT_UIT_BGMTargetList* list = OpenList(false);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->InIntermission());
    EXPECT_EQ(list->cursor.itemCount, 3);
    EXPECT_EQ(list->UnitAtRow(2), unit);
}

TEST_F(BgmTargetListTest, CancelWithoutChangesAsksForTheSceneMusicAndEndsTheNextFrame) {
    struct Case {
        bool intermission;
        int32_t cue;  // track -2 is BGM 121; track -4 keeps the current music
    };
    for (const Case& c : {Case{true, 121}, Case{false, 55}}) {
        SCOPED_TRACE(c.intermission);
        parent.ops.clear();
        KZT_UIT_BGMTargetList* list = OpenList(c.intermission);
        ASSERT_NE(list, nullptr);
        Cues();
        {
            testsupport::BgmOnCues sound(131);  // every BGM of the table plays
            GetScriptMusicState().currentMusicId = 55;
            EXPECT_EQ(Frame(list, kCancel), 0);
            EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{c.cue});
            EXPECT_EQ(Frame(list), 0) << "nothing happens while the request is still queued";
        }
        EXPECT_THAT(Cues(), ElementsAre(kCueCancel));
        EXPECT_EQ(Child<KZT_UIT_ReportDialog>(kReportDialogTask), nullptr);
        EXPECT_EQ(Frame(list), kTaskFinished);
        EXPECT_THAT(parent.ops, ElementsAre()) << "no op 12 nor 28";
        manager.CloseAll();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
    }
}

TEST_F(BgmTargetListTest, CancelAfterChangesReportsOp12AndWaitsForTheReportBehindTheSoundGate) {
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    SetGlobalSlot1BgmId(40);
    list->cursor.SetIndex(1);
    Frame(list, kSpecial1);  // the whole team back to 103: a change
    ASSERT_EQ(list->changed, 1);
    GetGameProgress().options[2] = 1;  // the system windows' settings byte moved meanwhile

    Frame(list, kCancel);
    EXPECT_THAT(parent.ops, ElementsAre(kBgmAssignmentChangedOp));
    auto* report = Child<KZT_UIT_ReportDialog>(kReportDialogTask);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->gate, &list->soundIdle);
    EXPECT_EQ(list->soundIdle, 0) << "the report cannot close before an idle frame";

    // A button with the gate still shut: the report stays.
    Press(kAnyInput);
    EXPECT_EQ(report->Update(0), 0);
    ClearInput();
    EXPECT_EQ(Frame(list), 0) << "an idle frame opens the gate";
    EXPECT_EQ(list->soundIdle, 1);
    EXPECT_EQ(report->Update(0), 1);
    EXPECT_THAT(parent.ops, ElementsAre(kBgmAssignmentChangedOp, kBgmSettingsByteChangedOp));
    EXPECT_EQ(Frame(list), kTaskFinished);
}

TEST_F(BgmTargetListTest, Special1OnTheWholeTeamRowChangesOnlyWhatIsNotDefault) {
    struct Case {
        const char* what;
        int32_t value;
        bool file;
        uint8_t changed;
    };
    const Case cases[] = {
        {"default", 103, false, 0},
        {"other value", 40, false, 1},
        {"user file on the default value", 103, true, 1},
    };
    const BgmSettingsRecord record = UserFileRecord("team.ogg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBgmSettings();
        SetGlobalSlot1BgmId(c.value);
        if (c.file) {
            ASSERT_TRUE(SetSlotFromRecord(kSlotKindGlobal1, &record, nullptr, -1));
        }
        KZT_UIT_BGMTargetList* list = OpenList(true);
        ASSERT_NE(list, nullptr);
        list->cursor.SetIndex(1);
        Cues();
        Frame(list, kSpecial1);
        EXPECT_EQ(list->changed, c.changed);
        EXPECT_EQ(GetGlobalSlot1BgmId(), 103);
        EXPECT_EQ(GetSlotFile(kSlotKindGlobal1, nullptr, false, -1), nullptr);
        EXPECT_THAT(Cues(), ElementsAre(kCueDecide));
        // A second press finds the defaults.
        list->changed = 0;
        Frame(list, kSpecial1);
        EXPECT_EQ(list->changed, 0);
        manager.CloseAll();
    }
}

TEST_F(BgmTargetListTest, Special1OnAUnitRowResetsItsThemeAndEveryChangedWeapon) {
    vela::mt::Coordinator* unit = PlaceFixed();
    ASSERT_NE(unit, nullptr);
    const RobotDefinition* const* robot = &unit->robot->definition;
    ASSERT_GE(GetRobotThemeSlot(robot), 0) << "the fixed demo robot has a theme";
    const WeaponTable* table = unit->robot->weapons;
    ASSERT_NE(table, nullptr);
    const WeaponRecord* weapon = nullptr;
    for (int i = 0; i < kWeaponSlotCount && weapon == nullptr; ++i) {
        if (table->weapons[i] != nullptr && table->gauges[i] != nullptr && GetWeaponBgmSlot(table->weapons[i]) >= 0)
            weapon = table->weapons[i];
    }
    ASSERT_NE(weapon, nullptr);
    const int32_t themeDefault = GetUnitDefaultThemeValue(unit);
    const int32_t weaponDefault = WeaponBgm::GetDefaultValue(weapon);

    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    list->cursor.SetIndex(2);

    // Theme at its default, one weapon moved: the weapon alone makes the change.
    SetUnitThemeValue(unit, themeDefault);
    SetWeaponBgmId(weapon, (weaponDefault + 1) % 131);
    Frame(list, kSpecial1);
    EXPECT_EQ(list->changed, 1);
    EXPECT_EQ(GetWeaponBgmId(weapon), weaponDefault);

    // A weapon with a user file on its default value is reset too (the file goes).
    list->changed = 0;
    const BgmSettingsRecord record = UserFileRecord("gun.ogg");
    ASSERT_TRUE(SetWeaponSlotFromRecord(weapon, &record));
    Frame(list, kSpecial1);
    EXPECT_EQ(list->changed, 1);
    EXPECT_EQ(GetWeaponSlotFile(weapon, false), nullptr);

    // The theme moved: back to the default; nothing left to change the second time.
    list->changed = 0;
    SetUnitThemeValue(unit, 131);
    Frame(list, kSpecial1);
    EXPECT_EQ(list->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(robot), themeDefault);
    list->changed = 0;
    Frame(list, kSpecial1);
    EXPECT_EQ(list->changed, 0);
}

TEST_F(BgmTargetListTest, OkOnTheResetRowOnlyAsksAndYesWritesTheDefaults) {
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    SetGlobalSlot0BgmId(5);
    SetGlobalSlot1BgmId(6);
    Frame(list, kOk);
    auto* dialog = Child<KZT_UIT_ConfirmDialog>(kConfirmDialogTask);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text.lineCount, 3);
    EXPECT_NE(list->stateFlags & kTaskInputOff, 0) << "the list waits for the answer";
    EXPECT_EQ(GetGlobalSlot0BgmId(), 5) << "nothing written before yes";
    EXPECT_EQ(list->changed, 0);
    ASSERT_NE(dialog->yes, nullptr);
    EXPECT_EQ(dialog->yes(dialog), 1);
    EXPECT_EQ(GetGlobalSlot0BgmId(), 123);
    EXPECT_EQ(GetGlobalSlot1BgmId(), 103);
    EXPECT_EQ(list->changed, 1);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, 0);
}

TEST_F(BgmTargetListTest, TheWholeTeamChoiceAlwaysMarksTheListChanged) {
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    list->cursor.SetIndex(1);
    // No chooser is registered for kind 51 here: Ok leaves the list active.
    Frame(list, kOk);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, 0);

    // The same BGM chosen again still counts as a change.
    list->choice = BgmChoiceResult{};
    list->choice.done = 1;
    list->choice.value = 103;
    EXPECT_EQ(list->OnMessage(0, kBgmAssignmentChangedOp, nullptr), 1);
    EXPECT_EQ(list->changed, 1);
    EXPECT_EQ(GetGlobalSlot1BgmId(), 103);
    EXPECT_EQ(list->cursor.Index(), 1) << "the re-sort leaves the fixed rows' cursor alone";

    // A user file for global slot 0 (slot flag set); a built-in value afterwards empties the file.
    const BgmSettingsRecord record = UserFileRecord("zero.ogg");
    list->choice.slotFlag = 1;
    list->choice.userFile = 1;
    list->choice.record = &record;
    list->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_STREQ(GetSlotFile(kSlotKindGlobal0, nullptr, false, -1), "zero.ogg");
    list->choice.userFile = 0;
    list->choice.value = 7;
    list->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal0, nullptr, false, -1), nullptr);
    EXPECT_EQ(GetGlobalSlot0BgmId(), 7);
}

TEST_F(BgmTargetListTest, PreviewsOfTheResetRowAndOfValuesOutsideTheTableAreRefused) {
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    Cues();
    Frame(list, kActionSpecial2);  // row 0
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    list->cursor.SetIndex(1);
    for (int32_t value : {-3, -7}) {
        SetGlobalSlot1BgmId(value);
        Frame(list, kActionSpecial2);
        EXPECT_THAT(Cues(), ElementsAre(kCueRefuse)) << value;
    }
    SetGlobalSlot1BgmId(103);
    Frame(list, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre()) << "a table BGM plays";
}

TEST_F(BgmTargetListTest, APreviewOfAUnitRowPlaysItsThemeAndARowWhoseUnitIsGoneIsRefused) {
    vela::mt::Coordinator* unit = PlaceFixed();
    ASSERT_NE(unit, nullptr);
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->UnitAtRow(2), unit);
    list->cursor.SetIndex(2);
    Cues();
    Frame(list, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre()) << "the unit's theme plays";
    list->units->Clear();  // the row stays, its unit is gone
    Frame(list, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
}

TEST_F(BgmTargetListTest, SortKeysKeepTheCursorOnItsUnitAndAreRememberedForTheNextOpening) {
    std::vector<vela::mt::Coordinator*> placed;
    for (int i = 0; i < 3; ++i) placed.push_back(PlaceFixed());
    KZT_UIT_BGMTargetList* list = OpenList(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cursor.itemCount, 5);
    list->cursor.SetIndex(3);
    vela::mt::Coordinator* unit = list->UnitAtRow(3);
    ASSERT_NE(unit, nullptr);
    for (int32_t expected : {1, 2, 0, 2}) {
        Frame(list, expected == 2 && list->sortRow == 0 ? kActionPrevious : kActionNext);
        EXPECT_EQ(list->sortRow, expected);
        EXPECT_EQ(list->UnitAtRow(list->cursor.Index()), unit) << expected;
        EXPECT_EQ(GetBgmTargetListMemory().sortKeyIndex, expected);
    }
    list->cursor.SetIndex(1);
    Frame(list, kActionNext);
    EXPECT_EQ(list->cursor.Index(), 1) << "the fixed rows keep the cursor";

    // The theme window reports the unit it showed last.
    list->OnMessage(0, kBgmShowUnitOp, placed[1]);
    EXPECT_EQ(list->UnitAtRow(list->cursor.Index()), placed[1]);
    manager.CloseAll();

    // Reopened: the remembered key only with the cursor-memory option.
    EXPECT_EQ(OpenList(true)->sortRow, 0);
    manager.CloseAll();
    SetCursorMemoryOption(1);
    EXPECT_EQ(OpenList(true)->sortRow, GetBgmTargetListMemory().sortKeyIndex);
    GetBgmTargetListMemory().sortKeyIndex = 3;  // out of range
    manager.CloseAll();
    EXPECT_EQ(OpenList(true)->sortRow, 0);
}

}  // namespace
