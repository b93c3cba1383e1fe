// The mini information window and its drawing rules: the side the unit window takes by the cursor's place on the
// screen (with its dead band), the right-edge offset, the slide in from the side it stands on, command icons
// refreshed only for another unit, the forecast values a target window shows and the squad labels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "contentkit/text_block_writer.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "map/camera/map_camera_matrices.h"
#include "map/camera/queued_camera_requests.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_window_world.h"
#include "ui/providers/mini_info_window.h"
#include "support/scene_texts.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"
#include "data/providers/sys_text.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;

class MiniInfoWindowTest : public mapwindowtest::MapWindowWorld {
protected:
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        ReleaseMapProjection();
        MapWindowWorld::TearDown();
    }
    // A camera whose cursor stands on cell (10, 8) in the middle of the screen.
    static MapCameraCtrl& CentredCamera() {
        CreateMapProjection(1).aspect = 16.0f / 9.0f;
        SetProjectionScreen(1920, 1080);
        MapCameraCtrl& camera = maptest::MakeMapCamera();
        camera.SetViewImmediate(672, 544, 65536, 10, 8);
        return camera;
    }
    static KZT_UIT_MiniInfoWindow* OpenInfo(TagDun* tag) {
        KZT_TagCoordSet link;
        link.tag = tag;
        return dynamic_cast<KZT_UIT_MiniInfoWindow*>(OpenUITask(GetMapTaskMng(), kMiniInfoTask, nullptr, &link));
    }
};

