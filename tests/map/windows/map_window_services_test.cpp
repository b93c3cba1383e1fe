// What the map windows ask of the map phase: the cursor's screen position, camera requests without and with a
// camera, the clearing of the candidate marks and a kind-21 sub-part drawn with an item's state pair.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/records/master_rows.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "ui/providers/map_window_services.h"
#include "map/map_world.h"
#include "support/skin_source_fixture.h"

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

// The cell of the request waiting first in the camera's ring.
std::pair<int16_t, int16_t> FirstQueuedCell(const MapCameraCtrl& camera) {
    const MapCameraArgs& args = camera.ring[static_cast<size_t>(camera.readIndex)].args;
    return {args.X(), args.Y()};
}

TEST_F(MapCursorScreenTest, CameraMovesWithoutACameraPostNothing) {
    // Outside the map the fourth argument comes back, whatever it is.
    EXPECT_EQ(RequestMapCameraMove(4, 5, 0, 2), 2);
    EXPECT_EQ(RequestMapCameraMove(4, 5, 1, 7), 7);
    vela::mt::Coordinator* unit = Make();
    Place(unit, 0, 3, 4);
    RequestCameraMoveToUnit(unit, 1, 0);  // no camera: nothing to reach, no crash

    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    RequestCameraMoveToUnit(nullptr, 1, 0);
    EXPECT_EQ(camera.QueuedCount(), 0);
    EXPECT_EQ(RequestMapCameraMove(9, 6, 0, 0), 0);
    ASSERT_EQ(camera.QueuedCount(), 1);
    EXPECT_EQ(FirstQueuedCell(camera), (std::pair<int16_t, int16_t>{9, 6}));
}

TEST_F(MapCursorScreenTest, CameraMoveToAUnitTakesItsSquadsOrItsCarriersCell) {
    vela::mt::Coordinator* carrier = Make();
    carrier->robot->definition->flags |= kRobotCarrier;
    Place(carrier, 0, 12, 7);
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 3, 4);
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());

    RequestCameraMoveToUnit(unit, 1, 0);
    ASSERT_EQ(camera.QueuedCount(), 1);
    EXPECT_EQ(FirstQueuedCell(camera), (std::pair<int16_t, int16_t>{3, 4}));

    ReleaseMapCamera();
    MapCameraCtrl& fresh = CreateMapCamera(*GetMapViewState());
    ASSERT_TRUE(rask::mt::LinkTagToCarrier(tag, carrier));
    tag->SetMapXY(2, 2);  // a stale cell of its own: the carrier's squad is where the camera goes
    RequestCameraMoveToUnit(unit, 1, 0);
    ASSERT_EQ(fresh.QueuedCount(), 1);
    EXPECT_EQ(FirstQueuedCell(fresh), (std::pair<int16_t, int16_t>{12, 7}));
}

TEST_F(MapCursorScreenTest, CandidateMarksClearedOnEverySquadOfTheAllSquadsList) {
    constexpr uint32_t kMark = 0x20;       // state bit 5
    constexpr uint32_t kOthers = 0x41Cu;   // deployed, action bits, unavailable, list mark: kept
    rask::mt::TagDun* inPlay = Place(Make(), 0, 1, 1);
    rask::mt::TagDun* enemy = Place(Make(), 1, 5, 5);
    // A player squad off the map is on the all-squads list but not in play.
    rask::mt::TagDun* reserve = rask::mt::TagManagerDun::Instance()->Allocate();
    ASSERT_NE(reserve, nullptr);
    rask::mt::RegisterPlayerTag(reserve);
    // A squad on no list keeps its mark.
    rask::mt::TagDun* unlisted = rask::mt::TagManagerDun::Instance()->Allocate();
    ASSERT_NE(unlisted, nullptr);
    for (rask::mt::TagDun* tag : {inPlay, enemy, reserve, unlisted}) tag->State().stateFlags = kMark | kOthers;

    ClearTagCandidateMarks();
    for (rask::mt::TagDun* tag : {inPlay, enemy, reserve}) EXPECT_EQ(tag->State().stateFlags, kOthers);
    EXPECT_EQ(unlisted->State().stateFlags, kMark | kOthers);

    enemy->State().stateFlags |= kMark;
    ClearTagCandidateMarksA();
    EXPECT_EQ(enemy->State().stateFlags, kOthers);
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
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kStateSkin, error)) << error;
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
