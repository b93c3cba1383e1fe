// The top scene's phase machine on rows of the test's own (delayed changes, skip flags, the history), the menu's
// keys and mouse boxes, the item availability, the caption, the sortie menu's mask and the store menu's window.
#include "ui/providers/preparation_availability.h"
#include "intermission/topmenu/top_scene.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/screen_fade.h"
#include "rules/providers/im_flags.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "rules/parts/parts_stock.h"
#include "script/addons/store_menu.h"
#include "support/scenario_table_fixture.h"
#include "support/scene_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the top scene through its public calls and reads the outcome from its shared state, from
// the phase history and from this log. Phase rows made of the templates below append a line for
// each enter, frame and leave, so a test can compare the exact order of callbacks. Input is
// written straight into the global input manager and mouse state, then one menu or frame call
// consumes it. Since the scene, progress, input and fade are all global, the fixture resets them
// around each test, and a test that changes anything further restores that itself.
std::vector<std::string> g_calls;

// The phase number is a template argument because the rows hold callbacks without parameters: each
// N gives a separate function that knows which phase it logs.
template <int N>
void Enter() {
    g_calls.push_back("enter " + std::to_string(N));
}
template <int N>
void Leave() {
    g_calls.push_back("leave " + std::to_string(N));
}
// Returns 0 after logging, so a row built with it counts as a phase: the scene refuses rows whose
// frame callback is null.
template <int N>
int32_t Step() {
    g_calls.push_back("frame " + std::to_string(N));
    return 0;
}
template <int N>
constexpr ImTopPhaseRow Phase(int32_t delay) {
    return {.enter = Enter<N>, .frame = Step<N>, .leave = Leave<N>, .delay = delay};
}

// Phases 0 (delay 0), 1 (delay 3), 2 (delay 0) and 3 (no frame callback: not a phase).
constexpr std::array<ImTopPhaseRow, 4> kRows = {{Phase<0>(0), Phase<1>(3), Phase<2>(0), {.enter = Enter<3>}}};

// Tests that set no rows of their own, such as the one for phase 21, rely on the scene's regular
// table, so test rows must not survive into the next test.
class TopSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImTopScene::ResetAll();
        EffectBackdrop::Reset();
        g_calls.clear();
        StopScreenFade();
    }
    void TearDown() override {
        SetImTopPhaseTableForTest({});
        ImTopScene::ResetAll();
        EffectBackdrop::Reset();
        ResetScenarioTable();
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        std::memset(GetGameProgress().nextScenario, 0, sizeof GetGameProgress().nextScenario);
        ClearInput();
        StopScreenFade();
    }
    // The pointer is parked at -1000, which is about -2.04 in the scene's x / 960 - 1 and so left
    // of column 0, whose edge is -0.94. No leftover position can hit an item.
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsClicked = 0;
        mouse.moved = 0;
        mouse.posX = mouse.posY = -1000;
    }
    // Clears everything first, so exactly one bit is down in one of the two masks. The tests send
    // cursor moves as repeats and Ok or Cancel as fresh triggers.
    static void Press(int bit, bool repeat = false) {
        ClearInput();
        InputManager& input = GetInputManager();
        input.enabled = 1;
        (repeat ? input.repeated : input.triggered) |= uint64_t{1} << bit;
    }
    // Marks the mouse as moved even without a click, so a test can check hovering alone. Both the
    // input manager and the mouse have to be enabled.
    static void Pointer(int32_t x, int32_t y, bool click) {
        ClearInput();
        GetInputManager().enabled = 1;
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.posX = x;
        mouse.posY = y;
        mouse.moved = 1;
        mouse.buttonsClicked = click ? 1u : 0u;
    }
    static ImTopSceneState& S() { return ImTopScene::State(); }
    // Taking the array by reference keeps sizeof at 8 instead of a pointer's size. The id is
    // copied without its terminator over a zeroed field, so a four-character id leaves four zero
    // bytes behind it and nothing of a longer one before; an id may not exceed 8 characters.
    static void SetScenario(char (&field)[8], const char* id) {
        std::memset(field, 0, sizeof field);
        std::memcpy(field, id, std::strlen(id));
    }
};

