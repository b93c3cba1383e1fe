// The playable notice: at most three titles, drawn into the content group's first three texts, closed by Ok.
#include "script/addons/playable_notice.h"

#include "app/input/input_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the playable notice with a small text skin and judges it by what it draws. The fixture
// loads a fake glyph atlas, the skin and a quiet input state; the test opens the notice, steps it
// and turns the recorded glyphs back into letters. This code string serves both the atlas and the
// decoding, so each letter a title uses has to be in it.
const std::u32string kNoticeCodes = U"abcdefghijklmnopqrstuvwxyz-";

constexpr const char* kNoticeSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
group TITLES
  sub 0 -0.2 text LINE
  sub 0 0 text LINE
  sub 0 0.2 text LINE
end
named KZFK_DL_Hanyo_Y_DLC_PlayPossible
  sub 0 0 group TITLES callback=1
end
)";

class PlayableNoticeTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kNoticeCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kNoticeSkin, error)) << error;
        GetInputManager().enabled = 1;
        // An Ok press left over from earlier would make the first step return 1 where the test
        // expects 0.
        GetInputManager().triggered = 0;
    }
    void TearDown() override {
        ClosePlayableNotice();
        GetInputManager().triggered = 0;
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(PlayableNoticeTest, ThreeTitlesAreDrawnAndOkClosesIt) {
    const char* titles[] = {"abc", "def", "ghi", "jkl"};
    OpenPlayableNotice(titles, 4);
    EXPECT_EQ(GetPlayableNotice().count, 3);
    recorder_.Clear();
    EXPECT_EQ(StepPlayableNotice(), 0);
    EXPECT_EQ(texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kNoticeCodes)), U"abcdefghi");

    // Opened again without a close in between: with one title, lines two and three must show
    // neither the old "def" and "ghi" nor the skin's "-".
    OpenPlayableNotice(titles, 1);
    recorder_.Clear();
    EXPECT_EQ(StepPlayableNotice(), 0);
    EXPECT_EQ(texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kNoticeCodes)), U"abc");
    GetInputManager().triggered = 1;  // Ok
    // The step only reports the Ok press; closing is a separate call.
    EXPECT_EQ(StepPlayableNotice(), 1);
    ClosePlayableNotice();
    EXPECT_FALSE(GetPlayableNotice().open);
}

}  // namespace
