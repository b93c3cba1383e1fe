// The road a new player walks, played by keys from the game program's first frame: the boot, the title and its terms,
// a new game, the mode, the protagonist with a typed family name and nickname, and on into the first map. Two
// processes get the same keys in lockstep; every step checks that both told the same traces on the same frames.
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

// The first turn: the hero moves next to a raider and attacks it with his rifle, the battle shown by the animated
// scene (switched on in the battle preparation); the gunner fires his mortar at another raider after a move, shown
// by the simplified display; the phase ends from the map menu and the computer's phase plays.
void PlayFirstTurn(RoadGames& games) {
    // The hero's menu on his cell: no Attack before a move.
    ASSERT_TRUE(games.Press("Return", 20));
    EXPECT_EQ(games.Last().Field("MENU"), "7");
    EXPECT_EQ(games.Last().Field("ITEMS"), "Move|Tactics|Land|Use Part|Spirit|Status");
    // Move: four cells east (two arrows together step straight), next to the raider on (8,12).
    Keys(games, {"Return", "Right+Down", "Right+Down", "Right+Down", "Right+Down"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CURSOR"), "7,12");
    ASSERT_TRUE(games.Press("Return", 60));
    EXPECT_EQ(games.Last().Field("CELLS"), "7,12 4,10 2,10|18,6 8,12 9,9 10,11");
    EXPECT_EQ(games.Last().Field("MENU"), "2");
    EXPECT_EQ(games.Last().Field("ITEMS"), "Persuade|Attack|Wait");
    // Attack, the first weapon of the list, the raider: the battle preparation opens on the simplified display.
    Keys(games, {"Down", "Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("TARGETING"), "0") << games.Last().line;
    ASSERT_TRUE(games.Press("Right+Down", 10));
    EXPECT_EQ(games.Last().Field("UNIT"), "Kai Voss/Marauder");
    EXPECT_TRUE(games.Last().Has("HP 3000/3000")) << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 30));
    EXPECT_EQ(games.Last().Field("PREPARE"), "EASY") << games.Last().line;
    // The scene button (two rows down) switches to the animated scene; Space starts the battle.
    Keys(games, {"Down", "Down", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("PREPARE"), "ANIMATED") << games.Last().line;
    const std::size_t battleFrom = games.Trace().size();
    ASSERT_TRUE(games.Press("space", 60));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqMapLoop; }, 3000, 100)) << games.Tail();
    EXPECT_TRUE(HasLine(games.Trace(), "MAIN SEQUENCE STATE 71 ", battleFrom)) << "no battle scene";
    EXPECT_TRUE(HasLine(games.Trace(), "MAIN SEQUENCE STATE 75 ", battleFrom)) << "the battle scene did not end";
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" MENU 3 "); }, 600)) << games.Tail();
    // Back on the map: the raider's answer hurt the hero; he may still act and waits.
    EXPECT_TRUE(games.Last().Has("UNIT [") && games.Last().Has("HP 2667/3000")) << games.Last().line;
    EXPECT_EQ(games.Last().Field("ITEMS"), "Move|Spirit|Wait");
    Keys(games, {"Down", "Down", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ReadOnToPlayerControl(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // The gunner on (4,10): three cells east, Attack after the move; his list opens on the mortar, aimed at the
    // raider on (9,9): the first Return sets the point, the second fires.
    Keys(games, {"Up", "Up", "Left+Up", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("UNIT"), "Dag Holm/Bulwark");
    EXPECT_EQ(games.Last().Field("ITEMS"), "Move|Tactics|Land|Spirit|Status");
    Keys(games, {"Return", "Right+Down", "Right+Down", "Right+Down"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    EXPECT_EQ(games.Last().Field("ITEMS"), "Attack|Wait");
    Keys(games, {"Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("TARGETING"), "1") << games.Last().line;
    Keys(games, {"Right", "Right+Down"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CURSOR"), "9,9");
    const std::size_t mortarFrom = games.Trace().size();
    Keys(games, {"Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(MapState(games.Last()), kMapSeqMapWeapon) << games.Last().line;
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return MapState(p) == kMapSeqResultPages; }, 1200, 20))
        << games.Tail();
    bool easyDisplay = false;
    for (std::size_t i = mortarFrom; i < games.Trace().size(); ++i) {
        easyDisplay = easyDisplay || games.Trace()[i].find(" MAPSEQ 13 ") != std::string::npos;
    }
    EXPECT_TRUE(easyDisplay) << "the mortar's hits were not shown by the simplified display";
    ReadOnToPlayerControl(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::printf("after the gunner: %s\n", games.Last().line.c_str());

    // The phase ends from the map menu (Return on a free cell), its question answered yes; the computer's phase
    // plays (Return reads on what waits for the player) up to the next player phase.
    Keys(games, {"Left+Up", "Left+Up"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CURSOR"), "7,9");
    ASSERT_TRUE(games.Press("Return", 20));
    EXPECT_EQ(games.Last().Field("MENU"), "0") << games.Last().line;
    std::printf("map menu: %s\n", games.Last().line.c_str());
    ASSERT_TRUE(games.PressUntil("Down", [](const Probe& p) { return p.Field("AT") == "End Phase"; }, 8, 10));
    const std::size_t phaseFrom = games.Trace().size();
    Keys(games, {"Return", "Return"}, 30);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ReadOnToPlayerControl(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::printf("next phase: %s\n", games.Last().line.c_str());
    EXPECT_TRUE(HasLine(games.Trace(), "PROBE ", phaseFrom));
    bool enemyPhase = false;
    for (std::size_t i = phaseFrom; i < games.Trace().size(); ++i) {
        enemyPhase = enemyPhase || games.Trace()[i].find(" SIDE 2 ") != std::string::npos;
    }
    EXPECT_TRUE(enemyPhase) << "no computer phase was seen";
    EXPECT_EQ(games.Last().Field("TURN"), "1") << games.Last().line;
}

TEST(RoadTest, APlayersKeysWalkTheRoadTheSameWayInTwoProcesses) {
    RoadGames games;
    StartNewGame(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    PlayOpening(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlaySortie(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlayFirstTurn(games);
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
