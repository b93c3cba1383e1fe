// The flow chart over small node tables: which nodes are reached and open, display columns, the lines of the link
// grid, the cursor's opening node, navigation by cost, moves, the wheel's scroll, the prompt and the cleared bits.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/main_sequence_services.h"
#include "app/files/file_loader.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/stage_data_fixture.h"
#include "support/kept_input.h"
#include "contentkit/scenario_table_writer.h"
#include "data/scenario/scenario_table.h"
#include "script/addons/first_benefits.h"
#include "script/flow/scenario_cleared.h"
#include "script/flow/scenario_ids.h"
#include "draw2d/screen_fade.h"
#include "script/flow/progression_services.h"
#include "script/flow_chart.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "script/flowchart/flow_chart_view.h"

namespace {

struct NodeSpec {
    const char* id;
    int column;
    int row = 0;
    int kind = 0;
    int unlockFlag = -1;
    std::vector<const char*> out = {};
    std::vector<const char*> in = {};
    const char* special = "";
    uint8_t shown = 1;
};

void SetNodes(std::initializer_list<NodeSpec> specs) {
    std::vector<FlowChartNode> nodes;
    for (const NodeSpec& s : specs) {
        FlowChartNode n;
        std::strncpy(n.id, s.id, 8);
        n.kind = s.kind;
        n.shown = s.shown;
        n.column = static_cast<int8_t>(s.column);
        n.row = static_cast<int8_t>(s.row);
        n.unlockFlag = s.unlockFlag;
        std::strncpy(n.specialLink, s.special, 8);
        for (std::size_t i = 0; i < s.out.size(); ++i) std::strncpy(n.outgoing[i], s.out[i], 8);
        for (std::size_t i = 0; i < s.in.size(); ++i) std::strncpy(n.incoming[i], s.in[i], 8);
        nodes.push_back(n);
    }
    SetFlowChartNodes(std::move(nodes));
}

// A scenario record per node: {id, order key, kind}.
struct RecordSpec {
    const char* id;
    int orderKey;
    int kind = 0;
};
void SetRecords(std::initializer_list<RecordSpec> specs) {
    std::vector<contentkit::ScenarioTableEntry> entries;
    for (const RecordSpec& s : specs) {
        contentkit::ScenarioTableEntry e;
        e.id = s.id;
        e.orderKey = s.orderKey;
        e.kind = s.kind;
        e.number = 1;
        entries.push_back(e);
    }
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(entries));
}

std::vector<int> g_cues;

class FlowChartTest : public testing::Test {
protected:
    testsupport::KeptInput input_;
    void SetUp() override {
        GameFlagSet(kFlowRouteFlag);
        SetBenefitFlag(0);
        g_cues.clear();
        MainSequenceServices services = DefaultMainSequenceServices();
        services.playSeInBank = [](int, int cue, int) {
            g_cues.push_back(cue);
            return 0;
        };
        SetMainSequenceServices(services);
        // The screen loads the chart's files from the language's pack: empty ones here, which leave the nodes a test
        // sets and the images empty.
        std::string error;
        contentkit::StageDataFiles files = {{kStageDataFlowChartNodes, {}}, {kStageDataFlowChartSynopsis, {}}};
        for (const int image : kStageDataFlowChartImages) files.emplace_back(image, std::vector<uint8_t>{});
        ASSERT_TRUE(testsupport::WriteStageData(data_, files, error)) << error;
    }
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        SetFlowChartNodes({});
        SetBenefitFlag(0);
    }

    testsupport::FreshProgressRecords records_;
    testsupport::DataFolder data_;
};

// A main line 001 - 002 - 003, a two-part 004 (a, b) and a special node 005 above column 2 with flag 60.
void MainLine() {
    SetNodes({{"001", 0, 0, 0, -1, {"002"}},
              {"002", 1, 0, 0, -1, {"003"}, {"001"}, "005"},
              {"003", 2, 0, 0, -1, {"004a"}, {"002"}},
              {"004a", 3, 0, 0, -1, {}, {"003"}},
              {"004b", 3, 0, 0, -1, {}, {}, "", 0},
              {"005", 2, -1, 2, 60}});
    SetRecords({{"001", 10}, {"002", 20}, {"003", 30}, {"004a", 41}, {"004b", 42}, {"005", 50, 1}});
}

