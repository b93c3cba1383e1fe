// The demo stage's story demo played to its end by the scenario executor under scripted input: its lines wait for
// "Ok", its effects, waits, voice and music pass, its choice is answered with "Down" and "Ok", command 47 sets the
// game flag of the option chosen, and its section end shows the world map (the demo's animations) until "Ok".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/script_engine.h"
#include "data/providers/script_engines.h"
#include "dialogue/speaker_scene_reset.h"
#include "dialogue/backgrounds/bg_drawer.h"
#include "dialogue/demo_stage_scenes.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "dialogue/scripted_input.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "intermission/records/world_map_screen.h"
#include "encyclopedia/entries/seen_bits.h"
#include "data/lua/event_skip.h"
#include "app/files/stage_package.h"
#include "support/effect_data.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

namespace demo_story_test {

using testsupport::ActionBit;
using testsupport::PressActions;

// Pictures read at once and made into textures (the fetcher and the textures have tests of their own).
class InstantPictures final : public BackgroundPictures {
public:
    bool RequestPicture(int32_t id) override {
        requested.push_back(id);
        return true;
    }
    bool IsReadFinished() override { return true; }
    void CopyRead() override {}
    const uint8_t* LoadedData() override { return data_; }
    uint64_t LoadedSize() override { return sizeof data_; }
    bool MakeTexture(const uint8_t*, uint64_t) override { return true; }
    void DrawTexture(float, float, float, float, float) override {}
    void ReleaseTexture() override {}

    std::vector<int32_t> requested;

private:
    uint8_t data_[4] = {};
};

class DemoStoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ASSERT_TRUE(testsupport::WriteDemoStageScripts(world_.DataPath()));
        ASSERT_NO_FATAL_FAILURE(testsupport::CopyDemoLuaUtility(world_.DataPath()));
        SetBackgroundPictures(&pictures_);
    }
    void TearDown() override {
        DestroyWorldMap();
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        Reset();
        SetBackgroundPictures(nullptr);
    }
    // The demo's world-map animations written beside the stage scripts and their archive opened.
    void UseDemoWorldMapEffects() {
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::ifstream file(std::string(source) + "/content/demo/effects/world_map.txt");
        ASSERT_TRUE(file.good());
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        ASSERT_TRUE(testsupport::WriteEffectArchives(text.str(), world_.DataPath(), error)) << error;
        LoadEffectArchive();
    }
    static void Reset() { testsupport::ResetDemoScene(); }

    testsupport::World world_;
    InstantPictures pictures_;
};

TEST_F(DemoStoryTest, TheStoryDemoPlaysToItsEndAndItsChoiceSetsTheFlagOfTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(UseDemoWorldMapEffects());
    rask::mt::ScenarioExecutor& executor = *rask::mt::ScenarioExecutor::Instance();
    const rask::mt::ScenarioRequest request{"002a", 0, 2, 1};
    ASSERT_TRUE(executor.Step(request));
    ASSERT_TRUE(testsupport::PumpStagePackages());

    // "Ok" every tenth frame (lines, the voice); at the choice "Down" until the cursor is on the second row, then
    // "Ok". No sound device here, so music is refused and never starts: once the music command has waited 30 frames,
    // the event skip's answers (a request is taken and music counts as playing while it runs) let it pass.
    std::vector<int32_t> seen;
    int musicFrames = 0;
    int32_t worldMapShown = -1;
    int frame = 0;
    for (; frame < 5000; ++frame) {
        const CScriptEngine* engine = GetSDemoScriptEngine();
        const EvSrcRecord* current = engine != nullptr ? CEvSrcDataManager::Instance()->Current() : nullptr;
        const int32_t type = EvSrcTypeOf(current);
        if (current != nullptr && (seen.empty() || seen.back() != type)) seen.push_back(type);
        uint64_t input = frame % 10 == 0 ? ActionBit(kActionOk) : 0;
        if (type == kEvSrcChoice && GetChoiceState().cursor == 0) input = frame % 10 == 0 ? ActionBit(kActionDown) : 0;
        if (const WorldMapManager* map = GetWorldMapScreen()) worldMapShown = map->captionIndex;
        PressActions(input);
        LoadEffectPackagesNow();
        DrawScreenFade();
        if (type == kEvSrcMusic && ++musicFrames == 30) StartEventSkip();
        const bool running = executor.Step(request);
        const int32_t after = EvSrcTypeOf(CEvSrcDataManager::Instance()->Current());
        if (type == kEvSrcMusic && after != kEvSrcMusic) ClearEventSkip();
        if (!running) break;
    }
    EXPECT_LT(frame, 5000) << "the demo ended; last type " << (seen.empty() ? -1 : seen.back());
    const std::vector<int32_t> shown = {kEvSrcLine, kEvSrcBackground, kEvSrcShowBackground, kEvSrcColourFilterOn,
                                        kEvSrcVibration, kEvSrcStopVibration, kEvSrcColourFilterOff,
                                        kEvSrcFadeOutBlack, kEvSrcFadeInBlack, kEvSrcFadeOutWhite, kEvSrcFadeInWhite,
                                        kEvSrcFadeOutRed, kEvSrcFadeInRed, kEvSrcFlashWhite, kEvSrcFlashDark,
                                        kEvSrcFlashRed, kEvSrcTimerWaitFirm, kEvSrcMusic, kEvSrcVoice, kEvSrcLine,
                                        kEvSrcChoice, kEvSrcApplyChoice, kEvSrcStopMusic, kEvSrcSectionEnd,
                                        kEvSrcEnd};
    EXPECT_EQ(seen, shown);
    EXPECT_EQ(musicFrames, 31) << "the music command waited for its music";
    EXPECT_FALSE(GameFlagGet(20));
    EXPECT_TRUE(GameFlagGet(21)) << "the second option";
    EXPECT_FALSE(GameFlagGet(22));
    EXPECT_EQ(pictures_.requested, std::vector<int32_t>{1}) << "the background of command 16";
    EXPECT_EQ(worldMapShown, 5) << "the section end showed location 5";
    EXPECT_EQ(GetWorldMapScreen(), nullptr) << "closed by Ok before the demo went on";
}

}  // namespace demo_story_test
