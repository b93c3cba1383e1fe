// The sortie question drawn over the demo skin in English and read back as glyphs: its title stands above its
// options, clear of the cursor bar on the first one, and the options follow one a line in their order; the cursor
// bar lies inside the window's frame on every option.
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/list_dialogs.h"
#include "unitdev/sortie/select_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// The cursor bar's fill and outline and the window frame's art in the recorder's byte order (F0C020, FFE080 and
// the frame texture's white, alpha left out).
constexpr uint32_t kCursorBar = 0x20C0F0u;
constexpr uint32_t kCursorOutline = 0x80E0FFu;
constexpr uint32_t kFrameArt = 0xFFFFFFu;
// Text glyphs (white, or grey for the dimmed first option), not their outlines (drawn in a dark brown).
bool NotOutline(uint32_t colour) {
    return std::max({colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu}) >= 0x60u;
}
// How far (in line keys) an outline pass lies from its glyph.
constexpr int32_t kOutlineKeys = 4;
// Draws that bring the window's opening to rest.
constexpr int kOpeningFrames = 60;

class SortieQuestionLayoutTest : public testsupport::DemoSkinDrawTest {
protected:
    void TearDown() override {
        GetSortieQuestionWindow().Close(0);
        PresetSortieQuestionAnswer(0);
        DemoSkinDrawTest::TearDown();
    }
    // A draw once the window's opening has come to rest.
    void DrawAtRest() {
        for (int i = 0; i < kOpeningFrames; ++i) DrawSortieQuestion();
        recorder.Clear();
        DrawSortieQuestion();
    }
    // The lines of text from the top down.
    std::map<int32_t, std::string> Lines() const { return testsupport::DrawnAsciiLinesWhere(recorder, NotOutline); }
    // The lowest glyph edge, outlines included, of the topmost line of text.
    float FirstLineBottom() const {
        const std::map<int32_t, std::string> lines = Lines();
        float bottom = -2.0f;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes())) {
            if (!lines.empty() && std::abs(testsupport::GlyphLineKey(g.y) - lines.begin()->first) <= kOutlineKeys) {
                bottom = std::max(bottom, g.bottom);
            }
        }
        return bottom;
    }
};

TEST_F(SortieQuestionLayoutTest, TheTitleStandsAboveTheOptionsClearOfTheCursor) {
    OpenSortieQuestionA();
    DrawAtRest();
    std::vector<std::string> lines;
    for (const auto& [y, line] : Lines()) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"Sortie", "Sortie with the chosen units", "Sortie with every unit",
                                               "Change the placement", "Think again", "Go back"}));
    const testsupport::FillBounds cursor = Fill(kCursorBar);
    ASSERT_GT(cursor.draws, 0) << "no cursor bar";
    EXPECT_LT(FirstLineBottom(), cursor.minY) << "the title runs into the cursor bar on the first option";
}

TEST_F(SortieQuestionLayoutTest, TheCursorBarLiesInsideTheWindowOnEveryOption) {
    for (const bool withPlacement : {true, false}) {
        SCOPED_TRACE(withPlacement ? "five options" : "four options");
        if (withPlacement) {
            OpenSortieQuestionA();
        } else {
            OpenSortieQuestionB();
        }
        DrawAtRest();
        const testsupport::FillBounds frame = Fill(kFrameArt);
        ASSERT_GT(frame.draws, 0) << "no window frame";
        const int options = withPlacement ? 5 : 4;
        for (int option = 0; option < options; ++option) {
            SCOPED_TRACE(option);
            GetSortieQuestionWindow().Cursor() = option;
            DrawAtRest();
            for (const uint32_t colour : {kCursorBar, kCursorOutline}) {
                const testsupport::FillBounds bar = Fill(colour);
                ASSERT_GT(bar.draws, 0) << "no cursor bar";
                EXPECT_GE(bar.minX, frame.minX);
                EXPECT_LE(bar.maxX, frame.maxX);
                EXPECT_GE(bar.minY, frame.minY);
                EXPECT_LE(bar.maxY, frame.maxY);
            }
        }
        GetSortieQuestionWindow().Close(0);
    }
}

}  // namespace
