// The road's stretches after the first map that a player reaches without it: the demo's ready save (the first map
// as it opens) copied into the game's storage and loaded from the title, its sortie, a Quick Save from the map menu;
// then the game started again and that map save loaded from the title and played on, by keys, in two processes in
// lockstep. The demo ships no save later on the road (before the next scenario), so the intermission's and the second
// map's stretches run where the road reaches them after the first map's clear.
#include "road/road_intermission.h"

#include "base/main_sequence_state.h"
#include "road/road_steps.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace road {
namespace {

TEST(RoadIntermissionTest, AMapSaveMadeOnTheWayLoadsFromTheTitleAndPlaysOn) {
    const std::filesystem::path ready = std::filesystem::path(DUN_DEMO_DATA_DIR) / "DUNA" / "Saves" / "SLOT01";
    testsupport::TempDir kept;
    const std::filesystem::path quickSave = std::filesystem::path(kept / "SLOT03");
    Probe saved;
    {
        RoadGames games;
        ASSERT_TRUE(games.Start({ready}));
        ASSERT_TRUE(games.Send({}));
        ReachTitleMenu(games);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        LoadFromTitle(games, "SLOT01");
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        // The ready save stands before the map's sortie: its preparation opens again.
        ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" SORTIE 0 "); }, 1200)) << games.Tail();
        PlaySortie(games);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        // The cursor off the hero's squad onto a free cell, the map menu's Quick Save into a new slot.
        ASSERT_TRUE(games.PressUntil("Right", [](const Probe& p) { return !p.Has(" UNIT ["); }, 4, 20))
            << games.Last().line;
        saved = QuickSave(games, "SLOT03");
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        EXPECT_EQ(saved.Field("TURN"), "0");
        std::filesystem::copy(games.SlotFolder("SLOT03"), quickSave, std::filesystem::copy_options::recursive);
    }

    // The game started again: the title's Load of that slot, the map restored, and the player's hero moves and waits.
    // The terms were accepted on the run that saved (the slot's system data holds it): "Start" opens the menu, its
    // cursor on Continue, as the newest save suggests.
    RoadGames games;
    ASSERT_TRUE(games.Start({quickSave}));
    ASSERT_TRUE(games.Send({}));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqTitle; }, 3000, 50)) << games.Tail();
    ASSERT_TRUE(games.PressUntil("Space", [](const Probe& p) { return p.Number("TITLE") == 4; }, 20, 50))
        << games.Tail();
    EXPECT_FALSE(HasLine(games.Trace(), "TITLE CONSENT"));
    EXPECT_EQ(games.Last().Number("ITEM"), 2) << games.Last().line;
    LoadAndPlayOn(games, "SLOT03", saved);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CELLS"), "4,12 4,10 2,10|18,6 8,12 9,9 10,11") << "the hero moved one cell east";
}

}  // namespace
}  // namespace road