void Clear(std::initializer_list<const char*> ids) {
    for (const char* id : ids) SetScenarioClearedById(id);
}

TEST_F(FlowChartTest, AnUnlockedSpecialNodePushesLaterNodesOfItsColumnAndBeyondRight) {
    MainLine();
    const std::vector<int> plain = {0, 1, 2, 3, 3, 2};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(GetNodeColumn(n), plain[static_cast<std::size_t>(n)]) << n;
    EXPECT_TRUE(IsNodeFlagLocked(5));
    GameFlagSet(60);
    // Only nodes after the special node move: it is the last of the table here.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(GetNodeColumn(n), plain[static_cast<std::size_t>(n)]) << n;

    // The special node ahead of the nodes at its column and beyond.
    SetNodes({{"001", 0}, {"005", 1, -1, 2, 60}, {"002", 1}, {"003", 2}, {"000", 0}});
    EXPECT_EQ(GetNodeColumn(2), 2);
    EXPECT_EQ(GetNodeColumn(3), 3);
    EXPECT_EQ(GetNodeColumn(4), 0);  // a smaller column stays
    GameFlagClear(60);
    EXPECT_EQ(GetNodeColumn(2), 1);
}

TEST_F(FlowChartTest, AScenarioOfSeveralPartsIsReachedOnlyWithAllItsParts) {
    MainLine();
    Clear({"001", "002", "003", "004a"});
    EXPECT_TRUE(IsNodeReached(2));
    EXPECT_FALSE(IsNodeReached(3));
    EXPECT_FALSE(IsNodeOpen(3));
    EXPECT_TRUE(IsNodeClosed(3));
    FlowChart chart;
    chart.Create(0);
    EXPECT_FALSE(chart.open.IsShown(3));
    // The cursor on 003 cannot move right onto it.
    chart.SetCursor(2);
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kRightward, 3), -1);
    // Ok on a node that is not open is refused.
    chart.SetCursor(3);
    FlowChartInput ok;
    ok.ok = true;
    chart.HandleInput(ok);
    EXPECT_EQ(chart.view, 0);
    EXPECT_EQ(g_cues, std::vector<int>{6});

    SetScenarioClearedById("004b");
    EXPECT_TRUE(IsNodeReached(3));
    EXPECT_TRUE(IsNodeReached(4));
}

TEST_F(FlowChartTest, TheClosedGridIsBuiltOnlyOnceTheGameHasBeenCleared) {
    MainLine();
    Clear({"001", "002"});
    FlowChart chart;
    chart.Create(0);
    EXPECT_FALSE(chart.closed.HasNodes());
    GetSystemProgress().playthroughData[0] = 1;
    chart.Create(0);
    EXPECT_TRUE(chart.closed.IsShown(2));
    EXPECT_FALSE(chart.closed.IsShown(5));  // flag-locked nodes are in neither grid
    EXPECT_FALSE(chart.closed.IsShown(0));
}

