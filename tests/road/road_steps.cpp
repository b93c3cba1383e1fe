// The stretches of the road that more than one road case walks.
#include "road/road_steps.h"

#include "base/main_sequence_state.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <utility>

namespace road {

Cell CellOf(const std::string& text) {
    Cell cell;
    if (std::sscanf(text.c_str(), "%d,%d", &cell.x, &cell.y) != 2) return Cell{};
    return cell;
}

namespace {

// How far the gunner's squad moves in one turn on this map's ground.
constexpr int32_t kGunnerReach = 5;

int32_t Distance(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The probe's CELLS: the player's squads in their order (the hero, the gunner, the Shift, ...), then the others.
struct MapCells {
    std::vector<Cell> players;
    std::vector<Cell> others;
    bool Occupied(Cell c) const {
        for (const std::vector<Cell>* side : {&players, &others}) {
            for (const Cell& at : *side) {
                if (at.x == c.x && at.y == c.y) return true;
            }
        }
        return false;
    }
    // A free cell beside `c` (for the map menu).
    Cell FreeNear(Cell c) const {
        for (const Cell& step : {Cell{0, -1}, Cell{-1, 0}, Cell{0, 1}, Cell{1, 0}, Cell{-1, -1}, Cell{1, 1}}) {
            const Cell at{c.x + step.x, c.y + step.y};
            if (at.x >= 0 && at.y >= 0 && !Occupied(at)) return at;
        }
        return c;
    }
};

MapCells ReadCells(const Probe& p) {
    MapCells cells;
    std::vector<Cell>* side = &cells.players;
    const std::string text = p.Field("CELLS");
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '|') {
            side = &cells.others;
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        Cell c{};
        int used = 0;
        if (std::sscanf(text.c_str() + at, "%d,%d%n", &c.x, &c.y, &used) != 2) break;
        side->push_back(c);
        at += static_cast<std::size_t>(used);
    }
    return cells;
}

}  // namespace

bool HasLine(const std::vector<std::string>& trace, const std::string& prefix, std::size_t from) {
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Boot to the title's menu: "Start" until the terms take input (their page drawn), "Ok" on them, the menu open; only
// the title's frames up to the terms' page are drawn.
void ReachTitleMenu(RoadGames& games) {
    // The boot's logos are not drawn; the title's screens are, up to the terms' page.
    ASSERT_TRUE(games.Send({"draws off"}));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqTitle; }, 3000, 50)) << games.Tail();
    ASSERT_TRUE(games.Send({"draws on"}));
    for (int n = 0; n < 20 && !HasLine(games.Trace(), "TITLE CONSENT INPUT"); ++n) {
        ASSERT_TRUE(games.Press("Space", 50));
    }
    ASSERT_TRUE(HasLine(games.Trace(), "TITLE CONSENT INPUT")) << games.Tail();
    // The terms' page shows ink on paper along its first line of text.
    int dark = 0;
    int light = 0;
    for (const std::string& line : games.Trace()) {
        if (line.rfind("CONSENT PAGE PIXELS ", 0) == 0) {
            std::sscanf(line.c_str(), "CONSENT PAGE PIXELS %d %d", &dark, &light);
        }
    }
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    // No later step reads a picture: the frames from here on are not drawn.
    ASSERT_TRUE(games.Send({"draws off"}));
    const std::size_t accepted = games.Trace().size();
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(HasLine(games.Trace(), "TITLE MENU 4", accepted)) << games.Tail();
}

// The name field `rowsDown` rows below the cursor opened, its value taken out with Backspace, `name`
// typed and decided.
void TypeName(RoadGames& games, int rowsDown, const std::string& before, const std::string& name) {
    for (int n = 0; n < rowsDown; ++n) ASSERT_TRUE(games.Press("Down", 2));
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_EQ(games.Last().Number("INPUT"), 1) << games.Last().line << " (the text input is open)";
    ASSERT_EQ(games.Last().Field("TEXT"), before);
    std::vector<std::string> keys(before.size(), "BackSpace");
    keys.push_back("text " + name);
    keys.push_back("wait 5");
    ASSERT_TRUE(games.Send(keys));
    ASSERT_EQ(games.Last().Field("TEXT"), name);
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_EQ(games.Last().Number("INPUT"), 5) << games.Last().line << " (the text input is closed)";
}

