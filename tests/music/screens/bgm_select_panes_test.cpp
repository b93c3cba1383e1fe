// The BGM select window's panes as the skin draws them: the target's caption and title, the rows of the current
// page (captions, titles and the music mark) and the page numbers.
#include "music/screens/bgm_select_window.h"

#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "music/slots/bgm_slots.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"
#include "bgm_select_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ck = contentkit;
using namespace bgmselecttest;

const std::u32string kCodes = U"0123456789GTSABYRabcdefghijklmnopqrstuvwxyz* ";

// Pane 0: caption, long caption and title, one line each; pane 1: the rows, 40 pixels apart.
constexpr char kPanesSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
color 5 F0C020FF
font 24 24 32 32 28 32 24 32
text CAPTION -0.9 -0.9 font=0 "" "" "" ""
text LONG_CAPTION -0.9 -0.8 font=0 "" "" "" ""
text TITLE -0.9 -0.7 font=0 "" "" "" ""
text ROW_CAPTION -0.9 0 font=0 spacing=0,40 "" "" "" ""
text ROW_TITLE -0.5 0 font=0 spacing=0,40 "" "" "" ""
text ROW_MARK 0.5 0 font=0 spacing=0,40 "" "" "" ""
group CURRENT
  sub 0 0 text CAPTION
  sub 0 0 text LONG_CAPTION
  sub 0 0 text TITLE
end
group ROWS
  sub 0 0 text ROW_CAPTION
  sub 0 0 text ROW_TITLE
  sub 0 0 text ROW_MARK
end
group PANES
  sub 0 0 group CURRENT
  sub 0 0 group ROWS
end
named KZFK_DL_Select_Sys_BGM
  sub 0 0 group PANES callback=3
end
)";

class BgmSelectPanesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() {
        DestroyGLibInstance();
        set_ = new ck::MasterDataSet(ck::BuildDemoMasterData("EN"));
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kPanesSkin, error)) << error;
        SetUpWorld(*set_);
        RegisterBgmSelectList();
    }
    void TearDown() override {
        TearDownWorld();
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    std::u32string Draw(KZT_UIT_BGMSelectWindow& w) {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = static_cast<KZT_UIT_MultiLineSelectDlg*>(&w);
        GetSystemSkin()->DrawPartByName("KZFK_DL_Select_Sys_BGM", &param, w.definitionCopy.panes);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kCodes));
    }

    static ck::MasterDataSet* set_;
    testsupport::RecordingGraphicsContext2D recorder;
};
ck::MasterDataSet* BgmSelectPanesTest::set_ = nullptr;

TEST_F(BgmSelectPanesTest, TheTargetAndThePagesRowsAreDrawn) {
    SetGlobalSlot1BgmId(39);
    KZT_UIT_BGMSelectWindow w;
    BgmSelectOpenParams params{nullptr, 0};
    w.Open(&params, nullptr);
    ASSERT_EQ(w.page, 4);
    // The caption of BGM 39's group and its title, then page 4: group 9's caption, its three titles with their
    // marks, the user-music caption and the two files.
    EXPECT_EQ(Draw(w), U"Group 9T39" U"Group 9" U"T38*T39*T40*" U"Your music" U"Song A*Song B*");
    w.page = 0;
    const std::u32string first = Draw(w);
    EXPECT_EQ(first.substr(0, 10), U"Group 9T39");
    EXPECT_EQ(first.substr(10, 23), U"Group 1Random in group*");
}

}  // namespace