TEST_F(FlowChartTest, LinksDrawTheirLinePiecesOnTheGrid) {
    // 001 at column 0 row 0 to 002 one row down in column 1.
    SetNodes({{"001", 0, 0, 0, -1, {"002"}}, {"002", 1, 1, 0, -1, {}, {"001"}}});
    SetRecords({{"001", 10}, {"002", 20}});
    Clear({"001", "002"});
    FlowLinkGrid grid;
    grid.Build(&IsNodeOpen, &IsNodeOpen);
    const int row0 = 8;  // (0 - -2) x 4
    EXPECT_EQ(grid.Mask(0, row0), FlowLinkGrid::kRight);
    EXPECT_EQ(grid.Mask(1, row0), FlowLinkGrid::kLeft | FlowLinkGrid::kRight);
    EXPECT_EQ(grid.Mask(2, row0), FlowLinkGrid::kLeft | FlowLinkGrid::kDown);
    for (int cy = row0 + 1; cy <= row0 + 3; ++cy) EXPECT_EQ(grid.Mask(2, cy), FlowLinkGrid::kUp | FlowLinkGrid::kDown);
    EXPECT_EQ(grid.Mask(2, row0 + 4), FlowLinkGrid::kUp | FlowLinkGrid::kRight);
    EXPECT_EQ(grid.Mask(3, row0 + 4), FlowLinkGrid::kLeft);
    // The masks' pieces: 8 -> 13, 12 -> 14, 6 -> 21, 3 -> 15, 9 -> 22, 4 -> 12; nothing elsewhere.
    EXPECT_EQ(grid.Sprite(0, row0), 13);
    EXPECT_EQ(grid.Sprite(1, row0), 14);
    EXPECT_EQ(grid.Sprite(2, row0), 21);
    EXPECT_EQ(grid.Sprite(2, row0 + 2), 15);
    EXPECT_EQ(grid.Sprite(2, row0 + 4), 22);
    EXPECT_EQ(grid.Sprite(3, row0 + 4), 12);
    EXPECT_EQ(grid.Sprite(4, row0), -1);
    const std::vector<std::pair<int, int>> pieces = {{4, 12},  {8, 13},  {12, 14}, {3, 15},  {11, 16}, {7, 17},
                                                     {13, 18}, {14, 19}, {10, 20}, {6, 21},  {9, 22},  {5, 23},
                                                     {15, 24}, {16, 25}, {32, 26}, {0, -1},  {1, -1},  {48, -1}};
    for (const auto& [mask, piece] : pieces) EXPECT_EQ(LinePieceOfMask(static_cast<uint8_t>(mask)), piece) << mask;
}

TEST_F(FlowChartTest, AnUnlockedSpecialNodeHangsFromTheMainLineWithoutBreakingIt) {
    MainLine();
    Clear({"001", "002", "003"});
    GameFlagSet(60);
    FlowLinkGrid grid;
    grid.Build(&IsNodeOpen, &IsNodeOpen);
    EXPECT_TRUE(grid.IsShown(5));
    const int row0 = 8;
    const int special = GetNodeColumn(5) * 3;  // column 2
    EXPECT_EQ(grid.Mask(special + 1, row0) & (FlowLinkGrid::kLeft | FlowLinkGrid::kUp | FlowLinkGrid::kRight),
              FlowLinkGrid::kLeft | FlowLinkGrid::kUp | FlowLinkGrid::kRight);
    EXPECT_EQ(grid.Mask(special + 1, row0 - 1), FlowLinkGrid::kArrowUp);
    EXPECT_EQ(grid.Sprite(special + 1, row0 - 1), 25);
    EXPECT_NE(grid.Mask(special + 2, row0) & FlowLinkGrid::kRight, 0);  // the line runs on
}

TEST_F(FlowChartTest, TheCursorOpensOnTheCurrentScenarioOrTheNearestOpenNode) {
    MainLine();
    Clear({"001", "002", "003"});
    const struct {
        const char* current;
        int cursor;
    } cases[] = {
        {"002", 1},   // open: itself
        {"004a", 2},  // not open: the node that leads into it
        {"009", 0},   // not in the table: the first reached node
        {"", 0},
    };
    for (const auto& c : cases) {
        SetScenarioIds(c.current, nullptr);
        FlowChart chart;
        chart.Create(0);
        EXPECT_EQ(chart.cursor, c.cursor) << c.current;
        EXPECT_EQ(chart.cursorX, static_cast<float>(GetNodeColumn(c.cursor)) * 96.0f);
    }
    // Nothing reached: the route's first node.
    GetSystemProgress() = SystemProgress{};
    GameFlagClear(kFlowRouteFlag);
    SetNodes({{"001a", 0}, {"002a", 0, 2}});
    SetRecords({{"001a", 10}, {"002a", 20}});
    FlowChart chart;
    chart.Create(0);
    EXPECT_EQ(chart.cursor, 1);
    EXPECT_TRUE(chart.open.IsShown(1));
}

