// The map view's frame: the order of its passes as the graphics layer and the model renderer are given them, the
// hidden flag and its side-bar bit, the compass camera, the grid mesh, the cursor's pointer model and the effect
// billboards placed through the view's transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contentkit/map_file_writer.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/map_world.h"
#include "map/view/map_view.h"
#include "support/recording_context_2d.h"

namespace {

using namespace mapview;

// Model draws join the 2D layer's calls as "model <set> <index>" lines, with the view matrices handed over.
class PassLog : public ModelRendererObserver {
public:
    explicit PassLog(testsupport::RecordingGraphicsContext2D& recording) : recording_(recording) {
        SetModelRendererObserver(this);
    }
    ~PassLog() override { SetModelRendererObserver(nullptr); }
    void OnDraw(const MapModelInstance& instance, const Matrix4&) override {
        MapViewObjects& view = GetMapViewObjects();
        for (std::size_t k = 0; k < view.models.instances.size(); ++k) {
            if (&view.models.instances[k] == &instance) recording_.calls.push_back("model map " + std::to_string(k));
        }
        for (std::size_t k = 0; k < view.cursor.instances.size(); ++k) {
            if (&view.cursor.instances[k] == &instance) recording_.calls.push_back("model cursor " + std::to_string(k));
        }
        for (std::size_t k = 0; k < view.compass.instances.size(); ++k) {
            if (&view.compass.instances[k] == &instance) {
                recording_.calls.push_back("model compass " + std::to_string(k));
            }
        }
    }
    void OnView(const Matrix4& view) override { views.push_back(view); }
    std::vector<Matrix4> views;

private:
    testsupport::RecordingGraphicsContext2D& recording_;
};

// A view set up as CreateMapView leaves it, with the map file's instances but no loaded models: draw group 0, a
// record of group 5 and one of group 1; squads of the map world may stand on its cells.
class MapViewTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        maptest::MapWorld::SetUp();
        ResetMapCellGrid(3, 2);
        gridBlock_ = AllocMapViewBuffer();
        MapViewObjects& view = GetMapViewObjects();
        ResetMapModelSet(view.models, 1);
        contentkit::MapFileSource source;
        source.width = 3;
        source.height = 2;
        source.modelNames = {"a", "b"};
        MapInstanceRecord first = contentkit::MakeMapInstance(0, {0, 0, 0}, {1, 1, 1});
        MapInstanceRecord glass = contentkit::MakeMapInstance(1, {0, 0, 0}, {1, 1, 1});
        glass.drawGroup = 1;
        MapInstanceRecord odd = contentkit::MakeMapInstance(1, {0, 0, 0}, {1, 1, 1});
        odd.drawGroup = 5;
        source.instances = {first, glass, odd};
        source.gridColour = {255, 128, 0, 300};
        std::string error;
        MapFile file;
        ASSERT_TRUE(ReadMapFile(contentkit::WriteMapFile(source, error), file));
        ApplyMapFile(view.models, file);
        CreateMapProjection(1);
        CreateMapCamera(CreateMapViewState());  // the cursor shown
        view.exists = true;
        ShowMapView();
    }
    void TearDown() override {
        ReleaseMapView();
        FreeMapViewBuffer(gridBlock_);
        SetAspectBarFlags(3);
        maptest::MapWorld::TearDown();
    }
    void* gridBlock_ = nullptr;
};

std::vector<std::string> PassLines(const std::vector<std::string>& calls) {
    std::vector<std::string> lines;
    for (const std::string& call : calls) {
        if (call.rfind("model", 0) == 0 || call.rfind("depth ", 0) == 0 || call.rfind("clear depth", 0) == 0) {
            lines.push_back(call);
        }
    }
    return lines;
}

