// The map view and camera commands run as an event's script against a map view without models (its camera and
// lens), frame by frame: the camera is updated and the screen fade drawn after each poll, as the map loop does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/option_settings.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/view/map_view.h"
#include "script/area_display.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "script/mapview/script_runner.h"
#include "script/script_camera.h"
#include "script/script_fades.h"
#include "script/script_map_view.h"
#include "script/work/local_work.h"
#include "support/running_event.h"
#include "support/kept_input.h"

namespace {

// x * 65536 + y as a script writes it.
std::string Pos(int x, int y) { return std::to_string(x * 65536 + y); }

// An area's rectangle as a script keeps it in a work value: x0, y0, x1, y1 from the most significant byte.
int32_t AreaWork(uint8_t x0, uint8_t y0, uint8_t x1, uint8_t y1) {
    return static_cast<int32_t>(uint32_t{x0} << 24 | uint32_t{y0} << 16 | uint32_t{x1} << 8 | y1);
}

class GmmapCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(24, 16);
        ResetScriptMapViewState();
        ResetEventSkipState();
        StopScreenFade();
        // The player's cursor-move setting: the camera scrolls to a cell rather than jumping there.
        cursorMove_ = GetOptionByte(OptionByte::CursorMove);
        SetOptionByte(OptionByte::CursorMove, 0);
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        SetOptionByte(OptionByte::CursorMove, cursorMove_);
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = true;
        SetAspectBarFlags(3);
        ClearEventSkip();
        ResetEventSkipState();
        StopScreenFade();
        for (int n = 0; n < 64; ++n) SetLocalWork(n, 0);
        ResetScriptMapViewState();
        ResetMapPhaseContext();
    }

    // A map view as a set-up leaves it but without models: lens, view state and camera (cursor at (0, 0), shown),
    // the highlights' room, the view shown.
    MapCameraCtrl& ShowView() {
        CreateMapProjection(1);
        MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
        mapview::GetMapViewObjects().exists = true;
        ShowMapView();
        return camera;
    }

    // Each poll is followed by the camera's frame and the screen fade's.
    static void EndFrame() {
        UpdateMapCamera();
        DrawScreenFade();
    }
    int Run(const std::string& body) { return script_.Run(body); }
    void Define(const std::string& body) { script_.Define(body); }
    double Global(const char* name) { return script_.Global(name); }

    // The input a case holds (the skip key) goes through a manager that reads input, as during play.
    static void HoldInput(uint64_t held) {
        GetInputManager().enabled = 1;
        GetInputManager().held = held;
    }

    mapviewtest::ScriptRunner script_{EndFrame};
    testsupport::KeptInput input_;
    int32_t cursorMove_ = 0;
};

TEST_F(GmmapCommandsTest, TheTintIsClampedAndDefaultsToWhite) {
    EXPECT_EQ(Run("SC_GMMAP_COLOR_SET(300, -400)"), 0);
    const ScriptMapViewState& view = GetScriptMapViewState();
    EXPECT_EQ(view.tint[0], 255);
    EXPECT_EQ(view.tint[1], -255);
    EXPECT_EQ(view.tint[2], 255);
    Run("SC_GMMAP_COLOR_SET(10)");
    EXPECT_EQ(view.tint[0], 10);
    EXPECT_EQ(view.tint[1], 255);
    EXPECT_EQ(view.tint[2], 255);
}

TEST_F(GmmapCommandsTest, DistancesAndTheMapQueries) {
    struct Case {
        std::pair<int, int> a;
        std::pair<int, int> b;
        int distance;
    };
    // x is the high half with its sign: (-1, 2) lies two columns from (1, 2).
    const Case cases[] = {{{3, 5}, {1, 9}, 6}, {{-1, 2}, {1, 2}, 2}, {{0, 0}, {0, 0}, 0}, {{7, 1}, {2, 11}, 15}};
    for (const Case& c : cases) {
        Run("d = SC_GMMAP_GET_DISTANCE(" + Pos(c.a.first, c.a.second) + ", " + Pos(c.b.first, c.b.second) + ")");
        EXPECT_EQ(Global("d"), c.distance) << c.a.first << "," << c.a.second << " to " << c.b.first << ","
                                          << c.b.second;
    }
    // Without a camera the cursor reads (0, 0); the map's size is the cell grid's.
    Run("w, h = SC_GMMAP_GET_MAPSIZE() x, y = SC_GMMAP_GET_CURPOS()");
    EXPECT_EQ(Global("w"), 24);
    EXPECT_EQ(Global("h"), 16);
    EXPECT_EQ(Global("x"), 0);
    EXPECT_EQ(Global("y"), 0);
    ShowView();
    EXPECT_EQ(Run("SC_GMMAP_SCROLL_B(" + Pos(7, 3) + ", 3, 1) x, y = SC_GMMAP_GET_CURPOS()"), 0);
    EXPECT_EQ(Global("x"), 7);
    EXPECT_EQ(Global("y"), 3);
}

