// What the map windows ask of the map phase: the cursor's screen position and a kind-21 sub-part drawn with an
// item's state pair.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contentkit/skin_source.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_window_services.h"
#include "map/map_world.h"

namespace {

class MapCursorScreenTest : public maptest::MapWorld {
protected:
    void TearDown() override {
        ReleaseMapCamera();
        ReleaseMapViewState();
        ReleaseMapProjection();
        MapWorld::TearDown();
    }
};

TEST_F(MapCursorScreenTest, CursorPointOnTheScreenOrZeroWithoutCamera) {
    float x = 5.0f, y = 5.0f;
    GetMapCursorScreenPos(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    CreateMapProjection(1).aspect = 16.0f / 9.0f;
    SetProjectionScreen(1920, 1080);
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    // The look-at is the centre of the cursor cell (10, 8): the cursor stands in the middle of the screen.
    camera.SetViewImmediate(672, 544, 65536, 10, 8);
    GetMapCursorScreenPos(x, y);
    EXPECT_NEAR(x, 960.0f, 0.05);
    EXPECT_NEAR(y, 540.0f, 0.05);
    // One cell further along x: seen from the camera's yaw of 315 degrees it lies right of the centre.
    camera.SetViewImmediate(672, 544, 65536, 11, 8);
    GetMapCursorScreenPos(x, y);
    EXPECT_GT(x, 960.5f);
}

// The state pair the probe program saw at each draw.
std::vector<std::pair<int32_t, int32_t>> g_seenStates;

void StateProbe(KZT_Skin&, SkinRecord, DrawParam* param) {
    const auto* values = static_cast<const int32_t*>(param->userData);
    g_seenStates.emplace_back(values[0], values[1]);
}

constexpr int kProbeProgram = 35;
constexpr char kStateSkin[] = R"(
program STATE_PROBE id=35
end
group ITEM
  sub 0 0 program STATE_PROBE
end
)";

class SubPartStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSkinProgram(kProbeProgram);
        RegisterSkinProgram(kProbeProgram, &StateProbe);
        g_seenStates.clear();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kStateSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
    }
    void TearDown() override {
        GetSkinManager()->Unload();
        RegisterSkinProgram(kProbeProgram, saved_);
    }
    SkinProgram saved_ = nullptr;
};

TEST_F(SubPartStateTest, TheFourStatePairsAndTheDataPointerRestored) {
    const SkinRecord item = GetSystemSkin()->GetPart(20, 0);
    ASSERT_NE(item, nullptr);
    DrawParam param;
    InitDrawParam(param);
    int32_t own = 0;
    param.userData = &own;
    struct Case {
        bool enabled, selected;
        std::pair<int32_t, int32_t> values;
    };
    for (const Case& c : {Case{true, true, {2, 3}}, Case{true, false, {3, 3}}, Case{false, true, {1, 3}},
                          Case{false, false, {1, 1}}}) {
        g_seenStates.clear();
        DrawSubPart21WithState(item, 0, c.enabled, c.selected, &param);
        ASSERT_EQ(g_seenStates.size(), 1u) << c.enabled << c.selected;
        EXPECT_EQ(g_seenStates[0], c.values) << c.enabled << c.selected;
        EXPECT_EQ(param.userData, &own);
    }
    // A sub-part the part does not have draws nothing.
    g_seenStates.clear();
    DrawSubPart21WithState(item, 1, true, true, &param);
    EXPECT_TRUE(g_seenStates.empty());
}

}  // namespace
