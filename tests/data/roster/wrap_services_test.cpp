// The roster wrapper's event, stage and keyword-window services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "data/roster/wrap_event_services.h"
#include "data/roster/wrap_keyword_windows.h"
#include "draw2d/text/text_style.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "script/effects/script_effects.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include "app/files/file_loader.h"

namespace {

// Checks the wrapper's services for pending script effects, stage packages and keyword windows
// against the state they change. The window tests load a small skin whose anchors, areas and
// positions differ for each layout, so a result shows which layout was chosen. Probes in that skin
// note the data of each draw, and the tests read them back after the call. Draws accumulate, so
// the list is cleared wherever the same kind of probe is counted again. The stage package test has
// to pump the file loader itself, since a request does not finish its loads.
TEST(WrapEventServicesTest, PendingEffectsRaiseTheFlagUntilTheyAreCompleted) {
    ScriptEffectState& effects = GetScriptEffectState();
    effects.pendingFlag = 0;
    vela::mt::BeginPendingEffects();
    EXPECT_EQ(effects.pendingFlag, 1);
    vela::mt::CompletePendingEffects();
    EXPECT_EQ(effects.pendingFlag, 0);
}

TEST(WrapEventServicesTest, StagePackageIdleOnceItsLoadsAreDone) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {testsupport::StageOf("001a", {{"ai", "A = 1"}})}));
    // Drops packages that an earlier test may have left, so the request below starts from an empty
    // state.
    DestroyStagePackages();
    ASSERT_TRUE(RequestStageAutoLoads("001a", true));
    EXPECT_FALSE(vela::mt::IsStagePackageIdle("001a"));  // the index is being read
    bool idle = false;
    // Each pass pumps the loader once. The limit of 2000 turns a load that never finishes into a
    // failed check instead of an endless loop.
    for (int frame = 0; frame < 2000 && !idle; ++frame) {
        PumpFileLoadOnce();
        idle = vela::mt::IsStagePackageIdle("001a");
    }
    EXPECT_TRUE(idle);
    EXPECT_EQ(GetStagePackageEntryState("001a", "pack"), 0);
    DestroyStagePackages();
}

// The four layouts with their anchors (text records whose line spacings are 20 to 23 pixels), the character
// page's framed area, and a probe in each list and page part that notes the data it is drawn with.
constexpr char kKeywordWindowSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text ROBOT_TEXT 0.25 0 font=0 spacing=0,20 "" "" "" ""
text CHARA_TEXT 0 0.25 font=0 spacing=0,21 "" "" "" ""
text KEYWORD_TEXT -0.25 0 font=0 spacing=0,22 "" "" "" ""
text WORKS_TEXT 0 -0.25 font=0 spacing=0,23 "" "" "" ""
program LIST_DATA id=35 param=10
end
program ROBOT_DATA id=35 param=11
end
program CHARACTER_DATA id=35 param=12
end
program WINDOW_DATA id=35 param=13
end
group EMPTY
end
group AREA
  quad -0.5 -0.25 0 0.25 fill=FFFFFFFF
end
group ROBOT_TEXTS
  sub 0 0 text ROBOT_TEXT
  sub 0 0 text ROBOT_TEXT
  sub 0 0 text ROBOT_TEXT
  sub 0 0 text ROBOT_TEXT
end
group CHARA_TEXTS
  sub 0.5 0.5 group AREA
  sub 0 0 text CHARA_TEXT
  sub 0 0 text CHARA_TEXT
  sub 0 0 text CHARA_TEXT
  sub 0 0 text CHARA_TEXT
  sub 0 0 text CHARA_TEXT
end
group KEYWORD_TEXTS
  sub 0 0 text KEYWORD_TEXT
  sub 0 0 text KEYWORD_TEXT
end
group WORKS_TEXTS
  sub 0 0 text WORKS_TEXT
  sub 0 0 text WORKS_TEXT
end
named KZFK_Zukann_Main_Robo
  sub 0 0 program ROBOT_DATA
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group ROBOT_TEXTS
end
named KZFK_Zukann_Main_Chara
  sub 0 0 program CHARACTER_DATA
  sub 0 0 group EMPTY
  sub 0 0 group CHARA_TEXTS
end
named KZFK_DL_Hanyo_Sinario_KeyWord
  sub 0 0 program WINDOW_DATA
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group KEYWORD_TEXTS
end
named KZFK_DL_Hanyo_Sinario_Works
  sub 0.5 0 program WINDOW_DATA
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group WORKS_TEXTS
end
named KZFK_Zukann_List_Robo
  sub 0 0 program LIST_DATA
end
named KZFK_Zukann_List_Chara
  sub 0.25 0 program LIST_DATA
end
named KZFK_Zukann_List_Word
  sub 0.5 0 program LIST_DATA
end
named KZFK_Zukann_List_Work_Introduction
  sub 0.75 0 program LIST_DATA
end
)";

