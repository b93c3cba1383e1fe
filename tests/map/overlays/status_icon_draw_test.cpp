// The status-icon pass as the 2D layer receives it: each squad's icons in their order, rows, colours and alphas,
// blended by their alpha, and the depth-bias pair around the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw2d/providers/boot_logo.h"
#include "app/flow/game_language.h"
#include "data/records/tag_map_state.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "map/effects/mark_fade.h"
#include "map/map_resources.h"
#include "draw2d/providers/map_loop.h"
#include "map/overlays/status_icon_draw.h"
#include "data/providers/unit_map_effects.h"
#include "support/recording_context_2d.h"
#include "support/map_language_images.h"

namespace {

class StatusIconDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        ResetMapOverlays();
        for (int i = 0; i < 10; ++i) StepMapOverlayColours();  // the pulse at 30
        recorder.Clear();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

uint32_t Grey(uint32_t color) { return color & 0xFFu; }
uint32_t Alpha(uint32_t color) { return color >> 24; }

ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
}

TEST_F(StatusIconDrawTest, DrawsEachIconInOrderBetweenTheDepthBiasPair) {
    StatusIconSprite sprite;
    sprite.x = 3;
    sprite.z = 4;
    sprite.words.supportCount = 2;   // row 1, pulsing
    sprite.words.mode = 1;           // row 0, grey at full alpha
    sprite.words.secondState = 2;    // row 1, bright
    sprite.words.secondBright = 1;
    sprite.words.battleCount = 7;    // row 7, pulsing
    const StatusIconSprite sprites[] = {sprite};
    SetColorOperation2D(0);  // as the map frame leaves it: no blending
    DrawStatusIconPass(sprites);
    draw2d::FlushDraws();
    EXPECT_EQ(GetColorOperation2D(), 0) << "given back";

    struct Expected {
        float vTop;
        uint32_t grey, alpha;
    } const expected[] = {{160, 255, 30}, {0, 128, 255}, {160, 255, 255}, {1120, 255, 30}};
    ASSERT_EQ(recorder.draws.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::vector<Vertex2D>& v = recorder.draws[i].vertices;
        ASSERT_EQ(v.size(), 4u) << "icon " << i;
        EXPECT_FLOAT_EQ(v[0].u, 0) << "icon " << i;
        EXPECT_FLOAT_EQ(v[0].v, expected[i].vTop) << "icon " << i;
        EXPECT_FLOAT_EQ(v[3].u, 192) << "icon " << i;
        EXPECT_FLOAT_EQ(v[3].v, expected[i].vTop + 160) << "icon " << i;
        EXPECT_EQ(Grey(v[0].color), expected[i].grey) << "icon " << i;
        EXPECT_EQ(Alpha(v[0].color), expected[i].alpha) << "icon " << i;
        EXPECT_EQ(recorder.draws[i].blendPreset, kBlendByAlpha) << "the pulsing alpha is seen; icon " << i;
    }
    // Pulled towards the camera for the pass, then back.
    const std::vector<std::string>& calls = recorder.calls;
    const ptrdiff_t biasOn = IndexOf(calls, "bias -0.000100 -0.000050 0.000000");
    const ptrdiff_t biasOff = IndexOf(calls, "bias 0.000000 0.000000 0.000000");
    const ptrdiff_t firstDraw = IndexOf(calls, "draw 3 4");
    ASSERT_LT(biasOn, static_cast<ptrdiff_t>(calls.size()));
    ASSERT_LT(biasOff, static_cast<ptrdiff_t>(calls.size()));
    EXPECT_LT(biasOn, firstDraw);
    EXPECT_GT(biasOff, firstDraw);
}