TEST_F(MiniInfoWindowTest, TheSideSwitchesOnlyOutsideTheMiddleBand) {
    struct Case {
        float ratio;
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {{0.50f, 0, 0}, {0.50f, 1, 1}, {0.36f, 0, 0}, {0.35f, 0, 1},
                          {0.64f, 1, 1}, {0.65f, 1, 0}, {0.0f, 0, 1},  {1.0f, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(InfoWindowSideFor(c.ratio, c.before), c.after);
    }
    EXPECT_FLOAT_EQ(GetInfoWindowRightOffset(), 1.296875f) << "2 - 2 x 675 / 1920";
    // Without a camera the cursor's x counts as 0: the right edge, the offset added to the draw position.
    DrawParam param;
    EXPECT_EQ(GetInfoWindowSide(&param, 0), 1);
    EXPECT_FLOAT_EQ(param.x, 1.296875f);
}

TEST_F(MiniInfoWindowTest, OpenedWithTheCursorOnTheLeftItSlidesInFromTheRight) {
    TagDun* tag = Mover(0, 3, 3);
    KZT_UIT_MiniInfoWindow* left = OpenInfo(tag);  // no camera: the cursor's x is 0
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->side, 1);
    EXPECT_FLOAT_EQ(left->slides[0].offsetX, 0.2f);
    EXPECT_FLOAT_EQ(left->slides[0].offsetY, 0.1f);
    EXPECT_LT(left->slides[0].stepX, 0.0f);

    CentredCamera();
    KZT_UIT_MiniInfoWindow* middle = OpenInfo(tag);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->side, 0);
    EXPECT_FLOAT_EQ(middle->slides[0].offsetX, -0.2f);
    EXPECT_EQ(middle->forecast, (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

TEST_F(MiniInfoWindowTest, TheCommandIconsAreRefreshedOnlyWhenAnotherUnitComesUnderTheCursor) {
    TagDun* a = Mover(0, 3, 3, 5);
    TagDun* b = Mover(0, 6, 3, 6);
    ResetUITasks();
    Frame();
    SetMapCursorCell(3, 3);
    Frame(Bit(kActionUnitInfo));
    auto* info = dynamic_cast<KZT_UIT_MiniInfoWindow*>(GetMapTaskMng().FindTaskByKind(kMiniInfoTask));
    ASSERT_NE(info, nullptr);
    Frame();
    EXPECT_EQ(info->icons[0], 5) << "byte 0 is the squad's movement range";
    a->Unit()->robot->data->movement = 7;
    Frame();
    EXPECT_EQ(info->icons[0], 5) << "the same unit: kept";
    SetMapCursorCell(6, 3);
    Frame();
    EXPECT_EQ(info->shownUnit, b->Unit());
    EXPECT_EQ(info->icons[0], 6);
    SetMapCursorCell(3, 3);
    Frame();
    EXPECT_EQ(info->icons[0], 7);
}

TEST_F(MiniInfoWindowTest, ATargetWindowShowsTheFirstTheFourthClampedAndTheSecondForecastValue) {
    EXPECT_EQ(ShownForecastValues({60, 10, 250, 120}), (std::array<int32_t, 3>{60, 100, 10}));
    EXPECT_EQ(ShownForecastValues({-1, 30, 0, -5}), (std::array<int32_t, 3>{-1, -1, 30}));
    EXPECT_EQ(ShownForecastValues({-1, -1, -1, -1}), (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST_F(MiniInfoWindowTest, SquadLabelsTakeTheirTextAndStyleOffsetFromTheKindSideAndNumber) {
    const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_ABCDEFG", {"ABCDEFG"}, {}},
                                                           {"BTKW_CMM_0to9_STR", {"0123456789"}, {}}};
    testsupport::SetSystemTexts(texts);
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t side;
        uint8_t number;
        const char* text;
        int32_t offset;
    };
    const Case cases[] = {
        {"a player squad, number 99 (n = 100)", 1, 0, 99, "00", 0},
        {"a player squad, number 4", 1, 0, 4, "05", 0},
        {"an event sortie squad takes a letter", 2, 0, 1, "B", -1},
        {"a carrier squad", 3, 0, 0, "01", -2},
        {"kind 4 on side 5", 4, 5, 0, "", 3},
        {"kind 5 on side 5", 5, 5, 0, "", 3},
        {"kind 5 on side 12", 5, 12, 0, "", 2},
        {"kind 4 on side 2", 4, 2, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagDun* tag = Mover(c.side, 1, 1);
        tag->State().kind = c.kind;
        tag->State().number = c.number;
        const TagLabel label = MakeTagLabel(tag);
        EXPECT_EQ(std::string(label.text), c.text);
        EXPECT_EQ(label.styleOffset, c.offset);
    }
}

}  // namespace

namespace {

// The unit window's contents through its three callbacks, with probe programs (tags below) where values go:
// - header: image sub-parts 0 to 2 (the robot marks) empty, kind-21 #0 the command icons (tag 16, four bytes
//   copied), #1 the squad (17);
// - crew: the pilot pane (kind-21 #0 the unit 20, #1 the kill count 21, #2 the score 22) and the robot pane (kind-21
//   #0 and #1 the unit 30, 31; image #0 elements 0..2 tags 40..42; image #1 elements 0 and 1 tags 50, 51);
// - status: image sub-parts 0 to 2 empty, sub-part 3 the gauges (tags 60, 61, 62).
constexpr char kUnitWindowSkin[] = R"(
program ICONS id=36 param=1040
end
program SQUAD id=36 param=17
end
program PILOT_UNIT id=36 param=20
end
program KILLS id=36 param=21
end
program SCORE id=36 param=22
end
program ROBOT_UNIT id=36 param=30
end
program ROBOT_UNIT_2 id=36 param=31
end
program ATTACK_0 id=36 param=40
end
program ATTACK_1 id=36 param=41
end
program ATTACK_2 id=36 param=42
end
program DEFENCE_0 id=36 param=50
end
program DEFENCE_1 id=36 param=51
end
program GAUGE_0 id=36 param=60
end
program GAUGE_1 id=36 param=61
end
program GAUGE_2 id=36 param=62
end
group NOTHING
end
group HEADER
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 program ICONS
  sub 0 0 program SQUAD
end
group PILOT
  sub 0 0 program PILOT_UNIT
  sub 0 0 program KILLS
  sub 0 0 program SCORE
end
group SUPPORT_ATTACKS
  sub 0 0 program ATTACK_0
  sub 0 0 program ATTACK_1
  sub 0 0 program ATTACK_2
end
group SUPPORT_DEFENCES
  sub 0 0 program DEFENCE_0
  sub 0 0 program DEFENCE_1
end
group ROBOT
  sub 0 0 program ROBOT_UNIT
  sub 0 0 program ROBOT_UNIT_2
  sub 0 0 group SUPPORT_ATTACKS
  sub 0 0 group SUPPORT_DEFENCES
end
group CREW
  sub 0 0 group PILOT
  sub 0 0 group ROBOT
end
group GAUGES
  sub 0 0 program GAUGE_0
  sub 0 0 program GAUGE_1
  sub 0 0 program GAUGE_2
end
group STATUS
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 group GAUGES
end
named KZFK_DL_Komado_MapUnit_ExV
  sub 0 0 group HEADER callback=1
  sub 0 0 group CREW callback=2
  sub 0 0 group STATUS callback=3
end
)";

class UnitWindowDrawTest : public mapwindowtest::MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kUnitWindowSkin, error)) << error;
    }
    void TearDown() override {
        GetSkinManager()->Unload();
        MapWindowWorld::TearDown();
    }
    // The values the gauges were drawn with, in order.
    std::vector<int32_t> GaugeValues() const {
        std::vector<int32_t> values;
        for (const testsupport::ProbeDraw& draw : probe_.draws)
            if (draw.tag >= 60 && draw.tag <= 62) values.push_back(draw.Value());
        return values;
    }
    // The values drawn under a tag, in order.
    std::vector<int32_t> ValuesOf(int32_t tag) const {
        std::vector<int32_t> values;
        for (const testsupport::ProbeDraw& draw : probe_.Of(tag)) values.push_back(draw.Value());
        return values;
    }
    testsupport::SkinProbe probe_;
};

