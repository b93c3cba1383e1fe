// The demo stage's map view through the real model loader: created whole and released, and drawn into the 2D
// layer's off-screen target with the highlight colour over a highlighted cell at its projected centre, the cursor
// frame over the cursor cell and the compass in the top right, frame after frame without heap allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/progress/language_index.h"
#include "app/settings/display_loaders.h"
#include "base/memory.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "contentkit/model_content.h"
#include "contentkit/shader_archive.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/providers/boot_logo.h"
#include "draw2d/texture_group.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "graphics/core/graphics_context.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/cursor_marker.h"
#include "map/geometry/map_geometry.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/overlays/status_icon_draw.h"
#include "map/view/map_view.h"
#include "support/data_folder.h"
#include "support/map_language_images.h"

namespace {

using namespace mapview;
namespace gfx = sce::SampleUtil::Graphics;
using Rgba = std::array<uint8_t, 4>;

constexpr int32_t kDrawWidth = 192;
constexpr int32_t kDrawHeight = 108;

// The test program's one drawing context (a second window could not be made; the overlays' drawing tests use it
// too), its frame buffer at this test's size.
gfx::Impl::GraphicsContextImpl* MapDrawingContext() {
    gfx::Impl::GraphicsContextImpl* context = draw2dtest::DrawingContext();
    EXPECT_EQ(context->ResizeFrameBuffer(kDrawWidth, kDrawHeight, nullptr), 0);
    return context;
}

class MapViewDrawTest : public testing::Test {
protected:
    void SetUp() override {
        context_ = MapDrawingContext();
        ASSERT_NE(context_, nullptr);
        SetGraphicsContextOverride(context_);
        std::string error;
        const contentkit::DemoOptions options{"", data_.Path()};
        ASSERT_TRUE(contentkit::WriteDemoShaderArchive(options, error)) << error;
        ASSERT_TRUE(contentkit::WriteDemoModelArchive(options, error)) << error;
        // The view loads the status-icon sheets from the language's texture pack, beside the archives just written.
        ASSERT_TRUE(data_.CopyFromDemoSetBesideKitArchives(DUN_DEMO_DATA_DIR,
                                                           GetLanguageTexturePackPath(GetLanguageIndex())));
        testsupport::DataFolder::RestartFileLayer();
        GameOptions& game = GetGameOptions();
        game.clientWidth = kDrawWidth;
        game.clientHeight = kDrawHeight;
        game.msaa = 1;
        // Made anew on this context with the shaders just written: an earlier test's library may have neither.
        DestroyGLibInstance();
        KZT_GLib& glib = CreateGLibInstance();
        glib.ReleaseOffScreenTargets();
        glib.CreateOffScreenTargets();
        BeginFrame2D();
        BeginOffScreenDraw();
        ASSERT_EQ(CreateDisplayModelLoader(*context_), 0);
        ResetMapPhaseContext();
        // A narrow window in an earlier test keeps the compass at its narrow distance for the process.
        GetMapViewObjects().compassDistance = 20.0f;
        gridBlock_ = AllocMapViewBuffer();
        CreateMapView(contentkit::kDemoStageMapNumber);
        ASSERT_TRUE(HasMapView());
        GetMapProjection()->aspect = static_cast<float>(kDrawWidth) / kDrawHeight;
    }
    void TearDown() override {
        ReleaseMapView();
        testsupport::ReleaseMapLanguageImages();
        FreeMapViewBuffer(gridBlock_);
        ReleaseDisplayLoaders();
        ResetState2D();
        GameOptions& game = GetGameOptions();
        game.clientWidth = savedWidth_;
        game.clientHeight = savedHeight_;
        game.msaa = savedMsaa_;
        SetGraphicsContextOverride(nullptr);
        ResetMapPhaseContext();
    }

    // The pixel of target 0 under a point of the 1920 x 1080 projection screen.
    static Rgba PixelAt(float sx, float sy) {
        Rgba rgba{};
        EXPECT_TRUE(ReadOffScreenPixel(0, static_cast<int>(sx * kDrawWidth / 1920.0f),
                                       static_cast<int>(sy * kDrawHeight / 1080.0f), rgba));
        return rgba;
    }
    // The pixel of a point of the cell, (dx, dz) world units from its centre.
    static Rgba CellPoint(int32_t x, int32_t y, float dx, float dz) {
        ClearFrameMatrixCache();
        const ScreenPoint p = WorldToScreen(static_cast<float>(x) * 0.5f + dx, GetCellHeight(x, y),
                                            static_cast<float>(y) * 0.5f + dz);
        return PixelAt(p.x, p.y);
    }
    static Rgba CellCentre(int32_t x, int32_t y) { return CellPoint(x, y, 0.0f, 0.0f); }
    static void Frame() {
        ClearRenderTarget2D(0, 0, 0, 255);
        DrawMapView();
    }

