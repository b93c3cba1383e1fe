// The branch panel's columns read back through a fake glyph atlas: the page's entries in two columns of ten, the
// second column back at the top, the no-pilot name and the list's title.
#include "script/branch_panel.h"

#include "contentkit/skin_source.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The same string goes to the fake atlas and to DrawnGlyphs, so drawn glyphs are decoded against
// the set they were loaded from. It has to hold each character the tests expect, including the '-'
// of the no-pilot name.
const std::u32string kCodes = U"0123456789abcdefghijklmnopqrstuvwxyz#-";

// Text 0 the title, texts 1 and 2 the names of the two columns.
constexpr const char* kPanelSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
group COLUMNS
  sub 0 -0.5 text LINE
  sub -0.5 0 text LINE
  sub 0.5 0 text LINE
end
named KZFK_DL_Hanyo_Repo_LinkB_BunkiP
  sub 0 0 group COLUMNS callback=1
end
)";

class BranchPanelColumnsTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        // A fatal failure here returns from SetUp and skips the test body, but TearDown still
        // runs. InitSkinManager has not been called at this point, which is why TearDown calls it
        // itself before Unload.
        ASSERT_TRUE(contentkit::ParseSkinSource(kPanelSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
        const std::vector<contentkit::TextBlockEntry> entries = {
            {"BTKW_BRANCHPANEL_TITLE_ORGANIZE", {"org"}, {}},
            {"BTKW_BRANCHPANEL_TITLE_JOIN", {"join"}, {}},
            {"BTKW_BRANCHPANEL_TITLE_LEAVE", {"leave"}, {}},
            {"BTKW_DISPNAME_NOPILOT", {"---"}, {}},
        };
        testsupport::SetSystemTexts(entries);
        // Entry i is named by the i-th letter, 'a' for 0 up to 'y' for 24, so drawn text shows
        // directly which entries a page took. The name pointers lead into names_, whose strings
        // must not change while the rows are in use.
        for (int i = 0; i < 25; ++i) {
            names_[i] = std::string(1, static_cast<char>('a' + i));
            rows_[i].pilotId = i;
            rows_[i].name = names_[i].c_str();
        }
    }
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // The glyphs the layout draws for the panel on `page` of `list` (0 organise, 1 leave, 2 join in the record).
    std::vector<texttest::DrawnGlyph> Draw(int list, int32_t count, int32_t page) {
        BranchPanelOpening opening;
        opening.lists[list] = {rows_, count};
        OpenBranchPanel(opening);
        KZT_UIT_BranchPanel& panel = GetBranchPanel();
        // Set after OpenBranchPanel so that the requested page is the one drawn. With twenty
        // entries a page, page 1 starts at entry 20, 'u'.
        panel.page = page;
        panel.rowStep = 0.05f;
        // A test may draw several times; without this, glyphs of earlier calls would be counted
        // again.
        recorder_.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = &panel;
        // The index matches callback=1 in the skin source; slot 0 is not used there.
        const SkinCallback callbacks[] = {nullptr, DrawBranchPanelColumns};
        GetSystemSkin()->DrawPartByName(kBranchPanelLayout, &param, callbacks);
        EXPECT_EQ(param.y, 0.0f) << "the draw position is put back";
        return texttest::DrawnGlyphs(recorder_, kCodes);
    }

    BranchPanelRow rows_[25];
    std::string names_[25];
    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(BranchPanelColumnsTest, TwentyFiveEntriesFillPageZeroAndTheFirstColumnOfPageOne) {
    EXPECT_EQ(texttest::DrawnText(Draw(0, 25, 0)), U"orgabcdefghijklmnopqrst");
    EXPECT_EQ(texttest::DrawnText(Draw(0, 25, 1)), U"orguvwxy");

    // Ten rows a column, each one row pitch below the last; the second column starts at the top again.
    const std::vector<texttest::DrawnGlyph> glyphs = Draw(0, 25, 0);
    // The title's o, r and g are also entry names. The title comes first in the glyph list, so the
    // entries' glyphs overwrite it in the map.
    std::map<char32_t, texttest::DrawnGlyph> at;
    for (const texttest::DrawnGlyph& g : glyphs) at[g.code] = g;
    EXPECT_NEAR(at[U'b'].y - at[U'a'].y, 0.05f, 1e-4f);
    // 'j' is the tenth row, nine steps below 'a': 9 * 0.05 = 0.45.
    EXPECT_NEAR(at[U'j'].y - at[U'a'].y, 0.45f, 1e-4f);
    EXPECT_NEAR(at[U'k'].y, at[U'a'].y, 1e-4f);
    EXPECT_GT(at[U'k'].x, at[U'a'].x);
    const std::vector<texttest::DrawnGlyph> second = Draw(0, 25, 1);
    // Indices 0 to 2 are the title "org", so second[3] is 'u'; 'y' lies four steps lower, 4 * 0.05
    // = 0.2.
    EXPECT_NEAR(second.back().y - second[3].y, 0.2f, 1e-4f) << "u..y in the first column";
    EXPECT_NEAR(second[3].x, at[U'a'].x, 1e-4f);
}

TEST_F(BranchPanelColumnsTest, ANoPilotEntryShowsTheNoPilotNameAndEachListItsTitle) {
    // The row keeps its name "b", so the "---" in its place comes from the negative pilot id
    // alone.
    rows_[1].pilotId = -1;
    EXPECT_EQ(texttest::DrawnText(Draw(0, 3, 0)), U"orga---c");
    EXPECT_EQ(texttest::DrawnText(Draw(1, 2, 0)), U"leavea---") << "the record's second list is the leave list";
    // One entry stops short of row 1, so no "---" follows.
    EXPECT_EQ(texttest::DrawnText(Draw(2, 1, 0)), U"joina");
}

}  // namespace
