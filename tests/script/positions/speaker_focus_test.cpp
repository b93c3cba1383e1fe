// The map camera's turn to a speaking pilot over a map view without models: the cursor lookup decides the cell and
// whether the cursor stays shown and the camera jumps; the focus is done once the camera is idle, and a cursor it
// hid comes back. Story demos and a hidden view have no focus.
#include "script/speaker_focus.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "app/progress/option_settings.h"
#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/view/map_view.h"
#include "rules/script_rules/name_lookups.h"
#include "data/event_manager.h"
#include "script/script_messages.h"
#include "support/running_event.h"
#include "support/world_fixture.h"

namespace {

class SpeakerFocusTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(24, 24);
        ResetMessageCommands();
        ResetSpeakerFocus();
        // The player's cursor-move setting: the camera scrolls to the speaker rather than jumping there.
        cursorMove_ = GetOptionByte(OptionByte::CursorMove);
        SetOptionByte(OptionByte::CursorMove, 0);
        CreateMapProjection(1);
        camera_ = &CreateMapCamera(CreateMapViewState());
        mapview::GetMapViewObjects().exists = true;
        ShowMapView();
        SetMapCursorCell(4, 9);
        pilot_ = PilotIdFromName("PL_HERO_0");
        ASSERT_NE(pilot_, -1);
        ASSERT_NE(GetEventLuaState(), nullptr);
    }
    void TearDown() override {
        running_.Stop();
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = true;
        ResetMessageCommands();
        ResetSpeakerFocus();
        ResetMapPhaseContext();
        SetOptionByte(OptionByte::CursorMove, cursorMove_);
    }
    void Table(const std::string& values) {
        const std::string source = "CURPOS_TBL = {" + values + "}";
        ASSERT_EQ(luaL_dostring(GetEventLuaState(), source.c_str()), LUA_OK);
    }
    void SquadOnMap(int16_t x, int16_t y) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, pilot_);
        ASSERT_NE(unit, nullptr);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, 1);
        tag->State().onMap = 1;
        tag->State().x = x;
        tag->State().y = y;
    }
    // Frames of the camera until the focus is done (the frame that finds it done not counted); 100 when it never is.
    int FramesUntilDone() {
        int frames = 0;
        while (IsSpeakerFocusDone() == 0 && frames < 100) {
            hiddenWhileBusy_ |= camera_->cursorShown == 0;
            UpdateMapCamera();
            ++frames;
        }
        return frames;
    }

    testsupport::World world_;
    testsupport::RunningEvent running_;
    MapCameraCtrl* camera_ = nullptr;
    int32_t pilot_ = -1;
    bool hiddenWhileBusy_ = false;
    int32_t cursorMove_ = 0;
};

TEST_F(SpeakerFocusTest, TheCameraScrollsToTheSquadWithTheCursorShownAndTheFocusWaitsForIt) {
    SquadOnMap(12, 10);
    EXPECT_EQ(StartSpeakerFocus(pilot_), 1);
    EXPECT_EQ(IsSpeakerFocusDone(), 0) << "the scroll is queued";
    const int frames = FramesUntilDone();
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(hiddenWhileBusy_) << "the lookup keeps the cursor of a squad on the map shown";
    EXPECT_EQ(camera_->framePreset, 3);
    EXPECT_EQ(camera_->followMode, kFollowCursor);
    EXPECT_EQ(camera_->cursorCellX, 12) << "the scroll ends on the squad's cell";
    EXPECT_EQ(camera_->cursorCellY, 10);
}

TEST_F(SpeakerFocusTest, ARowsHiddenCursorComesBackAfterTheScrollAndAFastCameraJumps) {
    SquadOnMap(12, 10);
    // The pilot's row: the current cursor cell offset by (2, -3), the cursor hidden, a fast camera.
    Table("'100', 0, 'PL_HERO_0', 141, 0, 1, 2, -3, -1, 1, 5");
    EXPECT_EQ(StartSpeakerFocus(pilot_), 1);
    EXPECT_EQ(camera_->cursorShown, 0);
    EXPECT_EQ(camera_->cursorCellX, 6) << "a jump puts the cursor on the cell at once";
    EXPECT_EQ(camera_->cursorCellY, 6);
    EXPECT_LT(FramesUntilDone(), 100);
    EXPECT_EQ(camera_->cursorShown, 1);

    // Without the fast camera the cursor stays hidden for the whole scroll, then is shown.
    hiddenWhileBusy_ = false;
    Table("'100', 0, 'PL_HERO_0', 141, 0, 1, 1, 1, -1, 1, 0");
    EXPECT_EQ(StartSpeakerFocus(pilot_), 1);
    EXPECT_GT(FramesUntilDone(), 1);
    EXPECT_TRUE(hiddenWhileBusy_);
    EXPECT_EQ(camera_->cursorShown, 1);
}

TEST_F(SpeakerFocusTest, ACursorHiddenBeforeTheFocusStaysHidden) {
    SetMapCursorVisible(false);
    // No squad and no row: cell (15, 15), cursor hidden.
    EXPECT_EQ(StartSpeakerFocus(pilot_), 1);
    EXPECT_LT(FramesUntilDone(), 100);
    EXPECT_EQ(camera_->cursorShown, 0);
}

TEST_F(SpeakerFocusTest, StoryDemosAndAHiddenViewHaveNoFocus) {
    HideMapView();
    EXPECT_EQ(StartSpeakerFocus(pilot_), -1);
    EXPECT_EQ(IsSpeakerFocusDone(), 1);
    EXPECT_EQ(camera_->cursorShown, 1);

    ShowMapView();
    StartStoryDemo(1, 0);
    ASSERT_NE(GetMessageCommandView().flags & kMessageStoryDemo, 0);
    EXPECT_EQ(StartSpeakerFocus(pilot_), -1);
    EXPECT_EQ(IsSpeakerFocusDone(), 1);
    EXPECT_EQ(camera_->cursorShown, 1) << "nothing was hidden";
}

}  // namespace
