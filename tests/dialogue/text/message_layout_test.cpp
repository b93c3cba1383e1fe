// The message text engine drawn on a recording 2D layer, its glyphs read back through a fake atlas: lines and rows,
// the speaker-name line, keywords, value macros, the place caption's indent, the dimmed colours, the line counter
// of the text objects, and plain line draws.
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/text/message_layout.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/text/demo_skin.h"

#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "data/scenario/sdemo_window_position.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "data/providers/character_name_runtime_info.h"
#include "map/overlays/operation_counter.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The glyphs of the fake atlas.
const std::u32string kLayoutCodes = U"ABCDEKMNWあ「『　０１２３４５６７８９";

// Palette entries of the test: the body's white, the keyword's green and the name style's blue.
constexpr int kBodyPalette = 16;
// SetUp overwrites the palette entries 16 and 17 and the keyword's own entry. The three must stay
// different, since the colour is how a test tells body, name and keyword apart.
constexpr int kNamePalette = 17;
// Each channel of these colours is either 0 or 255, far from the threshold KindOfColour uses.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGreen = 0xFF00FF00u;  // bytes R, G, B, A in memory
// Red is the lowest byte, so the 0xFF in the third byte is blue, although the number reads like
// red in ARGB order.
constexpr uint32_t kBlue = 0xFFFF0000u;

// A run of glyphs drawn on one row in one colour: 'b' body (white), 'k' keyword (green), 'n' name (blue).
struct GlyphRun {
    // The characters of the run in drawing order; x and y are the screen pixel position of its
    // first glyph only.
    std::u32string text;
    int32_t x = 0;
    int32_t y = 0;
    // Stays '?' for a colour that is none of the three, such as black text.
    char kind = '?';
    bool operator==(const GlyphRun&) const = default;
};

// Lets a failed comparison print readable runs. Characters outside ASCII become '*', so two
// different kana look alike in the message though they compare as different.
std::ostream& operator<<(std::ostream& out, const GlyphRun& run) {
    std::string text;
    for (const char32_t c : run.text) text += c < 0x80 ? static_cast<char>(c) : '*';
    return out << "{" << text << " " << run.x << "," << run.y << " " << run.kind << "}";
}

// Reads each channel as on or off at 0x80, so small rounding in the colour does not matter, and
// ignores alpha. kBlue has only its third byte on and gives 'n'. Black or a mix such as red with
// green gives '?'.
char KindOfColour(uint32_t colour) {
    const bool r = (colour & 0xFFu) > 0x80u;
    const bool g = ((colour >> 8) & 0xFFu) > 0x80u;
    const bool b = ((colour >> 16) & 0xFFu) > 0x80u;
    if (r && g && b) return 'b';
    if (g && !r && !b) return 'k';
    if (b && !r && !g) return 'n';
    return '?';
}

// The style of the tests' texts: 20-pixel glyphs on a 20-pixel advance, a 40-pixel pitch, a box of 300 pixels
// (7 rows), starting at (100, 200).
MessageTextStyle TestBodyStyle() {
    MessageTextStyle style;
    style.glyphWidth = style.glyphHeight = style.charSpacing = 20;
    style.lineSpacing = 40;
    // The first four repeat the width, height, advance and pitch set above. The second four are
    // the shadow's sizes and here hold the same values.
    style.sizes = {20, 20, 20, 40, 20, 20, 20, 40};
    style.colour = kWhite;
    style.paletteIndex = kBodyPalette;
    style.x = 100;
    style.y = 200;
    return style;
}

// Differs from the body in palette entry and in position, so a name line shows by its colour as
// well as by starting at (80, 160).
MessageTextStyle TestNameStyle() {
    MessageTextStyle style = TestBodyStyle();
    style.paletteIndex = kNamePalette;
    style.x = 80;
    style.y = 160;
    return style;
}