TEST_F(StatusIconDrawTest, SquadsWithoutIconsAndAnEmptyFrameDrawNothing) {
    StatusIconSprite quiet;
    quiet.words.modeBright = 1;  // a bright flag without its icon
    TagMapState comboState{};
    comboState.pendingAction = 53;
    StatusIconSprite combo;  // the combo mark's step shows nothing of its own here
    combo.mapEffectStep = 53;
    combo.mapState = &comboState;
    const StatusIconSprite sprites[] = {quiet, combo};
    DrawStatusIconPass(sprites);
    draw2d::FlushDraws();
    EXPECT_TRUE(recorder.draws.empty());
    recorder.Clear();
    DrawStatusIconPass({});
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(StatusIconDrawTest, TheEndOfActionStepDrawsTheMarkAfterTheSquadsIcons) {
    // The mark comes from the current language's pack (its mark group), which the first mark drawn loads; the group
    // outlives the test, its textures do not outlive the test's context.
    ASSERT_TRUE(data_.CopyFromDemoSet(DUN_DEMO_DATA_DIR, GetLanguageTexturePackPath(GetLanguageIndex())));
    struct MarksReleased {
        ~MarksReleased() { ReleaseTextureGroup(GetMarkTextureGroup()); }
    } marksReleased;
    ResetMarkFade(4);
    GetMarkFade().alpha = 1.0f;
    GetMarkFade().fadeValue = 180;
    TagMapState state{};
    state.pendingAction = 51;
    StatusIconSprite onlyMark;
    onlyMark.mapEffectStep = 51;
    onlyMark.mapState = &state;
    StatusIconSprite withIcon = onlyMark;
    withIcon.words.battleCount = 3;

    for (const bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "with a battle-count icon" : "no status word");
        recorder.Clear();
        const StatusIconSprite sprites[] = {icon ? withIcon : onlyMark};
        DrawStatusIconPass(sprites);
        draw2d::FlushDraws();
        ASSERT_EQ(recorder.draws.size(), icon ? 2u : 1u);
        if (icon) {
            EXPECT_FLOAT_EQ(recorder.draws[0].vertices[0].v, 3 * 160) << "the icon first";
        }
        const std::vector<Vertex2D>& mark = recorder.draws.back().vertices;
        ASSERT_EQ(mark.size(), 4u);
        EXPECT_FLOAT_EQ(mark[0].v, 4 * 160) << "the fade's digit";
        EXPECT_EQ(Alpha(mark[0].color), 180u) << "the fade value";
        EXPECT_EQ(Grey(mark[0].color), 255u);
    }
    ResetMapEffects();
}

// The sheets are not start-up's: the map view loads the missing ones, a second view keeps those it finds, and a
// language switch loads again only sheets already held.
TEST_F(StatusIconDrawTest, MissingSheetsLoadOnceAndALanguageSwitchReloadsOnlyHeldOnes) {
    ASSERT_TRUE(data_.CopyFromDemoSet(DUN_DEMO_DATA_DIR, GetLanguageTexturePackPath(GetLanguageIndex())));
    struct SheetsReleased {
        ~SheetsReleased() { testsupport::ReleaseMapLanguageImages(); }
    } sheetsReleased;
    auto held = [] { return GetStatusIconSheet(0)->textures != nullptr && GetStatusIconSheet(1)->textures != nullptr; };
    ReleaseTextureGroup(GetStatusIconSheet(0));
    ReleaseTextureGroup(GetStatusIconSheet(1));

    ReloadLanguageImages();
    EXPECT_EQ(GetStatusIconSheet(0)->textures, nullptr) << "a switch before any map view loads nothing";
    EXPECT_EQ(GetStatusIconSheet(1)->textures, nullptr);

    LoadLanguageImages();
    ASSERT_TRUE(held());
    const auto* first = GetStatusIconSheet(0)->textures[0];
    LoadLanguageImages();
    EXPECT_EQ(GetStatusIconSheet(0)->textures[0], first) << "held sheets are not loaded again";

    ReloadLanguageImages();
    EXPECT_TRUE(held()) << "held sheets follow the language at once";

    // One sheet lost (a failed load) is loaded with the other.
    ReleaseTextureGroup(GetStatusIconSheet(1));
    LoadLanguageImages();
    EXPECT_TRUE(held());
}

}  // namespace
