// The road a new player walks, played by keys from the game program's first frame: the boot, the title and its terms,
// a new game, the mode, the protagonist with a typed family name and nickname, the first map played until no raider
// is left on it, its clear, the intermission, the second map to its clear and back to the title, and the load of the
// map save made on the way. Two processes get the same keys in lockstep; every step checks that both told the same
// traces on the same frames.
#include "road/road_game.h"
#include "road/road_intermission.h"
#include "road/road_steps.h"

#include "base/main_sequence_state.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace road {
namespace {

using StateFrames = std::vector<std::pair<int32_t, int64_t>>;

// The main-sequence states of a stretch with the frames they were told in, for the run's log.
void PrintStates(const char* stretch, const StateFrames& states) {
    for (const auto& [state, frame] : states) {
        std::printf("%s: main state %d at frame %lld\n", stretch, state, static_cast<long long>(frame));
    }
}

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

    // The clear: Return on the last raider's result pages; the soft reset, the bonus check (the content scan first,
    // whose add-on mount waits for its threads) and the intermission's preparation run without a key, each from the
    // frame the keys decide, in both games alike.
    const std::size_t clearFrom = games.Trace().size();
    PlayClearToIntermission(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const StateFrames clear = games.MainStatesSince(clearFrom);
    PrintStates("clear", clear);
    EXPECT_EQ(clear, (StateFrames{{kSeqSoftReset, 17035},
                                  {kSeqBonusCheckReset, 17044},
                                  {kSeqBonusCheck, 17045},
                                  {kSeqIntermissionPrepare, 17057},
                                  {kSeqIntermissionWait, 17058},
                                  {kSeqTopScene, 17065}}));

    // The intermission: unit development, the shop, the library's encyclopedia, a new save into the second slot, then
    // the next scenario; both games wrote the same files.
    const std::size_t intermissionFrom = games.Trace().size();
    PlayIntermission(games, "SLOT02");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const StateFrames next = games.MainStatesSince(intermissionFrom);
    PrintStates("next", next);
    EXPECT_EQ(next, (StateFrames{{kSeqNextScenarioStart, 18491},
                                 {kSeqNextScenarioLoad, 18492},
                                 {kSeqEnterGame, 18504},
                                 {kSeqMapLoop, 18505}}));
    std::vector<std::string> files;
    for (const auto& [name, digest] : games.SaveDigests()) files.push_back(name);
    EXPECT_NE(std::find(files.begin(), files.end(), "DUNA/Saves/SLOT02/STAGE.BIN"), files.end());

    // The second map to its clear and back to the title, then the title's load of the map save made on the first
    // map's second turn, played on.
    PlaySecondMapToClearAndLoad(games, "SLOT01", MapAtSave(games.Trace(), "SLOT01"));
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

// A game whose frame waits for its next key still takes the desktop's quit request (a closed window, SIGTERM): it
// ends cleanly instead of waiting on.
TEST(RoadQuitTest, AGameWaitingForItsNextKeyEndsOnTheDesktopsQuitRequest) {
    RoadGames games;
    ASSERT_TRUE(games.Start());
    ASSERT_TRUE(games.Send({"wait 30"}));
    EXPECT_TRUE(games.Quit());
}

}  // namespace
}  // namespace road