TEST_F(GmmapCommandsTest, ZoomPresetsAndMoveKinds) {
    // The camera starts at the closest zoom (65536); the zoom target and the tween's steps for a medium move are
    // the distance / 768.
    struct Case {
        const char* call;
        int32_t zoom;
        int32_t steps;
    };
    const Case cases[] = {
        {"SC_GMMAP_ZOOM_SET(0)", 20480, 45056 / 768},     // below 1: preset 1, the farthest
        {"SC_GMMAP_ZOOM_SET(20)", 65536, 1},              // above 12: preset 12; no distance, one step
        {"SC_GMMAP_ZOOM_SET(7)", 45056, 20480 / 768},
        {"SC_GMMAP_ZOOM_SET(7, 1)", 45056, 20480 / 256},  // slow
        {"SC_GMMAP_ZOOM_SET(7, 3)", 45056, 1},            // at once
        {"SC_GMMAP_ZOOM_SET(7, 9)", 45056, 20480 / 768},  // a kind outside 0..3 is taken as 0
        {"SC_GMMAP_ZOOM_SET(7, -2)", 45056, 20480 / 768},
    };
    for (const Case& c : cases) {
        MapCameraCtrl& camera = ShowView();
        Run(c.call);
        EXPECT_EQ(camera.zoomTarget, c.zoom) << c.call;
        EXPECT_EQ(camera.zoomStepper.stepCount, c.steps) << c.call;
    }
    EXPECT_EQ(MapZoomForPreset(2), 20480 + 45056 / 11);  // 24576, the division's remainder dropped
    // Under the skip flag the zoom is left alone.
    MapCameraCtrl& camera = ShowView();
    StartEventSkip();
    Run("SC_GMMAP_ZOOM_SET(1)");
    EXPECT_EQ(camera.zoomTarget, kMapZoomClosest);
    EXPECT_TRUE(camera.IsZoomIdle());
}

TEST_F(GmmapCommandsTest, AQuarterTurnTakesThirtyFramesTheShorterWay) {
    MapCameraCtrl& camera = ShowView();
    // From facing 0 to 3 is a quarter turn backward: 30 frames, the script waiting for them.
    EXPECT_EQ(Run("SC_GMMAP_DIRECTION_B(3)"), 30);
    EXPECT_EQ(camera.rotationIndex, 3);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.yawDegrees, RotationIndexYaw(3));
    // The current facing turns nothing (the wait ends at its first poll); an unknown facing is facing 0, a quarter
    // turn forward; turn kind 1 (or the skip flag) turns in one frame without waiting; wait 0 does not wait.
    EXPECT_EQ(Run("SC_GMMAP_DIRECTION_B(3)"), 1);
    EXPECT_TRUE(camera.IsRotationIdle());
    EXPECT_EQ(Run("SC_GMMAP_DIRECTION_B(9)"), 30);
    EXPECT_EQ(camera.rotationIndex, 0);
    EXPECT_EQ(Run("SC_GMMAP_DIRECTION_B(2, 1)"), 0);
    EndFrame();
    EXPECT_EQ(camera.rotationIndex, 2);
    EXPECT_EQ(Run("SC_GMMAP_DIRECTION_B(1, 2, 0)"), 0);
    EXPECT_FALSE(camera.IsRotationIdle());
}

TEST_F(GmmapCommandsTest, TheMapAndItsCursorAreShownOnlyWithACamera) {
    // Without a camera the display switch does nothing.
    Run("SC_GMMAP_DISP_MAP(1)");
    EXPECT_EQ(GetScriptMapViewState().flags & kEventViewMapShown, 0u);
    MapCameraCtrl& camera = ShowView();
    Run("SC_GMMAP_DISP_MAP(0) SC_GMMAP_DISP_CURSOR(0)");
    EXPECT_TRUE(mapview::IsMapViewHidden());
    EXPECT_FALSE(IsMapViewActive());
    EXPECT_EQ(camera.cursorShown, 0);
    Run("SC_GMMAP_DISP_MAP(1) SC_GMMAP_DISP_CURSOR(1)");
    EXPECT_EQ(GetScriptMapViewState().flags, kEventViewMapShown);
    EXPECT_TRUE(IsMapViewActive());
    EXPECT_EQ(camera.cursorShown, 1);
    // Only 1 means on.
    Run("SC_GMMAP_DISP_MAP(2)");
    EXPECT_FALSE(IsMapViewActive());
}

