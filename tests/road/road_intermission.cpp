// The stretches of the road after the first map's clear.
#include "road/road_intermission.h"

#include "base/main_sequence_state.h"
#include "intermission/topmenu/top_scene.h"
#include "map/sequence/map_sequence.h"
#include "road/road_steps.h"
#include "save/screens/save_load_session.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace road {
namespace {

constexpr int32_t kPhaseShopBuy = 23;  // the factory's buy entry, after its opening events
constexpr const char* kNewSaveQuestion = "PLAX_IM_STAGE_SAVE_NEWDATA";

int32_t Phase(const Probe& p) { return p.main == kSeqTopScene ? p.Number("IMPHASE") : -1; }
bool AtTopMenu(const Probe& p) { return Phase(p) == kImPhaseMenu && !p.Has(" SAVELOAD "); }

// The top menu's cursor moved to column `x`, row `y` (row 5 holds the way out alone): out of the last row first,
// then across (Right wraps), then down (Down wraps).
void MenuTo(RoadGames& games, int32_t x, int32_t y) {
    for (int n = 0; n < 16; ++n) {
        const auto [cx, cy] = CellOf(games.Last().Field("IMCURSOR"));
        if (cx == x && cy == y) return;
        const char* key = cy == 5 ? "Up" : cx != x ? "Right" : "Down";
        ASSERT_TRUE(games.Press(key, 8));
    }
    FAIL() << "the menu's cursor did not reach " << x << "," << y << ": " << games.Last().line;
}

// With the slot list open: Down until the slot `folder` is under the cursor.
void ListSlot(RoadGames& games, const std::string& folder) {
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Number("SAVELOAD") == kSessionList; }, 600))
        << games.Tail();
    ASSERT_TRUE(games.PressUntil("Down", [&folder](const Probe& p) { return p.Field("FOLDER") == folder; }, 9, 10))
        << games.Last().line;
}

// From the slot list: the slot `folder` chosen, yes to the new save, the save written and its notice closed.
void SaveIntoNewSlot(RoadGames& games, const std::string& folder) {
    ListSlot(games, folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 20));
    EXPECT_EQ(games.Last().Field("QUESTION"), kNewSaveQuestion) << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Number("NOTICE") == 1; }, 1200)) << games.Tail();
    ASSERT_TRUE(games.Press("Return", 40));
}

}  // namespace

void PlayIntermission(RoadGames& games, const std::string& saveFolder) {
    ASSERT_TRUE(games.WaitUntil(AtTopMenu, 1200)) << games.Tail();
    const int32_t money = games.Last().Number("MONEY");
    const int32_t chips = games.Last().Number("CHIPS");
    // The menu itself current: the shop and the library come back to the menu's phase with the sub-menu they were
    // opened from still current, whose arrows move its entries and not the menu's cursor; Escape closes it.
    const auto menuCurrent = [](const Probe& p) { return AtTopMenu(p) && p.Number("IMWINDOW") == 1; };

    // Unit development: the upgrade list (column 1, row 1), the hero's row (its first), his Vanguard's HP two
    // levels up, from 3000 to 3000 + 2 x 350 for 600 credits; back to the list and the menu.
    MenuTo(games, 1, 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_EQ(Phase(games.Last()), kPhaseUpgradeList) << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 40));
    ASSERT_EQ(Phase(games.Last()), kPhaseUpgradeScene) << games.Last().line;
    EXPECT_EQ(games.Last().Field("UPGRADE"), "Vanguard");
    EXPECT_EQ(games.Last().Number("HPLEVEL"), 0);
    EXPECT_EQ(games.Last().Number("MAXHP"), 3000);
    Keys(games, {"Right", "Right", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Number("HPLEVEL"), 2) << games.Last().line;
    EXPECT_EQ(games.Last().Number("MAXHP"), 3700);
    EXPECT_EQ(games.Last().Number("MONEY"), money - 600);
    ASSERT_TRUE(games.Press("Escape", 30));
    EXPECT_EQ(Phase(games.Last()), kPhaseUpgradeList) << games.Last().line;
    ASSERT_TRUE(games.PressUntil("Escape", menuCurrent, 3, 40)) << games.Last().line;

    // The shop: the factory (column 0, row 3), its buy entry; its opening events, then the buy list on the first
    // product the first map's clear made available, bought for 800 chips (the question, yes, the notice).
    MenuTo(games, 0, 3);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return Phase(p) == kPhaseShopBuy; }, 1200)) << games.Tail();
    EXPECT_EQ(games.Last().Field("BOUGHT"), "0") << games.Last().line;
    Keys(games, {"Return", "Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("BOUGHT"), "1") << games.Last().line;
    EXPECT_EQ(games.Last().Number("CHIPS"), chips - 800);
    ASSERT_TRUE(games.PressUntil("Escape", menuCurrent, 4, 40)) << games.Last().line;

    // The encyclopedia: the system menu (column 2, row 1), its library entry, the library's robot encyclopedia on
    // its index, the entry at the cursor (the hero's Vanguard) read; back out to the menu.
    MenuTo(games, 2, 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Keys(games, {"Return", "Down"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_EQ(Phase(games.Last()), kPhaseSystemLibrary) << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Number("LAYERS") == 1; }, 600)) << games.Tail();
    EXPECT_EQ(games.Last().Field("ENCY"), "3") << "the intermission library's encyclopedia";
    // The index takes keys once its switch fade is over, some frames after it shows: Return until the entry opens.
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Number("LAYERS") == 2; }, 10, 30))
        << games.Tail();
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Number("READY") == 1; }, 600)) << games.Tail();
    EXPECT_EQ(games.Last().Number("LAYERS"), 2);
    EXPECT_EQ(games.Last().Field("DESC"), "Vanguard");
    ASSERT_TRUE(games.PressUntil("Escape", menuCurrent, 6, 60)) << games.Last().line;

    // The save item (column 2, row 3): a new save into the slot.
    MenuTo(games, 2, 3);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    SaveIntoNewSlot(games, saveFolder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.WaitUntil(AtTopMenu, 600)) << games.Tail();
    EXPECT_EQ(games.Last().Number("MONEY"), money - 600) << "the save leaves the funds";

    // Next Scenario: Escape puts the cursor on the way out, Return leaves for the next scenario's map loop.
    const std::size_t leaveFrom = games.Trace().size();
    ASSERT_TRUE(games.Press("Escape", 10));
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.main != kSeqTopScene; }, 5, 30));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqMapLoop; }, 1200)) << games.Tail();
    EXPECT_TRUE(HasLine(games.Trace(), "MAIN SEQUENCE STATE 49 ", leaveFrom)) << "not left for the next scenario";
}

