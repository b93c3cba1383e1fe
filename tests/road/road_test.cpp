// The road a new player walks, played by keys from the game program's first frame: the boot, the title and its terms,
// a new game, the mode, the protagonist with a typed family name and nickname, and on into the first map. Two
// processes get the same keys in lockstep; every step checks that both told the same traces on the same frames.
#include "road/road_game.h"

#include "base/main_sequence_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace road {
namespace {

bool HasLine(const std::vector<std::string>& trace, const std::string& prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Boot to the title's menu: "Start" until the terms take input (their page drawn), "Ok" on them, the menu open.
void ReachTitleMenu(RoadGames& games) {
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqTitle; }, 3000, 50)) << games.Tail();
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

TEST(RoadTest, APlayersKeysWalkTheRoadTheSameWayInTwoProcesses) {
    RoadGames games;
    ASSERT_TRUE(games.Start());
    ASSERT_TRUE(games.Send({}));
    ReachTitleMenu(games);
    ASSERT_FALSE(HasFatalFailure());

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
    ASSERT_FALSE(HasFatalFailure());
    TypeName(games, 2, "Sora", "Kestrel");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(games.Last().Field("NAMES"), "Vale|Sora|Kestrel");
    // Down to "GAME START!" and "Ok": the first scenario starts and its map loop runs.
    ASSERT_TRUE(games.Send({"Down", "Down", "Down", "wait 5"}));
    ASSERT_EQ(games.Last().Number("ITEM"), 5);
    ASSERT_TRUE(games.Press("Return", 30));
    ASSERT_TRUE(games.WaitUntil([](const Probe& p) { return p.main == kSeqMapLoop; }, 2000)) << games.Tail();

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