TEST_F(GmmapCommandsTest, ScrollsAndGlidesWaitForTheCameraUnlessTheyJump) {
    MapCameraCtrl& camera = ShowView();
    // An eight-frame centring, waited for; its cursor follows (speed index 3: preset 3).
    const int frames = Run("SC_GMMAP_SCROLL_B(" + Pos(12, 8) + ")");
    EXPECT_GE(frames, 8);
    EXPECT_FALSE(IsCameraBusy());
    EXPECT_EQ(camera.framePreset, 3);
    EXPECT_EQ(camera.followMode, kFollowCursor);
    // Wait 0 starts the same scroll and goes on; speed index 0 leaves the camera free.
    EXPECT_EQ(Run("SC_GMMAP_SCROLL_B(" + Pos(2, 2) + ", 0, 0, 0)"), 0);
    EXPECT_TRUE(IsCameraBusy());
    EXPECT_EQ(camera.followMode, kFollowNothing);
    EXPECT_EQ(Run("SC_GMMAP_WAIT_B()"), 8);
    // A glide of the cursor at 16 pixels a frame over four cells, waited for.
    EXPECT_GE(Run("SC_GMMAP_CURSOR_MOVE_B(" + Pos(6, 2) + ")"), 16);
    EXPECT_EQ(camera.cursorCellX, 6);
    // Under the skip flag the cursor is put there at once and nothing waits.
    StartEventSkip();
    EXPECT_EQ(Run("SC_GMMAP_CURSOR_MOVE_B(" + Pos(1, 9) + ") SC_GMMAP_SCROLL_B(" + Pos(3, 3) + ")"), 0);
    EXPECT_EQ(camera.cursorCellX, 3);
    EXPECT_EQ(camera.cursorCellY, 3);
    // A hidden view's camera has nothing to wait for.
    ClearEventSkip();
    HideMapView();
    EXPECT_EQ(Run("SC_GMMAP_SCROLL_B(" + Pos(9, 9) + ") SC_GMMAP_WAIT_B()"), 2);
}

TEST_F(GmmapCommandsTest, TheSpeedIndexChoosesHowFarTheCameraMovesToFrameTheCell) {
    MapCameraCtrl& camera = ShowView();
    EndFrame();  // the view and the lens take the camera's look-at, as the map's set-up leaves them
    const auto offset = [this](int x, int y) {
        Run("dx = SC_SCREEN_X(" + std::to_string(x) + ", " + std::to_string(y) + ") dy = SC_SCREEN_Y(" +
            std::to_string(x) + ", " + std::to_string(y) + ")");
        return std::make_pair(Global("dx"), Global("dy"));
    };
    // Index 1 is the centre preset (2): the scrolled-to cell ends in the middle of the screen.
    Run("SC_GMMAP_SCROLL_B(" + Pos(13, 9) + ", 1)");
    EXPECT_EQ(camera.framePreset, 2);
    EXPECT_NEAR(offset(13, 9).first, 0.0, 1.0);
    EXPECT_NEAR(offset(13, 9).second, 0.0, 1.0);
    // Index 2 is the wide frame (preset 0): the next cell, inside it, is shown where it is; the camera stays.
    const float lookAtX = camera.lookAtX;
    const float lookAtY = camera.lookAtY;
    Run("SC_GMMAP_SCROLL_B(" + Pos(14, 9) + ", 2)");
    EXPECT_EQ(camera.framePreset, 0);
    EXPECT_FLOAT_EQ(camera.lookAtX, lookAtX);
    EXPECT_FLOAT_EQ(camera.lookAtY, lookAtY);
    const auto [dx, dy] = offset(14, 9);
    EXPECT_GT(std::abs(dx) + std::abs(dy), 20.0) << "the cell stays off the centre";
    // Index 1 again: the same cell is brought to the middle.
    Run("SC_GMMAP_SCROLL_B(" + Pos(14, 9) + ", 1)");
    EXPECT_NEAR(offset(14, 9).first, 0.0, 1.0);
    EXPECT_NEAR(offset(14, 9).second, 0.0, 1.0);
}