TEST_F(FlowChartTest, NavigationTakesTheCheapestNodeInTheDirectionsWindow) {
    SetNodes({{"001", 0}, {"002", 2, -1}, {"003", 3, -2}, {"004", 4}, {"005", 4, 1}, {"006", 5, -1}});
    SetRecords({{"001", 10}, {"002", 20}, {"003", 30}, {"004", 40}, {"005", 50}, {"006", 60}});
    Clear({"001", "002", "003", "004", "005", "006"});
    FlowChart chart;
    chart.Create(0);
    chart.SetCursor(0);
    // Left from the leftmost node finds nothing and plays nothing.
    FlowChartInput left;
    left.repeatLeft = true;
    chart.Navigate(left);
    EXPECT_FALSE(chart.moving);
    EXPECT_TRUE(g_cues.empty());
    // Up: a node two columns away is inside the window.
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kUpward, 0), 1);
    // From 004 (column 4): up, 006 costs (1 + 1) x 10, 002 and 003 (1 + 2) x 10 and (2 + 1) x 10; down, 005 on the
    // preferred column costs 1.
    chart.SetCursor(3);
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kUpward, 4), 5);
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kDownward, 4), 4);
    chart.SetCursor(0);
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kDownward, 0), -1);
    // Right with nothing on the preferred column: the cheapest at ten times its cost.
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kRightward, 1), 1);

    // Three columns away is outside the window.
    SetNodes({{"001", 0}, {"003", 3, -2}});
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kUpward, 0), -1);
}

TEST_F(FlowChartTest, EqualCostsGoToTheEarlierNode) {
    SetNodes({{"001", 2}, {"002", 1, -1}, {"003", 3, -1}, {"004", 1, 1}});
    SetRecords({{"001", 10}, {"002", 20}, {"003", 30}, {"004", 40}});
    Clear({"001", "002", "003", "004"});
    FlowChart chart;
    chart.Create(0);
    chart.SetCursor(0);
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kUpward, 2), 1);  // 002 and 003 both cost 20
    SetNodes({{"001", 2}, {"003", 3, -1}, {"002", 1, -1}});
    EXPECT_EQ(chart.FindNearestNode(FlowChart::kUpward, 2), 1);  // now 003 comes first
}

TEST_F(FlowChartTest, MovesTakeFramesByDistanceOrOneWithCursorTurbo) {
    MainLine();
    Clear({"001", "002", "003"});
    FlowChart chart;
    chart.Create(0);
    chart.SetCursor(0);
    FlowChartInput right;
    right.repeatRight = true;
    chart.Navigate(right);
    ASSERT_TRUE(chart.moving);
    EXPECT_EQ(chart.duration, 9.0f);  // 8 + one column
    EXPECT_EQ(g_cues, std::vector<int>{5});
    for (int i = 0; i < 8; ++i) chart.StepMove();
    EXPECT_TRUE(chart.moving);
    EXPECT_GT(chart.cursorX, 0.0f);
    chart.StepMove();
    EXPECT_FALSE(chart.moving);
    EXPECT_EQ(chart.cursor, 1);

    right.turbo = true;
    chart.Navigate(right);
    EXPECT_EQ(chart.duration, 1.0f);
    chart.StepMove();
    EXPECT_EQ(chart.cursor, 2);

    // The pointer over a node's box moves the cursor there in one frame, and so does the next key move.
    FlowChartInput hover;
    hover.mouseEnabled = true;
    hover.mouseMoved = true;
    hover.mouseX = 0.0f * 96.0f - chart.scrollX + 10.0f;
    hover.mouseY = 0.0f * 128.0f - chart.scrollY + 10.0f;
    chart.Navigate(hover);
    ASSERT_TRUE(chart.moving);
    EXPECT_EQ(chart.target, 0);
    EXPECT_EQ(chart.duration, 1.0f);
    chart.StepMove();
    right.turbo = false;
    chart.Navigate(right);
    EXPECT_EQ(chart.duration, 1.0f);
    chart.StepMove();
    chart.Navigate(right);
    EXPECT_EQ(chart.duration, 9.0f);
}

TEST_F(FlowChartTest, TheWheelScrollsWithinTheChartAndKeepsTheCursorInTheBand) {
    SetNodes({{"001", 0}, {"002", 10}, {"003", 30}});
    SetRecords({{"001", 10}, {"002", 20}, {"003", 30}});
    Clear({"001", "002", "003"});
    FlowChart chart;
    chart.Create(0);
    chart.SetCursor(0);
    chart.ScrollByWheel(3);  // towards the start: column 0 never right of x 96
    EXPECT_EQ(chart.scrollX, -96.0f);
    chart.SetCursor(2);
    chart.ScrollByWheel(-100);  // towards the end: at most the rightmost open column's x less 1824
    EXPECT_EQ(chart.scrollX, 30.0f * 96.0f - 1824.0f);
    // A cursor that the scroll would leave outside the band pulls the view back.
    chart.SetCursor(0);
    chart.ScrollByWheel(-100);
    EXPECT_EQ(chart.scrollX, -32.0f);
    EXPECT_GE(chart.cursorX, chart.band[0] + chart.scrollX);
    EXPECT_LE(chart.cursorX, chart.band[1] + chart.scrollX);
}

