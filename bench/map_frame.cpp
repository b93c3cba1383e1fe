// Main-thread cost of a map frame on the demo stage through the real path on the offscreen GL context: the map
// view's frame (model steps, the sixteen passes with the map's models, grid, a highlight, the cursor and the
// compass) and the camera's frame, then the composition. Reports "x_frame_budget": the main thread's CPU time of one
// frame over the 16.67 ms of a 60 Hz frame; "heap_allocations": operator new calls per steady frame (0 expected).
#include "app/settings/display_loaders.h"
#include "base/memory.h"
#include "contentkit/demo.h"
#include "contentkit/model_content.h"
#include "contentkit/shader_archive.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "map/map_grid.h"
#include "map/map_loop.h"
#include "map/map_resources.h"
#include "map/view/map_view.h"

#include <benchmark/benchmark.h>

#include "support/offscreen_2d.h"
#include "support/thread_cpu.h"

#include <filesystem>
#include <string>

namespace {

// The demo stage's view, made once: the demo shader pack and map archive beside the 2D layer's pack.
bool SetUpMapView() {
    static const bool ready = [] {
        auto* context = StartOffscreen2D();
        if (context == nullptr) return false;
        const char* data = std::getenv("DUN_DATA_DIR");
        if (data == nullptr) return false;
        // The demo set's archives, written beside the 2D-only pack and moved into its folder (the demo pack holds
        // the 2D programs too and replaces it).
        namespace fs = std::filesystem;
        const fs::path folder(data);
        std::string error;
        const contentkit::DemoOptions options{"", (folder / "demo").string()};
        if (!contentkit::WriteDemoModelArchive(options, error) || !contentkit::WriteDemoShaderArchive(options, error)) {
            return false;
        }
        fs::create_directories(folder / "data/mapetc");
        fs::copy_file(folder / "demo" / contentkit::kMapArchivePath, folder / "data/mapetc/MapDataNox001Win.cpk",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(folder / "demo" / contentkit::kShaderArchivePath, folder / "data/shaders/shaders.cpk",
                      fs::copy_options::overwrite_existing);
        // A fresh file layer reads the replaced pack anew.
        ShutdownFileSystem();
        InitFileSystem();
        if (CreateDisplayModelLoader(*context) != 0) return false;
        AllocMapViewBuffer();
        mapview::CreateMapView(contentkit::kDemoStageMapNumber);
        MapCameraPose& pose = GetMapProjection()->camera.pose;
        pose.lookAtX = 2.0f;
        pose.lookAtZ = 2.0f;
        RangeHighlight().SetColour(0);
        for (int x = 2; x < 7; ++x) RangeHighlight().AddCell(x, 4);
        return HasMapView();
    }();
    return ready;
}

void MapFrame() {
    BeginFrame2D();
    BeginOffScreenDraw();
    DrawMapView();
    UpdateMapCamera();
    EndFrame2D(1.0f, 1);
    UpdateScreenAspect();
    draw2d::FlushDraws();
}

void BM_MapFrame(benchmark::State& state) {
    if (!SetUpMapView()) {
        state.SkipWithError("no offscreen GL context or demo content");
        return;
    }
    // Allocations are counted over frames of their own: the benchmark loop's bookkeeping allocates too.
    constexpr int kCountedFrames = 100;
    for (int i = 0; i < 30; ++i) MapFrame();
    const uint64_t allocations = CountHeapAllocations();
    for (int i = 0; i < kCountedFrames; ++i) MapFrame();
    const uint64_t allocated = CountHeapAllocations() - allocations;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) MapFrame();
    const double cpuSeconds = ThreadCpuSeconds() - start;
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["heap_allocations"] = static_cast<double>(allocated) / kCountedFrames;
}
BENCHMARK(BM_MapFrame)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
