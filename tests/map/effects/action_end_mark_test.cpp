// The end-of-action and combo marks as the 2D layer receives them: one icon quad of the shared fade's digit and
// fade value, only while the squad's step shows a mark.
#include <gtest/gtest.h>

#include "draw2d/providers/boot_logo.h"
#include "app/flow/game_language.h"
#include "data/records/tag_map_state.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/texture_group.h"
#include "map/effects/mark_fade.h"
#include "map/overlays/status_icon_draw.h"
#include "data/providers/unit_map_effects.h"
#include "support/recording_context_2d.h"

namespace {

class ActionEndMarkTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        // The marks come from the current language's pack (its mark group), which the first mark drawn loads.
        ASSERT_TRUE(data_.CopyFromDemoSet(DUN_DEMO_DATA_DIR, GetLanguageTexturePackPath(GetLanguageIndex())));
        recorder.Clear();
    }
    void TearDown() override {
        // The group outlives the test; its textures do not outlive the test's context.
        ReleaseTextureGroup(GetMarkTextureGroup());
        ResetMapEffects();
        Draw2DTest::TearDown();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(ActionEndMarkTest, TheMarkShowsTheFadesDigitAndValueOnlyInTheMarkSteps) {
    ResetMarkFade(2);
    GetMarkFade().alpha = 1.0f;
    GetMarkFade().fadeValue = 200;
    TagMapState state{};
    for (const uint8_t step : {0, 50, 52, 54}) {
        state.pendingAction = step;
        DrawActionEndMark(state);
    }
    draw2d::FlushDraws();
    EXPECT_TRUE(recorder.draws.empty());

    for (const uint8_t step : {51, 53}) {
        SCOPED_TRACE(step);
        recorder.Clear();
        state.pendingAction = step;
        DrawActionEndMark(state);
        draw2d::FlushDraws();
        ASSERT_EQ(recorder.draws.size(), 1u);
        const std::vector<Vertex2D>& v = recorder.draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].v, 320) << "row 2";
        EXPECT_FLOAT_EQ(v[3].v, 480);
        EXPECT_EQ(v[0].color & 0xFFu, 255u) << "not grey";
        EXPECT_EQ(v[0].color >> 24, 200u) << "the fade value";
    }
}

}  // namespace