class WrapKeywordWindowsTest : public ::testing::Test {
protected:
    // Each test starts from the complete skin, because some of them replace it with a cut one.
    void SetUp() override { UseSkin(kKeywordWindowSkin); }
    void TearDown() override { encytest::DropSkin(); }
    void UseSkin(const std::string& source) {
        std::string error;
        // A failed ASSERT returns only from this function, not from the test that called it.
        ASSERT_TRUE(encytest::UseSkinSource(source, error)) << error;
    }
    // Being a member, it lives as long as one test, so it is in place before SetUp loads the skin.
    encytest::ProbeScope probe_;
};

TEST_F(WrapKeywordWindowsTest, LayoutKindsChooseTheirStyleAndAnchor) {
    // Pixels of the anchors: the text record's position about the centre.
    const std::array<std::array<int32_t, 2>, 4> anchors = {{{1200, 540}, {960, 675}, {720, 540}, {960, 405}}};
    for (int32_t kind = 0; kind < 4; ++kind) {
        // Cleared first, so that the spacing read below can only come from this draw and not from
        // the previous kind.
        GetTextStyleState().textLineSpacing = 0;
        vela::mt::DrawKeywordWindowByKind(kind);
        EXPECT_FLOAT_EQ(GetTextStyleState().textLineSpacing, static_cast<float>(20 + kind)) << kind;
        int32_t x = -1, y = -1, step = -1;
        vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kind);
        // Positions run from the centre in half screens: x 0.25 is 960 + 0.25 * 960 = 1200, and y
        // 0.25 is 540 + 0.25 * 540 = 675. A negative position goes the other way, as 720 and 405
        // do.
        EXPECT_EQ(x, anchors[static_cast<size_t>(kind)][0]) << kind;
        EXPECT_EQ(y, anchors[static_cast<size_t>(kind)][1]) << kind;
        // The four text records have line spacings of 20 to 23 in kind order, so the step also
        // identifies the layout.
        EXPECT_EQ(step, 20 + kind) << kind;
    }
    // Other kinds do nothing at all.
    for (int32_t kind : {-1, 4}) {
        GetTextStyleState().textLineSpacing = 0;
        vela::mt::DrawKeywordWindowByKind(kind);
        EXPECT_EQ(GetTextStyleState().textLineSpacing, 0.0f) << kind;
        // -1 is none of the expected anchors or steps, so it shows whether an output was written.
        int32_t x = -1, y = -1, step = -1;
        vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kind);
        EXPECT_EQ(x, -1) << kind;
        EXPECT_EQ(y, -1) << kind;
        EXPECT_EQ(step, -1) << kind;
    }
    // A layout whose part is missing leaves the outputs and the style as they were.
    std::string withoutWorks = kKeywordWindowSkin;
    // With no length given, erase cuts to the end of the text. The list parts after the works
    // layout go as well, which does not matter here because no list is drawn.
    withoutWorks.erase(withoutWorks.find("named KZFK_DL_Hanyo_Sinario_Works\n"));
    UseSkin(withoutWorks);
    int32_t x = -1, y = -1, step = -1;
    vela::mt::GetKeywordWindowAnchorByKind(x, y, step, 3);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(step, -1);
    GetTextStyleState().textLineSpacing = 0;
    vela::mt::DrawKeywordWindowByKind(3);
    EXPECT_EQ(GetTextStyleState().textLineSpacing, 0.0f);
}

// Only the address of this function is compared, to show that the callback reaches the list's draw
// data.
const char* ItemName(int32_t) { return "item"; }

TEST_F(WrapKeywordWindowsTest, EntryRequestsDrawTheirListWithTheKeywordFlag) {
    vela::mt::KeywordRequest request{1, "Characters", 7, 40, 12, ItemName};
    vela::mt::KeywordRequest copy;
    // The copy is what gets drawn, so the checks below cover the copying of each field as well as
    // the drawing.
    vela::mt::CopyKeywordRequest(copy, request);
    vela::mt::DrawKeywordWindowEntry(copy);
    std::vector<encytest::ProbeDraw> seen = encytest::ProbesOf(encytest::kProbeList);
    ASSERT_EQ(seen.size(), 1u);
    // The skin places the four lists at 0, 0.25, 0.5 and 0.75, so x is the kind times 0.25 and
    // names the list that was drawn.
    EXPECT_FLOAT_EQ(seen[0].x, 0.25f);  // the character list
    const EncyclopediaListDrawData& list = seen[0].list;
    EXPECT_STREQ(list.title, "Characters");
    EXPECT_EQ(list.marker, 7);
    EXPECT_EQ(list.count, 40);
    EXPECT_EQ(list.current, 12);
    EXPECT_EQ(list.itemName, &ItemName);
    EXPECT_EQ(list.flag, 0);
    for (int32_t kind : {0, 2, 3}) {
        request.kind = kind;
        // The draws of earlier rounds would otherwise be counted too, and the size check expects
        // exactly one.
        encytest::ProbeDraws().clear();
        vela::mt::DrawKeywordWindowEntry(request);
        seen = encytest::ProbesOf(encytest::kProbeList);
        ASSERT_EQ(seen.size(), 1u) << kind;
        EXPECT_FLOAT_EQ(seen[0].x, 0.25f * static_cast<float>(kind)) << kind;
        // Of the four kinds only 2, the word list, sets the flag.
        EXPECT_EQ(seen[0].list.flag, kind == 2 ? 1 : 0) << kind;
    }
}