// Draws texts through CAbsText on the recorder and compares the glyphs that come out. SetUp loads
// an atlas with known characters and gives each kind of text its own palette colour, and Drawn
// turns the recorded glyphs back into characters, pixel positions and kinds.
class MessageLayoutTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kLayoutCodes);
        std::array<uint32_t, kTextPaletteSize>& palette = GetTextPalette();
        // Copied before the three entries are changed. The palette is global, and TearDown writes
        // this copy back so that other suites find it as it was.
        saved_ = palette;
        palette[kBodyPalette] = kWhite;
        palette[kNamePalette] = kBlue;
        palette[MtA::CAbsText::kKeywordPaletteIndex] = kGreen;
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        GetTextPalette() = saved_;
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // Registered names, stored keywords, the text objects with their line counts, and the totals
    // behind the value macros all outlive a single draw. Anything left over would shift rows,
    // entry indices or macro values in the next test.
    static void ResetAll() {
        rask::mt::KeywordExec::DestroyInstance();
        MtA::CSaveKeywordPos::DestroyInstance();
        MtA::String::DestroyInstance();
        MtA::BGNameDrawer::DestroyInstance();
        MtA::AbsTextFactory::DestroyInstance();
        CharacterNameRuntimeInfo::DestroyInstance();
        rask::mt::DestroySDemoWindowPositionInfo();
        ResetTextStyles();
        ClearOperationCounter();
        // The money macro would otherwise draw what an earlier test had added.
        GetGameProgress().money = GetGameProgress().stageMoneyGain = GetGameProgress().carryMoney = 0;
    }

    // The runs of the glyphs drawn by `draw`.
    template <typename Draw>
    std::vector<GlyphRun> Drawn(Draw draw) {
        // Cleared just before the draw, so the result holds the glyphs of this one call. A value
        // returned by the text object has to leave `draw` through a captured variable.
        recorder.Clear();
        draw();
        std::vector<GlyphRun> runs;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kLayoutCodes)) {
            // Glyph positions are recorded in a range of -1 to 1 and turned back into pixels of a
            // 1920 by 1080 screen: pixel 100 is recorded as about -0.896, and (-0.896 + 1) * 960
            // is 100 again. Rounding to the nearest takes up the float error.
            const auto x = static_cast<int32_t>(std::lround((g.x + 1.0f) * 960.0f));
            const auto y = static_cast<int32_t>(std::lround((g.y + 1.0f) * 540.0f));
            const char kind = KindOfColour(g.color);
            // A glyph joins the previous run when row and colour match; its x is not compared. A
            // gap inside a run of one colour therefore goes unnoticed, while a keyword in the
            // middle of a line always splits it and gives the rest of the line its own x.
            if (!runs.empty() && runs.back().y == y && runs.back().kind == kind) {
                runs.back().text += g.code;
            } else {
                runs.push_back({std::u32string(1, g.code), x, y, kind});
            }
        }
        return runs;
    }

    testsupport::RecordingGraphicsContext2D recorder;
    std::array<uint32_t, kTextPaletteSize> saved_{};
};

// Repeats whole strings, so multi-byte characters stay intact. A count of 0 gives an empty string.
std::string Repeat(const std::string& part, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += part;
    return out;
}

