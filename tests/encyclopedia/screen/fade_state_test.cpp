// The fade questions of the message layer over the 2D layer's screen fade.
#include "data/providers/fade_state.h"

#include <gtest/gtest.h>

#include "draw2d/screen_fade.h"

namespace {

TEST(FadeStateTest, IdleAndHeldFollowTheFadeAndItsKeepFlag) {
    rask::mt::FadeState* fade = rask::mt::FadeState::Instance();
    struct Case {
        int keep;
        bool running;
        bool idle;
        bool held;
    };
    // Started and stopped again gives state 0 with the keep flag of the start.
    for (const Case& c : {Case{0, false, true, false}, Case{1, false, true, true}, Case{1, true, false, false},
                          Case{0, true, false, false}}) {
        StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 10, 0.0f, c.keep);
        if (!c.running) StopScreenFade();
        EXPECT_EQ(fade->IsScreenFadeIdle(), c.idle) << c.keep << c.running;
        EXPECT_EQ(fade->IsScreenFadeHeld(), c.held) << c.keep << c.running;
    }
    // A finished fade (state 2, a fade of 0 frames after its first frame): idle and held only with the keep flag.
    for (const int keep : {0, 1}) {
        StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 0, 0.0f, keep);
        DrawScreenFade();
        ASSERT_EQ(GetScreenFadeState(), kScreenFadeHeld) << keep;
        EXPECT_EQ(fade->IsScreenFadeIdle(), keep == 1) << keep;
        EXPECT_EQ(fade->IsScreenFadeHeld(), keep == 1) << keep;
    }
    StopScreenFade();
    fade->CountDown();
    EXPECT_EQ(fade->Counter(), 0u);
    rask::mt::ReleaseFadeState();
}

}  // namespace
