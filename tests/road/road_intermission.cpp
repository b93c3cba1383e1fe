// The stretches of the road after the first map's clear.
#include "road/road_intermission.h"

#include "base/main_sequence_state.h"
#include "intermission/topmenu/top_scene.h"
#include "map/sequence/map_sequence.h"
#include "road/road_steps.h"
#include "save/screens/save_load_session.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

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

// The squads of the probe's CELLS: the player's in their order (the hero, the gunner, the Shift), then the raiders.
struct SquadCells {
    std::vector<Cell> players;
    std::vector<Cell> raiders;
    bool Taken(Cell c) const {
        const auto at = [c](const Cell& s) { return s.x == c.x && s.y == c.y; };
        return std::any_of(players.begin(), players.end(), at) || std::any_of(raiders.begin(), raiders.end(), at);
    }
};

SquadCells ReadSquads(const Probe& p) {
    SquadCells squads;
    const std::string cells = p.Field("CELLS");
    const std::size_t bar = cells.find('|');
    const auto read = [](const std::string& text, std::vector<Cell>& into) {
        std::istringstream words(text);
        for (std::string word; words >> word;) into.push_back(CellOf(word));
    };
    read(cells.substr(0, bar), squads.players);
    if (bar != std::string::npos) read(cells.substr(bar + 1), squads.raiders);
    return squads;
}

int32_t Steps(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The map's land a squad walks on: west of the space's first column, north of the sea's first row.
constexpr int32_t kLandWidth = 18;
constexpr int32_t kLandHeight = 13;
bool OnLand(Cell c) { return c.x >= 0 && c.y >= 0 && c.x < kLandWidth && c.y < kLandHeight; }
// Its plain cells, where a step costs one move: not the hill ((8, 3) to (10, 6)) nor a forest (x + y a multiple of 7).
bool Plain(Cell c) {
    return OnLand(c) && !(c.x >= 8 && c.x <= 10 && c.y >= 3 && c.y <= 6) && (c.x + c.y) % 7 != 0;
}

// The four cells beside `c`, east and west first.
std::vector<Cell> Beside(Cell c) { return {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}}; }

// The steps from `from` to each cell of the land over free plain cells (-1 where none lead).
std::vector<int32_t> Walks(Cell from, const SquadCells& squads) {
    std::vector<int32_t> steps(kLandWidth * kLandHeight, -1);
    std::vector<Cell> open = {from};
    steps[static_cast<std::size_t>(from.y * kLandWidth + from.x)] = 0;
    for (std::size_t at = 0; at < open.size(); ++at) {
        const Cell c = open[at];
        for (const Cell& next : Beside(c)) {
            if (!Plain(next) || squads.Taken(next)) continue;
            int32_t& step = steps[static_cast<std::size_t>(next.y * kLandWidth + next.x)];
            if (step >= 0) continue;
            step = steps[static_cast<std::size_t>(c.y * kLandWidth + c.x)] + 1;
            open.push_back(next);
        }
    }
    return steps;
}

// Down until the open menu's cursor is on `item`.
void MenuItem(RoadGames& games, const std::string& item) {
    ASSERT_TRUE(games.PressUntil("Down", [&item](const Probe& p) { return p.Field("AT") == item; }, 8, 10))
        << "no " << item << " in " << games.Last().line;
}

// The squad on `from` moved to the free cell `to` through its menu's Move; its menu after the move is open.
void MoveSquad(RoadGames& games, Cell from, Cell to) {
    CursorTo(games, from.x, from.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_EQ(games.Last().Field("AT"), "Move") << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 20));
    CursorTo(games, to.x, to.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    const std::string moved = std::to_string(to.x) + "," + std::to_string(to.y);
    ASSERT_NE(games.Last().Field("CELLS").find(moved), std::string::npos) << games.Last().line;
}

// The map waits for the player or has moved on: the player's command, a talk, or the map left.
bool PlayerOrTalk(const Probe& p) { return PlayerControl(p) || p.Has(" TALK ") || p.main != kSeqMapLoop; }