TEST_F(MessageLayoutTest, LinesSegmentsAndMarkup) {
    struct Case {
        const char* what;
        std::string text;
        // The number of lines the text has, which may be more than the rows drawn.
        int32_t lines;
        std::vector<GlyphRun> runs;
    };
    // Rows are 40 pixels apart from y 200. The box of 300 holds 7 whole rows, so the last possible
    // one is at 200 + 6 * 40 = 440. An empty line counts as a line but takes no row, whereas a
    // line drawn as the speaker's name keeps its row: the body after it starts at 240, not at 200.
    const std::vector<Case> cases = {
        {"an empty middle line takes no row", "AB\n\nCD", 3, {{U"AB", 100, 200, 'b'}, {U"CD", 100, 240, 'b'}}},
        {"a trailing line feed counts one more line", "AB\n", 2, {{U"AB", 100, 200, 'b'}}},
        {"255 line feeds: no lines", "A" + Repeat("\n", 255) + "B", 0, {}},
        {"254 line feeds: 255 lines, 7 rows drawn", "A" + Repeat("\nB", 254), 255,
         {{U"A", 100, 200, 'b'}, {U"B", 100, 240, 'b'}, {U"B", 100, 280, 'b'}, {U"B", 100, 320, 'b'},
          {U"B", 100, 360, 'b'}, {U"B", 100, 400, 'b'}, {U"B", 100, 440, 'b'}}},
        {"a box of 300 with a pitch of 40 holds 7 of 9 lines", Repeat("A\n", 8) + "C", 9,
         {{U"A", 100, 200, 'b'}, {U"A", 100, 240, 'b'}, {U"A", 100, 280, 'b'}, {U"A", 100, 320, 'b'},
          {U"A", 100, 360, 'b'}, {U"A", 100, 400, 'b'}, {U"A", 100, 440, 'b'}}},
        {"a bracket opening line 1 makes line 0 the speaker's name", "NAME\n「AB", 2,
         {{U"NAME", 80, 160, 'n'}, {U"「AB", 100, 240, 'b'}}},
        {"a kana opening line 1 leaves line 0 in the body", "NAME\nあAB", 2,
         {{U"NAME", 100, 200, 'b'}, {U"あAB", 100, 240, 'b'}}},
        {"a Latin letter opening line 1 leaves line 0 in the body", "NAME\nAB", 2,
         {{U"NAME", 100, 200, 'b'}, {U"AB", 100, 240, 'b'}}},
        {"the two-byte test takes any character of the bracket's block", "NAME\n『AB", 2,
         {{U"NAME", 80, 160, 'n'}, {U"『AB", 100, 240, 'b'}}},
        {"a keyword draws its word alone in the keyword style", "A$kwbKW$kweB", 1,
         {{U"A", 100, 200, 'b'}, {U"KW", 120, 200, 'k'}, {U"B", 160, 200, 'b'}}},
        {"a keyword without its end draws nothing from its start on", "AB$kwbKWC", 1, {{U"AB", 100, 200, 'b'}}},
        {"a value macro draws the shoot-down total in full-width digits", "A＜ｔｍ＞撃墜数＜／ｔｍ＞B", 1,
         {{U"A１２B", 100, 200, 'b'}}},
        {"a value macro draws the money earned", "＜ｔｍ＞獲得資金＜／ｔｍ＞", 1, {{U"３４５", 100, 200, 'b'}}},
        {"an empty value macro draws nothing", "A＜ｔｍ＞＜／ｔｍ＞B", 1, {{U"AB", 100, 200, 'b'}}},
        {"a value macro naming no value draws nothing", "A＜ｔｍ＞資金＜／ｔｍ＞B", 1, {{U"AB", 100, 200, 'b'}}},
    };
    AddOperationCounter(12);  // as battle results raise it
    // Gives the money macro its 345, drawn as three full-width digits. Both totals are set once,
    // since no case changes them.
    AddMoney(345, 0);
    const MessageTextStyle body = TestBodyStyle();
    const MessageTextStyle name = TestNameStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, because a text object keeps its line count and would draw
        // the next case further down.
        MtA::CAbsText text(body, &name);
        int32_t lines = -1;
        const std::vector<GlyphRun> runs = Drawn([&] { lines = text.Draw(c.text.c_str()); });
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(text.LineCount(), c.lines);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(MessageLayoutTest, TheSpeakerNameIsRegisteredWithItsPositionAndSize) {
    const MessageTextStyle body = TestBodyStyle();
    const MessageTextStyle name = TestNameStyle();
    MtA::CAbsText text(body, &name);
    text.Draw("NAME\n「AB");
    const CharacterNameRuntimeInfo::Entry* entry = CharacterNameRuntimeInfo::Instance()->GetNameEntry(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Text(), nullptr);
    EXPECT_STREQ(entry->Text(), "NAME");
    EXPECT_EQ(entry->x, 80.0f);
    // The entry starts one pixel above the style's y of 160, and the last metric is one more than
    // the height: 20 becomes 21 here, and 18 becomes 19 for the shadow name below.
    EXPECT_EQ(entry->y, 159.0f);
    EXPECT_EQ(entry->metrics[0], 20u);
    EXPECT_EQ(entry->metrics[1], 20u);
    EXPECT_EQ(entry->metrics[2], 20u);
    EXPECT_EQ(entry->metrics[3], 21u);
    EXPECT_EQ(CharacterNameRuntimeInfo::Instance()->CountUsedNames(), 1) << "the body line registers nothing";

    // In shadow mode the size bytes are what the text layer was last given: the name takes the first of them.
    MessageTextStyle shadowName = TestNameStyle();
    shadowName.flags = MessageTextStyle::kShadowMode | 0x4u;
    shadowName.sizes = {22, 18, 24, 30, 4, 4, 2, 2};
    MessageTextStyle shadowBody = TestBodyStyle();
    shadowBody.flags = MessageTextStyle::kShadowMode | 0x4u | 0x20u;
    shadowBody.sizes = {20, 20, 20, 40, 6, 5, 3, 1};
    MtA::CAbsText shadowText(shadowBody, &shadowName);
    shadowText.Draw("NAME\n「AB");
    // The name registry is shared by all text objects. The first object's name still holds entry
    // 0, so this one lands in entry 1.
    const CharacterNameRuntimeInfo::Entry* shadowEntry = CharacterNameRuntimeInfo::Instance()->GetNameEntry(1);
    ASSERT_NE(shadowEntry, nullptr);
    EXPECT_EQ(shadowEntry->metrics[0], 22u);
    EXPECT_EQ(shadowEntry->metrics[1], 18u);
    EXPECT_EQ(shadowEntry->metrics[2], 24u);
    EXPECT_EQ(shadowEntry->metrics[3], 19u);
    // The body line drawn last left its own shadow: the second four bytes and option flags 2 and 5.
    const TextStyleState& state = GetTextStyleState();
    EXPECT_EQ(state.extraFlag, 1);
    // All eight size bytes of the body style, converted to floats. Had the name been drawn last,
    // the list would start with 22 and 18.
    EXPECT_EQ(state.extraSizes, (std::array<float, 8>{20, 20, 20, 40, 6, 5, 3, 1}));
    // Option flag n is kept at index n - 1: bit 2 (0x4) sets index 1 and bit 5 (0x20) sets index
    // 4.
    EXPECT_EQ(state.extraBytes, (std::array<uint8_t, 5>{0, 1, 0, 0, 1}));
}

TEST_F(MessageLayoutTest, KeywordsArePlacedAndStoredWithTheirPositions) {
    const MessageTextStyle body = TestBodyStyle();
    // No name style is given, so the whole text is drawn as body.
    MtA::CAbsText text(body, nullptr);
    text.Draw("A$kwbKW$kweB\n$kwbE$kwe");
    const MtA::CSaveKeywordPos& store = *MtA::CSaveKeywordPos::Instance();
    // ASSERT, since the entries 0 and 1 are dereferenced next.
    ASSERT_EQ(store.Count(), 2);
    const MtA::SavedKeywordPos* first = store.Get(0);
    EXPECT_EQ(first->length, 4) << "two characters, counted twice";
    // One 20-pixel glyph, the A, stands before the keyword: 100 + 20. The markup itself takes up
    // no width.
    EXPECT_EQ(first->x, 120);
    EXPECT_EQ(first->y, 200);
    EXPECT_EQ(first->source, nullptr) << "no back-log entry is drawing";
    const MtA::SavedKeywordPos* second = store.Get(1);
    EXPECT_EQ(second->length, 2);
    EXPECT_EQ(second->x, 100);
    EXPECT_EQ(second->y, 240);
    // Drawing a keyword fills both stores in the same order: CSaveKeywordPos grows a list, while
    // KeywordExec hands out slots from the first one on.
    const rask::mt::KeywordExec& exec = *rask::mt::KeywordExec::Instance();
    rask::mt::KeywordPositionEntry slot;
    ASSERT_TRUE(exec.GetKeywordPosition(0, slot));
    EXPECT_EQ(slot.free, 0);
    EXPECT_EQ(slot.x, 120);
    ASSERT_TRUE(exec.GetKeywordPosition(1, slot));
    EXPECT_EQ(slot.x, 100);
    // An unused slot can be read too and the call still answers true, so only `free` tells whether
    // a keyword is there.
    ASSERT_TRUE(exec.GetKeywordPosition(2, slot));
    EXPECT_EQ(slot.free, 1);
}

TEST_F(MessageLayoutTest, ThePlaceCaptionIndentsOnlyTheStoryDemoBody) {
    MessageTextStyle demo = TestBodyStyle();
    // The hook is the only difference between the two styles, so a shift seen in one text and not
    // in the other must come from it.
    demo.drawHook = &MtA::IndentOpeningSpaceHook;  // as the story-demo body styles have it
    const MessageTextStyle map = TestBodyStyle();
    // The hook looks for an ideographic space followed by an opening bracket. The space alone is
    // not enough, as the draw of the space before a letter shows.
    const char* line = "　「AB";
    MtA::CAbsText demoText(demo, nullptr);
    MtA::CAbsText mapText(map, nullptr);
    EXPECT_EQ(Drawn([&] { demoText.Draw(line); }), (std::vector<GlyphRun>{{U"　「AB", 100, 200, 'b'}}))
        << "no caption shown";
    // Without the reset the next draw would continue one row lower, at y 240. mapText is drawn
    // just once and needs none.
    demoText.ResetLines();
    MtA::BGNameDrawer::Instance()->Start();
    // With the caption showing, the line starts 10 pixels further left, at 90. The y does not
    // change.
    EXPECT_EQ(Drawn([&] { demoText.Draw(line); }), (std::vector<GlyphRun>{{U"　「AB", 90, 200, 'b'}}));
    EXPECT_EQ(Drawn([&] { mapText.Draw(line); }), (std::vector<GlyphRun>{{U"　「AB", 100, 200, 'b'}}));
    demoText.ResetLines();
    EXPECT_EQ(Drawn([&] { demoText.Draw("　AB"); }), (std::vector<GlyphRun>{{U"　AB", 100, 200, 'b'}}))
        << "an ideographic space before a letter";
    MtA::BGNameDrawer::Instance()->Stop();
    demoText.ResetLines();
    EXPECT_EQ(Drawn([&] { demoText.Draw(line); }), (std::vector<GlyphRun>{{U"　「AB", 100, 200, 'b'}}));
}

TEST_F(MessageLayoutTest, ATextObjectDrawsBelowItsLinesUntilReset) {
    MtA::CAbsText text(TestBodyStyle(), nullptr);
    float x = 0, y = 0;
    // x and y receive the position where this draw began, not where it ended: two lines were drawn
    // and y is still 200.
    EXPECT_EQ(text.DrawAt("A\nB", &x, &y), 2);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 200.0f);
    // Two lines are already counted, so this one goes to 200 + 2 * 40 = 280.
    EXPECT_EQ(Drawn([&] { text.DrawAt("C", &x, &y); }), (std::vector<GlyphRun>{{U"C", 100, 280, 'b'}}));
    EXPECT_EQ(y, 280.0f);
    EXPECT_EQ(text.LineCount(), 3);
    text.ResetLines();
    EXPECT_EQ(Drawn([&] { text.Draw("C"); }), (std::vector<GlyphRun>{{U"C", 100, 200, 'b'}}));
    // Null and empty texts answer 0 and leave the counter alone: it still holds the 1 of the draw
    // before.
    EXPECT_EQ(text.Draw(nullptr), 0);
    EXPECT_EQ(text.Draw(""), 0);
    EXPECT_EQ(text.LineCount(), 1);

    // The second story-demo window is drawn 360 pixels lower while the window position flag is clear.
    rask::mt::SDemoWindowPositionInfo* position = rask::mt::SDemoWindowPositionInfo::Instance();
    const bool flagWasSet = position->GetPositionFlag();
    // Toggle only flips the flag, so it is called just when the flag is set. The same condition at
    // the end flips it back and leaves the singleton as it was found.
    if (flagWasSet) rask::mt::SDemoWindowPositionInfo::Toggle();
    // The offset applies only until EndSecondWindow, so the two calls must stay paired around the
    // draw: 200 + 360 = 560.
    position->BeginSecondWindow();
    text.ResetLines();
    EXPECT_EQ(Drawn([&] { text.Draw("C"); }), (std::vector<GlyphRun>{{U"C", 100, 560, 'b'}}));
    position->EndSecondWindow();
    if (flagWasSet) rask::mt::SDemoWindowPositionInfo::Toggle();
}