TEST_F(FlowChartTest, ThePromptOffersAPlayableSpecialScenarioOnlyFromTheIntermission) {
    // The special scenario "003" of the story bonus table, a first-benefit scenario (kind 1).
    SetNodes({{"001", 0}, {"003", 1}});
    SetRecords({{"001", 10}, {"003", 20, 1}});
    Clear({"001", "003"});
    const struct {
        int mode;
        uint8_t benefit;
        bool startable;
    } cases[] = {{0, 1, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SetBenefitFlag(c.benefit);
        FlowChart chart;
        chart.Create(c.mode);
        chart.SetCursor(1);
        chart.SetView(1);
        EXPECT_EQ(chart.benefit, 1);
        EXPECT_EQ(chart.startable != 0, c.startable) << c.mode;
    }
    FlowChart chart;
    chart.Create(1);
    chart.SetCursor(1);
    FlowChartInput ok;
    ok.ok = true;
    EXPECT_EQ(chart.HandleInput(ok), kFlowInputStay);  // opens the synopsis
    ASSERT_EQ(chart.view, 1);
    FlowChartInput flip;
    flip.right = true;
    chart.HandleInput(flip);
    EXPECT_EQ(chart.choice, 0);
    EXPECT_EQ(chart.HandleInput(ok), kFlowInputStay);  // No: back to the chart
    EXPECT_EQ(chart.view, 0);
    chart.HandleInput(ok);
    EXPECT_EQ(chart.HandleInput(ok), kFlowInputStart);  // Yes
    EXPECT_EQ(GameFlagGet(95), 1);
}

TEST_F(FlowChartTest, ClearedBitsFollowTheScenarioIds) {
    SetRecords({{"001", 10}, {"002", 20}});
    SetScenarioClearedById("002");
    EXPECT_EQ(TestProgressBit320(1), 1);
    EXPECT_TRUE(IsScenarioClearedById("002"));
    EXPECT_FALSE(IsScenarioClearedById("001"));
    const SystemProgress before = GetSystemProgress();
    SetScenarioClearedById("999");
    SetScenarioClearedById(nullptr);
    EXPECT_EQ(std::memcmp(&before, &GetSystemProgress(), sizeof before), 0);
    EXPECT_FALSE(IsScenarioClearedById("999"));
    EXPECT_FALSE(IsScenarioClearedById(nullptr));
}

// One frame of the screen with the fade drawn after it, as the frame loop does; true when the screen has ended.
// One frame of the screen, with the file layer's background loads moved on by one step.
bool ScreenFrame() {
    PumpFileLoadOnce();
    const bool ended = UpdateFlowChartScreen();
    DrawScreenFade();
    return ended;
}

TEST_F(FlowChartTest, TheScreenEndsAtOnceWhenNothingHasBeenPlayed) {
    MainLine();
    InitFlowChartScreen(0);
    EXPECT_TRUE(ScreenFrame());
    DestroyFlowChartScreen();
}

TEST_F(FlowChartTest, TheScreenOpensTheChartAndLeavesOnCancel) {
    MainLine();
    Clear({"001", "002"});
    InitFlowChartScreen(1);  // from the intermission, but the benefit byte is clear
    for (int i = 0; i < 2000 && GetFlowChartScreenState() != 4; ++i) EXPECT_FALSE(ScreenFrame());
    ASSERT_EQ(GetFlowChartScreenState(), 4);
    ASSERT_NE(GetOpenFlowChart(), nullptr);
    EXPECT_EQ(GetOpenFlowChart()->mode, 0);
    EXPECT_EQ(GetOpenFlowChart()->cursor, 0);
    EXPECT_EQ(GameFlagGet(60), 0);  // the special flags are rebuilt from the cleared bits
    GetInputManager().enabled = 1;
    GetInputManager().triggered = 1u << 1;  // Cancel
    EXPECT_FALSE(ScreenFrame());
    GetInputManager().triggered = 0;
    EXPECT_EQ(GetFlowChartScreenState(), 6);
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) ended = ScreenFrame();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(IsFlowChartStartRequested());
    DestroyFlowChartScreen();
    StopScreenFade();
}