// The start-up tables of the scene: seven window rows, every one hidden with no animation, bound with row 0 current.
TEST_F(TopSceneTest, TheWindowRowsAreTheSevenOfTheStartUpTable) {
    ImTopScene::Init();
    struct Row {
        const char* layoutKey;
        bool panes;  // a pane table (rows 5 and 6 are drawn by their callbacks alone)
        bool callback;
    };
    const Row rows[kImTopWindowCount] = {
        {"KZFK_InterMission_TOP_Under", true, false}, {"KZFK_InterMission_TOP", true, true},
        {"KZFK_DL_Command_ImTop", true, true},        {"KZFK_DL_Command_ImTop", true, true},
        {"KZFK_DL_Command_ImTop", true, false},       {nullptr, false, true},
        {nullptr, false, true},
    };
    for (int32_t n = 0; n < kImTopWindowCount; ++n) {
        const SceneWindowDef& row = GetImTopWindow(n);
        // A missing key is compared as a pointer, so a row expected to have none must hold null
        // and not merely an empty string.
        if (rows[n].layoutKey == nullptr) {
            EXPECT_EQ(row.layoutKey, nullptr) << "row " << n;
        } else {
            EXPECT_STREQ(row.layoutKey, rows[n].layoutKey) << "row " << n;
        }
        EXPECT_EQ(!row.panes.empty(), rows[n].panes) << "row " << n;
        EXPECT_EQ(row.callback != nullptr, rows[n].callback) << "row " << n;
        EXPECT_EQ(row.shown, 0) << "row " << n;
        EXPECT_EQ(row.totalFrames, 0) << "row " << n;
        EXPECT_FALSE(ImTopScene::State().windows.IsShown(n)) << "row " << n;
    }
    // Rows 0 and 4 share one pane table; the menu and the two command rows have tables of their own.
    const auto same = [](const PaneTable& a, const PaneTable& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a.At(i) != b.At(i)) return false;
        }
        return true;
    };
    EXPECT_TRUE(same(GetImTopWindow(0).panes, GetImTopWindow(4).panes));
    EXPECT_FALSE(same(GetImTopWindow(2).panes, GetImTopWindow(3).panes));
    EXPECT_FALSE(same(GetImTopWindow(1).panes, GetImTopWindow(2).panes));
    EXPECT_FALSE(same(GetImTopWindow(1).panes, GetImTopWindow(0).panes));
    EXPECT_EQ(ImTopScene::State().windows.Current(), 0);
}

TEST_F(TopSceneTest, ADelayedChangeRunsTheOldFrameUntilItsCountdownEndsThenSwitchesAndFadesBack) {
    SetImTopPhaseTableForTest(kRows);
    // The arguments are the phase, the delay, skip the leave and skip the enter. No phase is
    // current yet, so the log shows an enter without a leave before it.
    ASSERT_EQ(ImTopScene::ChangePhase(0, 0, false, false), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter 0"})) << "no delay: switched at once";
    g_calls.clear();

    ASSERT_EQ(ImTopScene::ChangePhase(1, 0, false, false), 0) << "delay < 1 takes the row's 3";
    EXPECT_EQ(S().countdown, 3);
    EXPECT_EQ(S().pendingPhase, 1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "the fade to black";
    // The countdown goes from 3 to 1 over these two frames, and phase 0 keeps running under the
    // fade.
    ImTopScene::Frame();
    ImTopScene::Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"frame 0", "frame 0"}));
    g_calls.clear();
    // The third frame ends the countdown and does the whole switch: the old phase leaves, the new
    // one enters and already runs its first frame in the same call.
    ImTopScene::Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leave 0", "enter 1", "frame 1"}));
    // The same counter is loaded again for the fade back. With pendingPhase at -1 it no longer
    // stands for a waiting change.
    EXPECT_EQ(S().countdown, 3) << "the fade from black is as long";
    EXPECT_EQ(S().fadeFrames, 0);
    EXPECT_EQ(S().pendingPhase, -1);

    // The skip flags drop one leave or one enter, once.
    g_calls.clear();
    // Phase 1 is current here and its leave is skipped, so only "enter 2" is logged. The next call
    // logs "leave 2" but not the enter of 0, and the last one logs both again, which shows that
    // neither flag sticks. Delays of 0 make each change immediate.
    ImTopScene::ChangePhase(2, 0, true, false);
    ImTopScene::ChangePhase(0, 0, false, true);
    ImTopScene::ChangePhase(2, 0, false, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter 2", "leave 2", "leave 0", "enter 2"}));
}