TEST_F(GmmapCommandsTest, FadeInShowsTheMapAtTheCellAndWaitsForTheFade) {
    MapCameraCtrl& camera = ShowView();
    HideMapView();
    const int frames = Run("SC_GMMAP_FADE_IN_B(" + Pos(10, 5) + ")");
    EXPECT_EQ(frames, 61);  // sixty frames of fade, then the frame that finds it finished
    EXPECT_TRUE(IsMapViewActive());
    EXPECT_EQ(GetScriptMapViewState().flags, kEventViewMapShown);
    EXPECT_EQ(camera.cursorCellX, 10);
    EXPECT_EQ(camera.cursorCellY, 5);
    EXPECT_EQ(camera.zoom, MapZoomForPreset(7));
    EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 0.0f);
    // Under the skip flag the fade takes one frame.
    StartEventSkip();
    EXPECT_EQ(Run("SC_GMMAP_FADE_IN_B(" + Pos(1, 1) + ", 12)"), 2);
    EXPECT_EQ(camera.zoom, kMapZoomClosest);
}

TEST_F(GmmapCommandsTest, FastForwardRunsTheFadeThreeFramesAFrameAndSkipEndsIt) {
    testsupport::RunningEvent event;  // the skip modes count only while an event runs
    InputManager& input = GetInputManager();
    input.enabled = 1;
    const auto framesOfFade = [&input](uint64_t held) {
        input.held = held;
        PollSkipInput();
        StartScriptFade(kScriptFadeClear, kScriptFadeBlack, 60, false);
        int frames = 0;
        while (IsScriptFadeRunning() && frames < mapviewtest::kScriptFrameLimit) {
            DrawScreenFade();
            ++frames;
        }
        return frames;
    };
    EXPECT_EQ(framesOfFade(0), 61);
    EXPECT_EQ(framesOfFade(uint64_t{1} << kActionSkip), 21);  // 2 + 1 a frame: the end after 20 frames
    // Skip mode comes from holding "Cancel" past the hold frames.
    input.held = uint64_t{1} << kActionCancel;
    for (int i = 0; i <= kSkipHoldFrames; ++i) PollSkipInput();
    EXPECT_EQ(framesOfFade(uint64_t{1} << kActionCancel), 1);
    input.held = 0;
    ResetSkipState();
}

TEST_F(GmmapCommandsTest, TheShakeOffsetAndTheLayerCommands) {
    ShowView();
    Run("SC_GMMAP_SCREEN_ADJUST(3, -4)");
    EXPECT_FLOAT_EQ(GetMapShakeOffset().x, 3.0f);
    EXPECT_FLOAT_EQ(GetMapShakeOffset().y, -4.0f);
    GetMapShakeOffset() = {};
    // The layer colour commands do nothing; their wait gives one frame back; the UV scroll answers its last argument.
    EXPECT_EQ(Run("SC_GMMAP_LAYER_COL_SET_N(1, 2, 3, 4) SC_GMMAP_LAYER_COL_WAIT_B()"), 1);
    Run("u = SC_GMMAP_LAYER_SET_UVSCROLL(5, 6, 7) n = select('#', SC_GMMAP_LAYER_SET_UVSCROLL())");
    EXPECT_EQ(Global("u"), 7);
    EXPECT_EQ(Global("n"), 0);
}

TEST_F(GmmapCommandsTest, PutCursorShowsTheCursorOnTheCellAndHidesItAfterTheWait) {
    MapCameraCtrl& camera = ShowView();
    camera.cursorShown = 0;
    // The camera's eight-frame scroll, its wait, then 60 frames with the cursor shown; it is hidden at the end.
    const int frames = Run("SC_GMMAP_PUT_CURSOR_B(" + Pos(5, 4) + ")");
    EXPECT_GE(frames, 8 + 60);
    EXPECT_LE(frames, 8 + 60 + 3);
    EXPECT_EQ(camera.cursorCellX, 5);
    EXPECT_EQ(camera.cursorCellY, 4);
    EXPECT_EQ(camera.cursorShown, 0);
    // A negative wait leaves it shown, without waiting beyond the camera.
    EXPECT_LE(Run("SC_GMMAP_PUT_CURSOR_B(" + Pos(6, 4) + ", 3, -1)"), 10);
    EXPECT_EQ(camera.cursorShown, 1);
    EXPECT_EQ(camera.cursorCellX, 6);
}

