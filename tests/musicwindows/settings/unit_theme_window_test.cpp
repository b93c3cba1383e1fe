// The unit theme window on a demo unit opened from the BGM target list: its rows, the reports when leaving, the row
// resets, the refused previews, stepping through a list of one unit, the chooser's result and copying a row's
// setting to every robot that shares the theme slot.
#include "musicwindows/settings/unit_theme_window.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/roster/change_record.h"
#include "data/windows/bgm_numbers.h"
#include "dialogue/text/demo_skin.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "musicwindows/settings/preset_bgm_window.h"
#include "support/bgm_table_fixture.h"
#include "support/skin_source_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using namespace dialoginput;

// Records the operations sent by the theme window (message 0) with the unit of op 33.
class ThemeParent : public KZT_UITask {
public:
    // Both fields are filled before the message goes on to the base class, and the base's return
    // value is handed back unchanged, so recording does not alter how the message is handled.
    // Messages other than 0 leave no trace here.
    int OnMessage(int message, int operation, void* value) override {
        if (message == 0) ops.push_back(operation);
        if (message == 0 && operation == kBgmShowUnitOp) shown = value;
        return KZT_UITask::OnMessage(message, operation, value);
    }
    std::vector<int> ops;
    // Only the address is kept and compared, never read through. Clearing `ops` between two
    // windows does not clear this, so it holds the value of the latest op 33.
    void* shown = nullptr;
};

class UnitThemeWindowTest : public dialogtest::DialogFixture {
protected:
    // The BGM table and clean settings are in place before the unit is made, and the task classes
    // are registered before a test opens a window by its kind. A failed ASSERT here makes
    // googletest skip the test body, so tests may use `unit` without checking it again.
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        ResetBgmSettings();
        RegisterBgmSettingsTaskClasses();
        vela::mt::ChangeRecord record;
        record.robotId = contentkit::kDemoFixedRobotId;
        record.pilotId = contentkit::kDemoFixedPilotId;
        record.flags = 1;
        // The new unit comes back through the second argument. `units` is then given the same
        // pointer, which is why tests can compare units by address.
        ASSERT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(units.Append(unit));
    }
    // Undoes SetUp from the top down: windows close first, while the unit list, `params` and the
    // BGM table they were opened on still exist. The base fixture goes last because its manager is
    // still needed for the closing.
    void TearDown() override {
        manager.CloseAll();
        units.Clear();
        ClearBgmTable();
        ResetBgmSettings();
        DialogFixture::TearDown();
    }
    // Opens the window on the fixture's unit, naming it both in the parameters and in the link.
    // The recorder becomes the parent only after opening, so it sees what the window sends from
    // then on. Returns null when the window did not open, which callers check.
    KZT_UIT_RobotBGMSelect* OpenWindow() {
        params = {&units, unit};
        KZT_TagCoordSet link;
        KZT_TagCoordSet::SetUnit(link, unit);
        auto* window =
            static_cast<KZT_UIT_RobotBGMSelect*>(OpenUITask(manager, kUnitThemeWindowKind, &params, &link));
        if (window != nullptr) window->parent = &parent;
        return window;
    }
    // Runs one update with at most one key pressed. The input is cleared afterwards, so a press
    // lasts for this frame only and the next call starts with no key. Action 0 counts as a key;
    // only a negative value means none.
    static int Frame(KZT_UITask* window, int action = -1) {
        if (action >= 0) Press(action);
        const int result = window->Update(0);
        ClearInput();
        return result;
    }
    // The theme functions take the address of the robot's definition pointer, not the definition
    // itself, hence the double pointer.
    const RobotDefinition* const* Robot() const { return &unit->robot->definition; }

    testsupport::World world;
    vela::mt::Coordinator* unit = nullptr;
    CoordinatorListMng units;
    // A member and not a local of OpenWindow, because the window is given its address and stays
    // open after that function returns.
    UnitThemeOpenParams params;
    ThemeParent parent;
    // The opening word of the target list. It is passed by address, so it lives in the fixture as
    // long as the list does.
    int32_t word = 0;
};