TEST_F(TopSceneTest, BackGoesThroughTheHistoryAndAnEmptyHistoryLeavesNoPhase) {
    SetImTopPhaseTableForTest(kRows);
    ImTopScene::ChangePhase(2, 0, false, false);
    // A negative phase must not get into the history, because -1 is what PeekHistory reports when
    // it is empty.
    ImTopScene::PushHistory(-4);  // ignored
    ImTopScene::PushHistory(0);
    EXPECT_TRUE(ImTopScene::IsHistoryTop(0));
    EXPECT_EQ(ImTopScene::ChangePhase(3, 0, false, false), -1) << "a row without a frame callback";
    EXPECT_EQ(S().currentPhase, 2);
    EXPECT_EQ(ImTopScene::PeekHistory(), 0) << "a refused change keeps the history";

    // Phase -1 asks for the way back: it takes the top of the history, here 0, and changes to it.
    // Row 0 has no delay, so the phase is current at once.
    EXPECT_EQ(ImTopScene::ChangePhase(-1, 0, false, false), 0);
    EXPECT_EQ(S().currentPhase, 0);
    EXPECT_EQ(ImTopScene::PeekHistory(), -1);
    EXPECT_TRUE(ImTopScene::IsHistoryTop(-1));

    g_calls.clear();
    // With nothing left to go back to, the call fails and also drops the current phase, unlike the
    // refused change to row 3 above, which kept phase 2.
    EXPECT_EQ(ImTopScene::ChangePhase(-1, 0, false, false), -1);
    EXPECT_EQ(S().currentPhase, -1);
    ImTopScene::Frame();
    EXPECT_TRUE(g_calls.empty()) << "no frame callback runs without a phase";
    ChangeImTopPhase(6);
    EXPECT_EQ(S().countdown, 0) << "the save rows' way back with an empty history starts nothing";
}

TEST_F(TopSceneTest, TheMenuKeysMoveTheCursorWithWrapAndCancelOnlyPointsAtItem15) {
    struct Case {
        int bit;
        int32_t x, y;    // before
        int32_t toX, toY;
        int32_t item;
    };
    const Case cases[] = {
        {kActionUp, 0, 0, 0, 5, 15},    // wraps to row 5 of column 0: item 15
        {kActionDown, 0, 5, 0, 0, 0},   // and back
        {kActionRight, 2, 1, 0, 1, 1},  // columns 0..2 of row 1
        {kActionLeft, 0, 4, 2, 4, 14},
        {kActionDown, 1, 4, 1, 0, 5},   // column 1 has rows 0..4
        {kActionCancel, 2, 3, 0, 5, 15},
    };
    // Items are numbered down the columns, five to each: column 2, row 4 is 2 * 5 + 4 = 14. Row 5
    // exists only in column 0 and is item 15, which is why Down from row 4 wraps in column 1 but
    // not in column 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        S().cursor.x = c.x;
        S().cursor.y = c.y;
        Press(c.bit, c.bit != kActionCancel);
        ImTopScene::MenuInput();
        // Replaces the case's key before the second call, so the move is not made twice before the
        // item is read.
        Press(47);  // the cursor's item and help follow
        ImTopScene::MenuInput();
        EXPECT_EQ(S().cursor.x, c.toX);
        EXPECT_EQ(S().cursor.y, c.toY);
        EXPECT_EQ(S().cursor.state[0], c.item);
    }
    // No phase was ever entered in this test, so -1 also shows that Cancel did not start one.
    EXPECT_EQ(S().currentPhase, -1) << "cancel never leaves by itself";
}