TEST_F(MessageLayoutTest, KeywordsOfABlackTextAreWhiteOnTheKeywordPalette) {
    MessageTextStyle body = TestBodyStyle();
    // Would a keyword take over the body's black, it would be drawn black and read back as '?'.
    // Being green proves that it is drawn in white, which leaves the palette's colour unchanged.
    body.colour = 0xFF000000u;  // black, opaque
    MtA::CAbsText text(body, nullptr);
    const std::vector<GlyphRun> runs = Drawn([&] { text.Draw("A$kwbKW$kwe"); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], (GlyphRun{U"KW", 120, 200, 'k'}));
    EXPECT_EQ(runs[0].kind, '?') << "the body stays black";
}

TEST_F(MessageLayoutTest, ADimmedWhiteIsDrawnAs155) {
    std::string error;
    // Fails with a message when DUN_TEST_SOURCE_DIR is not set, because the demo skin is read from
    // the source tree.
    ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
    InitTextStyles();
    // Recorded by hand instead of through Drawn, which would report only the kind: 155 is above
    // the 0x80 threshold, so a dimmed white counts as 'b' just like a full one.
    recorder.Clear();
    MtA::AbsTextFactory::Instance()->GetText(8)->Draw("AB");  // story-demo window A, second text part
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kLayoutCodes);
    // Dropped before the ASSERT below, which leaves the test on failure and would otherwise keep
    // the demo skin active for later tests.
    messagetexttest::DropSkin();
    ASSERT_EQ(glyphs.size(), 2u);
    for (const texttest::DrawnGlyph& g : glyphs) {
        // Red, green and blue are each 155 within one step of rounding. Alpha stays at 255, so
        // dimming darkens the text and does not make it transparent.
        for (const int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((g.color >> shift) & 0xFF), 155, 1);
        EXPECT_NEAR(static_cast<int>(g.color >> 24), 255, 1);
    }
}