TEST_F(UnitThemeWindowTest, RowsAreTheMainThemeThenEachWeaponPresent) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    int present = 0;
    // The weapon array can hold null gaps. Only filled entries earn a row, so with n weapons the
    // window has n + 1 rows and the valid indices run from 0 to n.
    for (const WeaponRecord* weapon : unit->robot->weapons->weapons) present += weapon != nullptr ? 1 : 0;
    ASSERT_GT(present, 0) << "the fixed demo robot has weapons";
    EXPECT_EQ(window->rowCount, present + 1);
    EXPECT_EQ(window->WeaponRowAt(0), nullptr) << "row 0 is the main theme";
    ASSERT_NE(window->WeaponRowAt(1), nullptr);
    // One past the last row also gives null, the same answer as row 0, so null alone does not tell
    // the main row from a row outside the list.
    EXPECT_EQ(window->WeaponRowAt(present + 1), nullptr);
}

// The rows are the weapons the unit could fire now: a weapon whose EN cost is above the robot's EN, one that needs
// more Will than the pilot has, or a combination weapon without its combination row gets none.
TEST_F(UnitThemeWindowTest, AWeaponTheUnitCannotUseNowGetsNoRow) {
    // Pointers to the unit's own records, not copies: changing `present[0]` below changes what the
    // window reads when it opens.
    std::vector<WeaponRecord*> present;
    for (WeaponRecord* weapon : unit->robot->weapons->weapons) {
        if (weapon != nullptr) present.push_back(weapon);
    }
    ASSERT_GE(present.size(), 2u) << "the fixed demo robot has two weapons or more";
    struct Case {
        const char* what;
        void (*arrange)(WeaponRecord& weapon, RobotData& robot);
    };
    // Each case breaks one condition and leaves the others alone. In the first, a cost of 255
    // against 254 EN misses by a single point, so the limit itself is tested.
    const Case cases[] = {
        {"EN cost above the EN", [](WeaponRecord& w, RobotData& r) { w.baseEnCost = 255; r.en = 254; }},
        {"Will needed above the pilot's", [](WeaponRecord& w, RobotData&) { w.requiredWill = 250; }},
        {"a combination weapon no row lists", [](WeaponRecord& w, RobotData&) { w.attributes |= 0x10; }},
    };
    // Whole records are copied because the cases overwrite them in place. Both are written back
    // after each case; otherwise the second case would still carry the EN change of the first.
    const WeaponRecord savedWeapon = *present[0];
    const RobotData savedRobot = *unit->robot->data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*present[0], *unit->robot->data);
        KZT_UIT_RobotBGMSelect* window = OpenWindow();
        // EXPECT and not ASSERT: a fatal failure would return from the test before the weapon and
        // robot are restored at the end of the loop.
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            std::vector<const WeaponRecord*> listed;
            // Starts at row 1, since row 0 has no weapon row and reading `weapon` through its null
            // would crash.
            for (int32_t row = 1; row < window->rowCount; ++row) listed.push_back(window->WeaponRowAt(row)->weapon);
            // Comparing the whole list shows that just the first weapon is gone and that the
            // others keep their order and move up without a gap.
            EXPECT_EQ(listed, std::vector<const WeaponRecord*>(present.begin() + 1, present.end()));
        }
        manager.CloseAll();
        *present[0] = savedWeapon;
        *unit->robot->data = savedRobot;
    }
}

