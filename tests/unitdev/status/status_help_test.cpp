// The help overlays of the unit, pilot and robot pages: the cursor's walk over each grid, the mouse's cells, the
// switch to the skill list and back, and the texts the cells explain.
#include "unitdev/status/status_fixture.h"

#include "contentkit/skin_source.h"
#include "base/memory.h"
#include "draw2d/skin/skin.h"
#include "support/scene_texts.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using statustest::StatusScreenTest;
using testing::ElementsAre;

class StatusHelpTest : public StatusScreenTest {
protected:
    void SetUp() override {
        StatusScreenTest::SetUp();
        std::vector<contentkit::TextBlockEntry> texts = {{"Com_Bar11", {"-----"}, {}}};
        for (const char* key : {"StatusHelp_Icon_Parts", "StatusHelp_Icon_Shield", "StatusHelp_Icon_EvasionDevice",
                                "StatusHelp_Icon_Barrier", "StatusHelp_Icon_Jammer", "StatusHelp_Icon_RepairUnit",
                                "StatusHelp_Icon_ResupplyUnit", "StatusHelp_Icon_Transform",
                                "StatusHelp_Icon_Divide"}) {
            texts.push_back({key, {std::string("text of ") + key}, {}});
        }
        testsupport::SetSceneTexts(texts);
    }
    void TearDown() override {
        testsupport::SetSceneTexts({});
        StatusScreenTest::TearDown();
    }
    // The page opened on units[0] and its help entered.
    void OpenHelp(int32_t mode) {
        ASSERT_EQ(OpenStatusForUnit(mode, &list, units[0], 0), 0);
        Frame(kActionHelp);
        Cues();
    }
    static int32_t Column() { return S().helpCursor.Column(); }
    static int32_t Row() { return S().helpCursor.Row(); }
    static std::string Text() { return S().helpCursor.label; }
    static std::string IconText(const char* name) { return std::string("text of StatusHelp_Icon_") + name; }
};

TEST_F(StatusHelpTest, PilotHelpWalksSkillsAndSpiritCommandsAndClampsTheRowOnAColumnChange) {
    OpenHelp(1);
    ASSERT_EQ(W().Current(), statuswin::kHelpPilot);
    Frame(kActionUp);  // wraps to the last skill
    EXPECT_EQ(Row(), 7);
    Frame(kActionRight);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(Row(), 5) << "the spirit column has six rows";
    EXPECT_EQ(S().helpCursor.helpItem, &S().pilotRecord.spirits[5]) << "the pane draws the spirit command itself";
    Frame(kActionDown);
    EXPECT_EQ(Row(), 0);
    Frame(kActionLeft);
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(S().helpCursor.helpItem, nullptr);
    EXPECT_THAT(Cues(), ElementsAre(5));

    // The mouse: column 1 spans 0.1 .. 0.7, its rows 0.115 high from -0.47.
    const float x = (0.4f + 1.0f) * 960.0f;
    const float y = (2 * 0.115f - 0.47f + 0.05f + 1.0f) * 540.0f;
    Point(x, y, false);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(Row(), 2);
    EXPECT_THAT(Cues(), ElementsAre(5));
    Point(x, y, true);  // the same cell: nothing
    EXPECT_TRUE(Cues().empty());

    // Special2 on a spirit command goes to the skill list's first cell.
    Frame(kActionSpecial2);
    EXPECT_EQ(W().Current(), statuswin::kHelpPilotBack);
    EXPECT_FALSE(W().IsShown(statuswin::kHelpPilot));
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 0);
    EXPECT_THAT(Cues(), ElementsAre(18));
}

TEST_F(StatusHelpTest, TheSkillListWrapsOverFourColumnsAndItsLastCellsExplainNoSkill) {
    OpenHelp(1);
    Frame(kActionSpecial2);
    ASSERT_EQ(W().Current(), statuswin::kHelpPilotBack);
    Frame(kActionLeft);  // column 3: slots 24..31
    Frame(kActionUp);    // row 7: slot 31
    EXPECT_EQ(Column(), 3);
    EXPECT_EQ(Row(), 7);
    const std::string cell31 = Text();
    Frame(kActionUp);
    const std::string cell30 = Text();
    Frame(kActionUp);  // slot 29, empty for the demo pilot
    EXPECT_EQ(cell30, Text());
    EXPECT_EQ(cell31, Text());
    EXPECT_FALSE(cell31.empty());

    // Special2 goes back to the help's first cell when the column is not 0.
    Cues();
    Frame(kActionSpecial2);
    EXPECT_EQ(W().Current(), statuswin::kHelpPilot);
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 0);
    EXPECT_THAT(Cues(), ElementsAre(18));
    // Cancel from the help goes back to the page as it was.
    Frame(kActionCancel);
    EXPECT_EQ(W().Current(), statuswin::kPilot);
    EXPECT_TRUE(W().IsShown(statuswin::kPilotA));
}

