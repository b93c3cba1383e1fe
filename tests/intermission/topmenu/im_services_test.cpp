// The intermission background (drawn once per armed frame, colour 2 in the final stage, the effect copy kept only
// for a package that stays loaded) and the effect backdrop's states and variant refusals.
#include "intermission/seams/tac_state.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/im_background.h"
#include "data/providers/im_resources.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "map/overlays/selection_effects.h"
#include "support/effect_data.h"
#include "support/scenario_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Effect 15 (loaded on demand) and the backdrop's effects 252..268, untextured.
std::string ServicesEffectSource() {
    std::string s = "preload 0\neffect 15\nframes 60\nsprite 0-59 0 0 4 4 untextured\n";
    for (int id = 252; id <= 268; ++id) {
        s += "effect " + std::to_string(id) + "\nframes 600\nsprite 0-599 0 0 4 4 untextured\n";
    }
    return s;
}

class ImServicesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::WriteEffectArchives(ServicesEffectSource(), data_.Path(), error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        ResetSelectionEffects();
        EffectBackdrop::Reset();
        SetTacStage(GetTacState(), 0);
        ResetImBackgroundForTest();
        testsupport::SetScenarioTable({testsupport::ScenarioEntry("001a", 0, 1), testsupport::ScenarioEntry("099z", 5, 2)});
    }
    void TearDown() override {
        ResetImBackgroundForTest();
        EffectBackdrop::Reset();
        SetTacStage(GetTacState(), 0);
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        ResetSelectionEffects();
        ResetScenarioTable();
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        Draw2DTest::TearDown();
    }
    static void SetCurrentScenario(const char* id) {
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
    }
    // Pumps the backdrop (loading each package as it is asked for) until it is ready; the frames it took.
    static int PumpUntilReady() {
        for (int frame = 1; frame <= 100; ++frame) {
            EffectBackdrop::Pump();
            LoadEffectPackagesNow();
            if (EffectBackdrop::IsReady()) return frame;
        }
        return -1;
    }
};

TEST_F(ImServicesTest, TheBackgroundDrawsOncePerArmedFrameInTheChosenColour) {
    SetCurrentScenario("001a");
    struct Case {
        int index;
        int expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {9, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ArmIntermissionBackground();
        const int32_t before = GetImBackgroundStats().draws;
        DrawIntermissionBgAt(c.index);
        DrawIntermissionBgAt(1);  // a second scene in the same frame
        DrawIntermissionBg();
        EXPECT_EQ(GetImBackgroundStats().draws, before + 1);
        EXPECT_EQ(GetImBackgroundStats().lastColour, c.expected);
    }
    EXPECT_EQ(GetImBackgroundStats().parity, 0u) << "seven draws: the counter is odd";

    // In the final stage every index draws colour 2.
    SetCurrentScenario("099z");
    for (int index : {0, 1, 3, 7}) {
        ArmIntermissionBackground();
        DrawIntermissionBgAt(index);
        EXPECT_EQ(GetImBackgroundStats().lastColour, 2);
    }
}

TEST_F(ImServicesTest, AnOnDemandBackgroundEffectIsNotKeptOnceItsSlotIsFreed) {
    // Effect 15 is not preloaded here: freeing its slot frees its package, so no copy may draw from it.
    StartIntermissionBackgroundEffect();
    LoadEffectPackagesNow();
    EXPECT_FALSE(GetImBackgroundStats().effectHeld);
    EXPECT_EQ(FindEffectSlotById(15), -1) << "the slot is released either way";
    ArmIntermissionBackground();
    DrawIntermissionBgAt(0);
    EXPECT_EQ(GetImBackgroundStats().draws, 1) << "the quad alone is drawn";
}

TEST_F(ImServicesTest, TheBackdropStartsOnTheTacStageAndRefusesVariantsWhileNotSteady) {
    SetTacStage(GetTacState(), 3);
    EXPECT_EQ(EffectBackdrop::SelectVariant(1), -1) << "idle";
    EXPECT_EQ(EffectBackdrop::Stop(), -1) << "only a ready backdrop stops";
    EXPECT_EQ(EffectBackdrop::Begin(), 0);
    EXPECT_EQ(GetSelectionEffectGroup().selection, 3);
    EXPECT_EQ(EffectBackdrop::Begin(), 2) << "starting";
    EXPECT_EQ(EffectBackdrop::SelectVariant(1), -1) << "starting";
    ASSERT_GT(PumpUntilReady(), 1);
    EXPECT_EQ(EffectBackdrop::Begin(), 1);

    struct Case {
        int32_t variant;
        int32_t result;
    };
    // The variant shown, out of range, then a real change; the next request falls in the transition.
    const Case cases[] = {{3, -1}, {5, -1}, {-1, -1}, {1, 0}, {2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        EXPECT_EQ(EffectBackdrop::SelectVariant(c.variant), c.result);
    }
    EXPECT_EQ(GetTacStage(), 1) << "only the accepted change reaches the TAC stage";
    EXPECT_FALSE(EffectBackdrop::IsSteady());

    EXPECT_EQ(EffectBackdrop::Stop(), 0);
    EXPECT_EQ(EffectBackdrop::Begin(), -1) << "stopping";
    int frames = 0;
    while (EffectBackdrop::GetState() != EffectBackdrop::kIdle && frames < 20) {
        EffectBackdrop::Pump();
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "idle once the five-frame stop countdown ends";
}

}  // namespace
