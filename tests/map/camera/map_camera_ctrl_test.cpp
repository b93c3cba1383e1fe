// The map camera controller: the request ring, the request kinds, zoom and rotation tweens, the player's steering
// and the framing of the followed point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/settings/game_options.h"
#include "app/progress/option_settings.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/cursor_marker.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "data/squads/map_cursor.h"
#include "map/map_world.h"

namespace {

uint64_t Bit(int action) { return uint64_t{1} << action; }

class MapCameraTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();  // a 24 x 16 map
        CreateMapProjection(1).aspect = 16.0f / 9.0f;
        SetProjectionScreen(1920, 1080);
        camera_ = &CreateMapCamera(CreateMapViewState());
        InitCursorMarker();
        ResetInput();
        SetOptionByte(OptionByte::CursorMoveStyle, 0);
        SetOptionByte(OptionByte::CursorMove, 0);
        GetGameOptions().mouseSensitivity = 4;
    }
    void TearDown() override {
        SetMapRotationLocked(false);
        ResetInput();
        SetOptionByte(OptionByte::CursorMoveStyle, 0);
        SetOptionByte(OptionByte::CursorMove, 0);
        ReleaseMapCamera();
        ReleaseMapViewState();
        ReleaseMapProjection();
        MapWorld::TearDown();
    }

    static void ResetInput() {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        input.triggered = 0;
        input.leftStick = {};
        input.rightStick = {};
        input.activeFamily = InputDeviceFamily::KeyboardMouse;
        MouseState& mouse = GetMouseState();
        mouse.buttonsHeld = 0;
        mouse.posX = mouse.prevPosX = 0;
        mouse.posY = mouse.prevPosY = 0;
        mouse.enabled = 1;
    }

    // One frame in which the player may steer.
    void SteeredFrame() {
        GrantMapCameraControl();
        camera_->Update();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) camera_->Update();
    }

    MapCameraCtrl* camera_ = nullptr;
};

TEST_F(MapCameraTest, TwelveQueuedRequestsFillTheRing) {
    for (int i = 0; i < 12; ++i) EXPECT_EQ(camera_->RequestMove(3, 3, 0, 1), 0) << i;
    EXPECT_EQ(camera_->QueuedCount(), 12);
    EXPECT_EQ(camera_->RequestMove(3, 3, 0, 1), -1);
    EXPECT_EQ(camera_->SetCursorVisible(false), -1);  // full: not even an immediate one runs
    EXPECT_EQ(camera_->cursorShown, 1);
    EXPECT_FALSE(camera_->CanAcceptInput());
    // One frame serves one queued request; the ring takes one more afterwards.
    camera_->Update();
    EXPECT_EQ(camera_->QueuedCount(), 11);
    EXPECT_EQ(camera_->RequestMove(3, 3, 0, 1), 0);
    EXPECT_EQ(camera_->RequestMove(3, 3, 0, 1), -1);
}

TEST_F(MapCameraTest, AnImmediateRequestRunsAtOnceOnlyWithNothingPending) {
    // Nothing pending: at once.
    EXPECT_EQ(camera_->SetCursorVisible(false), 0);
    EXPECT_EQ(camera_->cursorShown, 0);
    EXPECT_EQ(camera_->QueuedCount(), 0);

    // Behind a queued wait (three frames after its first call), an immediate wait and an immediate cursor request
    // queue. The queued immediate wait does not finish on its first call, so it is dropped in the frame the cursor
    // request runs.
    EXPECT_EQ(camera_->Request(kCameraWait, 0, MapCameraArgs::Word(0)), 0);
    EXPECT_EQ(camera_->Request(kCameraWait, 1, MapCameraArgs::Word(0)), 0);
    EXPECT_EQ(camera_->SetCursorVisible(true), 0);
    EXPECT_EQ(camera_->cursorShown, 0);
    EXPECT_EQ(camera_->QueuedCount(), 3);
    Frames(1);  // the wait starts
    EXPECT_EQ(camera_->serving, 1);
    EXPECT_EQ(camera_->QueuedCount(), 2);
    Frames(3);  // and finishes on the third frame after
    EXPECT_EQ(camera_->serving, 0);
    EXPECT_EQ(camera_->cursorShown, 0);
    Frames(1);
    EXPECT_EQ(camera_->cursorShown, 1);
    EXPECT_EQ(camera_->QueuedCount(), 0);
    EXPECT_EQ(camera_->serving, 0);
    EXPECT_TRUE(camera_->IsSettled());
}