TEST_F(GmmapCommandsTest, CursorCrossGlidesTheCursorFromOneCellToTheOther) {
    MapCameraCtrl& camera = ShowView();
    // Speed index 0: no camera move to the first cell; the cursor shows at once, glides at 64 pixels a frame over
    // four cells (4 frames) and stays shown.
    EXPECT_LE(Run("SC_GMMAP_CURSOR_CROSS_B(0, " + Pos(0, 4) + ", 0, 64, 0, 1)"), 8);
    EXPECT_EQ(camera.cursorCellX, 0);
    EXPECT_EQ(camera.cursorCellY, 4);
    EXPECT_EQ(camera.cursorShown, 1);
    // With the waits (10 frames before and after the glide) the cursor is hidden at the end.
    const int frames = Run("SC_GMMAP_CURSOR_CROSS_B(" + Pos(0, 4) + ", " + Pos(4, 4) + ", 3, 64, 10)");
    EXPECT_GE(frames, 10 + 4 + 10);
    EXPECT_EQ(camera.cursorCellX, 4);
    EXPECT_EQ(camera.cursorShown, 0);
    // Under the skip flag the waits and the glide are 0: the cursor is put there at once.
    StartEventSkip();
    Run("SC_GMMAP_CURSOR_CROSS_B(" + Pos(4, 4) + ", " + Pos(9, 1) + ", 3, 64, 10)");
    EXPECT_EQ(camera.cursorCellX, 9);
    EXPECT_EQ(camera.cursorCellY, 1);
}

TEST_F(GmmapCommandsTest, TheJobsWaitEndsInItsFrameAndFastForwardCountsTenAFrame) {
    struct Case {
        int32_t frames;
        uint64_t held;
        int polls;  // the poll in which the wait ends
    };
    const Case cases[] = {
        {1, 0, 1}, {5, 0, 5}, {0, 0, 1},  // a wait of 0 ends at its first poll too
        {30, uint64_t{1} << kActionSkip, 4},  // 20, 10, 0 after three polls; below 1 in the fourth
    };
    testsupport::RunningEvent event;
    for (const Case& c : cases) {
        HoldInput(c.held);
        MapActionJob& job = GetMapActionJob();
        job.Reset();
        job.AddWait(c.frames);
        int polls = 1;
        for (PollSkipInput(); PollMapActionJob() && polls < mapviewtest::kScriptFrameLimit; PollSkipInput()) ++polls;
        EXPECT_EQ(polls, c.polls) << c.frames;
    }
    GetInputManager().held = 0;
    ResetSkipState();
}

// The cells the area highlight gained, in order, frame after frame while the reveal runs.
class AreaRevealTest : public GmmapCommandsTest {
protected:
    // The reveal of an area not shown before.
    std::vector<std::pair<int, int>> RevealOrder(int area, const std::string& arguments) {
        Run("SC_GMMAP_AREA_DISP_CLEAR(" + std::to_string(area) + ")");
        Define("SC_GMMAP_AREA_DISP_START_B(" + std::to_string(area) + ", " + arguments + ")");
        script_.host.StartThread("ev", nullptr);
        std::vector<std::pair<int, int>> order;
        const auto collect = [&order] {
            const auto cells = GetMapAreaHighlight(kScriptAreaHighlight).Cells();
            for (std::size_t i = order.size(); i < cells.size(); ++i) order.emplace_back(cells[i].x, cells[i].y);
        };
        for (int frames = 0; script_.host.Resume() == kResumeRunning && frames < mapviewtest::kScriptFrameLimit; ++frames) {
            collect();  // (the poll that ends the reveal rebuilds the highlight in row order)
            EndFrame();
        }
        return order;
    }
};

TEST_F(AreaRevealTest, ModeNineRevealsAClockwiseSpiralFromTheTopLeft) {
    ShowView();
    SetLocalWork(3, AreaWork(4, 6, 2, 4));  // corners in any order: columns 2..4, rows 4..6
    const std::vector<std::pair<int, int>> spiral{{2, 4}, {3, 4}, {4, 4}, {4, 5}, {4, 6},
                                                  {3, 6}, {2, 6}, {2, 5}, {3, 5}};
    EXPECT_EQ(RevealOrder(3, "9, 0, 0, 0"), spiral);
    EXPECT_EQ(GetScriptMapViewState().areaMask, 1u << 3);
    const MapAreaHighlight& highlight = GetMapAreaHighlight(kScriptAreaHighlight);
    EXPECT_EQ(highlight.Cells().size(), 9u);
    // The camera's cursor followed the reveal to its last cell.
    EXPECT_EQ(GetMapCamera()->cursorCellX, 3);
    EXPECT_EQ(GetMapCamera()->cursorCellY, 5);
}

