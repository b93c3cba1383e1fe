// The chooser as the skin draws it: the header's subject and mark (the music selector's header element over the
// window's fields), the one cursor bar of the list and level shown, the built-in page (captions, titles, marks), the
// user list's two columns by tab (artist names, tag names, the tracks of the group under the cursor) and the
// rescan's dots.
#include "musicwindows/chooser/custom_bgm_select.h"

#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "musicwindows/chooser/custom_bgm_select_draw.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"
#include "custom_bgm_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ck = contentkit;

const std::u32string kChooserCodes = U"0123456789GTSABYRNXPQabcdefghijklmnopqrstuvwxyz*. ";

// The body (image sub-part 3 of the layout's first) holds the tabs (20/0, empty), the subject (20/1: texts 0-3), the
// built-in rows (20/2: texts 0-2) and the user list (20/3: four images, texts 0 and 1); rows 40 pixels apart. The
// cursor bars after it: "X" the built-in one, "P" the group bar, "Q" the track bar.
constexpr char kChooserSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
color 5 F0C020FF
font 24 24 32 32 28 32 24 32
text LINE -0.9 -0.9 font=0 "" "" "" ""
text ROW -0.9 0 font=0 spacing=0,40 "" "" "" ""
text BAR_X 0 0 font=0 "X"
text BAR_P 0 0 font=0 "P"
text BAR_Q 0 0 font=0 "Q"
group EMPTY
end
group HEADER
  texts LINE 0,0 0,0 0,0 0,0
end
group BUILTIN
  texts ROW 0,0 0,0 0,0
end
group USER
  images EMPTY 0,0 0,0 0,0 0,0
  texts ROW 0,0 0,0
end
group BODY
  images EMPTY 0,0
  images HEADER 0,0
  images BUILTIN 0,0
  images USER 0,0
end
group BUILTIN_BAR
  texts BAR_X 0,0
end
group GROUP_BAR
  texts BAR_P 0,0
end
group TRACK_BAR
  texts BAR_Q 0,0
end
layout KZFK_DL_Select_Sys_BGM_Naizo
  images BODY 0,0:3
  images BUILTIN_BAR 0,0:1
  images GROUP_BAR 0,0:4
  images TRACK_BAR 0,0:5
end
layout KZFK_DL_Select_Sys_BGM_Robo
  images BODY 0,0:3
end
group PROGRESS
  texts LINE 0,0
end
named KZFK_DL_Ex_BGM_list_Update
  sub 0 0 group PROGRESS callback=1
end
)";

class ChooserDrawTest : public draw2dtest::Draw2DTest {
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
        texttest::LoadFakeAtlas(kChooserCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kChooserSkin, error)) << error;
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        bgmselecttest::SetUpWorld(*set_);
        const std::vector<ck::TextBlockEntry> texts = {{"BTKW_BSTL_MUSIC", {"*"}, {}},
                                                       {"BTKW_EDITBGM_TAG_NONE", {"No tag"}, {}},
                                                       {"BTKW_EDITBGM_TAG_USER_1", {"Tag 1"}, {}},
                                                       {"BTKW_EDITBGM_TAG_USER_2", {"Tag 2"}, {}},
                                                       {"BTKW_BSTL_REFLESH_NOW", {"Reading"}, {}},
                                                       {"BTKW_BSTL_DOT", {"."}, {}}};
        testsupport::SetSystemTexts(texts);
        const std::string artists[] = {"Ann", "Bob"};
        SetArtistList(artists);
        custombgmtest::WriteLibrary(custombgmtest::kFourFiles);
    }
    void TearDown() override {
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        bgmselecttest::TearDownWorld();
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    std::u32string Draw(KZT_UIT_CustomBGMSelect& w, const char* layout, SkinCallbacks callbacks) {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = static_cast<KZT_UITask*>(&w);
        GetSystemSkin()->DrawPartByName(layout, &param, callbacks);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kChooserCodes));
    }
    std::u32string DrawWindow(KZT_UIT_CustomBGMSelect& w) {
        return Draw(w, "KZFK_DL_Select_Sys_BGM_Naizo", kCustomBgmWindowCallbacks);
    }

    static ck::MasterDataSet* set_;
    testsupport::RecordingGraphicsContext2D recorder;
};
ck::MasterDataSet* ChooserDrawTest::set_ = nullptr;

