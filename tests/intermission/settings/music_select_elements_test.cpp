// The custom music selector's header and cursor elements with a filled field record, read back through a fake glyph
// atlas: a caption of 60 bytes goes to the first caption text and one of 61 to the second, the music label follows
// the plus flag, exactly one cursor bar is drawn (the built-in one, or the user bank the flag chooses), the tabs
// grey by view and by the user lists, and the list shown is drawn in its own part with the selector's list context.
#include "intermission/settings/music_select_elements.h"

#include "contentkit/text_block_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "music/library/user_music_library.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::u32string kCodes = U"abmp-#";

// Element 3 the header: part group 0 the tabs (empty here), part group 1 the subject with texts 0..3 side by side,
// part groups 2 and 3 the built-in and the user list (placed apart). Elements 1, 4 and 5 the cursor bars, each a "-"
// in its own column.
constexpr const char* kSelectorSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
group TABS
end
group SUBJECT
  sub -0.9 0 text LINE
  sub -0.5 0 text LINE
  sub 0.0 0 text LINE
  sub 0.5 0 text LINE
end
group BUILTIN_LIST
end
group USER_LIST
end
group HEADER
  sub 0 0 group TABS
  sub 0 0 group SUBJECT
  sub 0 0.25 group BUILTIN_LIST
  sub 0 0.5 group USER_LIST
end
group BAR
  sub 0 0.5 text LINE
end
named KZFK_DL_Select_Sys_BGM_Naizo
  sub -0.8 0 group BAR callback=1
  sub 0 0 group HEADER callback=3
  sub -0.4 0 group BAR callback=4
  sub 0.4 0 group BAR callback=5
end
)";

class MusicSelectElementsTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kSelectorSkin, error)) << error;
        const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_BSTL_MUSIC", {"m"}, {}},
                                                               {"BTKW_BSTL_MUSIC_PLUS", {"p"}, {}}};
        testsupport::SetSystemTexts(texts);
    }
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        DestroyCustomMusicList();
        SetUserMusicCount(0);
        Draw2DTest::TearDown();
    }

    std::vector<texttest::DrawnGlyph> Draw(const CustomBgmSelectFields& fields) {
        recorder_.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = const_cast<CustomBgmSelectFields*>(&fields);
        const SkinCallback callbacks[] = {DrawBuiltInCursorBar, DrawBuiltInCursorBar, nullptr,
                                          DrawMusicSelectHeader, DrawUserCursorBarFirst, DrawUserCursorBarSecond};
        GetSystemSkin()->DrawPartByName("KZFK_DL_Select_Sys_BGM_Naizo", &param, callbacks);
        EXPECT_EQ(param.y, 0.0f) << "the draw position is put back";
        EXPECT_EQ(param.userData, &fields);
        return texttest::DrawnGlyphs(recorder_, kCodes);
    }
    // The x of the first glyph of that code; a large value when none was drawn.
    static float FirstX(const std::vector<texttest::DrawnGlyph>& glyphs, char32_t code) {
        for (const texttest::DrawnGlyph& g : glyphs) {
            if (g.code == code) return g.x;
        }
        return 1e9f;
    }
    static int Count(const std::vector<texttest::DrawnGlyph>& glyphs, char32_t code) {
        int n = 0;
        for (const texttest::DrawnGlyph& g : glyphs) n += g.code == code ? 1 : 0;
        return n;
    }

    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(MusicSelectElementsTest, ALongCaptionMovesToTheSecondCaptionText) {
    const std::string sixty(60, 'a');
    const std::string sixtyOne(61, 'b');
    CustomBgmSelectFields fields;
    fields.groupCaption = sixty.c_str();
    const std::vector<texttest::DrawnGlyph> first = Draw(fields);
    EXPECT_EQ(Count(first, U'a'), 60);
    fields.groupCaption = sixtyOne.c_str();
    const std::vector<texttest::DrawnGlyph> second = Draw(fields);
    EXPECT_EQ(Count(second, U'b'), 61);
    EXPECT_GT(FirstX(second, U'b'), FirstX(first, U'a') + 0.1f) << "text 1 lies right of text 0";
    EXPECT_EQ(MusicSelectCaptionText(nullptr), -1);

    EXPECT_EQ(Count(second, U'm'), 1) << "the plain music label";
    fields.alternate = 1;
    EXPECT_EQ(Count(Draw(fields), U'm'), 0) << "the plain label gives way to the plus label";
}

TEST_F(MusicSelectElementsTest, ExactlyOneCursorBarIsDrawn) {
    struct Case {
        int32_t list;
        uint8_t trackLevel;
        float x;  // the bar's column
    } cases[] = {{0, 0, -0.8f}, {0, 1, -0.8f}, {1, 0, -0.4f}, {1, 1, 0.4f}};
    float xs[4] = {};
    for (int i = 0; i < 4; ++i) {
        CustomBgmSelectFields fields;
        fields.listShown = cases[i].list;
        fields.trackLevel = cases[i].trackLevel;
        const std::vector<texttest::DrawnGlyph> glyphs = Draw(fields);
        EXPECT_EQ(Count(glyphs, U'-'), 1) << i;
        xs[i] = FirstX(glyphs, U'-');
    }
    EXPECT_NEAR(xs[0], xs[1], 1e-4f) << "the built-in bar whatever the bank";
    EXPECT_LT(xs[0], xs[2]);
    EXPECT_LT(xs[2], xs[3]);

    // The bar moves down by the cursor's row on its page.
    CustomBgmSelectFields fields;
    fields.builtInRowPitch = 0.1f;
    const float top = Draw(fields)[0].y;
    fields.builtInCursor.row = 3;
    EXPECT_NEAR(Draw(fields)[0].y - top, 0.3f, 1e-4f);
}