TEST_F(StatusHelpTest, RobotHelpIconRowEndsOnThePartsIconAtBothEnds) {
    OpenHelp(2);
    ASSERT_EQ(W().Current(), statuswin::kHelpRobot);
    EXPECT_EQ(Text(), S().robotRecord.parts[0].fourth) << "part slot 0's description";
    for (int i = 0; i < 4; ++i) Frame(kActionDown);
    EXPECT_EQ(Row(), 4);
    EXPECT_EQ(Text(), IconText("Parts"));
    Frame(kActionRight);  // onto the icon row from the right: icon 0
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(S().helpCursor.iconIndex, 0);
    EXPECT_EQ(Text(), IconText("Shield"));
    Frame(kActionRight);
    EXPECT_EQ(Text(), IconText("EvasionDevice"));
    Frame(kActionLeft);
    Frame(kActionLeft);  // left of icon 0: the parts icon
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 4);
    EXPECT_EQ(Text(), IconText("Parts"));
    Frame(kActionLeft);  // onto the icon row from the left: icon 7
    EXPECT_EQ(S().helpCursor.iconIndex, 7);
    EXPECT_EQ(Text(), IconText("Divide"));
    Frame(kActionRight);  // right of icon 7: the parts icon
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 4);
    Frame(kActionDown);
    EXPECT_EQ(Row(), 0) << "rows wrap";
    Cues();

    // The mouse on icon 5 (the second of the right group), then on feature row 2.
    Point((0.455f + 0.075f + 0.03f + 1.0f) * 960.0f, (0.2f + 1.0f) * 540.0f, false);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(Row(), 4);
    EXPECT_EQ(S().helpCursor.iconIndex, 5);
    EXPECT_EQ(Text(), IconText("ResupplyUnit"));
    EXPECT_THAT(Cues(), ElementsAre(5));
    Point((0.4f + 1.0f) * 960.0f, (2 * 0.14f - 0.49f + 0.05f + 1.0f) * 540.0f, true);
    EXPECT_EQ(Row(), 2);
    EXPECT_EQ(Text(), "-----") << "a feature row without a feature";
    EXPECT_THAT(Cues(), ElementsAre(5));
}

TEST_F(StatusHelpTest, UnitHelpWalksFourColumnsAndTheTwoIconRows) {
    OpenHelp(0);
    ASSERT_EQ(W().Current(), statuswin::kHelpUnit);
    Frame(kActionUp);  // skills: row 7
    Frame(kActionRight);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(Row(), 5);
    Frame(kActionRight);
    EXPECT_EQ(Column(), 2);
    EXPECT_EQ(Row(), 4);
    EXPECT_EQ(Text(), IconText("Parts"));
    Frame(kActionRight);
    Frame(kActionDown);
    EXPECT_EQ(Column(), 3);
    EXPECT_EQ(Row(), 5);
    Frame(kActionRight);
    Frame(kActionRight);
    EXPECT_EQ(Column(), 3) << "Left and Right move along the icon row";
    EXPECT_EQ(S().helpCursor.iconIndex, 2);
    EXPECT_EQ(Text(), IconText("Transform"));
    Frame(kActionUp);
    EXPECT_EQ(Text(), IconText("Barrier")) << "the same index on the first icon row";
    Frame(kActionLeft);
    Frame(kActionLeft);
    Frame(kActionLeft);
    EXPECT_EQ(S().helpCursor.iconIndex, 3) << "the icon index wraps";
    Cues();

    // The grid's columns have edges and widths of their own: column 3 spans 0.44 .. 0.9 with rows 0.095 high from
    // -0.48; between column 0 (to -0.44) and column 1 (from -0.35) the mouse is on no cell.
    Point((0.6f + 1.0f) * 960.0f, (-0.33f + 1.0f) * 540.0f, false);
    EXPECT_EQ(Column(), 3);
    EXPECT_EQ(Row(), 1);
    Point((-0.4f + 1.0f) * 960.0f, (-0.33f + 1.0f) * 540.0f, false);
    EXPECT_EQ(Column(), 3) << "between columns 0 and 1";
    EXPECT_THAT(Cues(), ElementsAre(5));

    // The mouse on the parts icon, then Special2 from there opens the skill list at its first cell.
    Point((0.0f + 1.0f) * 960.0f, (0.02f + 1.0f) * 540.0f, false);
    EXPECT_EQ(Column(), 2);
    EXPECT_EQ(Row(), 4);
    Frame(kActionSpecial2);
    EXPECT_EQ(W().Current(), statuswin::kHelpUnitBack);
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(Row(), 0);
    EXPECT_THAT(Cues(), ElementsAre(5, 18));
    Frame(kActionSpecial2);
    EXPECT_EQ(W().Current(), statuswin::kHelpUnit);
    Frame(kActionCancel);
    EXPECT_EQ(W().Current(), statuswin::kUnitA);
    EXPECT_FALSE(W().IsShown(statuswin::kUnitB)) << "the second panel was hidden before the help";
}

}  // namespace

