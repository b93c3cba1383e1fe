#include "battleanim/drawing/screen_layers.h"

#include <gtest/gtest.h>

#include "battleanim/scene/transform_node.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"

namespace {

using ScreenLayersTest = draw2dtest::Draw2DTest;

TEST_F(ScreenLayersTest, ARenderTargetSwitchTakesOnlyTheFourOffScreenTargets) {
    TransformNode owner;
    LibGpu::TargetInfo info;
    struct Case {
        int32_t mode;
        uint8_t target;
        int expected;
    };
    SetRenderTarget2D(-1);
    const Case cases[] = {
        {1, 2, 2}, {1, 4, 2}, {1, 255, 2},  // a target past 3 from key data switches nothing
        {2, 9, -1},                          // back to the default target whatever the number
        {1, 0, 0}, {0, 3, 0}, {3, 1, 0},     // other modes do nothing
        {1, 3, 3},
    };
    for (const Case& c : cases) {
        info.mode = c.mode;
        info.target = c.target;
        info.Draw(owner);
        EXPECT_EQ(GetCurrentRenderTarget2D(), c.expected) << c.mode << " " << int{c.target};
    }
    SetRenderTarget2D(-1);
}

}  // namespace