TEST_F(MusicSelectElementsTest, TheTabsGreyByViewAndLibrary) {
    CustomBgmSelectFields fields;
    MusicSelectTabs tabs = GetMusicSelectTabs(fields);
    EXPECT_TRUE(tabs.userTabGreyed) << "an empty library";
    EXPECT_TRUE(tabs.builtInTabGreyed);
    EXPECT_EQ(tabs.builtInTabState, 1);
    // One record in the library: greyed until the lists are built from it.
    ClearUserMusicRecord(*UserMusicRecordAt(0));
    std::strcpy(UserMusicRecordAt(0)->path, "a.ogg");
    SetUserMusicCount(1);
    EXPECT_TRUE(GetMusicSelectTabs(fields).userTabGreyed) << "no lists yet";
    GetCustomBgmLists();
    RefreshCustomBgmLists();
    fields.listShown = 1;
    tabs = GetMusicSelectTabs(fields);
    EXPECT_FALSE(tabs.userTabGreyed);
    EXPECT_FALSE(tabs.builtInTabGreyed);
    EXPECT_EQ(tabs.builtInTabState, 0);
}

// The tabs drawn through a probe program each (the built-in tab's state 1 is the group after its own): the user tab
// of an empty library and the built-in tab of the built-in view are drawn darker than the tabs in use.
constexpr const char* kTabSkin = R"(
design 1920 1080
program P0 id=36 param=10
end
program P1 id=36 param=11
end
program P1S id=36 param=13
end
program P2 id=36 param=12
end
group T0
  sub 0 0 program P0
end
group T1
  sub 0 0 program P1
end
group T1S
  sub 0 0 program P1S
end
group T2
  sub 0 0 program P2
end
group TABS
  sub 0 0 group T0
  sub 0 0 group T1
  sub 0 0 group T2
end
group HEADER
  sub 0 0 group TABS
end
named KZFK_DL_Select_Sys_BGM_Naizo
  sub 0 0 group HEADER callback=3
end
)";

TEST_F(MusicSelectElementsTest, GreyedTabsAreDrawnDarker) {
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kTabSkin, error)) << error;
    testsupport::SkinProbe probe;
    // The brightness each tab image was drawn with (256: not scaled), -1 when it was not drawn: the first tab, the
    // built-in tab in state 0 and in state 1, the user tab.
    const auto brightness = [&](const CustomBgmSelectFields& fields) {
        probe.draws.clear();
        Draw(fields);
        std::vector<int> shown;
        for (int tag : {10, 11, 13, 12}) {
            const std::vector<testsupport::ProbeDraw> drawn = probe.Of(tag);
            const bool scaled = !drawn.empty() && (drawn[0].flags & drawflag::kBrightness) == drawflag::kBrightness;
            shown.push_back(drawn.empty() ? -1 : scaled ? drawn[0].brightness : 256);
        }
        return shown;
    };
    CustomBgmSelectFields fields;
    EXPECT_EQ(brightness(fields), (std::vector<int>{256, -1, 128, 128})) << "built-in view, empty library";
    ClearUserMusicRecord(*UserMusicRecordAt(0));
    std::strcpy(UserMusicRecordAt(0)->path, "a.ogg");
    SetUserMusicCount(1);
    GetCustomBgmLists();
    RefreshCustomBgmLists();
    fields.listShown = 1;
    EXPECT_EQ(brightness(fields), (std::vector<int>{256, 256, -1, 256})) << "the user view over a built library";
}

// What a list body was handed.
struct ListCall {
    SkinRecord part = nullptr;
    float y = 0;
    void* context = nullptr;
};
ListCall g_builtInCall;
ListCall g_userCall;

void RecordBuiltInList(SkinRecord part, DrawParam* param) { g_builtInCall = {part, param->y, param->userData}; }
void RecordUserList(SkinRecord part, DrawParam* param) { g_userCall = {part, param->y, param->userData}; }

TEST_F(MusicSelectElementsTest, TheListShownIsDrawnInItsOwnPartWithTheListContext) {
    int context = 0;
    CustomBgmSelectFields fields;
    fields.drawBuiltInList = RecordBuiltInList;
    fields.drawUserList = RecordUserList;
    fields.listContext = &context;
    const KZT_Skin& skin = *GetSystemSkin();
    for (int32_t list : {0, 1}) {
        g_builtInCall = {};
        g_userCall = {};
        fields.listShown = list;
        Draw(fields);
        const ListCall& drawn = list == 0 ? g_builtInCall : g_userCall;
        const ListCall& other = list == 0 ? g_userCall : g_builtInCall;
        EXPECT_EQ(drawn.part, skin.FindByName(0, list == 0 ? "BUILTIN_LIST" : "USER_LIST")) << list;
        EXPECT_NEAR(drawn.y, list == 0 ? 0.25f : 0.5f, 1e-5f) << "moved to the list's sub-part";
        EXPECT_EQ(drawn.context, &context);
        EXPECT_EQ(other.part, nullptr) << "only the list shown";
    }
}

}  // namespace
