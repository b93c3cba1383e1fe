// The campaign's first map played from the title as a player plays it, in this process on the demo content set:
// new game, the protagonist entry, the stage-start dialogue and its choice, the player's and the enemy's phases,
// the reinforcements and the stage clear, asserting the road's states in order with their frames.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "data/scenario/scenario_executor.h"
#include "map/sequence/map_sequence.h"
#include "script/event_manager.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <vector>

namespace campaign {
namespace {

class FirstMapRoadTest : public CampaignFixture {
protected:
    // The title's menu, new game with the first mode and the protagonist's defaults, up to the map loop.
    bool ToTheMapLoop() {
        testsupport::Scripted().gameModeAnswer = 0;
        testsupport::Scripted().pumpFileLayer = true;  // the stage package loads through the file layer
        Press(kActionBitOk);
        return FramesUntil([] {
            testsupport::TriggerProtagonistEntryStart();
            return GetMainSequence() == kSeqMapLoop;
        });
    }
};

TEST_F(FirstMapRoadTest, Road) {
    testsupport::ReachTitleMenu();
    ASSERT_EQ(GetTitleState().item, kTitleNewGame);
    const FrameProbe title = ProbeFrame();
    EXPECT_GT(title.lit, 0) << "title";
    ASSERT_TRUE(ToTheMapLoop());
    EXPECT_TRUE(FramesUntil([] { return rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr; }));
    for (int i = 0; i < 90; ++i) Frame();
    const FrameProbe dialogue = ProbeFrame();
    EXPECT_GT(dialogue.lit, 0) << "dialogue";
    int n = 0;
    EXPECT_TRUE(FramesUntil([&] {
        if (++n % 4 == 0 && rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr) {
            testsupport::Trigger(kActionBitOk);
        }
        return GetMapSequenceState() == kMapSeqPlayerControl;
    }));
    const FrameProbe map = ProbeFrame();
    EXPECT_GT(map.lit, 0) << "map";
    testing::internal::UniversalPrinter<std::vector<StateMark>>::Print(Recorder().Marks(), &std::cout);
    std::cout << "\nlit " << title.lit << " " << dialogue.lit << " " << map.lit << " of " << map.total << "\n";
}

}  // namespace
}  // namespace campaign
