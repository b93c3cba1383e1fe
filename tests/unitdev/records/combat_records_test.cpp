// The combat record window: its cursor table with and without the production item, each sub-screen opened and
// returned from, the best aces' criterion wrapping, and Cancel ending the window.
#include "unitdev/records/combat_records.h"

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "unitdev/shop/factory_shop.h"
#include "script/presentation_scenes.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "unitdev/records/records_input.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "unitdev/records/best_aces.h"
#include "unitdev/records/lecture_plate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;

using namespace dialoginput;

// Steps the combat record window one frame at a time with scripted input and checks its row,
// column, open sub-screen and cue numbers after each step. A test opens the window itself, because
// SetUp only prepares services, texts, flag and input. Frame presses at most one key, steps once
// and clears the input, so a press never lasts into the next frame. Cues() empties the list it
// returns, so a bare call drops earlier sounds. The window, flag, texts and input are global, so
// state left by one step carries on into the next.
class CombatRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        // The product list's Cancel waits for the backdrop: none begun yet.
        EffectBackdrop::Reset();
        GameFlagClear(kProductionFlag);
        // Two titles give the lecture list the entryCount of 2 that the sub-screen test expects.
        const std::vector<contentkit::TextBlockEntry> texts = {{"COMB_REC_LEC_TITLE", {"t0", "t1"}, {}}};
        testsupport::SetSystemTexts(texts);
        ClearInput();
    }
    void TearDown() override {
        ClearInput();
        GameFlagClear(kProductionFlag);
        CloseLecturePlate();
        GetAcePilotBest5().Close(0);
        GetMainSysTextDictionary().Clear(true);
        SetMainSequenceServices(DefaultMainSequenceServices());
    }
    // One frame with `key` pressed; whether the window ended.
    static bool Frame(int key = -1) {
        // The default of -1 presses nothing, for an idle frame or one driven by the mouse.
        if (key >= 0) Press(key);
        const bool ended = StepCombatRecords();
        ClearInput();
        return ended;
    }
};

TEST_F(CombatRecordsTest, TheCursorTableFollowsTheRowCounts) {
    struct Case {
        bool production;
        int32_t row, column;
        int key;
        int32_t toRow, toColumn;
    } cases[] = {
        {false, 2, 0, kDown, 0, 0},  // past row 2: row 0, column 0
        {true, 1, 1, kUp, 0, 0},     // leaving row 1 upwards: column 0
        {false, 0, 3, kUp, 2, 0},    // row 0 up to row 2, the column past its count
        {false, 0, 3, kDown, 1, 0},  // leaving row 0 downwards: column 0
        {false, 0, 0, kLeft, 0, 4},  {false, 0, 4, kRight, 0, 0},
        {false, 1, 0, kRight, 1, 0},  // without flag 207 row 1 has the lectures only
        {true, 1, 0, kRight, 1, 1},  {true, 1, 1, kDown, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " key " << c.key);
        // The flag is settled before the window opens, because rowCounts is checked right after
        // opening, before any step.
        if (c.production) {
            GameFlagSet(kProductionFlag);
        } else {
            GameFlagClear(kProductionFlag);
        }
        OpenCombatRecords();
        KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
        EXPECT_EQ(window.rowCounts[1], c.production ? 2 : 1);
        // The start cell is written directly, so each case tests one key press and not the path to
        // that cell.
        window.row = c.row;
        window.column = c.column;
        Cues();
        EXPECT_FALSE(Frame(c.key));
        EXPECT_EQ(window.row, c.toRow);
        EXPECT_EQ(window.column, c.toColumn);
        // Cue 5 belongs to a real move: right from (1,0) without the flag stays there and expects
        // silence, while left from (0,0) lands on (0,4) and expects one 5.
        const bool moved = c.toRow != c.row || c.toColumn != c.column;
        EXPECT_EQ(Cues(), moved ? std::vector<int>{5} : std::vector<int>{});
    }
}

TEST_F(CombatRecordsTest, EachSubScreenOpensAndReturns) {
    // Without the flag row 1 has a single column, and the product list opened from column 1 below
    // would be out of reach.
    GameFlagSet(kProductionFlag);
    OpenCombatRecords();
    EXPECT_EQ(Cues(), std::vector<int>{18});
    KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
    EXPECT_EQ(window.summary.valid, 1) << "the summary was built before the window opened";

    window.row = 0;
    EXPECT_FALSE(Frame(kOk));
    EXPECT_EQ(window.screen, CombatRecordScreen::kNone) << "an emblem is no item";

    window.row = 1;
    window.column = 0;
    EXPECT_FALSE(Frame(kOk));
    EXPECT_EQ(window.screen, CombatRecordScreen::kLectures);
    EXPECT_EQ(GetLecturePlate().entryCount, 2);
    // Cancel inside a sub-screen only returns to the table, so the step still reports false.
    EXPECT_FALSE(Frame(kCancel));
    EXPECT_EQ(window.screen, CombatRecordScreen::kNone);

    window.column = 1;
    EXPECT_FALSE(Frame(kOk));
    EXPECT_EQ(window.screen, CombatRecordScreen::kProducts);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(window.screen, CombatRecordScreen::kProducts) << "the product list stays open";
    EXPECT_FALSE(Frame(kCancel));
    EXPECT_EQ(window.screen, CombatRecordScreen::kProducts) << "Cancel waits until the effect backdrop is ready";
    // The backdrop was never begun, so Cancel cannot finish here. The list is closed and the
    // screen set back by hand, otherwise the next OK would not reach row 2.
    CloseProductList();
    window.screen = CombatRecordScreen::kNone;
    EffectBackdrop::Reset();

    window.row = 2;
    window.column = 0;
    Cues();
    EXPECT_FALSE(Frame(kOk));
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(window.screen, CombatRecordScreen::kBestAces);
    KZT_UIT_AcePilotBest5& aces = GetAcePilotBest5();
    EXPECT_EQ(aces.criterion, 0);
    EXPECT_FALSE(Frame(kLeft));
    EXPECT_EQ(aces.criterion, 6) << "criterion 0 wraps to 6";
    EXPECT_FALSE(Frame(kRight));
    EXPECT_EQ(aces.criterion, 0);
    // The wheel is set after the previous Frame, whose ClearInput zeroes it.
    GetMouseState().enabled = 1;
    GetMouseState().wheel = -1;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(aces.criterion, 1) << "the wheel turned down";
    EXPECT_FALSE(Frame(kCancel));
    EXPECT_EQ(window.screen, CombatRecordScreen::kNone);

    // Drops the sounds of the best aces screen, leaving only the window's own cue 7 to compare.
    Cues();
    EXPECT_TRUE(Frame(kCancel)) << "Cancel ends the window";
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_EQ(EndCombatRecords(), 1);
}

}  // namespace
