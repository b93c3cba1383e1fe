// The question drivers of other components: the language question's answers and kept cursor, the bonus pack
// question's keys and the clear-data notice's two columns.
#include "ui/menus/question_dialogs.h"

#include "data/runtime_tables.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/language_variant_choice.h"
#include "ui/menus/menu_fixture.h"
#include "unitdev/lists/bonus_pack_record.h"

#include <gmock/gmock.h>

namespace menutest {
namespace {

using namespace dialoginput;

class QuestionDialogsTest : public MenuFixture {
protected:
    // A click on item n of a one-line select dialog.
    static void ClickItem(int n) { Point(960.0f, (1.0f + 0.1f + 0.14f * static_cast<float>(n) + 0.07f) * 540.0f, true); }
    static int Step() {
        const int result = StepLanguageVariantChoice();
        ClearInput();
        return result;
    }
};

TEST_F(QuestionDialogsTest, TheLanguageQuestionKeepsTheCursorWhereThePlayerLeftIt) {
    OpenLanguageVariantChoice(0);
    EXPECT_EQ(Step(), -1);
    ClickItem(1);
    EXPECT_EQ(Step(), 1);
    // Opened again, a plain decide takes the entry chosen before.
    OpenLanguageVariantChoice(0);
    Press(kOk);
    EXPECT_EQ(Step(), 1);
    // Cancel answers the opening value, whatever the cursor.
    OpenLanguageVariantChoice(0);
    Press(kCancel);
    EXPECT_EQ(Step(), 0);
    ClickItem(0);
    OpenLanguageVariantChoice(1);
    EXPECT_EQ(Step(), 0);
    CloseLanguageVariantChoice();
}

TEST_F(QuestionDialogsTest, TheBonusPackQuestionMovesWithWrapAndAnswersTheCursor) {
    const char* const descriptions[2] = {"d1", "d2"};
    const char* const further[2] = {};
    const char* const options[2] = {"yes", "no"};
    SetupBonusPackQuestion("title", descriptions, further, options, 0);
    EXPECT_EQ(GetBonusPackRecord()->cursorStep, 0.0f);  // no layout
    Press(kUp);
    EXPECT_EQ(PollBonusPackQuestion(), -1);
    ClearInput();
    EXPECT_EQ(GetBonusPackRecord()->cursor, 1);
    Press(kDown);
    PollBonusPackQuestion();
    ClearInput();
    EXPECT_EQ(GetBonusPackRecord()->cursor, 0);
    Press(kDown);
    PollBonusPackQuestion();
    ClearInput();
    Press(kOk);
    EXPECT_EQ(PollBonusPackQuestion(), 1);
    ClearInput();
    Press(kCancel);
    EXPECT_EQ(PollBonusPackQuestion(), -2);
    ClearInput();
    EXPECT_THAT(Cues(), testing::IsEmpty());
    CloseBonusPackQuestion();
}

TEST_F(QuestionDialogsTest, TheClearDataNoticePutsThreeRowsInTheFirstColumnAndTheRestInTheSecond) {
    testsupport::World world;  // the demo's part table: rows 0 to 86, each with a name
    const int32_t rows[] = {10, 20, 30, 40, 50, 0, 60};
    std::array<RoundBonusPlace, 8> places{};
    ASSERT_EQ(PlaceRoundBonusRows(rows, places), 5);
    const int32_t expected[5][3] = {{10, 0, 0}, {20, 0, 1}, {30, 0, 2}, {40, 1, 0}, {50, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(places[i].row, expected[i][0]);
        EXPECT_EQ(places[i].column, expected[i][1]);
        EXPECT_EQ(places[i].line, expected[i][2]);
    }
    // A row that does not exist or has no name is not drawn.
    const_cast<BoostPartRow*>(GetRuntimeTableRow(20))->texts[0] = 0;
    const int32_t gaps[] = {10, 20, 200, 30, 0};
    ASSERT_EQ(PlaceRoundBonusRows(gaps, places), 2);
    EXPECT_EQ(places[1].row, 30);
    DrawClearDataNotice(rows);  // no skin: nothing drawn, nothing read past the list
}

}  // namespace
}  // namespace menutest