TEST_F(MapCameraTest, AQueuedCursorGlideBlocksLaterRequestsUntilItArrives) {
    SetMapCursorCell(2, 2);  // pixel (160, 160)
    struct Case {
        int32_t speed;
        int frames;
        int16_t firstX;  // the cursor pixel after the first frame; 256 pixels to go
    };
    // Speed 0 arrives in one step; 200 moves 64 pixels a frame (the cap); -5 takes 5 steps (51 or 52 pixels).
    for (const Case c : {Case{0, 1, 416}, Case{200, 4, 224}, Case{-5, 5, 211}}) {
        SCOPED_TRACE(c.speed);
        SetMapCursorCell(2, 2);
        ASSERT_EQ(camera_->RequestCursorMove(6, 2, c.speed, 0, 5), 0);
        camera_->FollowNothing();  // queued behind the glide
        Frames(1);
        EXPECT_EQ(camera_->cursorPixelX, c.firstX);
        for (int i = 1; i < c.frames; ++i) {
            EXPECT_EQ(camera_->cursorCellX, 2);
            EXPECT_EQ(camera_->followMode, kFollowCursor);
            Frames(1);
        }
        EXPECT_EQ(camera_->cursorCellX, 6);
        EXPECT_EQ(camera_->cursorPixelX, 416);
        EXPECT_EQ(camera_->serving, 0);
        Frames(1);
        EXPECT_EQ(camera_->followMode, kFollowNothing);
        camera_->FollowCursor();
    }
}

TEST_F(MapCameraTest, HeldDirectionsStepOnTheThirdFrameThenEveryEightOrThreeWithTurbo) {
    SetOptionByte(OptionByte::CursorMoveStyle, 1);
        SetOptionByte(OptionByte::CursorMove, 0);  // along the map's axes
    for (const bool turbo : {false, true}) {
        SCOPED_TRACE(turbo);
        SetMapCursorCell(5, 5);
        SteeredFrame();  // nothing held: the counter is 0
        GetInputManager().held = Bit(kActionRight) | (turbo ? Bit(kActionCursorTurbo) : 0);
        std::vector<int> stepStarts;
        std::vector<int> cellChanges;
        int16_t lastPixel = camera_->cursorPixelX;
        int16_t lastCell = camera_->cursorCellX;
        for (int frame = 1; frame <= 20; ++frame) {
            SteeredFrame();
            if (camera_->cursorPixelX != lastPixel && lastPixel % 64 == 32) stepStarts.push_back(frame);
            if (camera_->cursorCellX != lastCell) cellChanges.push_back(frame);
            lastPixel = camera_->cursorPixelX;
            lastCell = camera_->cursorCellX;
        }
        if (turbo) {
            EXPECT_EQ(stepStarts, (std::vector<int>{3, 6, 9, 12, 15, 18}));
            EXPECT_EQ(cellChanges, (std::vector<int>{5, 8, 11, 14, 17, 20}));
        } else {
            EXPECT_EQ(stepStarts, (std::vector<int>{3, 11, 19}));
            EXPECT_EQ(cellChanges, (std::vector<int>{10, 18}));
        }
        EXPECT_EQ(camera_->cursorCellY, 5);
        GetInputManager().held = 0;
        SteeredFrame();
    }
}