TEST_F(UnitThemeWindowTest, LeavingSendsOp12OnlyAfterChangesAndAlwaysOp33WithTheUnit) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Nothing was changed in this window, so op 33 is the sole report. It carries the unit so that
    // the opener can find it again.
    EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
    EXPECT_THAT(parent.ops, ElementsAre(kBgmShowUnitOp));
    EXPECT_EQ(parent.shown, unit);
    manager.CloseAll();

    parent.ops.clear();
    window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Sent to the window itself. The list checked below holds only the two leaving reports, so the
    // window does not pass op 15 on to its parent.
    window->OnMessage(0, 15, nullptr);  // the second changed flag counts too
    Frame(window, kCancel);
    // The order matters to this check: the change is reported first, then the unit to show.
    EXPECT_THAT(parent.ops, ElementsAre(kBgmAssignmentChangedOp, kBgmShowUnitOp));
}

TEST_F(UnitThemeWindowTest, Special1RewritesTheDefaultsAndFlagsOnlyRealChanges) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const int32_t themeDefault = GetUnitDefaultThemeValue(unit);
    ASSERT_GE(themeDefault, 0);
    // Resetting a row that already holds its default writes nothing new, so leaving afterwards
    // would not report a change.
    Frame(window, kSpecial1);  // the main row at its default
    EXPECT_EQ(window->changed, 0);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), themeDefault);
    // Moves the theme away from its default behind the window's back. The same key now has
    // something to undo, and the flag goes from 0 to 1.
    SetUnitThemeValue(unit, 131);
    Frame(window, kSpecial1);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), themeDefault);

    // A weapon row: only a moved weapon is rewritten.
    window->changed = 0;
    // The key acts on the row under the cursor, so moving the cursor is enough to aim it at the
    // first weapon. The flag was cleared by hand just before, so that the main row's change is not
    // counted again.
    window->cursor.SetIndex(1);
    const WeaponRecord* weapon = window->WeaponRowAt(1)->weapon;
    // A negative slot means that the weapon has no BGM slot and so no setting to reset; the weapon
    // half then does not run.
    if (GetWeaponBgmSlot(weapon) >= 0) {
        Frame(window, kSpecial1);  // weapons sharing a BGM number may have left another default in the slot
        window->changed = 0;
        Frame(window, kSpecial1);
        EXPECT_EQ(window->changed, 0);
        // Following the main theme is a stored value like any other, so it differs from the
        // weapon's default and the next press counts as a real change.
        SetWeaponBgmId(weapon, kBgmValueMainTheme);
        Frame(window, kSpecial1);
        EXPECT_EQ(window->changed, 1);
        EXPECT_EQ(GetWeaponBgmId(weapon), WeaponBgm::GetDefaultValue(weapon));
    }
}

TEST_F(UnitThemeWindowTest, AWeaponPlayingTheMainThemeRefusesToPreview) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);
    const WeaponRecord* weapon = window->WeaponRowAt(1)->weapon;
    ASSERT_GE(GetWeaponBgmSlot(weapon), 0) << "the first weapon row has a BGM slot";
    SetWeaponBgmId(weapon, kBgmValueMainTheme);
    // The result is dropped on purpose: reading the cues here keeps those of opening the window
    // out of the list compared after the key press.
    Cues();
    Frame(window, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
}

TEST_F(UnitThemeWindowTest, StepsOverAListOfOneUnitKeepTheUnitAndRebuildItsRows) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const int32_t rows = window->rowCount;
    // With one unit in the list, a step leads back to the same unit, and neither the unit nor the
    // row count can show that anything happened. Starting from row 1 makes the return to row 0 the
    // visible sign of a rebuild.
    window->cursor.SetIndex(1);
    for (int action : {kActionNext, kActionPrevious}) {
        Frame(window, action);
        EXPECT_EQ(window->unit, unit);
        EXPECT_EQ(window->rowCount, rows);
        EXPECT_EQ(window->cursor.Index(), 0) << "back on the main row";
        window->cursor.SetIndex(1);
    }
}

