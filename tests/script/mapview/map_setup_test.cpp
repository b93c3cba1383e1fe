// The map set-up and map change commands over the real map view: a map archive with the demo stage's map 1 and a
// plain map 57, the model loader on the test program's drawing context, and the demo stage's own map set-up event.
#include <gtest/gtest.h>

#include <string>

#include "app/input/input_manager.h"
#include "app/progress/language_index.h"
#include "app/settings/display_loaders.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/map_cell_writer.h"
#include "contentkit/map_file_writer.h"
#include "contentkit/model_content.h"
#include "contentkit/shader_archive.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/providers/boot_logo.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/state2d.h"
#include "draw2d/texture_group.h"
#include "data/event_manager.h"
#include "data/squads/tag_registry.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/overlays/status_icon_draw.h"
#include "map/sequence/map_effect_layer.h"
#include "data/providers/unit_map_effects.h"
#include "map/view/map_view.h"
#include "script/mapview/script_runner.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_map_view.h"
#include "script/work/local_work.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"
#include "support/opening_input.h"
#include "support/stage_archive_fixture.h"

namespace {

namespace gfx = sce::SampleUtil::Graphics;

constexpr int32_t kPlainMapNumber = 57;

// Map 57: 10 x 8 cells of one terrain, no models.
bool AddPlainMap(contentkit::ArchiveWriter& archive, std::string& error) {
    contentkit::MapCellSource cells;
    cells.width = 10;
    cells.height = 8;
    cells.terrain = {contentkit::DemoStageCells().terrain.front()};
    cells.indices.assign(80, 0);
    cells.heights.assign(80, 0);
    std::vector<uint8_t> cellFile = contentkit::WriteMapCellFile(cells, error);
    contentkit::MapFileSource map;
    map.width = 10;
    map.height = 8;
    std::vector<uint8_t> mapFile = contentkit::WriteMapFile(map, error);
    if (cellFile.empty() || mapFile.empty()) return false;
    archive.Add(contentkit::MapCellFileName(kPlainMapNumber), std::move(cellFile));
    archive.Add(MapFileName(kPlainMapNumber), std::move(mapFile));
    return true;
}

class MapSetUpTest : public testing::Test {
protected:
    void SetUp() override {
        context_ = draw2dtest::DrawingContext();
        ASSERT_NE(context_, nullptr);
        SetGraphicsContextOverride(context_);
        std::string error;
        const contentkit::DemoOptions options{"", data_.Path()};
        ASSERT_TRUE(contentkit::WriteDemoShaderArchive(options, error)) << error;
        contentkit::ArchiveWriter archive;
        std::vector<uint8_t> demoCells = contentkit::WriteMapCellFile(contentkit::DemoStageCells(), error);
        ASSERT_FALSE(demoCells.empty()) << error;
        archive.Add(contentkit::MapCellFileName(contentkit::kDemoStageMapNumber), std::move(demoCells));
        ASSERT_TRUE(contentkit::AddDemoStageMap(archive, error) && AddPlainMap(archive, error) &&
                    contentkit::AddMapViewFixedModels(archive, error) &&
                    contentkit::WriteDemoArchive(options, contentkit::kMapArchivePath, archive, error))
            << error;
        ASSERT_TRUE(testsupport::WriteDemoStageScripts(data_.Path()));
        // The view loads the status-icon sheets from the language's texture pack.
        ASSERT_TRUE(data_.CopyFromDemoSetBesideKitArchives(DUN_DEMO_DATA_DIR,
                                                           GetLanguageTexturePackPath(GetLanguageIndex())));
        testsupport::DataFolder::RestartFileLayer();
        KZT_GLib& glib = CreateGLibInstance();
        glib.ReleaseOffScreenTargets();
        glib.CreateOffScreenTargets();
        BeginFrame2D();
        BeginOffScreenDraw();
        ASSERT_EQ(CreateDisplayModelLoader(*context_), 0);
        ResetMapPhaseContext();
        ResetScriptMapViewState();
        gridBlock_ = AllocMapViewBuffer();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        script_.host.Close();
        mapview::ReleaseMapView();
        ReleaseTextureGroup(GetStatusIconSheet(0));
        ReleaseTextureGroup(GetStatusIconSheet(1));
        HideMapView();  // the set-up brings the map up
        FreeMapViewBuffer(gridBlock_);
        ReleaseDisplayLoaders();
        draw2d::FlushDraws();
        context_->UnmapPendingUniformBuffers();
        ResetState2D();
        SetGraphicsContextOverride(nullptr);
        StopScreenFade();
        SetLocalWork(0, 0);
        ResetScriptMapViewState();
        ResetMapPhaseContext();
        DestroyEventManager();  // the stage's script the set-up started
        DestroyStagePackages();
        ReleasePreloadedChunks();
    }