TEST_F(MapCameraTest, MapAdjustDropsAStepUnderWay) {
    SetOptionByte(OptionByte::CursorMoveStyle, 1);
        SetOptionByte(OptionByte::CursorMove, 0);
    SetMapCursorCell(5, 5);
    SteeredFrame();
    GetInputManager().held = Bit(kActionRight);
    for (int frame = 1; frame <= 4; ++frame) SteeredFrame();
    EXPECT_EQ(camera_->cursorPixelX, 5 * 64 + 32 + 16);  // two of the step's eight frames
    GetInputManager().held = 0;
    GetInputManager().triggered = Bit(kActionMapAdjust);
    SteeredFrame();
    EXPECT_EQ(camera_->cursorPixelX, 5 * 64 + 32);
    EXPECT_EQ(camera_->cursorCellX, 5);
    EXPECT_FALSE(camera_->cursorStepper.IsActive());
}

TEST_F(MapCameraTest, HeldDirectionsFollowTheMoveStyleAndTheRotation) {
    struct Case {
        uint8_t style;  // 1 the map's axes, 0 the screen's
        int32_t rotation;
        uint64_t held;
        int16_t fromX, fromY;
        int16_t toX, toY;
    };
    const Case cases[] = {
        {1, 0, Bit(kActionLeft) | Bit(kActionRight), 5, 5, 6, 5},  // right wins
        {1, 0, Bit(kActionUp) | Bit(kActionDown), 5, 5, 5, 6},     // down wins
        {1, 1, Bit(kActionUp), 5, 5, 4, 5},
        {0, 1, Bit(kActionUp), 5, 5, 4, 6},
        {0, 0, Bit(kActionRight), 5, 5, 6, 4},
        {0, 2, Bit(kActionDown), 5, 5, 4, 4},
        {1, 3, Bit(kActionLeft), 5, 5, 5, 4},
        // At the map's edge the offset that would leave it is dropped, axis by axis.
        {0, 0, Bit(kActionLeft), 0, 5, 0, 6},
        {0, 0, Bit(kActionUp), 0, 0, 0, 0},
        {1, 0, Bit(kActionRight) | Bit(kActionDown), 23, 15, 23, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int{c.style} << " rotation " << c.rotation << " to "
                                        << c.toX << "," << c.toY);
        SetOptionByte(OptionByte::CursorMoveStyle, c.style);
        SetOptionByte(OptionByte::CursorMove, 0);
        camera_->SetRotation(c.rotation, 3, 2, 0);  // one step
        SetMapCursorCell(c.fromX, c.fromY);
        Frames(1);
        ASSERT_EQ(camera_->rotationIndex, c.rotation);
        SteeredFrame();
        GetInputManager().held = c.held;
        for (int frame = 0; frame < 10; ++frame) SteeredFrame();  // one whole step
        EXPECT_EQ(camera_->cursorCellX, c.toX);
        EXPECT_EQ(camera_->cursorCellY, c.toY);
        GetInputManager().held = 0;
        SteeredFrame();
    }
}

TEST_F(MapCameraTest, ZoomTweensTakeTheirSteps) {
    camera_->zoom = 65536;
    MapCameraCtrl::SetZoom(camera_, 10000, 1);  // to 20480: 45056 / 256 = 176 steps
    EXPECT_EQ(camera_->zoomTarget, 20480);
    EXPECT_FALSE(camera_->IsZoomIdle());
    EXPECT_FALSE(camera_->IsMoveFinished());
    int frames = 0;
    while (!camera_->IsZoomIdle() && frames < 1000) {
        camera_->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 176);
    EXPECT_EQ(camera_->zoom, 20480);
    EXPECT_EQ(GetMapViewState()->zoom, 20480);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.distance, 125.0f);

    MapCameraCtrl::SetZoom(camera_, 70000, 3);  // one step, to the closest zoom
    camera_->Update();
    EXPECT_TRUE(camera_->IsZoomIdle());
    EXPECT_EQ(camera_->zoom, 65536);
    EXPECT_EQ(GetMapViewState()->atClosest, 1);
    EXPECT_NEAR(GetMapProjection()->camera.pose.distance, 25.0f, 1e-4);
    MapCameraCtrl::SetZoom(nullptr, 30000, 1);  // no camera: nothing
}

