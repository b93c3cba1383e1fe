// The road of a lost first map, played by keys from the game program's first frame: a new game, the opening and
// the sortie, then the hero's squad sent alone next to the raiders and the phases ended until their attacks shoot it
// down. The loss is the game over: the stage starts again from its repeat point, the sortie preparation, and the map
// comes back as it was at the first launch. Two processes get the same keys in lockstep; every step checks that both
// told the same traces on the same frames.
#include "road/road_game.h"
#include "road/road_steps.h"

#include "base/main_sequence_state.h"
#include "draw2d/providers/map_sequence_states.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace road {
namespace {

// The raiders' phases the hero's squad may stand; it falls in the fifth.
constexpr int kPhaseLimit = 6;

// The hero's squad moves four cells east, next to the raider on (8,12), the nearest squad to every raider, and waits.
void SendTheHeroForward(RoadGames& games) {
    Keys(games, {"Return", "Return", "Right+Down", "Right+Down", "Right+Down", "Right+Down"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    EXPECT_EQ(games.Last().Field("ITEMS"), "Persuade|Attack|Wait");
    Keys(games, {"Down", "Down", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ReadOnToPlayerControl(games);
}

// The phase ends from the map menu, opened on a cell without a squad, its question answered yes.
void EndPhase(RoadGames& games) {
    ASSERT_TRUE(games.PressUntil("Up", [](const Probe& p) { return !p.Has(" UNIT ["); }, 6, 10)) << games.Tail();
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_EQ(games.Last().Field("MENU"), "0") << games.Last().line;
    EXPECT_EQ(games.Last().Field("AT"), "End Phase");
    Keys(games, {"Return", "Return"}, 30);
}

// Return on whatever waits for it during the computer's phase (the defence window, the result pages, a talk) until
// the player has the map again or the map loop is left.
bool ReadOnThroughPhase(RoadGames& games) {
    return games.PressUntil(
        "Return", [](const Probe& p) { return PlayerControl(p) || p.main != kSeqMapLoop; }, 150, 40);
}

// The lead squad's hit points ("LEAD [...] HP <hp>/<max>"), -1 without a lead.
int32_t LeadHp(const Probe& p) {
    const std::size_t at = p.line.find(" LEAD [");
    const std::size_t hp = at == std::string::npos ? at : p.line.find("] HP ", at);
    return hp == std::string::npos ? -1 : static_cast<int32_t>(std::strtol(p.line.c_str() + hp + 5, nullptr, 10));
}

// The main-sequence states told from trace line `from` on, each with its frame.
std::vector<std::pair<int32_t, int64_t>> StatesFrom(const RoadGames& games, std::size_t from) {
    std::vector<std::pair<int32_t, int64_t>> states;
    for (std::size_t i = from; i < games.Trace().size(); ++i) {
        int state = 0;
        long long frame = 0;
        if (std::sscanf(games.Trace()[i].c_str(), "MAIN SEQUENCE STATE %d FRAME %lld", &state, &frame) == 2) {
            states.emplace_back(state, frame);
        }
    }
    return states;
}

TEST(GameOverRoadTest, TheHerosSquadShotDownIsTheGameOverAndTheStageStartsAgainAtItsSortie) {
    RoadGames games;
    StartNewGame(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlayOpening(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlaySortie(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("LEAD"), "Kestrel/Vanguard") << games.Last().line;
    EXPECT_EQ(LeadHp(games.Last()), 3000);

    // The hero's squad alone next to the raiders; the phases end until it falls. While it stands, each of the
    // raiders' phases leaves it fewer hit points and the turn counts on.
    SendTheHeroForward(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CELLS"), "7,12 4,10 2,10|18,6 8,12 9,9 10,11");
    const std::size_t fightFrom = games.Trace().size();
    int32_t hp = LeadHp(games.Last());
    int64_t lastPlayerFrame = games.Last().frame;
    int phases = 0;
    while (games.Last().main == kSeqMapLoop && phases < kPhaseLimit) {
        EndPhase(games);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(ReadOnThroughPhase(games)) << games.Tail();
        ++phases;
        if (games.Last().main != kSeqMapLoop) break;
        std::printf("after phase %d: %s\n", phases, games.Last().line.c_str());
        EXPECT_EQ(games.Last().Number("TURN"), phases) << games.Last().line;
        EXPECT_EQ(games.Last().Field("LEAD"), "Kestrel/Vanguard") << games.Last().line;
        EXPECT_LT(LeadHp(games.Last()), hp) << games.Last().line;
        hp = LeadHp(games.Last());
        lastPlayerFrame = games.Last().frame;
    }
    ASSERT_NE(games.Last().main, kSeqMapLoop) << "the hero's squad stood " << kPhaseLimit << " phases:\n"
                                               << games.Tail();
    EXPECT_EQ(phases, 5);
    EXPECT_GT(hp, 0);

    // In the raiders' fifth phase (turn 4) the game is over: the soft reset, then the same scenario started again
    // and its map loop, at the sortie preparation of turn 0 with no squad placed yet.
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" SORTIE 0 "); }, 1200)) << games.Tail();
    const std::vector<std::pair<int32_t, int64_t>> states = StatesFrom(games, fightFrom);
    std::vector<int32_t> order;
    for (const auto& [state, frame] : states) order.push_back(state);
    EXPECT_EQ(order, (std::vector<int32_t>{kSeqSoftReset, kSeqSameScenarioStart, kSeqSameScenarioLoad, kSeqMapLoop}))
        << games.Tail(60);
    ASSERT_FALSE(states.empty());
    EXPECT_GT(states.front().second, lastPlayerFrame);
    for (std::size_t i = 1; i < states.size(); ++i) EXPECT_GE(states[i].second, states[i - 1].second);
    for (const auto& [state, frame] : states) {
        std::printf("main state %d at frame %lld\n", state, static_cast<long long>(frame));
    }
    const Probe& again = games.Last();
    EXPECT_EQ(MapState(again), kMapSeqPhaseStartMotions) << again.line;
    EXPECT_EQ(again.Field("TURN"), "0");
    EXPECT_EQ(again.Field("SQUADS"), "0/0");
    EXPECT_FALSE(again.Has(" CRAWL ")) << "the prologue played again";

    // The sortie again: the same three squads launch to the map as it was at the first launch, the hero's squad
    // whole again; the player's fourth squad (joined on turn 3) is gone with the rest of the lost turns.
    PlaySortie(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("TURN"), "0");
    EXPECT_EQ(games.Last().Field("LEAD"), "Kestrel/Vanguard") << games.Last().line;
    EXPECT_EQ(LeadHp(games.Last()), 3000);
}

}  // namespace
}  // namespace road