void PlaySecondMap(RoadGames& games) {
    // The opening talk at nightfall.
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" TALK "); }, 1200, 20)) << games.Tail();
    EXPECT_EQ(games.Last().Field("TALK"), "Mira「Night falls over the straits.」");
    ASSERT_TRUE(games.Press("Return", 60));
    EXPECT_TRUE(games.Last().Field("TALK").find("「Then we hold the shore until dawn.」") != std::string::npos)
        << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 60));

    // The sortie of the hero's, the gunner's and the Shift's squads into the player's corner, against two raiders.
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" SORTIE 0 "); }, 1200)) << games.Tail();
    EXPECT_EQ(games.Last().Field("CELLS"), "|16,5 19,8");
    ASSERT_TRUE(games.Press("Return", 40));
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Field("MARKED") == "3"; }, 3, 40));
    ASSERT_TRUE(games.Press("Return", 40));
    ASSERT_TRUE(games.WaitUntil(PlayerControl, 1200)) << games.Tail();
    EXPECT_EQ(games.Last().Field("SQUADS"), "3/2");
    EXPECT_EQ(games.Last().Field("CELLS"), "4,11 4,12 3,12|16,5 19,8");
    EXPECT_EQ(games.Last().Field("CURSOR"), "4,11");
}

Probe QuickSave(RoadGames& games, const std::string& folder) {
    const Probe saved = games.Last();
    [&] {
        ASSERT_TRUE(PlayerControl(saved)) << saved.line;
        ASSERT_TRUE(games.Press("Return", 20));
        ASSERT_EQ(games.Last().Field("MENU"), "0") << games.Last().line << " (the map menu)";
        ASSERT_TRUE(games.PressUntil("Up", [](const Probe& p) { return p.Field("AT") == "Quick Save"; }, 8, 10));
        // Quick Save asks first (its window over the menu); yes opens the slot list.
        ASSERT_TRUE(games.Press("Return", 60));
        ASSERT_TRUE(games.Last().Field("WINDOWS").ends_with(" 9")) << games.Last().line;
        ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Has(" SAVELOAD "); }, 2, 60))
            << games.Last().line;
        SaveIntoNewSlot(games, folder);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(games.WaitUntil(PlayerControl, 600)) << games.Tail();
        EXPECT_EQ(games.Last().Field("CELLS"), saved.Field("CELLS"));
    }();
    return saved;
}

void LoadFromTitle(RoadGames& games, const std::string& folder) {
    ASSERT_TRUE(games.PressUntil("Right", [](const Probe& p) { return p.Number("ITEM") == 1; }, 6, 30))
        << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 90));
    ListSlot(games, folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::size_t loadFrom = games.Trace().size();
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqMapLoop || p.main == kSeqTopScene; }, 1200))
        << games.Tail();
    // The load goes through the soft reset and the image's application into the map loop (a map save) or the
    // intermission (a save made there).
    EXPECT_TRUE(HasLine(games.Trace(), "MAIN SEQUENCE STATE 27 ", loadFrom)) << games.Tail();
}

void LoadAndPlayOn(RoadGames& games, const std::string& folder, const Probe& saved) {
    LoadFromTitle(games, folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The map as saved: the save was taken from the map menu, which a load opens again; Escape closes it.
    ASSERT_TRUE(games.PressUntil("Escape", PlayerControl, 4, 30)) << games.Tail();
    EXPECT_EQ(games.Last().Field("TURN"), saved.Field("TURN"));
    EXPECT_EQ(games.Last().Field("SQUADS"), saved.Field("SQUADS"));
    EXPECT_EQ(games.Last().Field("CELLS"), saved.Field("CELLS"));

    // Input after the load: the cursor onto the first player squad, its menu, Move one cell east and Wait.
    const std::string cells = saved.Field("CELLS");
    const auto first = CellOf(cells.substr(0, cells.find(' ')));
    CursorTo(games, first.x, first.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(games.Last().Has(" UNIT [")) << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_EQ(games.Last().Field("ITEMS").rfind("Move|", 0), 0u) << games.Last().line;
    Keys(games, {"Return", "Right+Down", "Return"}, 30);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string moved = std::to_string(first.x + 1) + "," + std::to_string(first.y);
    EXPECT_EQ(games.Last().Field("CELLS").rfind(moved + " ", 0), 0u) << games.Last().line;
    ASSERT_TRUE(games.PressUntil("Down", [](const Probe& p) { return p.Field("AT") == "Wait"; }, 6, 10))
        << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 30));
    ReadOnToPlayerControl(games);
}

}  // namespace road