// The squad on `from` moves to `to` and fires its weapon `slot` at the raider on `target`, shown by the simplified
// display; Return reads on what follows (a move after the attack is left for Wait) until the player has the map
// again, or the map has no raider left.
void MoveAndAttack(RoadGames& games, Cell from, Cell to, Cell target, int32_t slot) {
    MoveSquad(games, from, to);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    MenuItem(games, "Attack");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The weapon list opens on the weapon last fired; Up from the mortar to the cannon.
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_TRUE(games.Press("Return", 20));
    for (int n = 0; n < 3 && games.Last().Number("TARGETING") != slot; ++n) {
        Keys(games, {"Escape", "Up", "Return"}, 20);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    ASSERT_EQ(games.Last().Number("TARGETING"), slot) << games.Last().line;
    CursorTo(games, target.x, target.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 30));
    if (games.Last().Field("PREPARE") == "ANIMATED") Keys(games, {"Down", "Down", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(games.Last().Field("PREPARE"), "EASY") << games.Last().line;
    ASSERT_TRUE(games.Press("space", 60));
    // A squad that may still move after its attack has its menu open again (Move|Spirit|Wait): it waits.
    const auto waitsOnMenu = [](const Probe& p) { return p.Field("ITEMS").ends_with("Wait"); };
    const auto settled = [&waitsOnMenu](const Probe& p) {
        return PlayerOrTalk(p) || waitsOnMenu(p) || ReadSquads(p).raiders.empty();
    };
    ASSERT_TRUE(games.PressUntil("Return", settled, 60, 40)) << games.Tail();
    if (waitsOnMenu(games.Last())) {
        MenuItem(games, "Wait");
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(games.Press("Return", 30));
        ASSERT_TRUE(games.PressUntil("Return", PlayerOrTalk, 20, 40)) << games.Tail();
    }
}

// The player's phase ended from the map menu on a free cell beside the gunner, its question answered yes; the
// computer's phase plays (Return reads on what waits for the player) up to the next player phase or a talk.
void EndPlayerPhase(RoadGames& games) {
    const SquadCells squads = ReadSquads(games.Last());
    ASSERT_GE(squads.players.size(), 2u) << games.Last().line;
    Cell free{-1, -1};
    for (const Cell& c : Beside(squads.players[1])) {
        if (free.x < 0 && Plain(c) && !squads.Taken(c)) free = c;
    }
    ASSERT_GE(free.x, 0) << games.Last().line;
    CursorTo(games, free.x, free.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_EQ(games.Last().Field("MENU"), "0") << games.Last().line << " (the map menu)";
    MenuItem(games, "End Phase");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Keys(games, {"Return", "Return"}, 30);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.PressUntil("Return", PlayerOrTalk, 100, 40)) << games.Tail();
}

// One squad's turn: from `from`, next to the raider it reaches first and its weapon `slot` fired at it; with none in
// reach, `reach` - 1 cells on towards the nearest raider and Wait.
void SquadTurn(RoadGames& games, Cell from, int32_t reach, int32_t slot) {
    const SquadCells squads = ReadSquads(games.Last());
    const std::vector<int32_t> walks = Walks(from, squads);
    const auto walk = [&walks](Cell c) { return walks[static_cast<std::size_t>(c.y * kLandWidth + c.x)]; };
    Cell to{-1, -1};
    Cell target{-1, -1};
    for (const Cell& raider : squads.raiders) {
        for (const Cell& c : Beside(raider)) {
            if (!Plain(c) || walk(c) < 1 || walk(c) > reach) continue;
            if (to.x < 0 || walk(c) < walk(to)) {
                to = c;
                target = raider;
            }
        }
    }
    if (to.x >= 0) {
        MoveAndAttack(games, from, to, target, slot);
        return;
    }
    Cell nearest = squads.raiders.front();
    for (const Cell& raider : squads.raiders) {
        if (Steps(from, raider) < Steps(from, nearest)) nearest = raider;
    }
    Cell on = from;
    for (int32_t y = 0; y < kLandHeight; ++y) {
        for (int32_t x = 0; x < kLandWidth; ++x) {
            const Cell c{x, y};
            if (walk(c) < 1 || walk(c) > reach - 1) continue;
            if (Steps(c, nearest) < Steps(on, nearest)) on = c;
        }
    }
    MoveSquad(games, from, on);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    MenuItem(games, "Wait");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_TRUE(games.PressUntil("Return", PlayerOrTalk, 20, 40)) << games.Tail();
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
    const auto secondLine = [](const Probe& p) {
        return p.Field("TALK").find("「Then we hold the shore until dawn.」") != std::string::npos;
    };
    ASSERT_TRUE(games.PressUntil("Return", secondLine, 4, 60)) << games.Tail();
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return !p.Has(" TALK "); }, 4, 60)) << games.Tail();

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
    EXPECT_EQ(games.Last().Field("LEAD"), saved.Field("LEAD")) << "the lead's pilot and robot, by name";

    // Input after the load: the cursor onto the first player squad, its menu, Move one cell to a free cell beside it
    // (east when free) and Wait.
    const SquadCells squads = ReadSquads(games.Last());
    ASSERT_FALSE(squads.players.empty()) << games.Last().line;
    const Cell first = squads.players.front();
    CursorTo(games, first.x, first.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(games.Last().Has(" UNIT [")) << games.Last().line;
    Cell to{-1, -1};
    for (const Cell& c : Beside(first)) {
        if (to.x < 0 && Plain(c) && !squads.Taken(c)) to = c;
    }
    MoveSquad(games, first, to);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string moved = std::to_string(to.x) + "," + std::to_string(to.y);
    EXPECT_EQ(games.Last().Field("CELLS").rfind(moved + " ", 0), 0u) << games.Last().line;
    MenuItem(games, "Wait");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 30));
    ReadOnToPlayerControl(games);
}

}  // namespace road