TEST_F(AreaRevealTest, RowsAndColumnsRevealLineByLine) {
    ShowView();
    SetLocalWork(0, AreaWork(1, 1, 2, 2));
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(RevealOrder(0, "1, 0, 0, 0"), (Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(RevealOrder(0, "2, 0, 0, 0"), (Cells{{1, 2}, {2, 2}, {1, 1}, {2, 1}}));
    EXPECT_EQ(RevealOrder(0, "3, 0, 0, 0"), (Cells{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(RevealOrder(0, "4, 0, 0, 0"), (Cells{{2, 1}, {2, 2}, {1, 1}, {1, 2}}));
}

TEST_F(AreaRevealTest, ModeZeroOrTheSkipFlagShowsTheAreaAtOnceAndClearRemovesIt) {
    SetLocalWork(1, AreaWork(0, 0, 1, 0));
    SetLocalWork(2, AreaWork(1, 0, 1, 1));
    EXPECT_EQ(Run("SC_GMMAP_AREA_DISP_START_B(1, 0)"), 0);
    StartEventSkip();
    EXPECT_EQ(Run("SC_GMMAP_AREA_DISP_START_B(2, 3, 10)"), 0);
    ClearEventSkip();
    EXPECT_EQ(GetScriptMapViewState().areaMask, 0b110u);
    const MapAreaHighlight& highlight = GetMapAreaHighlight(kScriptAreaHighlight);
    // (1, 0) belongs to both and is listed once.
    ASSERT_EQ(highlight.Cells().size(), 3u);
    EXPECT_EQ(highlight.Colour1()[0], 240);  // colour row 4: (240, 240, 240, 200)
    EXPECT_EQ(highlight.Colour1()[3], 200);
    // Areas outside 0..31 are ignored; clearing rebuilds the highlight from the areas still shown.
    Run("SC_GMMAP_AREA_DISP_START_B(32, 0) SC_GMMAP_AREA_DISP_CLEAR(-1) SC_GMMAP_AREA_DISP_CLEAR(1)");
    EXPECT_EQ(GetScriptMapViewState().areaMask, 0b100u);
    ASSERT_EQ(highlight.Cells().size(), 2u);
    EXPECT_EQ(highlight.Cells()[0].x, 1);
    EXPECT_EQ(highlight.Cells()[1].y, 1);
}

TEST_F(AreaRevealTest, TheRevealWaitsForTheStartAndBetweenSteps) {
    // No camera: the camera's own moves (which the speed index's frame decides) add nothing to the waits counted.
    SetLocalWork(0, AreaWork(0, 0, 0, 1));
    // Two rows. A start wait of 30 adds its 30 polls; a step wait of 5 holds the one step between the rows four
    // polls longer than a wait of 0 does (its fifth poll goes on).
    const int quick = Run("SC_GMMAP_AREA_DISP_START_B(0, 1, 0, 0, 0)");
    Run("SC_GMMAP_AREA_DISP_CLEAR(0)");
    EXPECT_EQ(Run("SC_GMMAP_AREA_DISP_START_B(0, 1, 5, 0, 30)") - quick, 30 + 4);
    EXPECT_EQ(GetScriptMapViewState().areaMask, 1u);
    // Fast-forward counts the start wait 30 frames a poll.
    testsupport::RunningEvent event;
    HoldInput(uint64_t{1} << kActionSkip);
    Run("SC_GMMAP_AREA_DISP_CLEAR(0)");
    Define("SC_GMMAP_AREA_DISP_START_B(0, 1, 0, 0, 300)");
    script_.host.StartThread("ev", nullptr);
    int frames = 0;
    for (; frames < mapviewtest::kScriptFrameLimit; ++frames) {
        PollSkipInput();
        if (script_.host.Resume() != kResumeRunning) break;
        EndFrame();
    }
    EXPECT_EQ(frames, quick + 10);
    GetInputManager().held = 0;
    ResetSkipState();
}

}  // namespace
