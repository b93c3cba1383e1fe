// Creating the map view on the demo stage's content through the real model loader: every object comes up, and
// release takes it all down.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/display_loaders.h"
#include "app/settings/main_graphics.h"
#include "contentkit/model_content.h"
#include "contentkit/shader_archive.h"
#include "draw2d/glib.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_grid.h"
#include "map/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/view/map_view.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/gl_graphics_context.h"

namespace {

using namespace mapview;

// Builds a small data folder with the demo shader and model archives, starts the model loader on
// the shared GL context and leaves the creation of the view itself to the test. Teardown takes
// things down in reverse: the view first, then the grid block, then the loader.
class MapViewLoadTest : public testing::Test {
protected:
    void SetUp() override {
        auto* context = testsupport::SharedGraphicsContext();
        // The skip leaves SetUp at once, but TearDown still runs, with gridBlock_ still null and
        // no loader made here.
        if (context == nullptr) GTEST_SKIP() << "no GL context";
        std::string error;
        const contentkit::DemoOptions options{"", folder_.Path()};
        ASSERT_TRUE(contentkit::WriteDemoShaderArchive(options, error)) << error;
        ASSERT_TRUE(contentkit::WriteDemoModelArchive(options, error)) << error;
        // The restart comes after both archives are written and before the loader is created on
        // them.
        testsupport::DataFolder::RestartFileLayer();
        ASSERT_EQ(CreateDisplayModelLoader(*context), 0);
        ResetMapPhaseContext();
        gridBlock_ = AllocMapViewBuffer();
    }
    void TearDown() override {
        // The test releases the view itself on its last lines; this call covers a run that an
        // ASSERT ended earlier.
        ReleaseMapView();
        FreeMapViewBuffer(gridBlock_);
        ReleaseDisplayLoaders();
        // Creating the view leaves bit 0 of these flags clear, so 3 sets it again along with bit
        // 1.
        SetAspectBarFlags(3);
        ResetMapPhaseContext();
    }
    testsupport::DataFolder folder_;
    void* gridBlock_ = nullptr;
};

TEST_F(MapViewLoadTest, DemoStageComesUpWhole) {
    // Creation runs inside the trap, so a fatal error shows up as text that fails this assertion;
    // nullopt means none was raised.
    ASSERT_EQ(testsupport::FatalTextOf([] { CreateMapView(contentkit::kDemoStageMapNumber); }), std::nullopt);
    const MapViewObjects& view = GetMapViewObjects();
    ASSERT_TRUE(HasMapView());
    EXPECT_FALSE(IsMapViewHidden());
    EXPECT_EQ(GetAspectBarFlags() & 1u, 0u);
    ASSERT_EQ(view.models.instanceCount, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NE(view.models.instances[static_cast<size_t>(k)].scene, nullptr) << k;
    EXPECT_EQ(view.models.blocks[1].spin.enabled[1], 1);      // the tower turns
    EXPECT_EQ(view.models.blocks[2].textures[0].uScrollOn, 1);  // the water scrolls
    for (const MapModelInstance& instance : view.cursor.instances) EXPECT_NE(instance.scene, nullptr);
    for (const MapModelInstance& instance : view.compass.instances) EXPECT_NE(instance.scene, nullptr);
    EXPECT_FLOAT_EQ(view.cursor.instances[0].scale[0], 0.5f);
    EXPECT_FLOAT_EQ(view.compass.instances[1].scale[2], 0.4f);
    EXPECT_EQ(view.gridVertexCount, 24 * 16 * 8);
    // Held by reference, so the capacity read after the release below shows the context as it is
    // then, not a copy from before.
    const MapPhaseContext& context = GetMapPhaseContext();
    EXPECT_EQ(context.unitGridStride, 24);
    EXPECT_EQ(GetMapGrid().width, 24);
    const uint16_t room[] = {1024, 128, 64, 8, 128};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(context.highlights[i].Capacity(), room[i]) << i;
    // The distance is 50 while a view exists and -1 once it is released, as the last check shows.
    EXPECT_EQ(GetMapCameraDistance(), 50.0f);

    ReleaseMapView();
    EXPECT_FALSE(HasMapView());
    EXPECT_EQ(GetMapProjection(), nullptr);
    EXPECT_EQ(context.highlights[0].Capacity(), 0);
    EXPECT_EQ(GetMapCameraDistance(), -1.0f);
}

}  // namespace
