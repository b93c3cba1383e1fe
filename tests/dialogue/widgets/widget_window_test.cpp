// The scroll window: its update order, the scrolled text drawn on a recording 2D layer and read back through a
// fake atlas, and the scroll marks.
#include "dialogue/widgets/widget_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/services/text_front.h"
#include "dialogue/persons/person.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"

namespace {

const std::u32string kCodes = U"abcdefghijklmnopqrstuvwxyz0123456789";
// The palette entry the tests' windows draw with, and its colour (bytes R, G, B, A in memory).
constexpr int16_t kWindowPalette = 3;
constexpr uint32_t kWindowColour = 0xFF20C040u;

// A scroll window that notes its frame hook and marks, in order.
class NotedScrollWindow : public vela::mt::ScrollWindow {
public:
    using ScrollWindow::ScrollWindow;
    std::string calls;

    void DrawFrameHook(const ns_Mt::DrawContext*) override { calls += "frame;"; }
    void DrawUpMark(const ns_Mt::DrawContext*, int32_t x, int32_t y) override {
        calls += "up " + std::to_string(x) + "," + std::to_string(y) + ";";
    }
    void DrawDownMark(const ns_Mt::DrawContext*, int32_t x, int32_t y) override {
        calls += "down " + std::to_string(x) + "," + std::to_string(y) + ";";
    }
};

// The glyphs drawn on one row, with the position of the first in virtual-screen pixels (1920 x 1080).
struct DrawnRow {
    std::string text;
    float x = 0;
    int32_t y = 0;
};

// The glyph colour is the palette colour times the atlas's white: each channel within one step of it.
bool IsWindowColour(uint32_t colour) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t got = static_cast<int32_t>((colour >> shift) & 0xFFu);
        const int32_t want = static_cast<int32_t>((kWindowColour >> shift) & 0xFFu);
        if (std::abs(got - want) > 1) return false;
    }
    return true;
}

class WidgetWindowTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        savedPalette_ = GetTextPalette();
        GetTextPalette()[kWindowPalette] = kWindowColour;
        ResetTextStyle();
        GetTextStyle().Reset();
    }
    void TearDown() override {
        GetTextPalette() = savedPalette_;
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // The glyph quads drawn since the last call, as rows; every glyph must be in the window's palette colour.
    std::vector<DrawnRow> TakeRows() {
        std::vector<DrawnRow> rows;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder_, kCodes)) {
            EXPECT_TRUE(IsWindowColour(g.color)) << std::hex << g.color;
            const float x = (g.x + 1.0f) * 960.0f;
            const auto y = static_cast<int32_t>(std::lround((g.y + 1.0f) * 540.0f));
            const char c = g.code < 0x80 ? static_cast<char>(g.code) : '?';
            if (rows.empty() || rows.back().y != y) rows.push_back({"", x, y});
            rows.back().text += c;
        }
        recorder_.Clear();
        return rows;
    }
    // The rows' texts joined by '|'.
    std::string TakeDrawnLines() {
        std::string lines;
        for (const DrawnRow& row : TakeRows()) lines += row.text + "|";
        return lines;
    }

    vela::mt::PersonDrawContext context_;
    testsupport::RecordingGraphicsContext2D recorder_;
    std::array<uint32_t, kTextPaletteSize> savedPalette_{};
};

TEST_F(WidgetWindowTest, ALongTextIsDrawnAPageAtATimeAndScrollsUntilItsEnd) {
    NotedScrollWindow window("l0\nl1\nl2\nl3\nl4\nl5\nl6");
    window.SetTextColourIndex(kWindowPalette);
    EXPECT_EQ(window.UpdateWith(&context_), 0);
    EXPECT_EQ(TakeDrawnLines(), "l0|l1|l2|l3|l4|");
    EXPECT_FALSE(window.EndReached());
    EXPECT_EQ(window.calls, "frame;down 452,261;");

    window.ScrollDown();
    window.ScrollDown();
    window.calls.clear();
    window.UpdateWith(&context_);
    EXPECT_EQ(TakeDrawnLines(), "l2|l3|l4|l5|l6|");
    EXPECT_TRUE(window.EndReached());
    EXPECT_EQ(window.calls, "frame;up 452,6;");
    window.ScrollDown();
    EXPECT_EQ(window.FirstShownLine(), 2) << "the end was drawn";
    window.ScrollUp();
    window.ScrollUp();
    window.ScrollUp();
    EXPECT_EQ(window.FirstShownLine(), 0);
}

