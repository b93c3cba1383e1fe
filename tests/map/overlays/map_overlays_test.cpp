// The map overlays' state: the icons' colour cycle, the status-icon words a squad gets, the placement markers'
// shared alpha and the operation's kill counter.
#include <gtest/gtest.h>

#include <vector>

#include "app/settings/sortie_markers.h"
#include "draw2d/providers/map_loop.h"
#include "map/overlays/colour_cycle.h"
#include "map/overlays/operation_counter.h"
#include "map/overlays/status_icon_words.h"

namespace {

// Element i is the value read after step i + 1, so v[84] in the tests below is frame 85. Nothing
// is reset here: the steps continue from wherever the shared cycle stands, and a test that needs a
// known start calls ResetMapOverlays first.
std::vector<int32_t> CycleValues(int frames) {
    std::vector<int32_t> values;
    for (int i = 0; i < frames; ++i) {
        StepMapOverlayColours();
        values.push_back(GetColourCycleValue());
    }
    return values;
}

TEST(ColourCycleTest, RisesFromResetHoldsThenSwingsBetween32And255) {
    ResetMapOverlays();
    // One term per phase: 85 frames up from 0, 30 held at 255, 75 down, 10 held at 32, then 76 of
    // the next rise, which reach one frame past its return to 255. Changing a phase's length
    // shifts every index checked after it.
    const std::vector<int32_t> v = CycleValues(85 + 30 + 75 + 10 + 76);
    // 3, 6 ... 252, then 255 at frame 85 (clamped from 255 exactly).
    for (int i = 0; i < 84; ++i) ASSERT_EQ(v[i], 3 * (i + 1)) << "frame " << i + 1;
    EXPECT_EQ(v[84], 255);
    // Held for 30 frames (frames 86..115), falling from frame 116.
    for (int i = 85; i < 115; ++i) ASSERT_EQ(v[i], 255) << "frame " << i + 1;
    EXPECT_EQ(v[115], 252);
    // 255 - 3 x 74 = 33, then 30 clamps to 32 at frame 190; held 10 frames; rising again from 32.
    EXPECT_EQ(v[188], 33);
    EXPECT_EQ(v[189], 32);
    for (int i = 190; i < 200; ++i) ASSERT_EQ(v[i], 32) << "frame " << i + 1;
    EXPECT_EQ(v[200], 35);
    // From 32 the top is reached after 75 rising frames: 32 + 3 x 74 = 254, then 255.
    EXPECT_EQ(v[273], 254);
    // 254 + 3 would be 257, so this step is clamped to the top.
    EXPECT_EQ(v[274], 255);
}

TEST(ColourCycleTest, ResetRestartsFromZeroAndClearsTheWords) {
    // Frame 150 lies in the fall, at 255 - 3 x 35 = 150, so the reset has both a value and a
    // direction to undo.
    CycleValues(150);
    SetStatusIconWord33(4);
    ResetMapOverlays();
    EXPECT_EQ(GetColourCycleValue(), 0);
    EXPECT_EQ(GetColourCycle().state, 0);
    EXPECT_EQ(GetStatusIconWords().battleCount, 0);
    // Zero alone would not show that the direction was restored; a first step to 3 does.
    EXPECT_EQ(CycleValues(1)[0], 3);
}

// Words decided for one squad: {w24, w25, w26, w27, w28, w31, w32, w33}.
struct IconCase {
    const char* what;
    SquadIconFacts facts;
    // The order must match the got array in the test below. Words 29 and 30 are left out and
    // checked separately, so index 5 is w31, not w29.
    int32_t expected[8];
};

// Sets only the mode word and the side; the other facts keep their defaults, so each helper below
// switches on just what its case is about. Side 0 is the player's own in the cases.
SquadIconFacts Facts(uint32_t mode, uint8_t side = 0) {
    SquadIconFacts f;
    f.modeWord = mode;
    f.side = side;
    return f;
}
SquadIconFacts MenuSquad(uint32_t mode) {
    SquadIconFacts f = Facts(mode);
    f.isMenuSquad = true;
    return f;
}
SquadIconFacts Aboard(uint32_t mode) {
    SquadIconFacts f = Facts(mode);
    f.aboard = true;
    return f;
}
// The targeting word needs a side other than 0 and a mark of 0. The low mode bits are not copied
// straight: 1 gives 2, 2 gives 1 and 3 gives 3.
SquadIconFacts Targeted(uint32_t mode, uint8_t side, uint8_t mark) {
    SquadIconFacts f = Facts(mode, side);
    f.targeting = true;
    f.markNibble = mark;
    return f;
}
SquadIconFacts Counted(int32_t battles, bool shown) {
    SquadIconFacts f;
    f.battleCounter = battles;
    f.showBattleCount = shown;
    return f;
}
// The support count appears only when the side is 0, another squad is moving and the leader can
// support. The fixed 2 attacks are the 2 expected in word 24.
SquadIconFacts Support(uint8_t side, bool moving, bool canSupport) {
    SquadIconFacts f = Facts(0, side);
    f.anotherSquadMoving = moving;
    f.leaderCanSupport = canSupport;
    f.leaderSupportAttacks = 2;
    return f;
}

TEST(StatusIconWordsTest, DecidesEachWordFromTheSquadAndTheFrame) {
    // Mode 0x200 shows how the other facts choose the icon: on the menu it gives second state 2,
    // bright; off the menu a bright mode icon instead; aboard, neither.
    const IconCase cases[] = {
        {"nothing set", Facts(0), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"mode copy 8: state icon, second state grey", Facts(0x08), {0, 0, 0, 0, 1, 2, 0, 0}},
        {"mode copy 0x10: second state bright", Facts(0x10), {0, 0, 0, 0, 1, 2, 1, 0}},
        {"menu squad in mode 2: bright second state only", MenuSquad(0x200), {0, 0, 0, 0, 0, 2, 1, 0}},
        {"menu squad in mode 1: nothing", MenuSquad(0x100), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"mode 1 off the menu: grey mode icon", Facts(0x100), {0, 0, 1, 0, 0, 0, 0, 0}},
        {"mode 2 off the menu: bright mode icon, no second state", Facts(0x200), {0, 0, 1, 1, 0, 0, 0, 0}},
        {"mode 2 aboard: no mode icon", Aboard(0x200), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"targeted, low bits 1", Targeted(1, 1, 0), {0, 2, 0, 0, 0, 0, 0, 0}},
        {"targeted, low bits 2", Targeted(2, 1, 0), {0, 1, 0, 0, 0, 0, 0, 0}},
        {"targeted, low bits 3", Targeted(3, 2, 0), {0, 3, 0, 0, 0, 0, 0, 0}},
        {"targeted but own side", Targeted(1, 0, 0), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"targeted but marked", Targeted(1, 1, 2), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"battle count shown", Counted(7, true), {0, 0, 0, 0, 0, 0, 0, 7}},
        {"battle count during an event", Counted(7, false), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"own squad while another moves", Support(0, true, true), {2, 0, 0, 0, 0, 0, 0, 0}},
        {"leader under ailment 8", Support(0, true, false), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"enemy squad while another moves", Support(1, true, true), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no squad moving (or this one)", Support(0, false, true), {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const IconCase& c : cases) {
        // Word 26 is the mode word, so a case expecting 0 there passes only if the call overwrites
        // the 9 instead of leaving the word alone.
        SetStatusIconWord26(9);  // left over from the squad before
        const StatusIconWords& w = SetSquadStatusIcons(c.facts);
        const int32_t got[8] = {w.supportCount, w.targeting,   w.mode,         w.modeBright,
                                w.state,        w.secondState, w.secondBright, w.battleCount};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], c.expected[i]) << c.what << ", word " << i;
        EXPECT_EQ(w.unused29, 0);
        EXPECT_EQ(w.unused30, 0);
    }
}