TEST_F(MapCameraTest, ARequestedRotationTakesTheShortWayRound) {
    // From 0 to 3 the short way is backward: 315 degrees up to 405, which is 45, in 30 steps.
    camera_->SetRotation(3, 0, 2, 0);
    EXPECT_FALSE(camera_->IsRotationIdle());
    Frames(15);
    const float halfWay = GetMapProjection()->camera.pose.yawDegrees;  // 360, brought into 0..360
    EXPECT_LT(std::min(halfWay, 360.0f - halfWay), 1e-3f);
    Frames(14);
    EXPECT_EQ(camera_->rotationIndex, 0);
    Frames(1);
    EXPECT_TRUE(camera_->IsRotationIdle());
    EXPECT_EQ(camera_->rotationIndex, 3);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.yawDegrees, 45.0f);
    // The same index again does nothing unless forced; forced forward it turns a full circle in 120 steps.
    camera_->SetRotation(3, 0, 0, 0);
    EXPECT_TRUE(camera_->IsRotationIdle());
    camera_->SetRotation(3, 0, 0, 1);
    EXPECT_EQ(camera_->rotation.total, 120);
    EXPECT_FLOAT_EQ(camera_->rotation.endYaw, 45.0f - 360.0f);
}

TEST_F(MapCameraTest, TheRotateActionsTurnTheViewAQuarter) {
    GetInputManager().triggered = Bit(kActionRotateMapRight);
    SteeredFrame();
    GetInputManager().triggered = 0;
    EXPECT_EQ(camera_->userRotation, 1);
    EXPECT_FALSE(camera_->IsSettled());
    EXPECT_FALSE(camera_->CanAcceptInput());
    for (int frame = 1; frame < 30; ++frame) SteeredFrame();
    EXPECT_EQ(camera_->userRotation, 0);
    EXPECT_EQ(camera_->rotationIndex, 1);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.yawDegrees, 225.0f);

    GetInputManager().triggered = Bit(kActionRotateMapLeft);
    SteeredFrame();
    GetInputManager().triggered = 0;
    for (int frame = 1; frame < 30; ++frame) SteeredFrame();
    EXPECT_EQ(camera_->rotationIndex, 0);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.yawDegrees, 315.0f);

    // Without the grant the player's input is not read.
    GetInputManager().triggered = Bit(kActionRotateMapLeft);
    camera_->Update();
    EXPECT_EQ(camera_->userRotation, 0);
}

TEST_F(MapCameraTest, TheRotationLockStopsOnlyThePlayersRotation) {
    SetMapRotationLocked(true);
    for (const int action : {kActionRotateMapRight, kActionRotateMapLeft}) {
        GetInputManager().triggered = Bit(action);
        SteeredFrame();
        EXPECT_EQ(camera_->userRotation, 0) << action;
        EXPECT_TRUE(camera_->CanAcceptInput()) << action;
    }
    GetInputManager().triggered = 0;
    EXPECT_EQ(camera_->rotationIndex, 0);
    EXPECT_FLOAT_EQ(GetMapProjection()->camera.pose.yawDegrees, 315.0f);

    // A requested rotation still turns the view; the lock outlives a camera created again.
    camera_->SetRotation(1, 0, 0, 0);
    Frames(30);
    EXPECT_EQ(camera_->rotationIndex, 1);
    ReleaseMapCamera();
    camera_ = &CreateMapCamera(*GetMapViewState());
    EXPECT_TRUE(IsMapRotationLocked());

    SetMapRotationLocked(false);
    GetInputManager().triggered = Bit(kActionRotateMapRight);
    SteeredFrame();
    EXPECT_EQ(camera_->userRotation, 1);
}