TEST_F(TopSceneTest, TheMouseHitsCellsStrictlyInsideTheirBoxesAndDisabledItemsRefuseTheClick) {
    // Row i spans -0.764 + 0.195 i .. + 0.195 in y / 540 - 1; column j -0.94 + 0.43 j .. + 0.43 in x / 960 - 1.
    struct Hit {
        int32_t px, py, item;
    };
    const Hit hits[] = {
        {100, 200, 0}, {500, 200, 5}, {900, 200, 10}, {1400, 200, -1}, {100, 100, -1},
        // Columns 0 and 1 meet at nx -0.51: x 470 is nx -0.5104, x 471 is -0.5094.
        {470, 200, 0}, {471, 200, 5},
        // Row 5 (0.211 < ny < 0.406): only column 0, item 15.
        {100, 700, 15}, {500, 700, -1},
    };
    // Worked example: pixel (100, 200) gives 100 / 960 - 1 = -0.896 and 200 / 540 - 1 = -0.630,
    // inside column 0 (-0.94 to -0.51) and row 0 (-0.764 to -0.569). Pixel x 1400 gives 0.458,
    // past the right edge of column 2 at 0.35.
    for (const Hit& h : hits) {
        SCOPED_TRACE(std::to_string(h.px) + "," + std::to_string(h.py));
        S().cursor.x = 0;
        S().cursor.y = 0;
        // A miss must leave the selected item alone, so the 0 set here is what the cases with item
        // -1 expect to read back.
        S().cursor.state[0] = 0;
        Pointer(h.px, h.py, false);
        ImTopScene::MenuInput();
        EXPECT_EQ(S().cursor.state[0], h.item < 0 ? 0 : h.item);
    }

    // A click on a disabled item selects it and is refused: no phase, no history; enabled, it is confirmed.
    SetImTopPhaseTableForTest(kRows);
    // Row 1 spans -0.569 to -0.374, so the click lands on item 1, whose flag is the only one set.
    S().itemDisabled[1] = 1;
    Pointer(100, 300, true);  // ny -0.444: row 1
    ImTopScene::MenuInput();
    EXPECT_EQ(S().cursor.state[0], 1);
    EXPECT_EQ(ImTopScene::PeekHistory(), -1);
    EXPECT_EQ(S().pendingPhase, -1);
    S().itemDisabled[1] = 0;
    // The click is still in the mouse state, so this call sees the same input again and only the
    // cleared flag makes the difference.
    ImTopScene::MenuInput();
    // Confirming pushes the menu before the change, so going back from the new phase returns to
    // it.
    EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
    EXPECT_EQ(S().pendingPhase, 1) << "phase 1 after its delay";
}

TEST_F(TopSceneTest, Phase21LeavesForTheBreakOnceItsDelayHasRun) {
    SetImFlag(205);
    SetImFlag(197);
    const MainSeq before = GetMainSequence();
    // Gives the scene a history to lose, so the empty one at the end shows a reset and not just an
    // untouched start.
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ChangePhaseFromSortie(kImPhaseLeaveForBreak, 0), 0);
    // A delay of 0 takes the row's own, which is 6 here: five frames only count down and the sixth
    // carries out the change.
    for (int i = 0; i < 5; ++i) ImTopScene::Frame();
    EXPECT_EQ(GetMainSequence(), before) << "still fading";
    ImTopScene::Frame();
    EXPECT_EQ(GetMainSequence(), kSeqInterruptionStart);
    EXPECT_FALSE(IsImFlagSet(205));
    EXPECT_FALSE(IsImFlagSet(197));
    EXPECT_EQ(ImTopScene::PeekHistory(), -1) << "the scene is reset";
    EXPECT_EQ(S().currentPhase, -1);
    // The main sequence is global and the fixture does not restore it.
    SetMainSequence(before);
}

