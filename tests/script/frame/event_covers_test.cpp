// The event layer's covers: the wall fill the fade commands switch, the skip cover, and their order on screen.
#include <gtest/gtest.h>

#include "draw2d/context2d.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "script/event_layer_frame.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/flow/local_flags.h"
#include "script/frame/event_covers.h"
#include "data/lua/event_skip.h"
#include "support/recording_context_2d.h"
#include "../mapview/script_runner.h"

namespace {

class EventCoversTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        DestroyGLibInstance();  // a 2D library that an earlier test made without this test's drawing context
        Draw2DTest::SetUp();
        SetVirtualScreen(4);
        recorder.Clear();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        SetEventCover(false, 0);
        SetSkipCover(false);
        StopScreenFade();
        draw2d::FlushDraws();  // nothing held for the next test's library
        Draw2DTest::TearDown();
    }
    double Ask(const char* body) {
        runner_.Run(body);
        return runner_.Global("r");
    }

    testsupport::RecordingGraphicsContext2D recorder;
    mapviewtest::ScriptRunner runner_{[] {}};
};

TEST_F(EventCoversTest, WallCommandsSwitchTheEventCoverAndTheSkipCoverDrawsOverIt) {
    EXPECT_EQ(Ask("r = SC_FADE_NOW_FADEOUT()"), 0);
    runner_.Run("SC_FADE_WALL_START(2)");
    EXPECT_TRUE(IsEventCoverOn());
    EXPECT_EQ(GetEventCoverColour(), 0xffffffffu);
    EXPECT_EQ(Ask("r = SC_FADE_NOW_FADEOUT()"), 1);

    SetSkipCover(true);
    DrawEventOverlays();
    draw2d::FlushDraws();  // a held draw reaches the recorder
    ASSERT_EQ(recorder.draws.size(), 2u);
    for (const auto& draw : recorder.draws) ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_EQ(recorder.draws[0].vertices[0].color, 0xffffffffu);  // the white wall first
    EXPECT_EQ(recorder.draws[1].vertices[0].color, 0xff000000u);  // then the opaque black skip cover over it

    runner_.Run("SC_FADE_WALL_STOP()");
    SetSkipCover(false);
    recorder.Clear();
    DrawEventOverlays();
    draw2d::FlushDraws();
    EXPECT_TRUE(recorder.draws.empty());
    EXPECT_EQ(Ask("r = SC_FADE_NOW_FADEOUT()"), 0);
    runner_.Run("SC_FADE_START(0, 1, 0, 1)");  // a held fade counts as faded out too
    DrawScreenFade();
    ASSERT_EQ(GetScreenFadeState(), kScreenFadeHeld);
    EXPECT_EQ(Ask("r = SC_FADE_NOW_FADEOUT()"), 1);

    for (const auto& [colour, argb] : {std::pair{0, 0x00000000u}, {1, 0xff000000u}, {3, 0x80000000u},
                                       {4, 0x00000000u}, {-1, 0x00000000u}}) {
        SetEventCover(true, colour);
        EXPECT_EQ(GetEventCoverColour(), argb) << colour;
    }
}

TEST_F(EventCoversTest, TheStageResetTurnsTheWallOffAndClearsTheLocalFlags) {
    const EventViewRecord saved = GetEventViewRecord();
    SetEventCover(true, 1);
    SetLocalFlag(704 + 5, true);
    GetEventViewRecord().localWork[63] = 9;
    ResetEventState(1);
    EXPECT_FALSE(IsEventCoverOn());
    EXPECT_EQ(GetLocalFlag(704 + 5), 0);
    EXPECT_EQ(GetEventViewRecord().localWork[63], 0);
    GetEventViewRecord() = saved;
}

}  // namespace