TEST_F(MapCameraTest, APointInsideTheWideFrameLeavesTheLookAtAndTheCentrePresetCentresIt) {
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);  // the cursor cell's centre is the look-at
    EXPECT_FLOAT_EQ(camera_->lookAtX, 672);
    EXPECT_FLOAT_EQ(camera_->lookAtY, 544);
    SetMapCursorCell(11, 8);
    Frames(1);
    EXPECT_FLOAT_EQ(camera_->lookAtX, 672);
    EXPECT_FLOAT_EQ(camera_->lookAtY, 544);
    const ScreenPoint inside = PixelToScreen(736, 544);
    EXPECT_NE(inside.x, 960.0f);

    camera_->SetFramePreset(2);
    Frames(1);
    const ScreenPoint centred = PixelToScreen(736, 544);
    EXPECT_NEAR(centred.x, 960.0f, 0.05);
    EXPECT_NEAR(centred.y, 540.0f, 0.05);
    EXPECT_NEAR(camera_->lookAtX, 736.0f, 0.05);
    EXPECT_NEAR(camera_->lookAtY, 544.0f, 0.05);
}

TEST_F(MapCameraTest, APointOutsideTheFrameIsBroughtToItsEdge) {
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    struct Case {
        int16_t x, y;
    };
    for (const Case c : {Case{18, 8}, Case{4, 8}, Case{10, 2}, Case{14, 14}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        camera_->SetViewImmediate(672, 544, 65536, 10, 8);
        SetMapCursorCell(c.x, c.y);
        Frames(1);
        const ScreenPoint s = PixelToScreen(c.x * 64 + 32, c.y * 64 + 32);
        // Inside the wide frame (284.4 .. 1635.6, 128 .. 909.3) and on one of its edges.
        EXPECT_GE(s.x, 284.44446f - 0.05f);
        EXPECT_LE(s.x, 1635.5555f + 0.05f);
        EXPECT_GE(s.y, 128.0f - 0.05f);
        EXPECT_LE(s.y, 909.3333f + 0.05f);
        const float toEdge = std::min({std::fabs(s.x - 284.44446f), std::fabs(s.x - 1635.5555f),
                                       std::fabs(s.y - 128.0f), std::fabs(s.y - 909.3333f)});
        EXPECT_LT(toEdge, 0.05f);
    }
}

TEST_F(MapCameraTest, CentringOnACellEasesTheLookAtOverEightFramesOrJumps) {
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    ASSERT_EQ(camera_->RequestMove(14, 8, 1, 0), 0);
    Frames(1);
    EXPECT_EQ(camera_->cursorCellX, 14);
    const float endX = camera_->tweenEndX;
    const float endY = camera_->tweenEndY;
    // r = 7 after the first frame: the look-at covers 1 - 49 / 64 of the way.
    EXPECT_NEAR(camera_->lookAtX, 672 + (endX - 672) * 15.0f / 64.0f, 0.01);
    EXPECT_NEAR(camera_->lookAtY, 544 + (endY - 544) * 15.0f / 64.0f, 0.01);
    Frames(6);
    EXPECT_EQ(camera_->serving, 1);
    Frames(1);
    EXPECT_EQ(camera_->serving, 0);
    const ScreenPoint s = PixelToScreen(14 * 64 + 32, 8 * 64 + 32);
    EXPECT_NEAR(s.x, 960.0f, 0.05);
    EXPECT_NEAR(s.y, 540.0f, 0.05);

    // Step mode 2 with the jump option: one frame.
    SetOptionByte(OptionByte::CursorMoveStyle, 0);
        SetOptionByte(OptionByte::CursorMove, 1);
    ASSERT_EQ(camera_->RequestMove(6, 8, 1, 2), 0);
    Frames(1);
    EXPECT_EQ(camera_->serving, 0);
    const ScreenPoint jumped = PixelToScreen(6 * 64 + 32, 8 * 64 + 32);
    EXPECT_NEAR(jumped.x, 960.0f, 0.05);
    // Not exact, and the cell already inside the frame: finished at once without a move.
    const float lookX = camera_->lookAtX;
    ASSERT_EQ(camera_->RequestMove(7, 8, 0, 0), 0);
    Frames(1);
    EXPECT_EQ(camera_->serving, 0);
    EXPECT_EQ(camera_->cursorCellX, 7);
    EXPECT_FLOAT_EQ(camera_->lookAtX, lookX);
}

TEST_F(MapCameraTest, AZoomKeepsTheFollowedPointInItsPlaceOnTheScreen) {
    camera_->SetViewImmediate(672, 544, 57344, 10, 8);
    SetMapCursorCell(12, 9);
    Frames(1);
    const ScreenPoint before = PixelToScreen(12 * 64 + 32, 9 * 64 + 32);
    GetInputManager().rightStick.y = 1.0f;  // zoom out by 512
    SteeredFrame();
    GetInputManager().rightStick.y = 0.0f;
    EXPECT_EQ(camera_->zoom, 57344 - 512);
    EXPECT_EQ(GetMapViewState()->zoom, 57344 - 512);
    const ScreenPoint after = PixelToScreen(12 * 64 + 32, 9 * 64 + 32);
    EXPECT_NEAR(after.x, before.x, 0.05);
    EXPECT_NEAR(after.y, before.y, 0.05);
}

TEST_F(MapCameraTest, ADragMovesTheCursorAcrossTheScreenAndCapturesThePointer) {
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    MouseState& mouse = GetMouseState();
    mouse.buttonsHeld = 1;
    mouse.prevPosX = 500;
    mouse.posX = 600;
    mouse.prevPosY = mouse.posY = 300;
    ASSERT_EQ(camera_->cursorCountdown, 0);
    SteeredFrame();
    // a = 1000, b = 0 at yaw 315: the angle is -225 degrees, 0.128 x 1000 pixels along (sin, cos) of it.
    EXPECT_EQ(camera_->cursorPixelX, 763);
    EXPECT_EQ(camera_->cursorPixelY, 453);
    EXPECT_EQ(camera_->cursorCellX, 11);
    EXPECT_EQ(camera_->cursorCellY, 7);
    EXPECT_EQ(camera_->cursorCountdown, 1);  // a frame of pointer movement counts as a running step
    EXPECT_EQ(mouse.requestedCaptureMode, 1);
    // A drag far off the map stops at its edge pixels, however far it goes: 66072 pixels to the left and down
    // (which, cut to 16 bits first, would land at 227, 990 inside the map).
    mouse.prevPosX = 0;
    mouse.posX = -73000;
    SteeredFrame();
    EXPECT_EQ(camera_->cursorPixelX, 0);
    EXPECT_EQ(camera_->cursorPixelY, 16 * 64 - 1);
    // No grant: the pointer is released.
    mouse.buttonsHeld = 0;
    camera_->Update();
    EXPECT_EQ(mouse.requestedCaptureMode, 0);
}

TEST_F(MapCameraTest, FollowingAUnitFramesItsDisplayPosition) {
    rask::mt::TagDun* tag = Squad(0, 3, 3);
    TagMapState& state = tag->State();
    // The drawing position as the squad's move writes it: pixel x, a height, pixel y (floats).
    mapfx::SetDrawingPosition(state, {3 * 64 + 32, 0.46f, 12 * 64 + 32});
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    camera_->FollowUnit(&state);
    camera_->SetFramePreset(2);
    Frames(1);
    const ScreenPoint s = PixelToScreen(3 * 64 + 32, 12 * 64 + 32);
    EXPECT_NEAR(s.x, 960.0f, 0.05);
    EXPECT_NEAR(s.y, 540.0f, 0.05);
    // The mark point glides on its own stepper; the cursor stays.
    camera_->SetMarkCell(4, 4);
    camera_->FollowMark();
    EXPECT_EQ(camera_->followedUnit, nullptr);
    ASSERT_EQ(camera_->RequestMarkMove(8, 4, -2, 0, 5), 0);
    Frames(1);
    EXPECT_EQ(camera_->markPixelX, 4 * 64 + 32 + 128);
    EXPECT_EQ(camera_->markCellX, 4);
    Frames(1);
    EXPECT_EQ(camera_->markCellX, 8);
    EXPECT_EQ(camera_->cursorCellX, 10);
    // Following the cursor again clears the unit.
    camera_->FollowUnit(&state);
    camera_->FollowCursor();
    EXPECT_EQ(camera_->followedUnit, nullptr);
    EXPECT_EQ(camera_->followMode, kFollowCursor);
}

TEST_F(MapCameraTest, TheMapCursorCellIsTheCamerasWhileOneExists) {
    SetMapCursorCell(7, 3);
    EXPECT_EQ(camera_->cursorPixelX, 7 * 64 + 32);
    EXPECT_EQ(camera_->cursorPixelY, 3 * 64 + 32);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 3);
    // Behind a queued request the cell changes when the request is served.
    camera_->RequestCursorMove(9, 3, 0, 0, 5);
    SetMapCursorCell(1, 1);
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, 7);
    Frames(2);
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // Without a camera the map keeps the cell itself.
    ReleaseMapCamera();
    SetMapCursorCell(2, 4);
    GetMapCursorCell(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
}

