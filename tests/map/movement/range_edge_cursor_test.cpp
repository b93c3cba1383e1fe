// The move window's cursor along the range's edge, on the range of a squad with two points at (5, 5): a diamond of
// stop cells from column 3 to 7 and row 3 to 7 around the squad's own cell.
#include <gtest/gtest.h>

#include "app/input/input_actions.h"
#include "data/squads/map_cursor.h"
#include "map/camera/queued_camera_requests.h"
#include "map/movement/movement_world.h"
#include "map/movement/range_edge_cursor.h"
#include "map/movement_layer.h"

namespace {

class RangeEdgeCursorTest : public movetest::MovementWorld {
protected:
    void SetUp() override {
        movetest::MovementWorld::SetUp();
        tag_ = Mover(0, 5, 5, 2);
        ComputeMoveRange(tag_, nullptr, 0, 0);
    }

    // Holds "Move_On_Edge" with one repeated direction and runs the step from the cursor cell; the result.
    static int32_t Press(int32_t x, int32_t y, int direction) {
        InputManager& input = GetInputManager();
        input.held = uint64_t{1} << kActionMoveOnEdge;
        input.repeated = direction >= 0 ? uint64_t{1} << direction : 0;
        SetMapCursorCell(x, y);
        return RunMoveCursorStep();
    }
    static std::pair<int32_t, int32_t> Cursor() {
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        return {x, y};
    }

    rask::mt::TagDun* tag_ = nullptr;
};

TEST_F(RangeEdgeCursorTest, InsideTheRangeTheCursorRunsAlongTheEdgeItIsOn) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        int direction;
        int32_t toX;  // -1: the cursor stays and the result is 0
        int32_t toY;
    };
    const Case cases[] = {
        {"right from the top of its column stays on top", 5, 3, kActionRight, 6, 4},
        {"right from the bottom stays at the bottom", 5, 7, kActionRight, 6, 6},
        {"right at the right-most column does nothing", 7, 5, kActionRight, -1, -1},
        {"left at the left-most column does nothing", 3, 5, kActionLeft, -1, -1},
        {"up from the left end of its row", 3, 5, kActionUp, 4, 4},
        {"down from the right end of its row", 7, 5, kActionDown, 6, 6},
        {"up at the top row does nothing", 5, 3, kActionUp, -1, -1},
        {"left from a cell inside goes to the bottom of the next column", 5, 4, kActionLeft, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapCameraCtrl& camera = maptest::MakeMapCamera();
        camera.Update();  // the view's first frame ends the cursor's countdown
        const int32_t result = Press(c.x, c.y, c.direction);
        const std::vector<MapCameraRequest> requests = maptest::QueuedCameraRequests(camera);
        if (c.toX < 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Cursor(), std::make_pair(c.x, c.y));
            EXPECT_TRUE(requests.empty());
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Cursor(), std::make_pair(c.toX, c.toY));
        // The camera is asked to follow the cursor to the new cell, not to centre it exactly.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, kCameraCentre);
        EXPECT_EQ(requests[0].args.X(), c.toX);
        EXPECT_EQ(requests[0].args.Y(), c.toY);
        EXPECT_EQ(requests[0].args.WordAt(1), 0);
    }
}

TEST_F(RangeEdgeCursorTest, OutsideTheRangeTheCursorJumpsOntoItsColumnOrRowOrHome) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        int direction;
        int32_t toX;
        int32_t toY;
    };
    const Case cases[] = {
        {"down onto the top edge below", 5, 0, kActionDown, 5, 3},
        {"up from above goes to the top edge too", 5, 0, kActionUp, 5, 3},
        {"up from below onto the bottom edge", 5, 12, kActionUp, 5, 7},
        {"right onto the left edge", 0, 5, kActionRight, 3, 5},
        {"left from the right onto the right edge", 15, 4, kActionLeft, 6, 4},
        {"a column without the range: home to the squad", 0, 0, kActionUp, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.x, c.y, c.direction), 1);
        EXPECT_EQ(Cursor(), std::make_pair(c.toX, c.toY));
    }
}

TEST_F(RangeEdgeCursorTest, TheCameraRotationTurnsTheDirections) {
    // The map direction of "Up" and of "Right" pressed at each rotation index.
    struct Case {
        int32_t rotation;
        RangeEdgeKeys up;
        RangeEdgeKeys right;
    };
    const Case cases[] = {
        {0, {true, false, false, false}, {false, false, false, true}},
        {1, {false, false, true, false}, {true, false, false, false}},
        {2, {false, true, false, false}, {false, false, true, false}},
        {3, {false, false, false, true}, {false, true, false, false}},
    };
    const auto same = [](const RangeEdgeKeys& a, const RangeEdgeKeys& b) {
        return a.up == b.up && a.down == b.down && a.left == b.left && a.right == b.right;
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(TurnRangeEdgeKeys({true, false, false, false}, c.rotation), c.up)) << c.rotation;
        EXPECT_TRUE(same(TurnRangeEdgeKeys({false, false, false, true}, c.rotation), c.right)) << c.rotation;
    }
    // "Right" at the right-most column goes nowhere unturned, and to the left (the next column's top, as the cursor
    // is on its column's top) with the camera turned round.
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    EXPECT_EQ(Press(7, 5, kActionRight), 0);
    camera.SetRotation(2, 3, 2, 0);  // an event turns the camera round
    for (int i = 0; i < 400 && !camera.IsRotationIdle(); ++i) camera.Update();
    ASSERT_EQ(camera.rotationIndex, 2);
    EXPECT_EQ(Press(7, 5, kActionRight), 1);
    EXPECT_EQ(Cursor(), std::make_pair(6, 4));
}

TEST_F(RangeEdgeCursorTest, WithoutTheButtonTheOutlineIsHiddenForTheFrame) {
    MapAreaHighlight& outline = GetMapAreaHighlight(kTargetOutlineHighlight);
    outline.hideOnce = 0;
    GetInputManager().held = 0;
    GetInputManager().repeated = uint64_t{1} << kActionRight;
    SetMapCursorCell(5, 3);
    EXPECT_EQ(RunMoveCursorStep(), 0);
    EXPECT_EQ(outline.hideOnce, 1);
    EXPECT_EQ(Cursor(), std::make_pair(5, 3));

    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.Update();  // the view's first frame ends the cursor's countdown
    outline.hideOnce = 0;
    EXPECT_EQ(Press(5, 3, -1), 0) << "held, no direction";
    EXPECT_EQ(outline.hideOnce, 0);
    EXPECT_EQ(camera.userControl, 1) << "the camera is granted control while the button is held";

    camera.userControl = 0;
    camera.cursorCountdown = 4;  // the cursor's own step still runs
    EXPECT_EQ(Press(5, 3, kActionRight), 0);
    EXPECT_EQ(Cursor(), std::make_pair(5, 3));
    EXPECT_EQ(camera.userControl, 0);
}

}  // namespace