int32_t MapState(const Probe& p) { return p.main == kSeqMapLoop ? p.Number("MAPSEQ") : -1; }
bool PlayerControl(const Probe& p) { return MapState(p) == kMapSeqPlayerControl && p.Field("WINDOWS") == "2"; }

// The first stage's opening: its prologue's crawl skipped with Space, the talks read on with Return and both of
// their choices taken (Advance, then the second road, the bridge), up to the sortie preparation's menu.
void PlayOpening(RoadGames& games) {
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" CRAWL "); }, 1200, 20)) << games.Tail();
    EXPECT_EQ(games.Last().Field("CRAWL"), "The Gate at Harrow Ford");
    ASSERT_TRUE(games.Press("space", 100));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" TALK "); }, 1200, 20)) << games.Tail();
    EXPECT_EQ(games.Last().Field("TALK"), "Mira「Units, move out.」");
    const auto talkStarts = [](const std::string& text) {
        return [text](const Probe& p) { return p.Field("TALK").rfind(text, 0) == 0; };
    };
    ASSERT_TRUE(games.PressUntil("Return", talkStarts("Advance now?"), 12, 60)) << games.Tail();
    EXPECT_EQ(games.Last().Field("TALK"), "Advance now? Advance Hold");
    EXPECT_EQ(games.Last().Field("CHOICE"), "2");
    EXPECT_EQ(games.Last().Field("AT"), "0");
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.PressUntil("Return", talkStarts("Which road?"), 12, 60)) << games.Tail();
    EXPECT_EQ(games.Last().Field("TALK"), "Which road? Ford Bridge");
    ASSERT_TRUE(games.Press("Down", 20));
    EXPECT_EQ(games.Last().Field("AT"), "1") << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Has("All squads, with me."); }, 8, 60));
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Has(" SORTIE 0 "); }, 600)) << games.Tail();
}

// The sortie: the squad list opened from the preparation's menu, three squads marked (the question opens by itself
// after the third) and the launch; the first player phase with three squads against four raiders.
void PlaySortie(RoadGames& games) {
    ASSERT_TRUE(games.Press("Return", 40));
    ASSERT_TRUE(games.Last().Has(" SORTIE 1 MARKED 0")) << games.Last().line;
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Field("MARKED") == "3"; }, 3, 40));
    ASSERT_TRUE(games.Press("Return", 40));
    ASSERT_TRUE(games.WaitUntil(PlayerControl, 1200)) << games.Tail();
    const Probe& map = games.Last();
    EXPECT_EQ(map.Field("SQUADS"), "3/4");
    EXPECT_EQ(map.Field("CELLS"), "3,12 4,10 2,10|18,6 8,12 9,9 10,11");
    EXPECT_EQ(map.Field("CURSOR"), "3,12");
    EXPECT_TRUE(map.Has("HP 3000/3000 EN 150/150")) << map.line;
}

// Keys pressed one after another, each followed by `after` frames.
void Keys(RoadGames& games, const std::vector<std::string>& keys, int after) {
    for (const std::string& key : keys) ASSERT_TRUE(games.Press(key, after));
}

// Return on the results that wait for it (the result pages, the defence window, a talk) until the player has the map
// again.
void ReadOnToPlayerControl(RoadGames& games) {
    ASSERT_TRUE(games.PressUntil("Return", PlayerControl, 100, 40)) << games.Tail();
}

// From the first frame to the first map's loop: the title's terms accepted, New Game, the first mode, the female
// protagonist with the family name "Vale" and the nickname "Kestrel" typed over her defaults, "GAME START!".
void StartNewGame(RoadGames& games) {
    ASSERT_TRUE(games.Start());
    ASSERT_TRUE(games.Send({}));
    ReachTitleMenu(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // New game (the menu's first item), the first mode.
    ASSERT_TRUE(games.Press("Return", 90));
    ASSERT_EQ(games.Last().main, kSeqModeSelection) << games.Tail();
    ASSERT_TRUE(games.Press("Return", 60));
    // The protagonist selection opens on the male protagonist; the female one is chosen.
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.Number("ENTRY") == 0; }, 600)) << games.Tail();
    EXPECT_EQ(games.Last().Number("SELECT"), 1);
    ASSERT_TRUE(games.Press("Right"));
    ASSERT_EQ(games.Last().Number("SELECT"), 0);
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_EQ(games.Last().Number("ENTRY"), 1) << games.Tail();
    // Her name menu starts from her defaults; a family name and a nickname typed over them.
    EXPECT_EQ(games.Last().Field("NAMES"), "Lindqvist|Sora|Sora");
    TypeName(games, 0, "Lindqvist", "Vale");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    TypeName(games, 2, "Sora", "Kestrel");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("NAMES"), "Vale|Sora|Kestrel");
    // Down to "GAME START!" and "Ok": the first scenario starts and its map loop runs.
    ASSERT_TRUE(games.Send({"Down", "Down", "Down", "wait 5"}));
    ASSERT_EQ(games.Last().Number("ITEM"), 5);
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqMapLoop; }, 2000)) << games.Tail();
}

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


