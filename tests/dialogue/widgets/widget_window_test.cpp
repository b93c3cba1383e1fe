// The scroll window: its update order, the scrolled text drawing and the scroll marks.
#include "dialogue/widgets/widget_window.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/persons/person.h"
#include "dialogue/widgets/window_text_draw_standin.h"

namespace {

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

class WidgetWindowTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ResetWindowTextDraws(); }
    void TearDown() override { standin::ResetWindowTextDraws(); }

    // The lines drawn since the last call, joined by '|'.
    static std::string TakeDrawnLines() {
        std::string lines;
        for (const standin::WindowTextDraw& d : standin::WindowTextDraws()) lines += d.text + "|";
        standin::ResetWindowTextDraws();
        return lines;
    }

    vela::mt::PersonDrawContext context_;
};

TEST_F(WidgetWindowTest, ALongTextIsDrawnAPageAtATimeAndScrollsUntilItsEnd) {
    NotedScrollWindow window("l0\nl1\nl2\nl3\nl4\nl5\nl6");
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

TEST_F(WidgetWindowTest, LinesAreDrawnBelowEachOtherAtTheInsetWithTheWindowsAttributeAndMetrics) {
    NotedScrollWindow window("ab\ncd");
    window.SetTextColourIndex(3);
    window.UpdateWith(&context_);
    const auto& draws = standin::WindowTextDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].x, 11);
    EXPECT_EQ(draws[0].y, 13);
    EXPECT_EQ(draws[1].y, 28) << "line height 15";
    EXPECT_EQ(draws[0].attribute, 0) << "attribute -1, plus one";
    EXPECT_EQ(draws[0].colourIndex, 3);
    EXPECT_EQ(standin::MessageTextMetric(0), 22);
    EXPECT_EQ(standin::MessageTextMetric(3), 15);
}

TEST_F(WidgetWindowTest, ATextWithoutLineFeedScrollsAsOneLine) {
    NotedScrollWindow window("one line only");
    window.UpdateWith(&context_);
    EXPECT_EQ(TakeDrawnLines(), "one line only|");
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
    // Shift-JIS: a lead byte takes the next byte with it.
    const std::string wide = "\x82\xa0\x82\xa2";
    const Case cases[] = {
        {"a\n" + line65 + "\nc", "a|", false},
        {line64 + "\nb", line64 + "|b|", true},
        {"a\n\nb", "a|", false},
        {"a\n", "a|", true},
        {"", "", true},
        {wide + "\n" + wide, wide + "|" + wide + "|", true},
    };
    for (const Case& c : cases) {
        NotedScrollWindow window(c.text.c_str());
        window.UpdateWith(&context_);
        EXPECT_EQ(TakeDrawnLines(), c.drawn) << c.text;
        EXPECT_EQ(window.EndReached(), c.endReached) << c.text;
    }
}

TEST_F(WidgetWindowTest, ANullContextDrawsNoTextButRunsTheHookAndTheMarks) {
    NotedScrollWindow window("a\nb\nc\nd\ne\nf");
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
