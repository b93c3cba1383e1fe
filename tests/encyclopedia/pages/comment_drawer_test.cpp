// The comment drawer's scroll marks and scrolling, its lines drawn headless and read back through a fake glyph atlas
// (a line over the buffer cut on a character), and the page fades' stages frame by frame.
#include "encyclopedia/pages/comment_drawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw2d/draw2d_fixture.h"
#include "draw2d/screen_fade.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "encyclopedia/pages/page_fading.h"

namespace {

using MtA::Ency::CommentDrawer;
using MtA::Ency::Fading;

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The defaulted comparison lets a single EXPECT_EQ check both marks, so a case can't pass with one
// of them right and the other wrong.
struct Marks {
    bool above, below;
    bool operator==(const Marks&) const = default;
};
Marks MarksOf(const CommentDrawer& drawer) {
    Marks marks{};
    drawer.GetScrollMarks(marks.above, marks.below);
    return marks;
}

// The drawer is a singleton that keeps its text and top line between tests. Destroying it
// beforehand gives each test a drawer without text, and destroying it afterwards leaves nothing
// behind for other suites.
class CommentDrawerTest : public ::testing::Test {
protected:
    void SetUp() override { CommentDrawer::DestroyInstance(); }
    void TearDown() override { CommentDrawer::DestroyInstance(); }
};

// With six lines and four visible, the top line runs from 0 to 6 - 4 = 2. At 1 a line is hidden on
// each side, so both marks show; at 2 the last line is in view and the lower mark goes. Scrolling
// past either end leaves the top line where it is.
TEST_F(CommentDrawerTest, SixLinesInFourScrollTwiceWithTheirMarks) {
    CommentDrawer& drawer = *CommentDrawer::Instance();
    EXPECT_EQ(MarksOf(drawer), (Marks{false, false})) << "a new drawer has no text";
    const std::string text = "1\n2\n3\n4\n5\n6";
    drawer.Setup(text.c_str(), 0, 4, 0);
    EXPECT_EQ(MarksOf(drawer), (Marks{false, true}));
    drawer.ScrollUp();
    EXPECT_EQ(drawer.TopLine(), 0);
    drawer.ScrollDown();
    EXPECT_EQ(MarksOf(drawer), (Marks{true, true}));
    drawer.ScrollDown();
    EXPECT_EQ(MarksOf(drawer), (Marks{true, false}));
    drawer.ScrollDown();
    EXPECT_EQ(drawer.TopLine(), 2);
    drawer.ScrollUp();
    EXPECT_EQ(drawer.TopLine(), 1);
    drawer.Setup(text.c_str(), 0, 4, 0);
    EXPECT_EQ(drawer.TopLine(), 0) << "a new setup starts at the top";
}

// Two scrolls end at the smaller of 2 and the lines minus the visible ones: five lines in four
// rows stop at 1, two lines in no row reach 2. The cases share one drawer, so each relies on Setup
// to put the top line back to 0.
TEST_F(CommentDrawerTest, TheLineCountOfTheTextLayerDecidesTheMarks) {
    struct Case {
        const char* what;
        std::string text;
        int visible;
        Marks marks;
        int topAfterTwoScrolls;
    };
    const Case cases[] = {
        {"255 line feeds count as no lines", "a" + Repeated("\nb", 255), 4, {false, false}, 0},
        {"254 line feeds are 255 lines", "a" + Repeated("\nb", 254), 4, {false, true}, 2},
        {"a final line feed adds an empty line", "1\n2\n3\n4\n", 4, {false, true}, 1},
        {"the lines fit", "1\n2\n3\n4", 4, {false, false}, 0},
        {"the empty text", "", 4, {false, false}, 0},
        {"no visible line", "1\n2", 0, {false, true}, 2},
    };
    for (const Case& c : cases) {
        CommentDrawer& drawer = *CommentDrawer::Instance();
        drawer.Setup(c.text.c_str(), 0, c.visible, 0);
        EXPECT_EQ(MarksOf(drawer), c.marks) << c.what;
        drawer.ScrollDown();
        drawer.ScrollDown();
        EXPECT_EQ(drawer.TopLine(), c.topAfterTwoScrolls) << c.what;
    }
}

// The lines drawn, read back from the recording context.
class CommentDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    // The base fixture is set up first and torn down last, so the 2D layer surrounds the font,
    // style and drawer work. The atlas is loaded with the same kCodes that Rows reads back with,
    // so test texts must keep to those characters.
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        CommentDrawer::DestroyInstance();
    }
    void TearDown() override {
        CommentDrawer::DestroyInstance();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // The text of each row drawn, top to bottom.
    std::vector<std::u32string> Rows() {
        std::vector<std::u32string> rows;
        float lastY = -10;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kCodes)) {
            // A change of y between neighbouring glyphs starts a row, so the glyphs of one row
            // must come one after another with exactly the same y. The empty check opens the first
            // row whatever its y is.
            if (rows.empty() || g.y != lastY) rows.emplace_back();
            rows.back() += g.code;
            lastY = g.y;
        }
        // Without this, the rows of an earlier Draw would be returned again by the next call.
        recorder.Clear();
        return rows;
    }
    static constexpr char32_t kCodes[] = U"abcdefgあ";
    testsupport::RecordingGraphicsContext2D recorder;
};