TEST_F(UnitThemeWindowTest, TheChoosersResultIsAppliedToTheRowUnderTheCursor) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Main row, the same value as stored: applied, no change.
    const int32_t current = ResolveBgmId(kBgmSourceRobotTheme, unit, false, nullptr, 0);
    window->choice = BgmChoiceResult{};
    window->choice.done = 1;
    window->choice.unit = unit;
    window->choice.value = current;
    // The window takes the result from its own `choice` field; the message carries no value. The
    // fields must therefore be filled before it is sent.
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(window->changed, 0);
    // Gives a different value that stays within 0 to 130: 17 becomes 18, and 130 wraps to 0.
    window->choice.value = (current + 1) % 131;
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), (current + 1) % 131);

    // A weapon row takes a user file from the result's record.
    window->changed = 0;
    window->cursor.SetIndex(1);
    const WeaponRecord* weapon = window->WeaponRowAt(1)->weapon;
    // The result only points to this record, so it has to exist until the message below has been
    // handled.
    BgmSettingsRecord record{};
    std::snprintf(record.path, sizeof record.path, "%s", "w.ogg");
    // Switches the result from a number to a file. `value` still holds the number of the main
    // row's step, but the path in the record is what reaches the weapon's slot.
    window->choice.userFile = 1;
    window->choice.record = &record;
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(window->changed, 1);
    EXPECT_STREQ(GetWeaponSlotFile(weapon, false), "w.ogg");
}

TEST_F(UnitThemeWindowTest, ApplyToSameRobotsWritesTheRowsSettingIntoTheThemeAndTheWeapons) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);
    const WeaponRecord* weapon = window->WeaponRowAt(1)->weapon;
    ASSERT_GE(GetWeaponBgmSlot(weapon), 0);
    // The row's setting is the source of the copy. 17 is set directly, without the chooser, so the
    // window's changed flag stays out of it.
    SetWeaponBgmId(weapon, 17);

    Frame(window, kActionStart);
    // The key only opens a question; the dialog is looked up by its kind and the cast checks that
    // it really is the confirm dialog.
    auto* dialog = dynamic_cast<KZT_UIT_ConfirmDialog*>(manager.FindTaskByKind(kConfirmDialogTask));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text.lineCount, 2);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), GetUnitDefaultThemeValue(unit)) << "nothing before yes";
    // Calls the dialog's yes handler directly instead of pressing a key, so this tests the copy
    // and not the dialog's input.
    ASSERT_EQ(dialog->yes(dialog), 1);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), 17);
    for (const WeaponRecord* other : unit->robot->weapons->weapons) {
        // Weapons without a BGM slot cannot hold the setting and are left out. The source weapon
        // is in the loop too and must still have 17.
        if (other != nullptr && GetWeaponBgmSlot(other) >= 0) {
            EXPECT_EQ(GetWeaponBgmId(other), 17);
        }
    }
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);
}

TEST_F(UnitThemeWindowTest, ARobotWithoutThemeSlotTakesNothing) {
    KZT_UIT_RobotBGMSelect* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);
    const WeaponRecord* weapon = window->WeaponRowAt(1)->weapon;
    SetWeaponBgmId(weapon, 17);
    // Number 0 leaves the robot with no theme slot, so there is nothing to match other robots by
    // and the copy reports false. The old number is kept to be put back.
    const int16_t theme = unit->robot->definition->bgmNumber;
    unit->robot->definition->bgmNumber = 0;  // no theme slot
    EXPECT_FALSE(window->ApplyToSameRobots());
    // Must come before the last check, which finds the theme slot through this same definition.
    // Only with the number restored can it show that the slot was left at its default.
    unit->robot->definition->bgmNumber = theme;
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), GetUnitDefaultThemeValue(unit));
}

