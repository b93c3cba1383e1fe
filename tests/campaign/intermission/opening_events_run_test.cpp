// The factory's opening events on the demo content with scripted input. The operator joins the roster on the first
// map (a stage's entry table); the first stage is cleared into its intermission, which introduces nobody (its
// scenario's mode), and left for the second map, whose clear leads to an intermission that does. There the operator
// is made an ace the way a battle makes one (kill rank 1 from 60 kills), and the factory's buy entry is chosen: her
// introduction is played from the demo package "500" (scene = her introduction number) and waits for its line to be
// read on with Ok, the scenario's factory script is started after it, and the shop opens. The next buy entry plays
// neither again.
#include "campaign/intermission/intermission_walk.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/scenario/scenario_executor.h"
#include "rules/providers/im_flags.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/opening_events.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "data/event_manager.h"
#include "script/script_messages.h"
#include "support/scripted_services.h"
#include "unitdev/sortie/sortie_flow.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <vector>

namespace campaign {
namespace {

constexpr int32_t kOpeningFactoryItem = 3;
constexpr int32_t kOpeningShopPhase = 23;
constexpr int32_t kOpeningEventsPhase = 22;
constexpr int32_t kStoryDemoKind = 2;  // the message request kind of a story demo
// The operator's unit entered into the roster as a stage's entry table enters a new unit (she is a regular of the
// player's side: her pilot and robot rows carry the regular flags).
constexpr const char* kOperatorJoins =
    "SC_PLAYER_ENTRY({\"100\", 0, 8, 0,\n"
    "  \"NEW_ENTRY\", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,\n"
    "    -1, 0, \"RB_FIXED\", \"PL_FIXED\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})\n";

// What the opening showed frame by frame, from the buy entry's Ok to the shop.
struct OpeningRecord {
    std::vector<int32_t> package500Scenes;
    int64_t firstIntroFrame = -1;
    int64_t lastIntroFrame = -1;
    int64_t firstScriptFrame = -1;  // the first frame, outside the introductions, with an event running
    int32_t endPhase = -1;
};

class OpeningEventsRunTest : public IntermissionFixture {
protected:
    // The first unit of the roster (the top window's list) whose pilot is `pilotId`.
    static vela::mt::Coordinator* UnitOfPilot(int32_t pilotId) {
        CoordinatorListMng units;
        CollectUnitsByMask(GetMainUnitList(), units, kImTopUnitMask, nullptr);
        for (int32_t i = 0; i < units.Count(); ++i) {
            auto* unit = static_cast<vela::mt::Coordinator*>(units.GetAt(i));
            if (vela::mt::Coordinator::GetPilotId(unit) == pilotId) return unit;
        }
        return nullptr;
    }

    // The factory's buy entry chosen (once the menu's music has started); frames until the phase leaves the
    // opening events, Ok pressed every sixth frame while they run. The event layer is only looked at, never stepped.
    OpeningRecord BuyEntry() {
        OpeningRecord record;
        EXPECT_TRUE(FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }, kImMusicStartLimit));
        EXPECT_TRUE(MoveMenuCursorTo(kOpeningFactoryItem));
        PressFor(kActionBitOk, 20);
        testsupport::Trigger(kActionBitOk);
        testsupport::Trigger(kActionBitAnyInput);
        int64_t n = 0;
        const bool left = FramesUntil(
            [&] {
                ++n;
                const MessageCommandView view = GetMessageCommandView();
                if (n % 6 == 0 && ImTopScene::State().currentPhase == kOpeningEventsPhase) {
                    testsupport::Trigger(kActionBitOk);
                }
                const char* running = rask::mt::ScenarioExecutor::Instance()->GetScriptName();
                const bool intro = running != nullptr && std::strcmp(running, "500") == 0 && view.kind == kStoryDemoKind;
                if (intro) {
                    if (record.package500Scenes.empty() || record.package500Scenes.back() != view.scene) {
                        record.package500Scenes.push_back(view.scene);
                    }
                    record.lastIntroFrame = n;
                    if (record.firstIntroFrame < 0) record.firstIntroFrame = n;
                } else if (record.firstScriptFrame < 0 && IsEventRunning()) {
                    record.firstScriptFrame = n;
                }
                const int32_t phase = ImTopScene::State().currentPhase;
                return n > 2 && phase != kOpeningEventsPhase && phase != kImPhaseMenu;
            },
            kImStepLimit);
        EXPECT_TRUE(left) << "the opening events never ended, phase " << ImTopScene::State().currentPhase;
        record.endPhase = ImTopScene::State().currentPhase;
        return record;
    }
};

TEST_F(OpeningEventsRunTest, AnAcesIntroductionPlaysFromPackage500ThenTheFactoryScriptRunsAndTheShopOpens) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    lua_State* lua = GetEventLuaState();
    ASSERT_NE(lua, nullptr);
    ASSERT_EQ(luaL_dostring(lua, kOperatorJoins), 0) << lua_tostring(lua, -1);
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
    // The first stage's intermission introduces nobody: on to the second map.
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());
    PressFor(kActionBitCancel, 4);
    testsupport::Trigger(kActionBitOk);
    // The second map prepares its sortie first: both squads marked and launched.
    ASSERT_TRUE(RunUntil([] { return GetSortieFlowContext() != nullptr; }, kImStepLimit)) << "no sortie preparation";
    ASSERT_TRUE(PassSortiePreparation());
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqMapLoop && PlayerControl(); }, kImStepLimit))
        << "no player phase on the second map";
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());

    // The operator joined the roster; nobody is pending before her kills make her an ace.
    EXPECT_FALSE(HasPendingPilotIntro());
    vela::mt::Coordinator* operatorUnit = UnitOfPilot(contentkit::kDemoFixedPilotId);
    ASSERT_NE(operatorUnit, nullptr) << "the operator is not in the top window's list";
    AddKillCount(operatorUnit->pilot, 60, 0);
    ASSERT_TRUE(HasKillRank(operatorUnit->pilot));
    EXPECT_TRUE(HasPendingPilotIntro());
    EXPECT_FALSE(IsImOpeningDone());

    const OpeningRecord first = BuyEntry();
    // Her introduction (scene 1 of package "500") runs until its line is read on, then the factory script starts.
    EXPECT_EQ(first.package500Scenes, std::vector<int32_t>{1});
    EXPECT_GT(first.lastIntroFrame - first.firstIntroFrame, 6) << "the scene waited for its line to be read";
    EXPECT_GT(first.firstScriptFrame, first.lastIntroFrame) << "the factory script after the introduction";
    EXPECT_EQ(first.endPhase, kOpeningShopPhase);
    EXPECT_TRUE(IsImOpeningDone());
    // Her row's bit is set (her row shares it with nobody).
    EXPECT_TRUE(IsPilotIntroMet(1));
    EXPECT_FALSE(IsPilotIntroMet(2));
    EXPECT_FALSE(HasPendingPilotIntro());

    // Back to the menu and into the shop again: neither the introduction nor the script comes again.
    ASSERT_TRUE(BackToMenu());
    const OpeningRecord second = BuyEntry();
    EXPECT_TRUE(second.package500Scenes.empty());
    EXPECT_EQ(second.firstScriptFrame, -1);
    EXPECT_EQ(second.endPhase, kOpeningShopPhase);
}

}  // namespace
}  // namespace campaign