TEST_F(MessageLayoutTest, PlainLineDraws) {
    // Each of these characters is three bytes in UTF-8. The 170 that get drawn are 510 bytes, and
    // the cut falls between characters, never inside one.
    const std::string long600 = Repeat("あ", 200);  // 600 bytes
    struct Case {
        const char* what;
        std::string text;
        int32_t first, last;
        bool result;
        // One entry for each row drawn. A row here has a single colour and so comes back as
        // exactly one run.
        std::vector<size_t> glyphsPerLine;
    };
    const std::vector<Case> cases = {
        {"lines 1 to 2", "AB\nCDE\nA", 1, 2, true, {3, 1}},
        {"stops at the end of the text", "AB\nC", 1, 5, true, {1}},
        {"stops at an empty line", "AB\n\nC", 0, 2, true, {2}},
        {"a line of 600 bytes is cut after 170 whole characters", long600, 0, 0, true, {170}},
        {"last before first", "AB", 1, 0, false, {}},
        {"a negative line", "AB", -1, 0, false, {}},
        {"an empty text", "", 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so the check fails if the draw never sets
        // it.
        bool result = !c.result;
        const std::vector<GlyphRun> runs = Drawn([&] { result = DrawTextLines(c.text.c_str(), c.first, c.last, 50, 60, 30); });
        EXPECT_EQ(result, c.result);
        // ASSERT, because the loop indexes both lists with the same k.
        ASSERT_EQ(runs.size(), c.glyphsPerLine.size());
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].text.size(), c.glyphsPerLine[k]);
            EXPECT_EQ(runs[k].x, 50);
            EXPECT_EQ(runs[k].y, 60 + 30 * static_cast<int32_t>(k));
        }
    }
    EXPECT_FALSE(DrawTextLines(nullptr, 0, 0, 0, 0, 0));
}

