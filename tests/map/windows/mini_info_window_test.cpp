// The mini information window and its drawing rules: the side the unit window takes by the cursor's place on the
// screen (with its dead band), the right-edge offset, the slide in from the side it stands on, command icons
// refreshed only for another unit, the forecast values a target window shows and the squad labels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "contentkit/text_block_writer.h"
#include "data/squads/tag_dun.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "map/camera/map_camera_matrices.h"
#include "map/camera/queued_camera_requests.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_window_world.h"
#include "map/windows/mini_info_window.h"
#include "support/scene_texts.h"
#include "support/skin_source_fixture.h"
#include "ui/sys_text.h"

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

// The values the gauge probe program saw, one per draw.
std::vector<int32_t> g_gaugeValues;

void GaugeProbe(KZT_Skin&, SkinRecord, DrawParam* param) {
    g_gaugeValues.push_back(*static_cast<const int32_t*>(param->userData));
}

constexpr int kGaugeProbeProgram = 35;
// The unit window's contents with only the status callback: image sub-parts 0 to 2 empty, sub-part 3 the gauges.
constexpr char kGaugeSkin[] = R"(
program GAUGE_PROBE id=35
end
group NOTHING
end
group GAUGES
  sub 0 0 program GAUGE_PROBE
  sub 0 0 program GAUGE_PROBE
  sub 0 0 program GAUGE_PROBE
end
group STATUS
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 group NOTHING
  sub 0 0 group GAUGES
end
named KZFK_DL_Komado_MapUnit_ExV
  sub 0 0 group STATUS callback=3
end
)";

class UnitWindowGaugeTest : public mapwindowtest::MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        saved_ = GetSkinProgram(kGaugeProbeProgram);
        RegisterSkinProgram(kGaugeProbeProgram, &GaugeProbe);
        g_gaugeValues.clear();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kGaugeSkin, error)) << error;
    }
    void TearDown() override {
        GetSkinManager()->Unload();
        RegisterSkinProgram(kGaugeProbeProgram, saved_);
        MapWindowWorld::TearDown();
    }
    SkinProgram saved_ = nullptr;
};

TEST_F(UnitWindowGaugeTest, ATargetWindowsForecastsGoToTheThreeGaugesAndTheFreeCursorsWindowShowsNone) {
    TagDun* enemy = Mover(4, 3, 3);
    const int32_t forecast[4] = {60, 10, 250, 120};
    DrawTagInfoWindow(enemy, nullptr, true, 0, forecast, false, 0.0f, nullptr);
    EXPECT_EQ(g_gaugeValues, (std::vector<int32_t>{60, 100, 10}));

    g_gaugeValues.clear();
    const int32_t withNegative[4] = {-1, 10, 250, 120};
    DrawTagInfoWindow(enemy, nullptr, true, 0, withNegative, false, 0.0f, nullptr);
    EXPECT_EQ(g_gaugeValues, (std::vector<int32_t>{100, 10}));

    // The free cursor's window: no forecast values, no gauges.
    g_gaugeValues.clear();
    ResetUITasks();
    Frame();
    SetMapCursorCell(3, 3);
    Frame(Bit(kActionUnitInfo));
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kMiniInfoTask), nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(g_gaugeValues.empty());

    // Off the map or outside the candidate list: not drawn.
    enemy->State().onMap = 0;
    EXPECT_EQ(DrawTagInfoWindow(enemy, nullptr, true, 1, forecast, false, 0.0f, nullptr), 1);
    EXPECT_TRUE(g_gaugeValues.empty());
}

}  // namespace