TEST(StatusIconWordsTest, OnlyTheEndOfActionStepShowsASquadWithoutWords) {
    StatusIconWords none;
    EXPECT_FALSE(HasStatusIcons(none, 0));
    // 50 and 51 pin the step on both sides: with no word set, 50 still shows nothing and 51 does.
    EXPECT_FALSE(HasStatusIcons(none, 50));
    EXPECT_TRUE(HasStatusIcons(none, 51));
    StatusIconWords brightOnly;  // a bright flag alone draws nothing
    brightOnly.modeBright = 1;
    brightOnly.secondBright = 1;
    EXPECT_FALSE(HasStatusIcons(brightOnly, 0));
    StatusIconWords counted;
    counted.battleCount = 1;
    EXPECT_TRUE(HasStatusIcons(counted, 0));
}

// The marker state keeps the shown list's address: the lists here live on a test's stack, so they are hidden
// again before the test returns, and the map view of a later test never draws (or reads) them.
class SortieMarkersTest : public testing::Test {
protected:
    // Hiding also puts the alpha back to 0 and rising, so the step counts below hold whatever ran
    // before.
    void SetUp() override { HideSortieMarkers(); }
    void TearDown() override { HideSortieMarkers(); }
};

TEST_F(SortieMarkersTest, SharedAlphaRunsUpTo248AndBackDownTo0) {
    const SortieMarkerEntry list[] = {{3, 4, 0}, {kSortieMarkerListEnd, 0, 0}};
    ShowSortieMarkers(list);
    EXPECT_TRUE(GetSortieMarkerState().enabled);
    EXPECT_EQ(GetSortieMarkerState().list, list);
    std::vector<int32_t> alphas;
    // 31 steps up (8 x 31 = 248), 31 down, and two of the next rise. Neither end is held: 248 and
    // 0 each last one step.
    for (int i = 0; i < 64; ++i) alphas.push_back(StepSortieMarkerAlpha());
    for (int i = 0; i < 31; ++i) ASSERT_EQ(alphas[i], 8 * (i + 1)) << "step " << i + 1;  // 8 ... 248
    for (int i = 31; i < 62; ++i) ASSERT_EQ(alphas[i], 248 - 8 * (i - 30)) << "step " << i + 1;  // 240 ... 0
    EXPECT_EQ(alphas[61], 0);
    EXPECT_EQ(alphas[62], 8);
    EXPECT_EQ(alphas[63], 16);
}

