// The combat records on the demo content, headless over the recording context: opened as the top scene opens them,
// the lecture list shows the demo's English titles, Ok on one shows its page's lines, and the page, the list and
// the window each go back with a key until the window reports its end.
#include "script/presentation_scenes.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "intermission/seams/combat_records.h"
#include "unitdev/records/combat_records.h"
#include "unitdev/records/lecture_plate.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <string>

namespace combatrecordsdemotest {
namespace {

using recordstest::ClearInput;
using recordstest::Press;
using namespace dialoginput;

class CombatRecordsDemoTest : public testsupport::DemoSkinDrawTest {
protected:
    void TearDown() override {
        CloseLecturePlate();
        ClearInput();
        DemoSkinDrawTest::TearDown();
    }
    // One frame with `key` pressed (none for -1), drawn afresh; whether the window ended.
    bool Frame(int key = -1) {
        if (key >= 0) Press(key);
        recorder.Clear();
        const bool ended = StepCombatRecords();
        ClearInput();
        return ended;
    }
};

TEST_F(CombatRecordsDemoTest, ALecturePageOfTheDemoOpensAndEverythingGoesBack) {
    OpenCombatRecords();
    KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(Frame());

    // Row 1, column 0: the lectures.
    window.row = 1;
    window.column = 0;
    EXPECT_FALSE(Frame(kOk));
    ASSERT_EQ(window.screen, CombatRecordScreen::kLectures);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Drew("Moving squads")) << Text();
    EXPECT_TRUE(Drew("Attacking"));

    EXPECT_FALSE(Frame(kOk));
    EXPECT_FALSE(Frame());
    EXPECT_EQ(GetLecturePlate().shownEntry, 0);
    EXPECT_TRUE(Drew("Choose a squad and a cell within its reach.")) << Text();

    EXPECT_FALSE(Frame(kOk));  // the page closes
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Drew("Choose a squad")) << "back on the list";
    EXPECT_FALSE(Frame(kCancel));
    EXPECT_EQ(window.screen, CombatRecordScreen::kNone);
    EXPECT_TRUE(Frame(kCancel)) << "Cancel ends the window";
    EndCombatRecords();
}

}  // namespace
}  // namespace combatrecordsdemotest