TEST_F(TopSceneTest, Item15WaitsForTheBackdropAndItems3And11OpenSubMenus) {
    S().cursor.x = 0;
    S().cursor.y = 5;
    ImTopScene::SelectItemFromCursor();
    ImTopScene::ConfirmItem();
    // SetUp reset the backdrop and nothing has pumped it since, so item 15 is refused without
    // touching the history.
    EXPECT_EQ(ImTopScene::PeekHistory(), -1) << "the backdrop is not ready";
    EXPECT_EQ(S().pendingPhase, -1);

    for (int32_t item : {3, 11}) {
        // The inverse of the column-first numbering: item 3 is column 0, row 3, and item 11 is
        // column 2, row 1.
        S().cursor.x = item / 5;
        S().cursor.y = item % 5;
        ImTopScene::SelectItemFromCursor();
        ImTopScene::ConfirmItem();
        EXPECT_EQ(S().cursor.state[1], 2) << "the sub-menu marker";
        EXPECT_EQ(ImTopScene::PeekHistory(), -1) << "never a phase";
    }
    // An item whose row has no frame callback yet does nothing.
    S().cursor.x = 0;
    S().cursor.y = 0;
    ImTopScene::SelectItemFromCursor();
    ImTopScene::ConfirmItem();
    EXPECT_EQ(ImTopScene::PeekHistory(), -1);
}

TEST_F(TopSceneTest, TheFactorysSellEntryNeedsAPartThatCanBeSold) {
    // Rows 0..22; the opening events (22) have a frame, so an accepted entry reaches them.
    std::array<ImTopPhaseRow, kImPhaseOpeningEvents + 1> rows{};
    rows[kImPhaseOpeningEvents] = Phase<22>(0);
    SetImTopPhaseTableForTest(rows);
    for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    AddPartStockBoth(6, 2);  // copies of the current stage only: nothing to sell
    ImTopScene::ConfirmFactory(1);
    EXPECT_EQ(ImTopScene::PeekHistory(), -1) << "refused";
    EXPECT_NE(S().currentPhase, kImPhaseOpeningEvents);
    // The stock added before did not count for selling. This one copy is enough to let the
    // identical ConfirmFactory call through.
    AddPartStock(6, 1);
    SetImOpeningDone();  // no scenario reading to start
    ImTopScene::ConfirmFactory(1);
    EXPECT_EQ(S().currentPhase, kImPhaseOpeningEvents);
    EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
    for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    // The fixture's TearDown leaves the flags alone, so the test clears them itself.
    ClearAllImFlags();
}

TEST_F(TopSceneTest, TheItemsAvailableFollowTheScenario) {
    contentkit::ScenarioTableEntry prologue = testsupport::ScenarioEntry("000p", 10, 1);
    prologue.number = -1;
    contentkit::ScenarioTableEntry numbered = testsupport::ScenarioEntry("001a", 0, 2);
    numbered.number = 1;
    contentkit::ScenarioTableEntry last = testsupport::ScenarioEntry("004a", 5, 3);
    last.number = 4;
    testsupport::SetScenarioTable({prologue, numbered, last});
    // Renders the flags as one digit per item, item 0 first, so a failure shows the whole menu at
    // once.
    auto disabled = [] {
        std::string s;
        for (uint8_t b : S().itemDisabled) s += b != 0 ? '1' : '0';
        return s;
    };

    SetScenario(GetGameProgress().currentScenario, "000p");
    EXPECT_EQ(ImTopScene::UpdateItemAvailability(), 0);
    // The prologue leaves only items 11 to 15 available.
    EXPECT_EQ(disabled(), "1111111111100000");

    SetScenario(GetGameProgress().currentScenario, "004a");
    // Set by hand, because only the availability update runs here and not the scene's opening.
    S().finalStage = 1;
    ImTopScene::UpdateItemAvailability();
    // Items 0, 5 and 10 to 15 remain in the final stage.
    EXPECT_EQ(disabled(), "0111101111000000");
    S().finalStage = 0;

    // No army, no part in stock and byte 13 of 0: items 1, 3, 4, 7, 8 and 9; the opening counts as done.
    SetScenario(GetGameProgress().currentScenario, "001a");
    // Cleared first, so that finding the opening done afterwards can only come from the update.
    ClearImOpeningDone();
    ImTopScene::UpdateItemAvailability();
    EXPECT_EQ(disabled(), "0101100111000000");
    EXPECT_TRUE(IsImOpeningDone());
    // The mask has bits 0 to 6 and 10 to 15 set. Bits 7, 8 and 9 are clear to match their disabled
    // items, while items 1, 3 and 4 are disabled without any effect on their bits.
    EXPECT_EQ(GetPreparationAvailability(), 127u | (0x3Fu << 10)) << "item 7 disabled, 8 and 9 disabled";

    SetScenario(GetGameProgress().currentScenario, "zzzz");
    S().itemDisabled[2] = 1;
    // The id has no record in the table, so the update reports failure.
    EXPECT_EQ(ImTopScene::UpdateItemAvailability(), -1);
}