    // Each poll is followed by the map loop's camera frame, the squads' map effects, the map view's frame and the
    // screen fade. A sortie preparation the event blocks in gets a player's press every fourth frame, which the next
    // poll takes.
    static void EndFrame() {
        static int frame = 0;
        GetInputManager().triggered = 0;
        GetInputManager().repeated = 0;
        if (++frame % 4 == 0) testsupport::PressTowardsSortieLaunch();
        UpdateMapCamera();
        UpdateUnitMapEffects();
        DrawMapView();
        DrawScreenFade();
    }
    int Run(const std::string& body) { return script_.Run(body); }
    double Global(const char* name) { return script_.Global(name); }

    gfx::Impl::GraphicsContextImpl* context_ = nullptr;
    testsupport::DataFolder data_;
    void* gridBlock_ = nullptr;
    mapviewtest::ScriptRunner script_{EndFrame};
};

TEST_F(MapSetUpTest, AnInvalidMapNumberSetsUpMapFiftySevenHiddenWithItsCursorHidden) {
    for (const char* call : {"SC_GMMAP_INIT(0)", "SC_GMMAP_INIT(67)", "r = SC_GMMAP_INIT_DEBUG(-3)"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Run(call), 0);
        ASSERT_TRUE(HasMapView());
        EXPECT_EQ(GetScriptMapViewState().mapNumber, kPlainMapNumber);
        EXPECT_EQ(mapview::GetMapViewObjects().models.mapNumber, kPlainMapNumber);
        EXPECT_EQ(GetMapGrid().width, 10);
        EXPECT_TRUE(mapview::IsMapViewHidden());
        EXPECT_EQ(GetScriptMapViewState().flags & kEventViewMapShown, 0u);
        ASSERT_NE(GetMapCamera(), nullptr);
        EXPECT_EQ(GetMapCamera()->cursorShown, 0);
    }
    EXPECT_EQ(Global("r"), 1);
    Run("SC_GMMAP_INIT(1)");
    EXPECT_EQ(GetScriptMapViewState().mapNumber, 1);
    EXPECT_EQ(GetMapGrid().width, 24);
}

TEST_F(MapSetUpTest, AMapChangeResumesOnTheSixthPollWithTheNewMapHidden) {
    Run("SC_GMMAP_INIT(1) SC_GMMAP_DISP_MAP(1)");
    ASSERT_TRUE(IsMapViewActive());
    EXPECT_EQ(Run("SC_GMMAP_CHANGE(57, 3 * 65536 + 4) done = 1"), 6);
    EXPECT_EQ(Global("done"), 1);
    EXPECT_EQ(GetScriptMapViewState().mapNumber, kPlainMapNumber);
    EXPECT_EQ(GetMapGrid().width, 10);
    EXPECT_TRUE(mapview::IsMapViewHidden());
    EXPECT_EQ(GetScriptMapViewState().flags & kEventViewMapShown, 0u);
    // The camera's one-frame move to the target cell waits for the view to be shown.
    MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->QueuedCount(), 1);
    const MapCameraRequest& move = camera->ring[static_cast<size_t>(camera->readIndex)];
    EXPECT_EQ(move.kind, kCameraCentre);
    EXPECT_EQ(move.args.X(), 3);
    EXPECT_EQ(move.args.Y(), 4);
    EXPECT_EQ(move.args.WordAt(2), 1);
    Run("SC_GMMAP_DISP_MAP(1) SC_GMMAP_WAIT_B()");
    EXPECT_EQ(camera->QueuedCount(), 0);
    // Without a position the target is the camera's cursor cell.
    SetMapCursorCell(2, 5);
    Run("SC_GMMAP_DISP_MAP(1) SC_GMMAP_WAIT_B()");
    EXPECT_EQ(Run("SC_GMMAP_CHANGE(1)"), 6);
    EXPECT_EQ(GetMapGrid().width, 24);
    ASSERT_EQ(GetMapCamera()->QueuedCount(), 1);
    EXPECT_EQ(GetMapCamera()->ring[static_cast<size_t>(GetMapCamera()->readIndex)].args.X(), 2);
}