// The map cursor moved to (x, y) from where the probe shows it: one chord a cell, east-west first. On this map two
// arrows together step straight: Right+Down one cell east, Left+Up west, Left+Down south, Right+Up north.
void CursorTo(RoadGames& games, int32_t x, int32_t y) {
    const Cell at = CellOf(games.Last().Field("CURSOR"));
    ASSERT_GE(at.x, 0) << games.Last().line;
    int32_t atX = at.x;
    int32_t atY = at.y;
    std::vector<std::string> keys;
    for (; atX < x; ++atX) keys.emplace_back("Right+Down");
    for (; atX > x; --atX) keys.emplace_back("Left+Up");
    for (; atY < y; ++atY) keys.emplace_back("Left+Down");
    for (; atY > y; --atY) keys.emplace_back("Right+Up");
    Keys(games, keys);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(games.Last().Field("CURSOR"), std::to_string(x) + "," + std::to_string(y)) << games.Last().line;
}

// The map menu opened on the free cell (x, y) and its item `item` decided.
void MapMenuItem(RoadGames& games, int32_t x, int32_t y, const std::string& item) {
    CursorTo(games, x, y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 20));
    ASSERT_EQ(games.Last().Field("MENU"), "0") << games.Last().line;
    ASSERT_TRUE(games.PressUntil("Down", [&item](const Probe& p) { return p.Field("AT") == item; }, 8, 10))
        << games.Last().line;
}

// The player's phase ended from the map menu on the free cell (x, y), its question answered yes; the computer's
// phase plays (Return reads on what waits for the player) up to the next player phase.
void EndPhase(RoadGames& games, int32_t x, int32_t y) {
    MapMenuItem(games, x, y, "End Phase");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Keys(games, {"Return", "Return"}, 30);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ReadOnToPlayerControl(games);
}

// The gunner on `from` moves to `to` and fires his cannon, the first weapon of his list, at the raider on `target`,
// shown by the simplified display; Return reads on the results until the player has the map again, or the map has
// no raider left.
void FireCannon(RoadGames& games, Cell from, Cell to, Cell target) {
    CursorTo(games, from.x, from.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("UNIT"), "Dag Holm/Bulwark") << games.Last().line;
    Keys(games, {"Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    CursorTo(games, to.x, to.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_EQ(games.Last().Field("ITEMS"), "Attack|Wait") << games.Last().line;
    // Attack; the list opens on the mortar, the cannon is the row above it.
    Keys(games, {"Return", "Up", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(games.Last().Field("TARGETING"), "0") << games.Last().line;
    CursorTo(games, target.x, target.y);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("UNIT"), "Kai Voss/Marauder") << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 30));
    // The preparation keeps the display last chosen; the simplified one is switched back on (two rows down).
    if (games.Last().Field("PREPARE") == "ANIMATED") Keys(games, {"Down", "Down", "Return"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(games.Last().Field("PREPARE"), "EASY") << games.Last().line;
    ASSERT_TRUE(games.Press("space", 60));
    EXPECT_EQ(MapState(games.Last()), kMapSeqEasyBattle) << games.Last().line;
    const auto settled = [](const Probe& p) {
        return PlayerControl(p) || p.main != kSeqMapLoop || (p.main == kSeqMapLoop && ReadCells(p).others.empty());
    };
    ASSERT_TRUE(games.PressUntil("Return", settled, 60, 40)) << games.Tail();
}

// A map save from the map menu's Quick Save on the free cell (x, y): the dialog's selector on "save", the slot
// list's first slot, the question answered yes and the notice closed; both games wrote the same files.
void QuickSave(RoadGames& games, int32_t x, int32_t y) {
    MapMenuItem(games, x, y, "Quick Save");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    std::printf("quick save: %s\n", games.Last().line.c_str());
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.Field("NOTICE") == "1"; }, 6, 60))
        << games.Tail();
    std::printf("saved: %s\n", games.Last().line.c_str());
    EXPECT_EQ(games.Last().Field("SLOT"), "2") << games.Last().line << " (slot 1, the list's first)";
    const std::vector<std::pair<std::string, uint64_t>> files = games.SaveDigests();
    std::vector<std::string> names;
    for (const auto& [name, digest] : files) names.push_back(name);
    EXPECT_NE(std::find(names.begin(), names.end(), "DUNA/Saves/SLOT01/SYSTEM.BIN"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DUNA/Saves/SLOT01/DESC.BIN"), names.end());
    ASSERT_TRUE(games.PressUntil("Return", PlayerControl, 4, 60)) << games.Tail();
}

// From the last raider's result pages to the map loop's end; see road_steps.h.
void PlayClearToIntermission(RoadGames& games) {
    ASSERT_TRUE(games.PressUntil("Return", [](const Probe& p) { return p.main != kSeqMapLoop; }, 20, 40))
        << games.Tail();
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqTopScene; }, 600)) << games.Tail();
}