TEST_F(MapViewTest, FrameDrawsItsPassesInOrder) {
    testsupport::RecordingGraphicsContext2D recording;
    PassLog log(recording);
    DrawMapView();
    // Depth on and cleared; group 0, then group 5 drawn as 2; the cursor frame and the empty-cell pointer (model 1)
    // with depth writes again after the grid and highlights; group 1 without them; writes on; the compass's two
    // models; the 2D layer's compare set to always.
    const std::vector<std::string> expected = {
        "depth 1 1 3",    "clear depth 1.000000 0", "model map 0",    "model map 2",     "depth 1 1 3",
        "model cursor 0", "model cursor 1",         "depth 1 0 3",    "model map 1",     "depth 1 1 3",
        "model compass 0", "model compass 1"};
    std::vector<std::string> lines = PassLines(recording.calls);
    ASSERT_GE(lines.size(), expected.size());
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
}

// The pointer drawn after the cursor frame is the one of the squad on the camera's cursor cell: a player's squad
// (side 0) gives model 2, a squad of side 4 model 4, an empty cell model 1.
TEST_F(MapViewTest, ThePointerFollowsTheSquadOnTheCameraCursorsCell) {
    Squad(0, 1, 1);
    Squad(4, 2, 0);
    MarkUnitGridOutOfDate();
    const struct {
        int32_t x, y;
        const char* pointer;
    } cases[] = {{1, 1, "model cursor 2"}, {2, 0, "model cursor 4"}, {0, 1, "model cursor 1"}};
    for (const auto& c : cases) {
        SetMapCursorCell(c.x, c.y);
        testsupport::RecordingGraphicsContext2D recording;
        PassLog log(recording);
        DrawMapView();
        std::vector<std::string> cursor;
        for (const std::string& line : PassLines(recording.calls)) {
            if (line.rfind("model cursor", 0) == 0) cursor.push_back(line);
        }
        EXPECT_EQ(cursor, (std::vector<std::string>{"model cursor 0", c.pointer})) << c.x << "," << c.y;
    }
}

TEST_F(MapViewTest, HiddenViewNeitherDrawsNorMovesItsCamera) {
    // A one-step zoom to the farthest: one camera frame reaches it.
    MapCameraCtrl::SetZoom(GetMapCamera(), 20480, 3);
    const int32_t zoom = GetMapCamera()->zoom;
    HideMapView();
    EXPECT_TRUE(IsMapViewHidden());
    EXPECT_EQ(GetAspectBarFlags() & 1u, 1u);
    const float spin = GetMapViewObjects().models.instances[0].time;
    testsupport::RecordingGraphicsContext2D recording;
    PassLog log(recording);
    DrawMapView();
    UpdateMapCamera();
    EXPECT_TRUE(PassLines(recording.calls).empty());
    EXPECT_EQ(GetMapViewObjects().models.instances[0].time, spin);
    EXPECT_EQ(GetMapCamera()->zoom, zoom);
    EXPECT_TRUE(HasMapView());

    ShowMapView();
    EXPECT_EQ(GetAspectBarFlags() & 1u, 0u);
    DrawMapView();
    UpdateMapCamera();
    EXPECT_FALSE(PassLines(recording.calls).empty());
    EXPECT_EQ(GetMapCamera()->zoom, 20480);
}

TEST_F(MapViewTest, CompassCameraHoldsItsLookAtForWideAndNarrowWindows) {
    struct Case {
        float aspect;
        float a;  // the aspect the compass uses
        float lookAtX, lookAtY, distance;
    } cases[] = {
        {2.0f, 1.7777778f, -0.815625f * 1.7777778f, -0.50625f * 1.7777778f, 20.0f},
        {16.0f / 9.0f, 1.7777778f, -0.815625f * 1.7777778f, -0.50625f * 1.7777778f, 20.0f},
        {0.5f, 0.5f, -0.625f, -0.4078125f, 35.0f},
        {2.0f, 1.7777778f, -0.815625f * 1.7777778f, -0.50625f * 1.7777778f, 35.0f},  // 35 stays once set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        GetMapProjection()->aspect = c.aspect;
        testsupport::RecordingGraphicsContext2D recording;
        PassLog log(recording);
        DrawMapView();
        ASSERT_EQ(log.views.size(), 3u);  // the map's, the compass's, the map's again
        MapCameraPose compass = MapCamera::NewPose();
        compass.lookAtX = c.lookAtX;
        compass.lookAtY = c.lookAtY;
        compass.lookAtZ = 0.0f;
        compass.distance = c.distance;
        MapCamera camera;
        camera.pose = compass;
        camera.SetYawDegrees(0.0f);
        camera.SetPitchDegrees(30.0f);
        const MapMatrix expected = BuildMapViewMatrix(camera.pose);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(log.views[1][static_cast<size_t>(i)], expected.m[i], 1e-5f) << i;
        EXPECT_EQ(log.views[2], log.views[0]);  // the camera is given back
        EXPECT_EQ(GetMapProjection()->camera.pose.distance, 50.0f);
    }
}

