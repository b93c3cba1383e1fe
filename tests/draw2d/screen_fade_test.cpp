// The screen fade's states and colours, the transition's oscillators, presets and gliding, and one transition frame
// read back from the targets.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/screen_fade.h"

#include <cmath>

namespace draw2dtest {
namespace {

// Alpha follows draws / 30: 0.5 at draw 15 and 1.0 at draw 30, which still counts as running. Draw
// 31 moves to held, and draw 32 separates the two settings: with keep the fade stays held, without
// it the fade turns off.
TEST(ScreenFadeTest, ThirtyFramesToOpaqueBlackThenHeldOrOff) {
    for (const int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        EXPECT_EQ(StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 30, 0.0f, keep), keep);
        for (int frame = 1; frame <= 30; ++frame) {
            DrawScreenFade();
            ASSERT_EQ(GetScreenFadeState(), kScreenFadeRunning) << frame;
            if (frame == 15) {
                EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 0.5f);
            }
        }
        EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 1.0f);
        DrawScreenFade();  // frame 31
        EXPECT_EQ(GetScreenFadeState(), kScreenFadeHeld);
        DrawScreenFade();  // without keep: drawn once more, then off
        EXPECT_EQ(GetScreenFadeState(), keep != 0 ? kScreenFadeHeld : kScreenFadeOff);
        // The last colour stays readable even after the fade has turned itself off.
        EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 1.0f);
        StopScreenFade();
        EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    }
}

// With a length of 0 the first draw goes straight to held, and the target colour is never reached.
TEST(ScreenFadeTest, ZeroFramesStaysAtTheFromColourAndFinishesAtOnce) {
    StartScreenFade(FadeColor{1, 0, 0, 0.25f}, FadeColor{0, 0, 0, 1}, 0, 0.0f, 1);
    DrawScreenFade();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeHeld);
    EXPECT_FLOAT_EQ(GetScreenFadeColor().r, 1.0f);
    EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 0.25f);
    StopScreenFade();
}

TEST(ScreenTransitionTest, OscillatorTurnsAtItsLimits) {
    // The fields are base, value, step and limit. 0.012 + 0.0005 reaches the limit 0.0125, so the
    // step changes sign.
    Oscillator o{0.0f, 0.012f, 0.0005f, 0.0125f};
    StepOscillator(o);
    EXPECT_FLOAT_EQ(o.value, 0.0125f);
    EXPECT_FLOAT_EQ(o.step, -0.0005f);
    // -0.0124 - 0.0005 = -0.0129 passes the lower limit, so the value is clamped to -0.0125 and
    // the step turns positive.
    Oscillator low{0.0f, -0.0124f, -0.0005f, 0.0125f};
    StepOscillator(low);
    EXPECT_FLOAT_EQ(low.value, -0.0125f);
    EXPECT_FLOAT_EQ(low.step, 0.0005f);
    Oscillator still{};
    for (int i = 0; i < 3; ++i) StepOscillator(still);
    EXPECT_EQ(still.value, 0.0f);
}

TEST(ScreenTransitionTest, GlidingFromOneToTwoLandsExactlyOnTheTenthDraw) {
    ResetScreenTransition();
    // A null table selects the built-in presets, the same ones the expected values are read from
    // below.
    SetScreenTransitionTable(nullptr);
    DrawScreenTransition();  // the first draw only captures
    // With a length of 0 the preset takes effect at once, without a draw.
    StartScreenTransition(1, 0);
    // A reference to the live state, so the checks below see what each draw changed.
    ScreenTransition& t = GetScreenTransition();
    EXPECT_EQ(t.current, 1);
    StartScreenTransition(2, 10);
    const TransitionPreset& two = BuiltInTransitionPresets()[2];
    for (int draw = 1; draw <= 10; ++draw) {
        if (draw < 10) {
            // Checked before the draw, so it covers the state after 0 to 8 glide draws.
            EXPECT_NE(t.zoom.base, two.zoomBase) << draw;
        }
        DrawScreenTransition();
    }
    EXPECT_EQ(t.remaining, 0);
    // Compared exactly, not approximately: the last draw must land on the preset's own numbers,
    // with no rounding left over from the gliding.
    EXPECT_EQ(t.zoom.base, two.zoomBase);
    // The sign of the step tells which way the oscillator is moving at the moment, so just its
    // size is compared.
    EXPECT_EQ(std::fabs(t.zoom.step), two.zoomStep);
    EXPECT_EQ(t.zoom.limit, two.zoomLimit);
    EXPECT_EQ(t.alpha.base, two.alphaBase);
    EXPECT_EQ(t.current, 2);
    ResetScreenTransition();
}