TEST_F(TopSceneTest, EnteringSetsTheCaptionAndTheBackgroundModeFromTheScenarios) {
    const contentkit::TextBlockEntry texts[] = {
        {"ImFinalStage", {"FINAL"}, {}}, {"ImScenarioClear", {"Stage %d clear"}, {}}, {"Com_Bar3", {"---"}, {}}};
    testsupport::SetSceneTexts(texts);
    contentkit::ScenarioTableEntry prologue = testsupport::ScenarioEntry("000p", 10, 1);
    contentkit::ScenarioTableEntry numbered = testsupport::ScenarioEntry("001a", 0, 2);
    numbered.number = 3;
    contentkit::ScenarioTableEntry bonus = testsupport::ScenarioEntry("3001", 3, 3);
    contentkit::ScenarioTableEntry last = testsupport::ScenarioEntry("004a", 5, 4);
    last.number = 4;
    testsupport::SetScenarioTable({prologue, numbered, bonus, last});

    struct Case {
        const char* now;
        const char* next;
        const char* caption;
        int32_t mode;
        int32_t colour;
    };
    const Case cases[] = {
        {"004a", "001a", "FINAL", 1, 2},
        {"001a", "3001", "Stage 3 clear", 2, 0},
        {"000p", "001a", "---", 0, 0},
    };
    // Between them the cases show what decides the mode: a final current stage gives 1, a bonus
    // stage coming next gives 2, and otherwise it is 0. The number in the caption is the record's
    // own, 3, and not part of the id "001a".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        ImTopScene::ResetAll();
        SetScenario(GetGameProgress().currentScenario, c.now);
        SetScenario(GetGameProgress().nextScenario, c.next);
        // An id without a record enters at once, without a stage package part.
        EXPECT_EQ(ImTopScene::Open("none"), -1);
        EXPECT_TRUE(ImTopScene::IsEntered());
        EXPECT_EQ(ImTopScene::Open("none"), 1) << "already open";
        EXPECT_EQ(S().caption, c.caption);
        EXPECT_EQ(S().backgroundMode, c.mode);
        EXPECT_EQ(S().backgroundColour, c.colour);
        EXPECT_EQ(S().currentPhase, kImPhaseMenu);
        ImTopScene::SetBackgroundDim();
        // Dimming sets colour 1, except that the final stage keeps its colour 2.
        EXPECT_EQ(S().backgroundColour, c.mode == 1 ? 2 : 1);
    }
    // The texts are global and TearDown does not clear them.
    testsupport::SetSceneTexts({});
}