TEST_F(MapViewTest, GridMeshOutlinesEveryCellAtItsHeight) {
    GetMapGrid().At(1, 0)->height = 4;  // one world unit up
    BuildGridMesh();
    ASSERT_EQ(GetMapViewObjects().gridVertexCount, 3 * 2 * 8);
    const Vertex2D* v = GridVertices() + 8;  // cell (1, 0): top, bottom, left, right edges
    const float level = 2.005f;
    const float expected[8][2] = {{0.5f, -0.5f}, {1.5f, -0.5f}, {0.5f, 0.5f}, {1.5f, 0.5f},
                                  {0.5f, -0.5f}, {0.5f, 0.5f},  {1.5f, -0.5f}, {1.5f, 0.5f}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, level) << i;
        EXPECT_FLOAT_EQ(v[i].z, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(GridVertices()[0].y, 0.005f);
    // (255, 128, 0, 300) / 255 clamped: bytes R, G, B, A.
    EXPECT_EQ(v[0].color, 0xFF0080FFu);
}

TEST(MapViewCursorTest, PointerModelFollowsTheSquadsSide) {
    const struct {
        bool squad;
        uint8_t side;
        int32_t model;
    } cases[] = {{false, 0, 1}, {true, 0, 2}, {true, 3, 2}, {true, 4, 4}, {true, 7, 4}, {true, 8, 5},
                 {true, 11, 5}, {true, 12, 3}, {true, 15, 3}, {true, 16, 1}, {true, 255, 1}};
    for (const auto& c : cases) EXPECT_EQ(CursorPointerModel(c.squad, c.side), c.model) << int{c.side};
}

TEST_F(MapViewTest, EffectBillboardsUseTheViewsTransform) {
    // A billboard's local origin lands where the map's own projection puts its world point, on the 960 x 544
    // reference screen the effects use.
    ClearFrameMatrixCache();
    SetMapSpriteReferenceSize(1920.0f, 1080.0f);  // the full screen, whatever an earlier case left
    const ScreenPoint full = WorldToScreen(1.0f, 0.5f, 0.75f);
    SetMapSpriteReferenceSize(960.0f, 544.0f);
    BuildMapBillboard(1.0f, 0.5f, 0.75f, 0.005f, 0.0f);
    float x = 0, y = 0, z = 0;
    PlaceMapBillboardCorner(0.0f, 0.0f, 0.0f, x, y, z);
    SetMapSpriteReferenceSize(1920.0f, 1080.0f);
    EXPECT_NEAR(x, full.x * 0.5f, 0.01f);
    EXPECT_NEAR(y, full.y * 544.0f / 1080.0f, 0.01f);

    GetMapViewState()->SetZoom(65536);
    EXPECT_FLOAT_EQ(GetMapZoomFactor(), 1.0f);
    GetMapViewState()->SetZoom(20480);
    EXPECT_FLOAT_EQ(GetMapZoomFactor(), 0.3125f);
    ReleaseMapView();
    EXPECT_FLOAT_EQ(GetMapZoomFactor(), 1.0f);
    EXPECT_EQ(GetMapCameraDistance(), -1.0f);
}

}  // namespace