// Laying a page out and drawing it allocates nothing once the engine's singletons exist (drawn on the 2D layer
// without the recorder, which keeps every draw).
class MessagePageAllocationTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kLayoutCodes);
    }
    void TearDown() override {
        MtA::CSaveKeywordPos::DestroyInstance();
        MtA::String::DestroyInstance();
        CharacterNameRuntimeInfo::DestroyInstance();
        rask::mt::KeywordExec::DestroyInstance();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
};

TEST_F(MessagePageAllocationTest, DrawingAPageAllocatesNothing) {
    MessageTextStyle body = TestBodyStyle();
    // A box of 600 pixels has room for 15 rows of 40, so all 12 lines of the page are drawn and
    // not just the first 7.
    body.boxTop = -300;
    body.boxBottom = 300;
    const MessageTextStyle name = TestNameStyle();
    MtA::CAbsText text(body, &name);
    // Brings every special path into the page: a name line, keywords and value macros. The lines
    // added below are also longer than 600 bytes, so the cutting of long lines is covered too.
    std::string page = "NAME\n「A$kwbKW$kweB＜ｔｍ＞撃墜数＜／ｔｍ＞C";
    for (int i = 0; i < 10; ++i) page += "\nAB$kwbKW$kweCD＜ｔｍ＞獲得資金＜／ｔｍ＞E" + Repeat("あ", 200);
    // A warm-up draw: it creates the singletons and whatever else is allocated on first use, so
    // that the counted draw below starts with everything in place.
    text.Draw(page.c_str());
    // Puts the second draw back at the top of the box. Otherwise it would start 12 rows lower and
    // would not repeat the same work.
    text.ResetLines();
    MtA::CSaveKeywordPos::Instance()->Clear();  // as the script engine does before each frame's draw
    const uint64_t before = CountHeapAllocations();
    // The name line, the bracket line and the ten added lines.
    EXPECT_EQ(text.Draw(page.c_str()), 12);
    EXPECT_EQ(CountHeapAllocations(), before);
}