// The demo stage's map set-up event through the script commands: the map view comes up, shown and faded in, the
// area revealed, the sortie prepared and launched, the camera where the launch put it; the stage's end releases it.
TEST_F(MapSetUpTest, TheDemoStagesMapSetUpBringsTheMapUpAndTheStageEndReleasesIt) {
    // The event also enters and places squads: the data model over the demo master data.
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoMasterData(contentkit::DemoOptions{"", data_.Path()}, error)) << error;
    struct DataModel {
        ~DataModel() {
            testsupport::ReleaseDataModel();
            SetMapEffectLayer(nullptr);
        }
    } dataModel;
    // The squads' appearance effects: no effect package here, so a layer whose effects play out at once.
    static constexpr MapEffectLayer kAppearanceEffects{
        [](int, float, float, float, bool) { return 1; }, [](int) { return 0; }, [](int, int) {},
        [](int) { return 0; }, [](int) { return 0; }, [](int) {}, [](int) { return 20; }};
    SetMapEffectLayer(&kAppearanceEffects);
    lua_State* state = script_.host.MainState();
    ASSERT_TRUE(testsupport::LoadStageIntoState(state, "002a"));
    SetLocalWork(0, 0x0A0C0B0D);  // the area: columns 10..11, rows 12..13
    EXPECT_FALSE(HasMapView());

    const int frames = script_.RunThread("event_003");
    EXPECT_GT(frames, 60);  // at least the fade-in
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
    ASSERT_TRUE(HasMapView());
    EXPECT_EQ(mapview::GetMapViewObjects().models.mapNumber, contentkit::kDemoStageMapNumber);
    EXPECT_EQ(mapview::GetMapViewObjects().models.instanceCount, 3);
    EXPECT_TRUE(IsMapViewActive());
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cursorShown, 1);
    EXPECT_EQ(camera->zoomTarget, 20480 + 3 * 45056 / 11);  // preset 4
    // The sortie's launch took the camera and the cursor from the spiral's last cell to the first start position.
    EXPECT_EQ(camera->cursorCellX, 3);
    EXPECT_EQ(camera->cursorCellY, 12);
    EXPECT_EQ(GetScriptMapViewState().areaMask, 1u);
    EXPECT_EQ(GetMapAreaHighlight(kScriptAreaHighlight).Cells().size(), 4u);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    int32_t shown = 0;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) shown += tag->State().onMap;
    EXPECT_EQ(shown, 7) << "the player's three squads and the four raiders";

    mapview::ReleaseMapView();
    EXPECT_FALSE(HasMapView());
    EXPECT_EQ(GetMapCamera(), nullptr);
    EXPECT_EQ(GetMapViewState(), nullptr);
    EXPECT_EQ(GetMapProjection(), nullptr);
}

}  // namespace