TEST_F(UnitThemeWindowTest, TheTargetListOpensTheWindowAndTakesBackTheUnitShownLast) {
    word = kBgmOpenInIntermission;
    auto* list = static_cast<KZT_UIT_BGMTargetList*>(OpenUITask(manager, kBgmTargetListKind, &word, nullptr));
    ASSERT_NE(list, nullptr);
    // Units start at row 2 of the target list; two other rows stand above them.
    ASSERT_EQ(list->UnitAtRow(2), unit);
    list->cursor.SetIndex(2);
    Frame(list, kOk);
    auto* window = dynamic_cast<KZT_UIT_RobotBGMSelect*>(manager.FindTaskByKind(kUnitThemeWindowKind));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->unit, unit);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
    // Moves the list's cursor off the unit while the window is open. Without this, finding it on
    // row 2 afterwards would prove nothing, since it was there already.
    list->cursor.SetIndex(0);
    // This window was opened by the list, not by OpenWindow, so the list receives its reports
    // instead of the recorder.
    EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
    EXPECT_EQ(list->cursor.Index(), 2) << "op 33 put the cursor back on the unit";
    EXPECT_EQ(list->stateFlags & kTaskSuspended, 0);
}

// The theme layout's fifth part group holds a text of 30-pixel lines; the preset layout has no fifth group. (The
// demo layouts' fifth groups hold the rows' text of 32-pixel lines.)
constexpr char kPitchSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text PITCH_LINE 0 0 font=0 spacing=0,30 "" "" "" ""
group FILLER
  quad -0.9 -0.5 0.9 -0.45 fill=FFFFFFFF
end
group LINES
  sub 0 0 text PITCH_LINE
end
named KZFK_DL_Select_Sys_BGM_Theme
  sub 0 0 group FILLER
  sub 0 0 group FILLER
  sub 0 0 group FILLER
  sub 0 0 group FILLER
  sub 0 0 group LINES
end
named KZFK_List_Sys_BGM_Target_Oki
  sub 0 0 group FILLER
  sub 0 0 group LINES
end
)";

TEST_F(UnitThemeWindowTest, TheRowPitchIsTheLineSpacingOfTheLayoutsFifthPartGroupOr40Pixels) {
    // In the fixture skin the 30-pixel text is the theme layout's fifth group but the preset
    // layout's second and last. The preset window must therefore fall back to 40 and not pick up
    // the text by its name or presence.
    const struct {
        const char* skin;  // null: the demo skin
        float theme, preset;  // design pixels
    } cases[] = {{kPitchSkin, 30.0f, 40.0f}, {nullptr, 32.0f, 32.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin != nullptr ? "fixture" : "demo");
        std::string error;
        ASSERT_TRUE(c.skin != nullptr ? testsupport::UseSkinSource(c.skin, error) : messagetexttest::UseDemoSkin(error))
            << error;
        KZT_UIT_RobotBGMSelect* window = OpenWindow();
        ASSERT_NE(window, nullptr);
        // Screen units span 2 across the 1920 design pixels of the width, so 30 pixels become 60 /
        // 1920 = 0.03125 and 32 pixels about 0.0333.
        EXPECT_FLOAT_EQ(window->rowPitch, 2.0f * c.theme / 1920.0f);
        int32_t intermission = kBgmOpenInIntermission;
        auto* preset =
            dynamic_cast<KZT_UIT_ReplacePresetBGM*>(OpenUITask(manager, kPresetBgmWindowKind, &intermission, nullptr));
        ASSERT_NE(preset, nullptr);
        EXPECT_FLOAT_EQ(preset->rowPitch, 2.0f * c.preset / 1920.0f);
        // Both windows close before the next case changes the skin, and before the local opening
        // word they were given goes out of scope.
        manager.CloseAll();
    }
}

// The demo's pair of robots sharing theme 26 and the carrier, each without pilot (the fixture's unit has the fixed
// pilot), beside the fixture's unit.
std::vector<vela::mt::Coordinator*> RegisterThemePair(testsupport::World& world) {
    // Keeps the order of the demo roster, which callers rely on: 0 and 1 are the pair, 2 is the
    // carrier. A unit that could not be made stays in the list as null, so callers check the
    // entries.
    std::vector<vela::mt::Coordinator*> made;
    for (const contentkit::DemoRosterUnit& member : contentkit::kDemoBgmRoster) {
        made.push_back(world.RegisterRosterUnit(member.robotId, -1, 0));
    }
    return made;
}