TEST_F(UnitWindowDrawTest, TheCrewPanesGetTheirNumbersAsValuesAndTheHeaderFourIconBytes) {
    // The kill count and the score reach their programs as values; the robot pane runs element 2 (support attacks
    // counted) or 1 of its image #0, element 1 (support defences counted) or 0 of its image #1, each with the count.
    struct Case {
        uint8_t supportAttacks, supportDefences;
        int32_t attackTag, defenceTag;
    };
    for (const Case& c : {Case{2, 0, 42, 50}, Case{0, 5, 41, 51}}) {
        SCOPED_TRACE(::testing::Message() << int{c.supportAttacks} << " " << int{c.supportDefences});
        probe_.draws.clear();
        TagDun* tag = Mover(0, 3, 3);
        PilotData& pilot = *GetTagSlotUnit(tag, 0)->pilot->data;
        pilot.killCount = 12;
        pilot.killCount2 = 3456;
        pilot.supportAttackCount = c.supportAttacks;
        pilot.supportDefenceCount = c.supportDefences;
        DrawTagInfoWindow(tag, nullptr, true, 0, nullptr, false, 0.0f, nullptr);
        EXPECT_EQ(ValuesOf(21), (std::vector<int32_t>{12}));
        EXPECT_EQ(ValuesOf(22), (std::vector<int32_t>{3456}));
        for (int32_t element : {40, 41, 42}) {
            EXPECT_EQ(ValuesOf(element), element == c.attackTag ? std::vector<int32_t>{c.supportAttacks}
                                                                : std::vector<int32_t>{})
                << element;
        }
        for (int32_t element : {50, 51}) {
            EXPECT_EQ(ValuesOf(element), element == c.defenceTag ? std::vector<int32_t>{c.supportDefences}
                                                                 : std::vector<int32_t>{})
                << element;
        }
        const std::vector<testsupport::ProbeDraw> icons = probe_.Of(16);
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_EQ(icons[0].bytes.size(), 4u);
        EXPECT_EQ(icons[0].bytes[3], 0);  // the program's fourth icon: none
        ASSERT_EQ(probe_.Of(17).size(), 1u);
        EXPECT_EQ(probe_.Of(17)[0].data, tag);
    }
}

TEST_F(UnitWindowDrawTest, ATargetWindowsForecastsGoToTheThreeGaugesAndTheFreeCursorsWindowShowsNone) {
    TagDun* enemy = Mover(4, 3, 3);
    const int32_t forecast[4] = {60, 10, 250, 120};
    DrawTagInfoWindow(enemy, nullptr, true, 0, forecast, false, 0.0f, nullptr);
    EXPECT_EQ(GaugeValues(), (std::vector<int32_t>{60, 100, 10}));

    probe_.draws.clear();
    const int32_t withNegative[4] = {-1, 10, 250, 120};
    DrawTagInfoWindow(enemy, nullptr, true, 0, withNegative, false, 0.0f, nullptr);
    EXPECT_EQ(GaugeValues(), (std::vector<int32_t>{100, 10}));

    // The free cursor's window: no forecast values, no gauges.
    probe_.draws.clear();
    ResetUITasks();
    Frame();
    SetMapCursorCell(3, 3);
    Frame(Bit(kActionUnitInfo));
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kMiniInfoTask), nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(GaugeValues().empty());

    // Off the map or outside the candidate list: not drawn.
    probe_.draws.clear();
    enemy->State().onMap = 0;
    EXPECT_EQ(DrawTagInfoWindow(enemy, nullptr, true, 1, forecast, false, 0.0f, nullptr), 1);
    EXPECT_TRUE(probe_.draws.empty());
}

}  // namespace