// Five lines in three rows let the top line reach 5 - 3 = 2. One scroll shows b to d; the two
// after it stop at 2 and show c to e.
TEST_F(CommentDrawTest, VisibleLinesFromTheTopLineAndALongLineCutOnACharacter) {
    CommentDrawer& drawer = *CommentDrawer::Instance();
    const std::string text = "a\nb\nc\nd\ne";
    drawer.Setup(text.c_str(), 0, 3, 0);
    drawer.ScrollDown();
    drawer.Draw(100, 200, 40);
    EXPECT_EQ(Rows(), (std::vector<std::u32string>{U"b", U"c", U"d"}));
    drawer.ScrollDown();
    drawer.ScrollDown();
    drawer.Draw(100, 200, 40);
    EXPECT_EQ(Rows(), (std::vector<std::u32string>{U"c", U"d", U"e"}));

    // 600 bytes: 510 'a' then 'あ' (3 bytes) would cross 512: the line ends before it.
    const std::string longLine = Repeated("a", 510) + Repeated("あ", 30);
    drawer.Setup(longLine.c_str(), 0, 4, 0);
    drawer.Draw(0, 0, 40);
    const std::vector<std::u32string> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::u32string(510, U'a'));

    // One-byte characters can fill the limit exactly, so 512 of the 600 remain here, against 510
    // above, where two bytes were left for a character of three.
    const std::string exact = Repeated("b", 600);
    drawer.Setup(exact.c_str(), 0, 4, 0);
    drawer.Draw(0, 0, 40);
    EXPECT_EQ(Rows(), std::vector<std::u32string>{std::u32string(512, U'b')});

    drawer.ClearText();
    drawer.Draw(0, 0, 40);
    EXPECT_TRUE(Rows().empty());
}

// The page fades, each frame the screen fade drawn and then the sequencer stepped.
class PageFadingTest : public ::testing::Test {
protected:
    // TearDown repeats these steps because the sequencer is given the addresses of this fixture's
    // counters, which end with the fixture.
    void SetUp() override {
        Fading::DestroyInstance();
        StopScreenFade();
    }
    void TearDown() override { SetUp(); }
    static void Count(void* object) { ++*static_cast<int*>(object); }
    // Frames until the sequencer stops, with the frame of the callback.
    int Run(int& callbackFrame) {
        // The frame on which Step returns false is counted too. Drawing comes first so that Step
        // sees the fade as this frame left it; the frame numbers expected by the tests depend on
        // that order. The limit of 300 ends the loop if the sequencer doesn't stop.
        int frame = 0;
        callbackFrame = 0;
        bool running = true;
        while (running && frame < 300) {
            ++frame;
            DrawScreenFade();
            running = Fading::Instance()->Step();
            if (calls == 1 && callbackFrame == 0) callbackFrame = frame;
        }
        return frame;
    }
    int calls = 0;
    int other = 0;
};

TEST_F(PageFadingTest, TheCloseCallsBackWhenTheScreenIsBlackAndThenFadesBackIn) {
    Fading& fading = *Fading::Instance();
    fading.StartClose(&calls, &Count);
    EXPECT_TRUE(fading.FadingOut());
    // Both requests arrive while the first fade runs. They must neither replace its callback nor
    // be run after it, so the second counter stays at 0.
    fading.StartClose(&other, &Count);
    fading.StartSwitch(&other, &Count);
    int callbackFrame = 0;
    // 60 frames out, seen held on the 61st (the callback); 3 frames in, seen finished two frames later.
    EXPECT_EQ(Run(callbackFrame), 66);
    EXPECT_EQ(callbackFrame, 61);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 0) << "a fade asked for while one ran was ignored";
    EXPECT_FALSE(fading.FadingIn());
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
}

// The callback comes at the opposite end from a close: frames 3 to 62 fade in, and the callback
// shares frame 64 with the step that returns false.
TEST_F(PageFadingTest, TheSwitchCallsBackAfterFadingIn) {
    Fading& fading = *Fading::Instance();
    fading.StartSwitch(&calls, &Count);
    fading.StartClose(&other, &Count);
    int callbackFrame = 0;
    // 1 frame out, seen held on the 2nd; 60 frames in, seen finished on the 64th (the callback).
    EXPECT_EQ(Run(callbackFrame), 64);
    EXPECT_EQ(callbackFrame, 64);
    EXPECT_EQ(other, 0);
    // A finished sequencer stays stopped: one more step neither restarts the fade nor reports it
    // as running.
    EXPECT_FALSE(fading.Step());
}

}  // namespace