TEST(MessageLineTest, LineUtilities) {
    EXPECT_EQ(CountTextLines(nullptr), 0);
    EXPECT_EQ(CountTextLines(""), 0);
    EXPECT_EQ(CountTextLines("A"), 1);
    // One more line than there are line feeds, even when nothing follows the last. The highest
    // count is 255: 254 feeds still give 255, and a text with more lines answers 0.
    EXPECT_EQ(CountTextLines("\n"), 2);
    EXPECT_EQ(CountTextLines(Repeat("\n", 254).c_str()), 255);
    EXPECT_EQ(CountTextLines(Repeat("\n", 256).c_str()), 0);

    struct LineCase {
        const char* text;
        int32_t n;
        bool found;
        // Both are in bytes, and are compared only when the line is found.
        int32_t offset, length;
    };
    for (const LineCase& c : std::vector<LineCase>{{"AB\nCDE", 1, true, 3, 3},
                                                  {"AB\nCDE", 0, true, 0, 2},
                                                  {"AB\n\nC", 1, false, 0, 0},
                                                  {"AB\n", 1, false, 0, 0},
                                                  {"AB", 2, false, 0, 0},
                                                  {"AB", -1, false, 0, 0}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
        int32_t offset = -1, length = -1;
        EXPECT_EQ(GetTextLine(c.text, c.n, offset, length), c.found);
        if (c.found) {
            EXPECT_EQ(offset, c.offset);
            EXPECT_EQ(length, c.length);
        }
    }

    // Only the first two UTF-8 bytes after the first line feed matter. 「, 【 and the ideographic
    // space all begin with E3 80, （ and ０ with EF BC, so the space and the digit pass as brackets.
    // あ begins with E3 81 and does not. A bracket on the first line has no effect.
    for (const auto& [text, opens] : std::vector<std::pair<const char*, bool>>{{"A\n「B", true},
                                                                                {"A\n（B", true},
                                                                                {"A\n【B", true},
                                                                                {"A\n　B", true},
                                                                                {"A\n０", true},
                                                                                {"A\nあ", false},
                                                                                {"A\nB", false},
                                                                                {"A\n", false},
                                                                                {"「A", false},
                                                                                {"", false}}) {
        EXPECT_EQ(SecondLineOpensBracket(text), opens) << text;
    }
    EXPECT_FALSE(SecondLineOpensBracket(nullptr));

    // The answer is the byte offset of the first match, so 0 is a hit and -1 means absent. A text
    // that ends inside the pattern, such as "$kw", is no match.
    EXPECT_EQ(FindSubstring("$kwbA", "$kwb"), 0);
    EXPECT_EQ(FindSubstring("AB$kwb", "$kwb"), 2);
    EXPECT_EQ(FindSubstring("AB", "$kwb"), -1);
    EXPECT_EQ(FindSubstring("$kw", "$kwb"), -1);
}

}  // namespace
