// A new game with the male protagonist, in this process on the demo content set: the protagonist entry's cursor
// goes to him, his route flag starts the game at "001a", whose stage package opens its map as the female route's
// "002a" opens hers (its own crawl in the stage's prologue, the dialogue and the sortie), up to the first player
// phase. The retry screen of a stage that cannot be loaded never shows.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "data/scenario/scenario_start.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "script/events/event_mng.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace campaign::male_route {
namespace {

class MaleRouteRunTest : public CampaignFixture {};

// The map's sides: the player's and the raiders'.
constexpr uint8_t kPlayerSide = 0;
constexpr uint8_t kRaiderSide = 4;

using Cell = std::pair<int32_t, int32_t>;  // x, y

TEST_F(MaleRouteRunTest, HisNewGameOpensTheFirstMapOfHisRouteUpToThePlayerPhase) {
    ASSERT_TRUE(ReachTitleMenu());
    // Up to the map loop; a stage package that cannot be loaded would stop at the retry screen instead.
    ASSERT_TRUE(StartNewGame(testsupport::kMaleProtagonistColumn))
        << (IsRetryScreenShowing() ? "the retry screen shows: no stage package" : "the map loop was not reached");
    EXPECT_NE(GameFlagGet(67), 0) << "the male protagonist sets his route flag";
    const GameProgress& progress = GetGameProgress();
    EXPECT_EQ(std::string(progress.currentScenario, strnlen(progress.currentScenario, 8)), "001a");
    ASSERT_STREQ(GetEventManager()->stageId(), "001a");

    // The stage's own crawl, then the dialogues and the sortie (every squad launched) up to the player's control.
    std::string prologueTitle;
    ASSERT_TRUE(SkipPrologue(&prologueTitle)) << "the stage's prologue was not entered and skipped";
    EXPECT_EQ(prologueTitle, "The Gate at Harrow Ford");
    bool retryShown = false;
    ASSERT_TRUE(ReadDialoguesUntil([&retryShown] {
        retryShown = retryShown || IsRetryScreenShowing();
        return PlayerControl();
    })) << "no player phase on the male route's first map";
    EXPECT_FALSE(retryShown);
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);

    // Three player squads, the hero's on his start cell; the four raiders on theirs.
    int players = 0;
    Cell hero{-1, -1};
    std::vector<Cell> raiders;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const Cell cell{tag->State().x, tag->State().y};
        if (tag->State().side == kRaiderSide) raiders.push_back(cell);
        if (tag->State().side != kPlayerSide) continue;
        ++players;
        if (tag->Unit() != nullptr &&
            vela::mt::Coordinator::GetPilotId(tag->Unit()) == contentkit::kDemoHeroPilotId) {
            hero = cell;
        }
    }
    EXPECT_EQ(players, 3);
    EXPECT_EQ(hero, (Cell{3, 12}));
    EXPECT_EQ(raiders, (std::vector<Cell>{{18, 6}, {8, 12}, {9, 9}, {10, 11}}));
}

}  // namespace
}  // namespace campaign::male_route