TEST(ScreenTransitionTest, TintAndRestingPreset) {
    ResetScreenTransition();
    SetScreenTransitionTable(nullptr);
    ScreenTransition& t = GetScreenTransition();
    DrawScreenTransition();
    // Preset 0 draws nothing even while active: no colour is made.
    t.lastColor = 0;
    DrawScreenTransition();
    EXPECT_EQ(t.lastColor, 0u);
    // Preset 4's constants (0, 255, 255) tint red: colour bytes 255, 0, 0.
    t.SetEntry(4);
    DrawScreenTransition();
    // The mask drops alpha; red sits in the lowest byte and blue in the third.
    EXPECT_EQ(t.lastColor & 0xFFFFFFu, 0x0000FFu);
    // Preset 5 tints green, 6 blue.
    t.SetEntry(5);
    DrawScreenTransition();
    EXPECT_EQ(t.lastColor & 0xFFFFFFu, 0x00FF00u);
    t.SetEntry(6);
    DrawScreenTransition();
    EXPECT_EQ(t.lastColor & 0xFFFFFFu, 0xFF0000u);
    // An index outside the table changes nothing.
    StartScreenTransition(11, 5);
    t.SetEntry(-1);
    EXPECT_EQ(t.current, 6);
    ResetScreenTransition();
    EXPECT_EQ(IsScreenTransitionActive(), 0);
}

// Doubling and a quarter turn take (1, 0) over (2, 0) to (0, 2), and (0, 2) over (0, 4) to (-4,
// 0); z is left alone. The tolerance is needed because the cosine of a float π/2 is not exactly 0.
TEST(ScreenTransitionTest, RotateScaleVertices) {
    Vertex2D v[2] = {{1, 0, 0.5f, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}};
    RotateScaleVertices(v, 2, 2.0f, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(v[0].x, 0.0f, 1e-5);
    EXPECT_NEAR(v[0].y, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(v[0].z, 0.5f);
    EXPECT_NEAR(v[1].x, -4.0f, 1e-5);
    EXPECT_NEAR(v[1].y, 0.0f, 1e-5);
}

// These cases read pixels back from the render targets, so they need the Draw2DTest setup, which
// the plain tests above do without.
class ScreenTransitionPixelTest : public Draw2DTest {};

TEST_F(ScreenTransitionPixelTest, RedTintDrawsTheCapturedPictureOverTheFrame) {
    // The frame: opaque white, captured into target 2 by the first draw.
    SetRenderTarget2D(0);
    ClearRenderTarget2D(255, 255, 255, 255);
    ResetScreenTransition();
    SetScreenTransitionTable(nullptr);
    DrawScreenTransition();
    EXPECT_EQ(TargetPixel(2, kWidth / 2, kHeight / 2)[0], 255);
    // The next frame is black; preset 4 lays the captured white over it tinted red at alpha 192.
    SetRenderTarget2D(0);
    ClearRenderTarget2D(0, 0, 0, 255);
    GetScreenTransition().SetEntry(4);
    DrawScreenTransition();
    const Pixel p = TargetPixel(0, kWidth / 2, kHeight / 2);
    // White tinted red at alpha 192 over black comes to about 192 in red with ordinary alpha
    // blending; the bounds leave room for rounding and filtering.
    EXPECT_GT(p[0], 150);
    EXPECT_LT(p[1], 20);
    EXPECT_LT(p[2], 20);
    ResetScreenTransition();
}

TEST_F(ScreenTransitionPixelTest, FadeDrawsOverTheWholeTarget) {
    SetRenderTarget2D(0);
    ClearRenderTarget2D(255, 255, 255, 255);
    // Both colours are opaque black, so the first of the ten draws already covers fully, and one
    // draw is enough for the check near two opposite corners.
    StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 1}, 10, 0.0f, 0);
    DrawScreenFade();
    StopScreenFade();
    EXPECT_EQ(TargetPixel(0, 1, 1), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, kWidth - 2, kHeight - 2), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace draw2dtest