namespace {

// A skin in which every window of the screen is a part whose sub-parts call panes 1 to 15: every pane drawer runs
// over the records each frame (a table shorter than the panes a skin calls was read past its end).
std::string EveryPaneSkin() {
    std::string source = "design 1920 1080\nfont 24 24 32 32 28 32 24 32\ngroup SPOT\n  quad -0.01 -0.01 0.01 0.01 "
                         "fill=FFFFFFFF\nend\n";
    for (int32_t n = 0; n < kStatusWindowCount; ++n) {
        const char* key = GetStatusWindow(n).layoutKey;
        if (source.find(std::string("named ") + key + "\n") != std::string::npos) continue;
        source += std::string("named ") + key + "\n";
        for (int pane = 1; pane <= 15; ++pane) source += "  sub 0 0 group SPOT callback=" + std::to_string(pane) + "\n";
        source += "end\n";
    }
    return source;
}

// Binds the every-pane skin; false when it does not load.
bool BindEveryPaneSkin() {
    contentkit::SkinBuilder builder;
    std::string error;
    if (!contentkit::ParseSkinSource(EveryPaneSkin(), "status", builder, error)) return false;
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    return GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                            static_cast<uint32_t>(style.size()));
}

TEST_F(StatusHelpTest, EveryPaneOfEveryPageAndHelpDrawsOverTheRecords) {
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[0], 0), 0);  // the window rows exist from the first opening
    ASSERT_TRUE(BindEveryPaneSkin());
    for (int32_t mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(OpenStatusForUnit(mode, &list, units[mode % 3], 0), 0);
        const std::initializer_list<int> actions = {-1,          kActionSpecial2, kActionSpecial2, kActionHelp,
                                                    kActionRight, kActionDown,    kActionUp,       kActionSpecial2,
                                                    kActionLeft,  kActionCancel,  kActionCancel};
        for (const int action : actions) Frame(action);
        EXPECT_EQ(GetStatusScreenMode(), mode);
    }
    GetSkinManager()->Unload();
}

TEST_F(StatusHelpTest, SteadyFramesOfThePagesAndTheirHelpAllocateNothing) {
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[0], 0), 0);
    ASSERT_TRUE(BindEveryPaneSkin());
    for (int32_t mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(OpenStatusForUnit(mode, &list, units[0], 0), 0);
        Frame();
        uint64_t before = CountHeapAllocations();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(CountHeapAllocations(), before) << "page frames";
        Frame(kActionHelp);
        Frame(kActionDown);
        before = CountHeapAllocations();
        for (const int action : std::initializer_list<int>{kActionDown, kActionDown, kActionRight, -1, kActionUp}) {
            Frame(action);
        }
        EXPECT_EQ(CountHeapAllocations(), before) << "help frames, the cursor moving";
    }
    GetSkinManager()->Unload();
}

}  // namespace