TEST_F(MapCameraTest, PlacingTheViewAtOnceSnapsTheCursorMarker) {
    GetMapGrid().At(4, 6)->height = 8;
    camera_->SetViewImmediate(300, 400, 40000, 4, 6);
    EXPECT_EQ(camera_->cursorCellX, 4);
    EXPECT_EQ(camera_->cursorPixelY, 6 * 64 + 32);
    EXPECT_EQ(GetMapViewState()->zoom, 40000);
    EXPECT_FLOAT_EQ(GetCursorMarker().current, 2.05f);
    EXPECT_EQ(camera_->cursorCountdown, 0);
    EXPECT_TRUE(camera_->IsSettled());
    EXPECT_TRUE(camera_->CanAcceptInput());
}

TEST_F(MapCameraTest, AFollowedObjectIsFramedByItsDisplayPosition) {
    // Follow mode 3 through its request kind (no part of the game posts it).
    const MapFollowedObject object{5 * 64 + 32, 10 * 64 + 32};
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    camera_->FollowUnit(&Squad(0, 3, 3)->State());
    camera_->Request(kCameraFollowObject, 1, MapCameraArgs::Pointer(&object));
    camera_->SetFramePreset(2);
    Frames(1);
    EXPECT_EQ(camera_->followMode, kFollowObject);
    EXPECT_EQ(camera_->followedUnit, nullptr);
    const ScreenPoint s = PixelToScreen(object.displayX, object.displayY);
    EXPECT_NEAR(s.x, 960.0f, 0.05);
    EXPECT_NEAR(s.y, 540.0f, 0.05);
}

TEST_F(MapCameraTest, TheShakeOffsetMovesTheFocusPointButNotTheLookAt) {
    camera_->SetViewImmediate(672, 544, 65536, 10, 8);
    const MapCamera& lens = GetMapProjection()->camera;
    const float x = lens.pose.lookAtX;
    const float z = lens.pose.lookAtZ;
    const ScreenPoint before = PixelToScreen(672, 544);
    // 64 map pixels are half a world unit; the shift shows on the next frame and goes with the offset.
    GetMapShakeOffset() = {64.0f, -128.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(lens.pose.lookAtX, x + 0.5f);
    EXPECT_FLOAT_EQ(lens.pose.lookAtZ, z - 1.0f);
    EXPECT_FLOAT_EQ(camera_->lookAtX, 672);
    EXPECT_FLOAT_EQ(camera_->lookAtY, 544);
    const ScreenPoint shaken = PixelToScreen(672, 544);
    EXPECT_GT(std::hypot(shaken.x - before.x, shaken.y - before.y), 1.0f);
    GetMapShakeOffset() = {};
    Frames(1);
    EXPECT_FLOAT_EQ(lens.pose.lookAtX, x);
    EXPECT_FLOAT_EQ(lens.pose.lookAtZ, z);
}

}  // namespace