TEST_F(WrapKeywordWindowsTest, MetricsAreTheFramedAreaIn16Bits) {
    // The character page's area: group 1's image sub-part 0 at (1/2, 1/2), its quad from (-1/2, -1/4) to (0, 1/4).
    int16_t x = -1, y = -1, width = -1, height = -1;
    // The quad's corner lands at 0.5 - 0.5 = 0 across and 0.5 - 0.25 = 0.25 down, so at 960 and
    // 540 + 135 = 675. Its size is 0.5 of each half screen: 480 by 270.
    ASSERT_TRUE(vela::mt::GetKeywordWindowMetrics(x, y, width, height));
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 675);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 270);
    // Without the area: false, and the outputs untouched.
    std::string withoutArea = kKeywordWindowSkin;
    // The 25 characters are the whole line with its line break. The text parts then move up one
    // place, so a text and not an area stands at sub-part 0.
    withoutArea.erase(withoutArea.find("  sub 0.5 0.5 group AREA\n"), 25);
    UseSkin(withoutArea);
    x = y = width = height = -1;
    EXPECT_FALSE(vela::mt::GetKeywordWindowMetrics(x, y, width, height));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(height, -1);
}

TEST_F(WrapKeywordWindowsTest, PageRequestsDrawTheLayoutOfTheirKindWithItsValues) {
    vela::mt::KeywordPageRequest request;
    // The labels follow the robot page's fields, which have no t3. The fourth text is therefore
    // "t4", and the character page below shows it in its own t3.
    const char* texts[5] = {"t0", "t1", "t2", "t4", "t5"};
    std::copy(std::begin(texts), std::end(texts), std::begin(request.texts));
    request.value = 77;
    request.scrollUp = 1;
    request.scrollDown = 0;
    request.byteA = 5;
    request.byteB = 6;
    // Robot page: five texts and both bytes.
    request.kind = 0;
    vela::mt::DrawKeywordWindowRequest(request);
    // Only the draws of the named probe are returned, so the robot page's draw does not disturb
    // the count for the character page later.
    std::vector<encytest::ProbeDraw> seen = encytest::ProbesOf(encytest::kProbeRobot);
    ASSERT_EQ(seen.size(), 1u);
    const RobotPageDrawData& robot = seen[0].robot;
    EXPECT_STREQ(robot.t0, "t0");
    EXPECT_STREQ(robot.t1, "t1");
    EXPECT_STREQ(robot.t2, "t2");
    EXPECT_STREQ(robot.t4, "t4");
    EXPECT_STREQ(robot.t5, "t5");
    EXPECT_EQ(robot.scrollUp, 1);
    EXPECT_EQ(robot.scrollDown, 0);
    EXPECT_EQ(robot.byteA, 5);
    EXPECT_EQ(robot.byteB, 6);
    // Character page: T0, T1, the third text, T3, the value and byte A.
    request.kind = 1;
    vela::mt::DrawKeywordWindowRequest(request);
    seen = encytest::ProbesOf(encytest::kProbeCharacter);
    ASSERT_EQ(seen.size(), 1u);
    const CharacterPageDrawData& character = seen[0].character;
    EXPECT_STREQ(character.t0, "t0");
    EXPECT_STREQ(character.t1, "t1");
    EXPECT_STREQ(character.third, "t2");
    EXPECT_STREQ(character.t3, "t4");
    EXPECT_EQ(character.value, 77);
    EXPECT_EQ(character.scrollUp, 1);
    EXPECT_EQ(character.byteA, 5);
    // The keyword and works windows: text 0 and byte A, each in its own part.
    for (int32_t kind : {2, 3}) {
        request.kind = kind;
        // Both windows use the same probe, so the first one's draw has to go before the second is
        // counted.
        encytest::ProbeDraws().clear();
        vela::mt::DrawKeywordWindowRequest(request);
        seen = encytest::ProbesOf(encytest::kProbeWindow);
        ASSERT_EQ(seen.size(), 1u) << kind;
        // The skin shifts only the works window, by 0.5, which is what tells the two apart.
        EXPECT_FLOAT_EQ(seen[0].x, kind == 3 ? 0.5f : 0.0f) << kind;
        EXPECT_STREQ(seen[0].window.text, "t0") << kind;
        EXPECT_EQ(seen[0].window.scrollUp, 1) << kind;
        EXPECT_EQ(seen[0].window.byteA, 5) << kind;
    }
    // Another kind draws nothing.
    encytest::ProbeDraws().clear();
    for (int32_t kind : {-1, 4}) {
        request.kind = kind;
        vela::mt::DrawKeywordWindowRequest(request);
    }
    // The list was cleared before the loop, so it being empty covers both refused kinds and every
    // type of probe.
    EXPECT_TRUE(encytest::ProbeDraws().empty());
}

}  // namespace