TEST_F(SortieMarkersTest, HideTurnsOffAndRestartsTheAlphaRising) {
    const SortieMarkerEntry list[] = {{kSortieMarkerListEnd, 0, 0}};
    ShowSortieMarkers(list);
    // 31 steps reach 248, and the other 9 take off 72.
    for (int i = 0; i < 40; ++i) StepSortieMarkerAlpha();  // falling, at 176
    ASSERT_TRUE(GetSortieMarkerState().falling);
    HideSortieMarkers();
    EXPECT_FALSE(GetSortieMarkerState().enabled);
    EXPECT_EQ(GetSortieMarkerState().alpha, 0);
    EXPECT_EQ(StepSortieMarkerAlpha(), 8);
}

TEST(OperationCounterTest, AddsAndStopsAt9999) {
    struct Case {
        int32_t start, add, expected;
    } const cases[] = {
        {0, 5, 5},
        {9990, 50, 9999},
        {9999, 1, 9999},
        {100, -30, 70},
    };
    for (const Case& c : cases) {
        // The counter is shared and adding accumulates, so without this a case would start from
        // the previous one's total.
        ClearOperationCounter();
        // The start value goes in through the same capped add, so it has to stay within 9999 to
        // arrive unchanged. In the second case 9990 + 50 = 10040 is cut to 9999; a negative amount
        // subtracts.
        AddOperationCounter(c.start);
        AddOperationCounter(c.add);
        EXPECT_EQ(GetOperationCounter(), c.expected) << c.start << " + " << c.add;
    }
}

}  // namespace