// The store window: the menu stays open without a key, its cursor wraps over the two store entries, Ok goes to
// phase 30 + the entry with the menu kept in the history, and Cancel makes window 4 current. A new opening starts
// on entry 0.
TEST_F(TopSceneTest, TheStoreMenuLeadsToItsPhasesOrBackToWindowFour) {
    std::array<ImTopPhaseRow, 32> rows{};
    rows[30] = Phase<30>(0);
    rows[31] = Phase<31>(0);
    SetImTopPhaseTableForTest(rows);
    struct Case {
        std::vector<int> keys;  // the moves before the last key
        int last;
        int32_t phase;   // -1: no change
        int32_t window;  // the current window afterwards, -1 not looked at
    };
    const Case cases[] = {
        {{}, kActionOk, 30, -1},
        {{kActionDown}, kActionOk, 31, -1},
        {{kActionUp}, kActionOk, 31, -1},
        {{kActionDown, kActionDown}, kActionOk, 30, -1},
        {{kActionDown}, kActionCancel, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last key " << c.last << " after " << c.keys.size() << " moves");
        ImTopScene::ResetAll();
        g_calls.clear();
        // Window 5 is made current so that the move to window 4 on Cancel is a visible change.
        S().windows.SetCurrent(5);
        ClearInput();
        // This first call without a key opens the menu. The moves only follow once it is open.
        EXPECT_EQ(ImTopScene::StoreMenuInput(), 0);
        EXPECT_EQ(GetStoreMenuCursor(), 0) << "opens on entry 0";
        for (const int key : c.keys) {
            Press(key, true);
            ImTopScene::StoreMenuInput();
        }
        EXPECT_EQ(S().currentPhase, -1) << "nothing chosen yet";
        Press(c.last);
        ImTopScene::StoreMenuInput();
        if (c.phase >= 0) {
            EXPECT_EQ(S().currentPhase, c.phase);
            EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
            // With a delay of 0 the phase is entered within the key's own call, and no leave is
            // logged because no phase was current after the reset.
            EXPECT_EQ(g_calls, (std::vector<std::string>{"enter " + std::to_string(c.phase)}));
        } else {
            EXPECT_EQ(S().currentPhase, -1);
            EXPECT_EQ(S().windows.Current(), c.window);
        }
        // Holds even after entry 1 was chosen or cancelled: closing puts the cursor back to 0 for
        // the next opening.
        EXPECT_EQ(GetStoreMenuCursor(), 0) << "closed";
    }
}

TEST_F(TopSceneTest, TheSystemSubMenusThirdEntryLeadsToTheBreakByKeysOrByMouse) {
    // Both passes share the way to the sub-menu and the final checks; only the choice of the entry
    // differs.
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "keys");
        ImTopScene::ResetAll();
        EXPECT_EQ(ImTopScene::Open("none"), -1);
        // Item 11 is column 2, row 1.
        Press(kActionRight, true);
        ImTopScene::MenuInput();
        Press(kActionRight, true);
        ImTopScene::MenuInput();
        Press(kActionDown, true);
        ImTopScene::MenuInput();
        Press(47);
        ImTopScene::MenuInput();
        // Two moves right and one down end at column 2, row 1, and 2 * 5 + 1 = 11. A wrong item
        // would make the steps after it meaningless, so the test stops here.
        ASSERT_EQ(S().cursor.state[0], 11);
        Press(kActionOk);
        ImTopScene::MenuInput();
        EXPECT_TRUE(S().windows.IsShown(2));
        EXPECT_EQ(S().windows.Current(), 2);
        EXPECT_EQ(S().cursor.page, 0);
        // The click at (1000, 650) gives 1000 / 960 = 1.042 and 650 / 540 - 1 = 0.204, inside the
        // entry's box. It selects and confirms in one call, while the keys need a call for the
        // move before the Ok.
        if (mouse) {
            // Entry 2 of window 2: 0.96 < x / 960 < 1.31 and 0.144 < y / 540 - 1 < 0.296.
            Pointer(1000, 650, true);
        } else {
            Press(kActionUp, true);  // wraps from entry 0 to entry 2
            ImTopScene::SystemMenuInput();
            EXPECT_EQ(S().cursor.page, 2);
            Press(kActionOk);
        }
        ImTopScene::SystemMenuInput();
        EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
        EXPECT_EQ(S().pendingPhase, kImPhaseLeaveForBreak);
        // Without this the Ok or the click would still be down while the frames below run.
        ClearInput();
        const MainSeq before = GetMainSequence();
        // Six frames cover the whole delay of the phase, and the last one makes the change.
        for (int i = 0; i < 6; ++i) ImTopScene::Frame();
        EXPECT_EQ(GetMainSequence(), kSeqInterruptionStart);
        // Restored inside the loop, so the second pass has to bring about the sequence change
        // itself instead of finding it already made.
        SetMainSequence(before);
    }
}

}  // namespace