TEST_F(WidgetWindowTest, LinesAreDrawnBelowEachOtherAtTheInsetWithTheScrollWindowsMetrics) {
    NotedScrollWindow window("ab\ncd");
    window.SetTextColourIndex(kWindowPalette);
    window.UpdateWith(&context_);
    // Inset (11, 13); glyphs 22 wide in cells 25 apart (the ink 1.5 into its cell); lines 15 apart (the window's
    // line height).
    const std::vector<DrawnRow> rows = TakeRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "ab");
    EXPECT_NEAR(rows[0].x, 12.5f, 0.01f);
    EXPECT_EQ(rows[0].y, 13);
    EXPECT_EQ(rows[1].text, "cd");
    EXPECT_NEAR(rows[1].x, 12.5f, 0.01f);
    EXPECT_EQ(rows[1].y, 28);
    EXPECT_EQ(MtGetRememberedTextValues(), (std::array<float, 4>{22, 12, 25, 15}));
    EXPECT_FLOAT_EQ(GetTextStyleState().textWidth, 22);
    EXPECT_FLOAT_EQ(GetTextStyleState().textCharSpacing, 25);

    // The reset layout moves the text with the window: (-304, 16) plus the inset.
    window.ResetScroll();
    window.UpdateWith(&context_);
    const std::vector<DrawnRow> moved = TakeRows();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0].x, -304 + 11 + 1.5f, 0.01f);
    EXPECT_EQ(moved[0].y, 16 + 13);
}

TEST_F(WidgetWindowTest, APlainWindowDrawsItsTextInOnePieceAtTheInset) {
    class PlainWindow : public ns_Mt::CWindow {
    public:
        PlainWindow() : CWindow(100, 200, 300, 90, 7, {255, 255, 255, 255}) {}
    } window;
    window.SetText("hello");
    window.SetInset(4, 6);
    window.SetTextColourIndex(kWindowPalette);
    window.UpdateWith(&context_);
    const std::vector<DrawnRow> rows = TakeRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "hello");
    EXPECT_NEAR(rows[0].x, 104.0f, 0.01f) << "the default text size fills its cells";
    EXPECT_EQ(rows[0].y, 206);
}

TEST_F(WidgetWindowTest, ATextWithoutLineFeedScrollsAsOneLine) {
    NotedScrollWindow window("onelineonly");
    window.SetTextColourIndex(kWindowPalette);
    window.UpdateWith(&context_);
    EXPECT_EQ(TakeDrawnLines(), "onelineonly|");
    EXPECT_TRUE(window.EndReached());
    window.ScrollDown();
    EXPECT_EQ(window.FirstShownLine(), 0);
}

TEST_F(WidgetWindowTest, WhereTheWalkStops) {
    struct Case {
        std::string text;
        std::string drawn;
        bool endReached;
    };
    const std::string line64(64, 'x');
    const std::string line65(65, 'y');
    // Shift-JIS: a lead byte takes the next byte with it, a line feed too (the text front draws up to the byte
    // that is no UTF-8).
    const Case cases[] = {
        {"a\n" + line65 + "\nc", "a|", false},
        {line64 + "\nb", line64 + "|b|", true},
        {"a\n\nb", "a|", false},
        {"a\n", "a|", true},
        {"", "", true},
        {"a\x82\nb", "a|", true},
    };
    for (const Case& c : cases) {
        NotedScrollWindow window(c.text.c_str());
        window.SetTextColourIndex(kWindowPalette);
        window.UpdateWith(&context_);
        EXPECT_EQ(TakeDrawnLines(), c.drawn) << c.text;
        EXPECT_EQ(window.EndReached(), c.endReached) << c.text;
    }
}

TEST_F(WidgetWindowTest, ANullContextDrawsNoTextButRunsTheHookAndTheMarks) {
    NotedScrollWindow window("a\nb\nc\nd\ne\nf");
    window.SetTextColourIndex(kWindowPalette);
    int32_t hookCalls = 0;
    window.SetInputHook({[](void* user, const ns_Mt::WidgetBlock&) {
                             ++*static_cast<int32_t*>(user);
                             return ns_Mt::kWidgetGoOn;
                         },
                         &hookCalls});
    window.UpdateWith(nullptr);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(TakeDrawnLines(), "");
    EXPECT_EQ(window.calls, "down 452,261;") << "no frame without a context, the marks all the same";
}

TEST_F(WidgetWindowTest, AnInputHookThatStopsEndsTheUpdate) {
    NotedScrollWindow window("a");
    window.SetInputHook({[](void*, const ns_Mt::WidgetBlock&) { return ns_Mt::kWidgetStop; }, nullptr});
    EXPECT_EQ(window.UpdateWith(&context_), ns_Mt::kWidgetStop);
    EXPECT_EQ(TakeDrawnLines(), "");
    EXPECT_EQ(window.calls, "");
}

TEST_F(WidgetWindowTest, TheResetLayoutIsTheCompactOne) {
    NotedScrollWindow window("a\nb");
    window.ScrollDown();
    window.ResetScroll();
    EXPECT_EQ(window.FirstShownLine(), 0);
    EXPECT_EQ(window.X(), -304);
    EXPECT_EQ(window.Y(), 16);
    EXPECT_EQ(window.Width(), 304);
    EXPECT_EQ(window.Height(), 96);
    EXPECT_EQ(window.Attribute(), 65462);
    EXPECT_EQ(window.Colour().b, 126);
    EXPECT_EQ(window.GetLinesPerPage(), 5);
    window.SetDarkColour();
    EXPECT_EQ(window.Colour().r, 64);
    EXPECT_EQ(window.Colour().a, 96);
}

}  // namespace
