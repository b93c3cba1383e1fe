// The bonus list's drawing on its layout: the description of the row under the cursor, then each row of the page
// with its label (empty without one) and title; the second page shows only its own rows.
#include "script/bonus/bonus_select_screen.h"

#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

const std::u32string kListCodes = U"abcdefghijklmnopqrstuvwxyz0123456789";

// The list group: the description in its text, five row slots; a row: title (text 0), label (text 1), background
// (image 0) and mark (image 1).
constexpr const char* kListSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
group BACK
end
group MARK
end
group ROW
  sub 0 0 text LINE
  sub 0.5 0 text LINE
  sub 0 0 group BACK
  sub 0 0 group MARK
end
group LIST
  sub 0 0.8 text LINE
  sub 0 -0.8 group ROW
  sub 0 -0.6 group ROW
  sub 0 -0.4 group ROW
  sub 0 -0.2 group ROW
  sub 0 0 group ROW
end
named KZFK_Bonus_Scenario
  sub 0 0 group LIST callback=1
end
)";

class BonusListDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kListCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kListSkin, error)) << error;
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    std::u32string Drawn(BonusListState& list) {
        recorder_.Clear();
        EXPECT_EQ(UpdateBonusList(list, 2), kBonusListNothing);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kListCodes));
    }

    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(BonusListDrawTest, TheCursorsDescriptionAndThePagesRowsAreDrawn) {
    std::array<BonusListRow, 7> rows{};
    const char* titles[] = {"ta", "tb", "tc", "td", "te", "tf", "tg"};
    const char* descriptions[] = {"da", "db", "dc", "dd", "de", "df", "dg"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].title = titles[i];
        rows[i].description = descriptions[i];
        rows[i].label = i == 1 ? nullptr : "ok";
        rows[i].mark = 2;
    }
    BonusListState list;
    SetupBonusList(list, rows.data(), 3);
    list.cursor = 1;
    // The description first, then each row's label and title; the second row has no label.
    EXPECT_EQ(Drawn(list), U"db" U"okta" U"tb" U"oktc");

    // Seven rows: the second page holds rows 5 and 6 only.
    SetupBonusList(list, rows.data(), 7);
    list.page = 1;
    EXPECT_EQ(Drawn(list), U"df" U"oktf" U"oktg");
    // An empty list draws neither a description nor rows.
    SetupBonusList(list, rows.data(), 0);
    EXPECT_EQ(Drawn(list), U"");
}

}  // namespace