TEST_F(UnitThemeWindowTest, ApplyToSameRobotsReachesTheWeaponsOfTheOtherRobotOfTheThemeOnly) {
    const std::vector<vela::mt::Coordinator*> made = RegisterThemePair(world);
    ASSERT_THAT(made, testing::Each(testing::NotNull()));
    vela::mt::Coordinator* first = made[0];
    vela::mt::Coordinator* second = made[1];
    vela::mt::Coordinator* carrier = made[2];
    const WeaponRecord* carrierWeapon = carrier->robot->weapons->weapons[0];
    ASSERT_NE(carrierWeapon, nullptr);
    // The carrier's values are read before the copy, so the test compares with what was there and
    // not with an assumed default.
    const int32_t carrierValue = GetWeaponBgmId(carrierWeapon);
    const int32_t carrierTheme = GetRobotThemeBgmId(&carrier->robot->definition);

    // The window's unit list still holds only the fixture's unit. The second robot is reached all
    // the same, so the copy does not depend on the list the window steps through.
    params = {&units, first};
    KZT_TagCoordSet link;
    KZT_TagCoordSet::SetUnit(link, first);
    auto* window = static_cast<KZT_UIT_RobotBGMSelect*>(OpenUITask(manager, kUnitThemeWindowKind, &params, &link));
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);
    SetWeaponBgmId(window->WeaponRowAt(1)->weapon, 17);
    ASSERT_TRUE(window->ApplyToSameRobots());

    EXPECT_EQ(GetRobotThemeBgmId(&second->robot->definition), 17) << "the shared theme slot";
    // Counting the weapons keeps the loop from passing on a robot that has none.
    int written = 0;
    for (const WeaponRecord* weapon : second->robot->weapons->weapons) {
        if (weapon == nullptr) continue;
        EXPECT_EQ(GetWeaponBgmId(weapon), 17);
        ++written;
    }
    EXPECT_EQ(written, 2) << "both weapons of the other robot";
    EXPECT_EQ(GetWeaponBgmId(carrierWeapon), carrierValue) << "another theme's robot keeps its weapons";
    EXPECT_EQ(GetRobotThemeBgmId(&carrier->robot->definition), carrierTheme);
}

// Previous and Next walk the caller's unit list, wrapping; leaving puts the list's cursor on the unit shown last.
TEST_F(UnitThemeWindowTest, TheListTakesBackTheUnitTheWindowSteppedTo) {
    ASSERT_THAT(RegisterThemePair(world), testing::Each(testing::NotNull()));
    for (const int action : {kActionNext, kActionPrevious}) {
        SCOPED_TRACE(action);
        word = kBgmOpenInIntermission;
        auto* list = static_cast<KZT_UIT_BGMTargetList*>(OpenUITask(manager, kBgmTargetListKind, &word, nullptr));
        ASSERT_NE(list, nullptr);
        // Two rows above the units plus four units make six, so the last unit is on row 5.
        ASSERT_EQ(list->cursor.itemCount, 2 + 4) << "the fixture's unit and the three of the pair and carrier";
        const int32_t last = 2 + 3;
        list->cursor.SetIndex(last);
        Frame(list, kOk);
        auto* window = dynamic_cast<KZT_UIT_RobotBGMSelect*>(manager.FindTaskByKind(kUnitThemeWindowKind));
        ASSERT_NE(window, nullptr);
        Frame(window, action);
        // From row 5, Next goes to row 2 and not to row 0, because the two rows above the units
        // are not part of the walk. Previous goes to row 4.
        const int32_t shown = action == kActionNext ? 2 : last - 1;  // Next wraps to the first unit
        EXPECT_EQ(window->unit, list->UnitAtRow(shown));
        EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
        // The cursor was left on row 5 when the window opened, so both results, 2 and 4, come from
        // the report on leaving.
        EXPECT_EQ(list->cursor.Index(), shown);
        manager.CloseAll();
    }
}

}  // namespace