    gfx::Impl::GraphicsContextImpl* context_ = nullptr;
    testsupport::DataFolder data_;
    void* gridBlock_ = nullptr;
    int32_t savedWidth_ = GetGameOptions().clientWidth;
    int32_t savedHeight_ = GetGameOptions().clientHeight;
    int32_t savedMsaa_ = GetGameOptions().msaa;
};

TEST_F(MapViewDrawTest, DemoStageComesUpWholeAndGoesDownWhole) {
    const MapViewObjects& view = GetMapViewObjects();
    EXPECT_FALSE(IsMapViewHidden());
    EXPECT_EQ(GetAspectBarFlags() & 1u, 0u);
    ASSERT_EQ(view.models.instanceCount, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NE(view.models.instances[static_cast<size_t>(k)].scene, nullptr) << k;
    EXPECT_EQ(view.models.blocks[1].spin.enabled[1], 1);        // the tower turns
    EXPECT_EQ(view.models.blocks[2].textures[0].uScrollOn, 1);  // the water scrolls
    for (const MapModelInstance& instance : view.cursor.instances) EXPECT_NE(instance.scene, nullptr);
    for (const MapModelInstance& instance : view.compass.instances) EXPECT_NE(instance.scene, nullptr);
    EXPECT_FLOAT_EQ(view.cursor.instances[0].scale[0], 0.5f);
    EXPECT_FLOAT_EQ(view.compass.instances[1].scale[2], 0.4f);
    EXPECT_EQ(view.gridVertexCount, 24 * 20 * 8);
    const MapPhaseContext& context = GetMapPhaseContext();
    EXPECT_EQ(context.unitGridStride, 24);
    EXPECT_EQ(GetMapGrid().width, 24);
    const uint16_t room[] = {1024, 128, 64, 8, 128};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(context.highlights[i].Capacity(), room[i]) << i;
    EXPECT_EQ(GetMapCameraDistance(), 50.0f);

    ReleaseMapView();
    EXPECT_FALSE(HasMapView());
    EXPECT_EQ(GetMapProjection(), nullptr);
    EXPECT_EQ(context.highlights[0].Capacity(), 0);
    EXPECT_EQ(GetMapCameraDistance(), -1.0f);
}

TEST_F(MapViewDrawTest, GridLinesAreDrawnWithTheLayersOwnProgramsAfterTheModels) {
    // A 2D draw with the grid's own programs just before the frame: the layer then believes them bound while the
    // frame's models bind theirs. Over the black of space (east of x = 18, no model there) the grid's white lines
    // at alpha 96 must come out grey, never tinted by a model program's textures.
    MapCameraPose& pose = GetMapProjection()->camera.pose;
    pose.lookAtX = 4.0f;
    pose.lookAtZ = 2.5f;
    pose.distance = 90.0f;
    ClearFrameMatrixCache();
    SetBillboardTransform(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, true);
    SetPrimitiveTransform(true, false, GetBillboardMatrix());
    SetDrawUntextured();
    Vertex2D nothing[3] = {};
    DrawPrimitive2D(nothing, kTopologyTriangles, 3);
    SetPrimitiveTransform(false, false, nullptr);
    Frame();
    int lines = 0;
    int tinted = 0;
    for (int y = 80; y < kDrawHeight; ++y) {
        for (int x = 150; x < kDrawWidth; ++x) {
            Rgba rgba{};
            ASSERT_TRUE(ReadOffScreenPixel(0, x, y, rgba));
            const int high = std::max({rgba[0], rgba[1], rgba[2]});
            const int low = std::min({rgba[0], rgba[1], rgba[2]});
            if (high > 20) ++lines;
            if (high - low > 30) ++tinted;
        }
    }
    EXPECT_GT(lines, 20);
    EXPECT_EQ(tinted, 0);
}

TEST_F(MapViewDrawTest, HighlightCursorAndCompassReachTheTarget) {
    // The camera looks at cell (4, 4), a plain cell of the land.
    MapCameraPose& pose = GetMapProjection()->camera.pose;
    pose.lookAtX = 2.0f;
    pose.lookAtZ = 2.0f;
    Frame();
    const Rgba ground = CellCentre(4, 4);
    EXPECT_GT(ground[1], ground[0]) << "the ground is green";

    // Row 0 starts at (255, 50, 50, 160): red over the green ground.
    RangeHighlight().SetColour(0);
    RangeHighlight().AddCell(4, 4);
    Frame();
    const Rgba highlighted = CellCentre(4, 4);
    EXPECT_NE(highlighted, ground);
    EXPECT_GT(highlighted[0], highlighted[1] + 60);
    EXPECT_EQ(CellCentre(5, 3), ground) << "the neighbour keeps the ground";
    RangeHighlight().Clear();

    // The cursor frame (yellow) round cell (3, 3) once the camera shows the cursor: its corner is yellow, its middle
    // keeps the ground.
    const PixelPoint cursor = CellToPixel(3, 3);
    UpdateCursorMarker(cursor.x, cursor.y);
    GetMapCamera()->SetCursorVisible(false);
    Frame();
    const Rgba before = CellPoint(3, 3, -0.22f, -0.22f);
    const Rgba middle = CellCentre(3, 3);
    GetMapCamera()->SetCursorVisible(true);
    Frame();
    const Rgba framed = CellPoint(3, 3, -0.22f, -0.22f);
    EXPECT_NE(framed, before);
    EXPECT_GT(framed[0], 150);
    EXPECT_GT(framed[1], 120);
    EXPECT_LT(framed[2] + 40, framed[0]);
    EXPECT_EQ(CellCentre(3, 3), middle);

    // The compass plate stands near (176, 11) of the 192 x 108 target: something bright and grey there, where the
    // map (off to the east in space) leaves black.
    int bright = 0;
    for (int y = 2; y < 22; ++y) {
        for (int x = 164; x < 190; ++x) {
            Rgba rgba{};
            ASSERT_TRUE(ReadOffScreenPixel(0, x, y, rgba));
            if (rgba[0] > 120 && rgba[1] > 120 && rgba[2] > 120) ++bright;
        }
    }
    EXPECT_GT(bright, 10);

    // Frames after the first make no heap allocation, the highlight and the cursor included.
    RangeHighlight().AddCell(4, 4);
    const uint64_t allocations = CountHeapAllocations();
    for (int i = 0; i < 5; ++i) DrawMapView();
    EXPECT_EQ(CountHeapAllocations() - allocations, 0u);
}

}  // namespace