// From the first player phase until no raider is left; see road_steps.h.
void PlayFirstMapToLastRaider(RoadGames& games) {
    PlayFirstTurn(games);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // The second turn: a map save, the gunner's cannon breaks the raider on (9,9), the Shift comes forward and
    // waits.
    ASSERT_EQ(games.Last().Field("TURN"), "1");
    QuickSave(games, 9, 11);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    FireCannon(games, {7, 10}, {8, 9}, {9, 9});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(games.Last().Field("CELLS"), "7,12 8,9 2,10|18,6 8,12 10,11") << games.Last().line;
    CursorTo(games, 2, 10);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Keys(games, {"Return", "Return"}, 20);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    CursorTo(games, 7, 10);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(games.Press("Return", 60));
    ASSERT_EQ(games.Last().Field("ITEMS"), "Wait") << games.Last().line;
    ASSERT_TRUE(games.Press("Return", 40));
    EndPhase(games, 7, 9);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // The third turn: the scene at the gate brought one more raider, on (11,8); the one at the gate came forward.
    std::printf("third turn: %s\n", games.Last().line.c_str());
    EXPECT_EQ(games.Last().Field("TURN"), "2");
    EXPECT_EQ(games.Last().Field("SQUADS"), "3/4") << "the reinforcements";
    EXPECT_EQ(games.Last().Field("CELLS"), "7,12 8,9 7,10|15,8 8,12 7,11 11,8") << games.Last().line;

    // From then on the gunner goes next to the nearest raider he reaches and fires his cannon each turn, until no
    // raider is left.
    for (int turn = 2; turn < 9 && games.Last().main == kSeqMapLoop; ++turn) {
        std::printf("turn %d: %s\n", turn, games.Last().line.c_str());
        const MapCells cells = ReadCells(games.Last());
        ASSERT_GE(cells.players.size(), 2u) << games.Last().line;
        if (turn == 3) {
            EXPECT_EQ(cells.players.size(), 4u) << "the carrier joined on the fourth turn";
        }
        const Cell gunner = cells.players[1];
        Cell best{-1, -1};
        Cell target{-1, -1};
        for (const Cell& raider : cells.others) {
            // The cells east and west of the raider first: the road's ground there is open.
            for (const Cell& step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, -1}, Cell{0, 1}}) {
                const Cell to{raider.x + step.x, raider.y + step.y};
                const int32_t reach = Distance(to, gunner);
                if (reach < 1 || reach > kGunnerReach || cells.Occupied(to)) continue;
                if (best.x < 0 || reach < Distance(best, gunner)) {
                    best = to;
                    target = raider;
                }
            }
        }
        if (best.x >= 0) {
            FireCannon(games, gunner, best, target);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
        if (games.Last().main != kSeqMapLoop || !PlayerControl(games.Last())) break;
        const MapCells after = ReadCells(games.Last());
        if (after.others.empty()) break;
        const Cell free = after.FreeNear(after.players[1]);
        EndPhase(games, free.x, free.y);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    // No raider is left: the map waits on the last one's result pages, before the clear.
    EXPECT_EQ(ReadCells(games.Last()).others.size(), 0u) << games.Last().line;
    EXPECT_EQ(games.Last().main, kSeqMapLoop) << games.Last().line;
    games.SaveDigests();
}
}  // namespace road
