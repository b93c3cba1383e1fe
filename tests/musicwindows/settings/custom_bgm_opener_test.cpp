// The chooser under a real opener: the unit theme window opens it on Ok, and what the player picks there, a built-in
// BGM or a user track, becomes the unit's theme when the chooser closes.
#include "musicwindows/settings/unit_theme_window.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/roster/change_record.h"
#include "data/windows/bgm_numbers.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "support/bgm_table_fixture.h"
#include "support/world_fixture.h"
#include "musicwindows/chooser/custom_bgm_world.h"

#include <gmock/gmock.h>

namespace {

using namespace dialoginput;

// Runs two windows together in one manager: SetUp opens a theme window for a freshly added unit,
// and each test sends it Ok and looks up the chooser that this opens. Input then goes to the
// chooser alone, and its closing Ok has to carry the pick back to the opener. The result is read
// from the theme window's changed flag and from the unit's robot slot, as a BGM id in one test and
// a file name in the other.
class ChooserOpenerTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        ResetBgmSettings();
        DestroyCustomMusicList();
        RegisterBgmSettingsTaskClasses();
        RegisterCustomBgmTaskClasses();
        vela::mt::ChangeRecord record;
        record.robotId = contentkit::kDemoFixedRobotId;
        record.pilotId = contentkit::kDemoFixedPilotId;
        record.flags = 1;
        ASSERT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        ASSERT_TRUE(units.Append(unit));
        // Filled only once the unit exists and is listed. It is a member, like the list it points
        // to, so the pointers given to the window stay valid after SetUp returns.
        params = {&units, unit};
        KZT_TagCoordSet link;
        KZT_TagCoordSet::SetUnit(link, unit);
        theme = static_cast<KZT_UIT_RobotBGMSelect*>(OpenUITask(manager, kUnitThemeWindowKind, &params, &link));
        ASSERT_NE(theme, nullptr);
    }
    void TearDown() override {
        // Windows go first, while the unit list, the music list and the BGM table they were opened
        // over still exist.
        manager.CloseAll();
        custombgmtest::ForgetCustomBgmTaskClasses();
        units.Clear();
        DestroyCustomMusicList();
        ClearBgmTable();
        ResetBgmSettings();
        DialogFixture::TearDown();
    }
    // The chooser the theme window opened; null when none.
    KZT_UIT_CustomBGMSelect* Chooser() {
        // The walk ends at null or at the tail node embedded in the list. The kind is compared
        // before the cast, so another window in the list is never treated as a chooser.
        for (ListNode* n = manager.list.First(); n != nullptr && n != &manager.list.tail; n = n->next) {
            if (KZT_UITask* task = GetListedTask(n); task != nullptr && task->kind == kCustomBgmSelectKind) {
                return static_cast<KZT_UIT_CustomBGMSelect*>(task);
            }
        }
        return nullptr;
    }
    // Runs one update with at most one press; -1 presses nothing. Input is cleared afterwards so
    // that a press cannot reach the next window's frame.
    static int Frame(KZT_UITask* window, int action = -1) {
        if (action >= 0) Press(action);
        const int result = window->Update(0);
        ClearInput();
        return result;
    }
    const RobotDefinition* const* Robot() const { return &unit->robot->definition; }

    testsupport::World world;
    vela::mt::Coordinator* unit = nullptr;
    CoordinatorListMng units;
    UnitThemeOpenParams params;
    KZT_UIT_RobotBGMSelect* theme = nullptr;
};

TEST_F(ChooserOpenerTest, ABuiltInBgmChosenBecomesTheUnitsTheme) {
    Frame(theme, kOk);
    KZT_UIT_CustomBGMSelect* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->parent, theme);
    EXPECT_EQ(chooser->mode, 1);
    // Read before the cursor moves, so the later comparison proves that the picked row really
    // changes the theme.
    const int32_t before = ResolveBgmId(kBgmSourceRobotTheme, unit, false, nullptr, 0);
    ASSERT_NE(chooser->CursorRow(), nullptr);
    // The next row down that is not the current theme's.
    Press(kDown);
    Frame(chooser);
    const CustomBgmRow* row = chooser->CursorRow();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->value, before);
    // Copied out because the row is reached through the chooser, which finishes on the next Ok.
    const int32_t chosen = row->value;
    EXPECT_EQ(Frame(chooser, kOk), 1);
    // The theme window has had no update since it opened the chooser, so the flag must have been
    // set during the chooser's own closing frame.
    EXPECT_EQ(theme->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot()), chosen);
    EXPECT_EQ(theme->stateFlags & kTaskSuspended, 0) << "the theme window is back";
}

TEST_F(ChooserOpenerTest, AUserTrackChosenBecomesTheUnitsThemeFile) {
    custombgmtest::WriteLibrary(custombgmtest::kFourFiles);
    Frame(theme, kOk);
    KZT_UIT_CustomBGMSelect* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    Frame(chooser, kSpecial1);  // to the user list, all tracks: b first
    ASSERT_EQ(chooser->listShown, 1);
    // Set explicitly so that an earlier value cannot decide what the first Ok takes; it is the
    // second Ok that ends the chooser with 1.
    TrackPopupCursor() = 0;
    Frame(chooser, kOk);
    EXPECT_EQ(Frame(chooser, kOk), 1);
    EXPECT_EQ(theme->changed, 1);
    const char* file = GetSlotFile(kSlotKindRobot, Robot(), false, -1);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file, "b.ogg");
}

}  // namespace