TEST_F(ChooserDrawTest, TheBuiltInPageShowsItsFourteenRows) {
    KZT_UIT_CustomBGMSelect w;
    BgmChoiceRequest request;
    w.Open(&request, nullptr);
    // The header's mark, then page 0: group 1's caption, its twelve BGMs with their marks, group 2's caption.
    EXPECT_EQ(DrawWindow(w), U"*" U"Group 1" U"T0*T1*T2*T3*T4*T5*T6*T7*T8*T9*T10*T11*" U"Group 2" U"X");
    w.builtInCursor.SetIndex(40);  // page 2: rows 28 to 41
    EXPECT_EQ(DrawWindow(w), U"*" U"Group 4" U"T23*T24*" U"Group 5" U"T25*T26*T27*T28*" U"Group 6" U"T29*"
                             U"Group 7" U"T30*T31*" U"Group 8" U"X");
}

TEST_F(ChooserDrawTest, TheUserListShowsTheGroupsAndTheTracksOfTheGroupUnderTheCursor) {
    KZT_UIT_CustomBGMSelect w;
    BgmChoiceRequest request;
    request.hasUserFile = 1;
    request.file = "d.ogg";
    request.tab = 1;
    w.Open(&request, nullptr);
    ASSERT_EQ(w.listShown, 1);
    // Artists Ann {c, a} and Bob {b, d}; the cursor on Bob's d.
    EXPECT_EQ(DrawWindow(w), U"*" U"AnnBob" U"Song b.oggSong d.ogg" U"Q");
    w.tab = 3;  // tags 0 {c, a}, 1 {b}, 2 {d}: d's group is tag 2
    EXPECT_EQ(DrawWindow(w), U"*" U"No tagTag 1Tag 2" U"Song d.ogg" U"Q");
    w.trackLevel = 0;
    EXPECT_EQ(DrawWindow(w), U"*" U"No tagTag 1Tag 2" U"Song d.ogg" U"P") << "the group bar at group level";
    w.tab = 0;
    w.trackLevel = 1;
    EXPECT_EQ(DrawWindow(w), U"*" U"Song b.oggSong c.oggSong a.oggSong d.ogg" U"Q");
}

TEST_F(ChooserDrawTest, TheHeaderShowsTheOpenersSubjectByLayout) {
    // Mode 0 (a preset BGM): the group caption, the current title and the mark; no target title.
    KZT_UIT_CustomBGMSelect w;
    BgmChoiceRequest request;
    request.title = "Team";
    request.currentCaption = "Group 3";
    request.currentTitle = "T7";
    w.Open(&request, nullptr);
    const std::u32string naizo = DrawWindow(w);
    EXPECT_EQ(naizo.substr(0, 10), U"Group 3T7*");
    // Mode 1 (a unit's theme): the target title, the current title in the subject's text 1, the mark.
    request.mode = 1;
    KZT_UIT_CustomBGMSelect robo;
    robo.Open(&request, nullptr);
    EXPECT_EQ(Draw(robo, "KZFK_DL_Select_Sys_BGM_Robo", kCustomBgmWindowCallbacks).substr(0, 7), U"TeamT7*");
}

TEST_F(ChooserDrawTest, TheBuiltInBarStandsOnTheCursorRow) {
    KZT_UIT_CustomBGMSelect w;
    BgmChoiceRequest request;
    w.Open(&request, nullptr);
    auto barY = [&] {
        DrawWindow(w);
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kChooserCodes)) {
            if (g.code == U'X') return g.y;
        }
        ADD_FAILURE() << "no bar";
        return 0.0f;
    };
    const float first = barY();
    ASSERT_GT(w.builtInRowPitch, 0.0f) << "the body refreshed the pitch";
    w.builtInCursor.SetIndex(5);
    EXPECT_NEAR(barY() - first, 4 * w.builtInRowPitch, 1e-4f) << "row 1 to row 5";
}

TEST_F(ChooserDrawTest, TheRescanPopupCountsItsDots) {
    KZT_UIT_CustomBGMSelect w;
    BgmChoiceRequest request;
    w.Open(&request, nullptr);
    w.reloadFrames = 95;
    EXPECT_EQ(Draw(w, "KZFK_DL_Ex_BGM_list_Update", kReloadPopupCallbacks), U"Reading...");
}

}  // namespace