namespace road {

void PlaySecondMapToTitle(RoadGames& games) {
    // Each turn the gunner (his cannon) and then the hero (his rifle) go for the raiders, and the phase ends, until
    // no raider is left: the raiders come on over the night, and the last falls in their phase.
    struct Fighter {
        std::size_t index;
        int32_t reach;
        int32_t slot;
    };
    constexpr Fighter kFighters[] = {{1, 5, 0}, {0, 4, 0}};
    for (int turn = 0; turn < 8 && PlayerControl(games.Last()); ++turn) {
        std::printf("second map, turn %d: %s\n", turn, games.Last().line.c_str());
        for (const Fighter& fighter : kFighters) {
            const SquadCells squads = ReadSquads(games.Last());
            if (!PlayerControl(games.Last()) || squads.raiders.empty()) break;
            ASSERT_GT(squads.players.size(), fighter.index) << games.Last().line;
            SquadTurn(games, squads.players[fighter.index], fighter.reach, fighter.slot);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
        if (!PlayerControl(games.Last()) || ReadSquads(games.Last()).raiders.empty()) break;
        EndPlayerPhase(games);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }

    // The win: dawn's talk over the map with no raider left, read on line by line.
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Has(" TALK "); }, 20, 40)) << games.Tail();
    EXPECT_EQ(games.Last().Field("SQUADS"), "3/0") << games.Last().line;
    const std::size_t clearFrom = games.Trace().size();
    std::vector<std::string> talk = {games.Last().Field("TALK")};
    for (int n = 0; n < 12 && games.Last().Has(" TALK "); ++n) {
        ASSERT_TRUE(games.Press("Return", 60));
        const std::string line = games.Last().Field("TALK");
        if (!line.empty() && line != talk.back()) talk.push_back(line);
    }
    EXPECT_EQ(talk, (std::vector<std::string>{"Mira「Dawn. The straits are quiet again.」",
                                              "Kestrel「We held the shore. Back to the carrier.」",
                                              "Mira「The demo's campaign ends here.」", "Mira「Thank you for playing.」"}));

    // The map's clear after the talk ends the demo's last stage to the title: the soft reset, the read of the slots' descriptions,
    // the title; "Start" opens its menu.
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqTitle; }, 1200, 20)) << games.Tail();
    std::vector<int32_t> states;
    constexpr std::string_view kState = "MAIN SEQUENCE STATE ";
    for (std::size_t i = clearFrom; i < games.Trace().size(); ++i) {
        if (games.Trace()[i].starts_with(kState)) states.push_back(std::atoi(games.Trace()[i].c_str() + kState.size()));
    }
    EXPECT_EQ(states, (std::vector<int32_t>{kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}))
        << games.Tail();
    EXPECT_FALSE(HasLine(games.Trace(), "MAIN SEQUENCE STATE 62 ", clearFrom)) << "no intermission after the last map";
    ASSERT_TRUE(games.PressUntil("Space", [](const Probe& p) { return p.Number("TITLE") == 4; }, 20, 50))
        << games.Tail();
}

Probe MapAtSave(const std::vector<std::string>& trace, const std::string& folder) {
    Probe map;
    for (const std::string& line : trace) {
        if (line.rfind("PROBE ", 0) != 0) continue;
        Probe p;
        p.line = line;
        p.main = p.Number("MAIN");
        if (PlayerControl(p)) map = p;
        if (p.Has(" SAVELOAD ") && p.Number("NOTICE") == 1 && p.Field("FOLDER") == folder) return map;
    }
    return {};
}

void PlaySecondMapToClearAndLoad(RoadGames& games, const std::string& firstMapSaveFolder, const Probe& firstMapProbe) {
    PlaySecondMap(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PlaySecondMapToTitle(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    LoadAndPlayOn(games, firstMapSaveFolder, firstMapProbe);
}

}  // namespace road
