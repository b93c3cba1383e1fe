// The stretches of the road that more than one road case walks.
#include "road/road_steps.h"

#include "base/main_sequence_state.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace road {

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

}  // namespace road
