// The road a new player walks, played by keys from the game program's first frame: the boot, the title and its terms,
// a new game, the mode, the protagonist with a typed family name and nickname, and the first map played until no
// raider is left on it. Two processes get the same keys in lockstep; every step checks that both told the same traces
// on the same frames.
#include "road/road_game.h"
#include "road/road_steps.h"

#include "base/main_sequence_state.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace road {
namespace {

TEST(RoadTest, APlayersKeysWalkTheRoadTheSameWayInTwoProcesses) {
    RoadGames games;
    StartNewGame(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    PlayOpening(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlaySortie(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlayFirstMapToLastRaider(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    const std::vector<int32_t> states = games.MainStates();
    const std::vector<int32_t> road = {kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection,
                                       kSeqProtagonistEntryCreate, kSeqProtagonistEntry, kSeqFirstScenarioLoad,
                                       kSeqEnterGame, kSeqMapLoop};
    std::size_t at = 0;
    for (int32_t state : states) {
        if (at < road.size() && state == road[at]) ++at;
    }
    EXPECT_EQ(at, road.size()) << "the main sequence missed a state of the road:\n" << games.Tail(60);
    for (int32_t state : road) {
        std::printf("main state %d at frame %lld\n", state, static_cast<long long>(games.FrameOfMainState(state)));
    }
}

}  // namespace
}  // namespace road