// The demo's node table, synopsis and images come from the language's stage-data pack the way the game finds them.
TEST_F(FlowChartTest, TheDemoChartOpensWithItsNodesFromTheStageDataPacks) {
    std::string error;
    ASSERT_TRUE(testsupport::WriteDemoStageData(
        data_, {kStageDataScenarioTableEntry, kStageDataFlowChartNodes, kStageDataFlowChartSynopsis, 10, 11, 12, 13, 14},
        error))
        << error;
    LoadScenarioTable();
    ASSERT_EQ(GetFlowChartNodes().size(), 0u);
    Clear({"000p", "001a"});
    InitFlowChartScreen(0);
    for (int i = 0; i < 2000 && GetFlowChartScreenState() != 4; ++i) EXPECT_FALSE(ScreenFrame());
    ASSERT_EQ(GetFlowChartScreenState(), 4);
    ASSERT_EQ(GetFlowChartNodes().size(), 8u);
    EXPECT_STREQ(GetFlowChartNodes()[3].id, "003a");
    EXPECT_STREQ(GetFlowChartNodes()[3].specialLink, "3001");
    EXPECT_EQ(GetFlowChartNodes()[6].unlockFlag, 59);
    ASSERT_NE(GetOpenFlowChart(), nullptr);
    EXPECT_GE(GetOpenFlowChart()->cursor, 0);
    DestroyFlowChartScreen();
    StopScreenFade();
    ResetScenarioTable();
}

TEST_F(FlowChartTest, WithoutANodeTableTheScreenStillOpensAndLeaves) {
    SetFlowChartNodes({});
    SetRecords({{"001", 10}});
    Clear({"001"});
    InitFlowChartScreen(0);
    for (int i = 0; i < 2000 && GetFlowChartScreenState() != 4; ++i) EXPECT_FALSE(ScreenFrame());
    ASSERT_NE(GetOpenFlowChart(), nullptr);
    EXPECT_EQ(GetOpenFlowChart()->cursor, -1);
    GetInputManager().enabled = 1;
    GetInputManager().triggered = 1u;  // Ok on no node is refused
    EXPECT_FALSE(ScreenFrame());
    EXPECT_EQ(g_cues, std::vector<int>{6});
    GetInputManager().triggered = 1u << 1;
    ScreenFrame();
    GetInputManager().triggered = 0;
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) ended = ScreenFrame();
    EXPECT_TRUE(ended);
    DestroyFlowChartScreen();
    StopScreenFade();
}

TEST_F(FlowChartTest, StartingASpecialScenarioTakesTheBackupAndResets) {
    SetNodes({{"001", 0}, {"003", 1}});
    SetRecords({{"001", 10}, {"003", 20, 1}});
    Clear({"001", "003"});
    SetBenefitFlag(1);
    static std::vector<std::string> calls;
    calls.clear();
    ProgressionServices services;
    services.takeStageBackup = [] { calls.emplace_back("backup"); };
    services.requestSoftReset = [](uint32_t reason) { calls.push_back("reset " + std::to_string(reason)); };
    SetProgressionServices(services);
    SetScenarioIds("003", nullptr);
    InitFlowChartScreen(1);
    for (int i = 0; i < 2000 && GetFlowChartScreenState() != 4; ++i) ScreenFrame();
    ASSERT_EQ(GetOpenFlowChart()->cursor, 1);
    GetInputManager().enabled = 1;
    for (int press = 0; press < 2; ++press) {  // the synopsis, then Yes
        GetInputManager().triggered = 1u;
        ScreenFrame();
    }
    GetInputManager().triggered = 0;
    EXPECT_TRUE(IsFlowChartStartRequested());
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) ended = ScreenFrame();
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls, (std::vector<std::string>{"backup", "reset 9"}));
    DestroyFlowChartScreen();
    SetProgressionServices(ProgressionServices{});
    StopScreenFade();
}

}  // namespace
