// The combat record window's summary read back through a fake glyph atlas: counters not available (negative, the
// pair 2 and 3 while counter 3 is 0 or less, every one of an invalid summary) are drawn as 0 in the dashes style;
// only the focus group of the item under the cursor is drawn.
#include "unitdev/records/combat_records.h"
#include "rules/providers/text_table.h"

#include "contentkit/skin_source.h"
#include "draw2d/skin/skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same string must go to LoadFakeAtlas and to DrawnGlyphs, since it is what ties a drawn glyph
// back to its character. It has to hold every character a case expects: the digits, the dash and
// the letters k to s.
const std::u32string kRecordCodes = U"0123456789abcdefghijklmnopqrstuvwxyz#-";

constexpr const char* kRecordSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 "#" "#" "#" "#"
number NUM 0 0 font=0 digits=3
group SUMMARY
  sub 0 0 text LINE
  sub 0 0.05 text LINE
  sub 0 0.1 text LINE
  sub 0 0.15 text LINE
  sub -0.5 0.3 number NUM
  sub -0.3 0.3 number NUM
  sub -0.1 0.3 number NUM
  sub 0.1 0.3 number NUM
  sub 0.3 0.3 number NUM
  sub 0.5 0.3 number NUM
end
text FOCUS2 0 -0.3 font=0 "k" "k" "k" "k"
group FOCUSGROUP2
  sub 0 0 text FOCUS2
end
text FOCUS3 0 -0.3 font=0 "l" "l" "l" "l"
group FOCUSGROUP3
  sub 0 0 text FOCUS3
end
text FOCUS4 0 -0.3 font=0 "m" "m" "m" "m"
group FOCUSGROUP4
  sub 0 0 text FOCUS4
end
text FOCUS5 0 -0.3 font=0 "n" "n" "n" "n"
group FOCUSGROUP5
  sub 0 0 text FOCUS5
end
text FOCUS6 0 -0.3 font=0 "o" "o" "o" "o"
group FOCUSGROUP6
  sub 0 0 text FOCUS6
end
text FOCUS7 0 -0.3 font=0 "p" "p" "p" "p"
group FOCUSGROUP7
  sub 0 0 text FOCUS7
end
text FOCUS8 0 -0.3 font=0 "q" "q" "q" "q"
group FOCUSGROUP8
  sub 0 0 text FOCUS8
end
text FOCUS9 0 -0.3 font=0 "r" "r" "r" "r"
group FOCUSGROUP9
  sub 0 0 text FOCUS9
end
text FOCUS10 0 -0.3 font=0 "s" "s" "s" "s"
group FOCUSGROUP10
  sub 0 0 text FOCUS10
end
named KZFK_DL_Hanyo_CombatRecord
  sub 0 0 group SUMMARY callback=1
  sub 0 0 group FOCUSGROUP2 callback=2
  sub 0 0 group FOCUSGROUP3 callback=3
  sub 0 0 group FOCUSGROUP4 callback=4
  sub 0 0 group FOCUSGROUP5 callback=5
  sub 0 0 group FOCUSGROUP6 callback=6
  sub 0 0 group FOCUSGROUP7 callback=7
  sub 0 0 group FOCUSGROUP8 callback=8
  sub 0 0 group FOCUSGROUP9 callback=9
  sub 0 0 group FOCUSGROUP10 callback=10
end
)";

// SetUp loads the atlas and the skin and opens the shared window; each case then sets the window's
// fields directly, runs one Update and compares the characters that the recorder caught. The
// window outlives a case, so the helpers set what they depend on before each Update.
class CombatRecordDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kRecordCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kRecordSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
        // No scene texts (an earlier case's would draw their letters in the emblem's help line).
        TextTable::Clear();
        KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
        // The qualified call runs the base task's Open without virtual dispatch; the window's own
        // Open follows on the next line.
        window.KZT_UITask::Open(nullptr, nullptr);
        window.Open(nullptr, nullptr);
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // The digits and the dashes the window's layout draws (names and labels left out).
    std::u32string DrawnNumbers(const CombatRecordSummary& summary) {
        KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
        window.summary = summary;
        recorder_.Clear();
        // The flag goes on before Update, which is here only to draw: the case, not a key, decides
        // the window's state.
        window.AddStateFlags(kTaskInputOff);
        window.Update(0);
        std::u32string out;
        for (const char32_t c : texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kRecordCodes))) {
            // Keeps the order of drawing and drops the rest, such as the "#" lines and the letters
            // of secondName.
            if ((c >= U'0' && c <= U'9') || c == U'-') out += c;
        }
        return out;
    }

    // The focus letters drawn with the cursor on the row and column: element 2 draws k, ..., element 10 s.
    std::u32string DrawnFocus(int32_t row, int32_t column) {
        KZT_UIT_CombatRecordTop& window = GetCombatRecordTop();
        window.row = row;
        window.column = column;
        recorder_.Clear();
        window.AddStateFlags(kTaskInputOff);
        window.Update(0);
        std::u32string out;
        for (const char32_t c : texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kRecordCodes))) {
            // An exact match on this range also catches a second focus group: two groups drawn
            // would give two letters.
            if (c >= U'k' && c <= U's') out += c;
        }
        return out;
    }

    // Cleared before each Update, so the text read back belongs to that one frame.
    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(CombatRecordDrawTest, CountersNotAvailableAreDrawnInTheDashesStyle) {
    CombatRecordSummary summary;
    summary.valid = 1;
    summary.secondName = "abc";
    const int32_t counters[6] = {12, -1, 7, 5, 3, 4};
    for (int n = 0; n < 6; ++n) summary.counters[n] = counters[n];
    // Counter 1 is -1 and fills its three digits with dashes, while 12 is drawn without padding:
    // 12, ---, 7, 5, 3, 4. Counter 3 is 5, so the pair 2 and 3 is shown.
    EXPECT_EQ(DrawnNumbers(summary), U"12---7534");

    // Counter 2 still holds 7 but goes with counter 3, so three fields in a row, 1 to 3, give nine
    // dashes between 12 and 34.
    summary.counters[3] = 0;  // counters 2 and 3 both not available
    EXPECT_EQ(DrawnNumbers(summary), U"12---------34");

    // The counters keep their values, four of them above 0, so the 18 dashes (six fields of three)
    // come from valid alone.
    summary.valid = 0;
    EXPECT_EQ(DrawnNumbers(summary), U"------------------") << "an invalid summary: every counter";
}

TEST_F(CombatRecordDrawTest, OnlyTheFocusGroupOfTheItemUnderTheCursorIsDrawn) {
    struct Case {
        int32_t row;
        int32_t column;
        const char32_t* focus;
    };
    // Row 0 is tried at columns 0 and 4, elements 2 and 6; row 1 at column 0 gives element 7, row
    // 2 at column 0 element 8, and row 1 at column 1 element 9. The letters thus don't simply
    // follow the rows in reading order.
    const Case cases[] = {{0, 0, U"k"}, {0, 4, U"o"}, {1, 0, U"p"}, {2, 0, U"q"}, {1, 1, U"r"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnFocus(c.row, c.column), c.focus) << "row " << c.row << " column " << c.column;
    }
}

}  // namespace
