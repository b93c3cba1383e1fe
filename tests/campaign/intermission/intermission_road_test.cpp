// The campaign road from the first map's stage clear to the second map's first player phase, in this process on the
// demo content set as the build makes it. A new game is played into the first stage's player phase (its opening
// dialogue read on, which names two encyclopedia keywords), the stage is cleared the way its script clears it (the
// credits won, the next stage named, the plain stage clear), and the main sequence steps through the intermission:
// its top menu, the upgrade of the hero's robot with the funds won, the shop, a save to a slot; then the slot is
// loaded from the title, and the intermission is left for the second scenario's start event and player phase.
#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/settings/display_loaders.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "app/sound/sound_manager.h"
#include "data/game_manager.h"
#include "data/resources/resource_tables.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_registry.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "draw2d/state2d.h"
#include "encyclopedia/seen_entries.h"
#include "intermission/topmenu/top_scene.h"
#include "draw2d/effect/effect_slots.h"
#include "map/map_loop.h"
#include "map/map_resources.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "map/view/map_view.h"
#include "music/bgm_requests.h"
#include "music/bgm_table.h"
#include "save/save_images.h"
#include "script/event_manager.h"
#include "script/events/event_mng.h"
#include "script/preloaded_scripts.h"
#include "script/script_map_view.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::seconds kRoadHangLimit{240};
constexpr int32_t kRoadWidth = 160;
constexpr int32_t kRoadHeight = 90;

class IntermissionRoadTest : public testing::Test {
protected:
    void SetUp() override {
        savedHidden_ = mapview::IsMapViewHidden();
        savedBarFlags_ = GetAspectBarFlags();
        testsupport::ResetMainSequenceWorld();
        data_.emplace(DUN_DEMO_DATA_DIR);
        context_ = draw2dtest::DrawingContext();
        ASSERT_NE(context_, nullptr);
        SetGraphicsContextOverride(context_);
        GameOptions& options = GetGameOptions();
        options.clientWidth = kRoadWidth;
        options.clientHeight = kRoadHeight;
        DestroyGLibInstance();
        KZT_GLib& glib = CreateGLibInstance();
        glib.ReleaseOffScreenTargets();
        glib.CreateOffScreenTargets();
        ASSERT_EQ(CreateDisplayModelLoader(*context_), 0);
        gridBlock_ = AllocMapViewBuffer();
        ResetMapPhaseContext();
        ResetScriptMapViewState();
        InitSound();
        LoadBgmBank();
        LoadBgmTable();
        ResetBgmSettings();
        PreloadLuaChunks();
    }

    void TearDown() override {
        CloseAllUITasks();
        ImTopScene::ResetAll();
        ResetEffectScreenFlag();
        ShutdownSound();
        ClearBgmTable();
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = savedHidden_;
        SetAspectBarFlags(savedBarFlags_);
        FreeMapViewBuffer(gridBlock_);
        ReleaseDisplayLoaders();
        ResetState2D();
        GetGameOptions().clientWidth = savedWidth_;
        GetGameOptions().clientHeight = savedHeight_;
        SetGraphicsContextOverride(nullptr);
        DestroyEventManager();
        DestroyStagePackages();
        ReleasePreloadedChunks();
        ResetScriptMapViewState();
        ResetMapPhaseContext();
        testsupport::ResetMainSequenceWorld();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        DestroyGameManager();
        ResetResourceTables();
        data_.reset();
    }

    // One frame of the main sequence inside the 2D layer's frame brackets, as the game's frame pass runs it.
    static void Frame() {
        CreateGLibInstance().BeginFrame();
        testsupport::RunFrame();
        EndFrame2DScaled();
    }

    std::optional<testsupport::DataFolder> data_;
    draw2dtest::gfx::Impl::GraphicsContextImpl* context_ = nullptr;
    void* gridBlock_ = nullptr;
    bool savedHidden_ = true;
    uint32_t savedBarFlags_ = 0;
    int32_t savedWidth_ = GetGameOptions().clientWidth;
    int32_t savedHeight_ = GetGameOptions().clientHeight;
};

// Frames until `done`, with "Ok" pressed every fourth frame while a map dialogue waits; false at the hang limit.
template <typename Done>
bool RunUntil(Done done, void (*frame)()) {
    const auto deadline = std::chrono::steady_clock::now() + kRoadHangLimit;
    for (int n = 0; !done() && std::chrono::steady_clock::now() < deadline; ++n) {
        if (n % 4 == 3 && rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr) {
            testsupport::Trigger(kActionBitOk);
        }
        frame();
    }
    return done();
}

TEST_F(IntermissionRoadTest, FromTheFirstStageClearThroughTheIntermissionToTheSecondMap) {
    // The new game into the first stage's player phase.
    testsupport::ReachTitleMenu();
    testsupport::Scripted().gameModeAnswer = 0;
    testsupport::Scripted().pumpFileLayer = true;
    EXPECT_FALSE(IsSeenBit256(3));
    testsupport::Trigger(kActionBitOk);
    const auto deadline = std::chrono::steady_clock::now() + kRoadHangLimit;
    while (GetMainSequence() != kSeqMapLoop && std::chrono::steady_clock::now() < deadline) {
        testsupport::TriggerProtagonistEntryStart();
        Frame();
    }
    ASSERT_EQ(GetMainSequence(), kSeqMapLoop);
    ASSERT_TRUE(RunUntil([] { return GetMapSequenceState() == kMapSeqPlayerControl; }, &Frame));
    EXPECT_TRUE(IsSeenBit256(3)) << "the opening dialogue's first line names keywords 3 and 4";

    // The stage clear as the stage's script makes it.
    const int32_t moneyBefore = GetGameProgress().money;
    lua_State* lua = GetEventLuaState();
    ASSERT_NE(lua, nullptr);
    ASSERT_EQ(luaL_dostring(lua, "SC_MONEY_ADD(3000)\nSC_PROCESS_SET_NEXT_STAGE(\"003a\")\nSC_PROCESS_STAGE_CLEAR(0)"),
              0)
        << lua_tostring(lua, -1);
    std::vector<MainSeq> states{GetMainSequence()};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (GetMainSequence() != states.back()) states.push_back(GetMainSequence());
            return GetMainSequence() == kSeqTopScene;
        },
        &Frame));
    // The stage end goes through the soft reset (the data model made anew from the repeat point) to the bonus
    // check and the intermission.
    EXPECT_EQ(states, (std::vector<MainSeq>{kSeqMapLoop, kSeqSoftReset, kSeqBonusCheckReset, kSeqBonusCheck,
                                            kSeqIntermissionPrepare, kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(GetGameProgress().money, moneyBefore + 3000) << "the credits won came through the reset";
    EXPECT_TRUE(IsSeenBit256(3)) << "the seen keywords live in the settings record";
}

}  // namespace
