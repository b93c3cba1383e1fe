// Main-thread cost of a map frame on the demo stage: the map view's frame (model steps, the sixteen passes with the
// map's models, grid, a highlight, the cursor and the compass) and the camera's frame, then the composition.
// BM_MapFrame and BM_MapFrameWithSprites (which adds the most unit sprites a frame draws, 307, small and large
// icons, every facing) run the real path on the offscreen GL context. BM_MapFrameSubmission runs the same frame with
// 307 sprites through the graphics layer's recording fake: no graphics context and no model renderer, every 2D draw
// and model draw handed to counting observers instead, so it times what the frame itself costs to submit. Reports
// "x_frame_budget": the main thread's CPU time of one frame over the 16.67 ms of a 60 Hz frame; "heap_allocations":
// operator new calls per steady frame (0 expected); the submission case also "draws_2d" and "model_draws" per frame.
// BM_IconSheetsOfTheGameSize times the four 4096 x 4096 icon sheets: "x_frame_budget_load" is LoadMapPieces (the
// start-up read and check of the piece data and the four sheets), each the main thread's CPU time over a 60 Hz frame.
// In the same rounds it times the start-up check as it was, each sheet unpacked into one reused image
// ("x_frame_budget_load_unpacking"), and reports "load_ratio", the median of the rounds' load / that; before the
// rounds, each sheet's check and unpack must agree. After each load, frames draw 32 icons of the first sheet (one of
// each row of cells, as a busy first map shows) until each is drawn (their cells cut by a pass over the sheet on its
// thread, the icons made a few a frame), and go on drawing them until nothing of the sheet is held (the icons in use
// made, its stream given back once no new one is wanted for a while): "x_frame_budget_first_use_worst_frame" is the main thread's CPU time of the dearest of all
// those frames over a 60 Hz frame, "frames_to_every_icon", "frames_without_icons" (the frames before the first icon
// is drawn; each frame is followed by a 1 ms pause) and "frames_to_image_given_back" count them.
#include "app/files/file_loader.h"
#include "app/settings/display_loaders.h"
#include "base/memory.h"
#include "contentkit/demo.h"
#include "contentkit/map_piece_writer.h"
#include "contentkit/model_content.h"
#include "contentkit/shader_archive.h"
#include "contentkit/startup_content.h"
#include "app/settings/main_graphics.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_resources.h"
#include "map/pieces/map_piece_data.h"
#include "map/pieces/unit_sprites.h"
#include "map/view/map_model_instance.h"
#include "map/view/map_view.h"

#include <benchmark/benchmark.h>

#include "support/offscreen_2d.h"
#include "support/paired.h"
#include "support/source_dir.h"
#include "support/thread_cpu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace gfx = sce::SampleUtil::Graphics;

// The demo stage's view, made once: the demo shader pack and map archive beside the 2D layer's pack.
bool SetUpMapView() {
    static const bool ready = [] {
        auto* context = StartOffscreen2D();
        if (context == nullptr) return false;
        const char* data = std::getenv("DUN_DATA_DIR");
        if (data == nullptr) return false;
        // The demo set's archives, written beside the 2D-only pack and moved into its folder (the demo pack holds
        // the 2D programs too and replaces it), and the language pack whose status-icon sheets the map view loads.
        namespace fs = std::filesystem;
        const fs::path folder(data);
        std::string error;
        const contentkit::DemoOptions options{bench::SourceDir() + "/content/demo", (folder / "demo").string()};
        if (!contentkit::WriteDemoModelArchive(options, error) || !contentkit::WriteDemoShaderArchive(options, error) ||
            !contentkit::WriteDemoStartUpContent(options, error)) {
            std::fprintf(stderr, "the demo stage's content: %s\n", error.c_str());
            return false;
        }
        fs::create_directories(folder / "data/mapetc");
        fs::create_directories(folder / "data/quenby/JP");
        fs::copy_file(folder / "demo/data/quenby/JP/QPACKWIN_JP.CPK", folder / "data/quenby/JP/QPACKWIN_JP.CPK",
                      fs::copy_options::overwrite_existing);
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

// 307 sprite records over the stage's cells, every fourth icon large.
std::vector<MapSpriteRecord> SpriteRecords() {
    MapPieceData pieces;
    for (int32_t row = 0; row < kMapIconRows; ++row) {
        MapIconRecord& record = pieces.records[static_cast<size_t>(row)];
        record.large = row % 4 == 0 ? 1 : 0;
        record.spriteOffsetV = 25.0f;
    }
    // The piece archive beside the map archive, with small sheets: the texels drawn do not change the cost.
    contentkit::ArchiveWriter archive;
    contentkit::AddMapPieceEntries(archive, pieces, 8);
    std::string error;
    const std::filesystem::path folder(std::getenv("DUN_DATA_DIR"));
    if (!archive.WriteFile((folder / "DATA/MAPETC/PieceNox001Win.cpk").string(), error)) return {};
    ShutdownFileSystem();
    InitFileSystem();
    LoadMapPieces();
    // The sheets made now, on the GL context, not at the first frame (which may run on the recording fake).
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) GetMapIconSheet(sheet);
    std::vector<MapSpriteRecord> records(kMaxUnitSprites);
    for (int32_t n = 0; n < kMaxUnitSprites; ++n) {
        MapSpriteRecord& record = records[static_cast<size_t>(n)];
        record.iconRow = n;
        record.facing = n % 4;
        record.x = static_cast<float>((n % 16) * 64 + 32);
        record.z = static_cast<float>((n / 16) * 64 + 32);
        record.depthValue = 18;
    }
    return records;
}

void MapFrame(const std::vector<MapSpriteRecord>* sprites = nullptr) {
    BeginFrame2D();
    BeginOffScreenDraw();
    DrawMapView();
    if (sprites != nullptr) {
        for (const MapSpriteRecord& record : *sprites) DrawUnitSprite(record);
    }
    UpdateMapCamera();
    EndFrame2D(1.0f, 1);
    UpdateScreenAspect();
    draw2d::FlushDraws();
}

// Frames on the demo stage with the sprites (or none), measured.
void MeasureMapFrames(benchmark::State& state, const std::vector<MapSpriteRecord>* sprites) {
    if (!SetUpMapView()) {
        state.SkipWithError("no offscreen GL context or demo content");
        return;
    }
    // Allocations are counted over frames of their own: the benchmark loop's bookkeeping allocates too.
    constexpr int kCountedFrames = 100;
    for (int i = 0; i < 30; ++i) MapFrame(sprites);
    const uint64_t allocations = CountHeapAllocations();
    for (int i = 0; i < kCountedFrames; ++i) MapFrame(sprites);
    const uint64_t allocated = CountHeapAllocations() - allocations;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) MapFrame(sprites);
    const double cpuSeconds = ThreadCpuSeconds() - start;
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["heap_allocations"] = static_cast<double>(allocated) / kCountedFrames;
}

void BM_MapFrame(benchmark::State& state) { MeasureMapFrames(state, nullptr); }
BENCHMARK(BM_MapFrame)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

// The view and the 307 sprite records; false (the case skipped with the reason) when either cannot be had.
bool SetUpSpriteFrames(benchmark::State& state, std::vector<MapSpriteRecord>& sprites) {
    if (!SetUpMapView()) {
        state.SkipWithError("no offscreen GL context or demo content");
        return false;
    }
    sprites = SpriteRecords();
    if (sprites.empty()) state.SkipWithError("the piece archive could not be written");
    return !sprites.empty();
}

void BM_MapFrameWithSprites(benchmark::State& state) {
    std::vector<MapSpriteRecord> sprites;
    if (!SetUpSpriteFrames(state, sprites)) return;
    MeasureMapFrames(state, &sprites);
    SetMapPieceData(MapPieceData{});
}
BENCHMARK(BM_MapFrameWithSprites)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

// The recording fake: counts what the 2D layer and the model renderer are handed.
struct SubmissionCounter : draw2d::ContextObserver, mapview::ModelRendererObserver {
    void OnDraw(int32_t /*topology*/, std::span<const Vertex2D> /*vertices*/, uint32_t /*firstVertex*/) override {
        ++draws2d;
    }
    void OnDraw(const mapview::MapModelInstance& /*instance*/, const mapview::Matrix4& /*world*/) override {
        ++modelDraws;
    }
    uint64_t draws2d = 0;
    uint64_t modelDraws = 0;
};

void BM_MapFrameSubmission(benchmark::State& state) {
    std::vector<MapSpriteRecord> sprites;
    if (!SetUpSpriteFrames(state, sprites)) return;
    gfx::GraphicsContext* const context = GetGraphicsContext();
    SubmissionCounter counter;
    SetGraphicsContextOverride(nullptr);
    mapview::UnbindModelRenderer();
    draw2d::SetContextObserver(&counter);
    mapview::SetModelRendererObserver(&counter);
    MeasureMapFrames(state, &sprites);
    // Every frame MeasureMapFrames ran: 30 settling, 100 counted for allocations, then the timed ones.
    const double frames = static_cast<double>(state.iterations()) + 130.0;
    state.counters["draws_2d"] = static_cast<double>(counter.draws2d) / frames;
    state.counters["model_draws"] = static_cast<double>(counter.modelDraws) / frames;
    mapview::SetModelRendererObserver(nullptr);
    draw2d::SetContextObserver(nullptr);
    SetGraphicsContextOverride(context);
    mapview::BindModelRenderer();
    SetMapPieceData(MapPieceData{});
}
BENCHMARK(BM_MapFrameSubmission)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

// A sheet entry of the piece archive, read; empty when it cannot be.
std::vector<uint8_t> ReadSheetEntry(int32_t sheet) {
    LoadResult result;
    while (LoadFileByIndex(kMapPieceArchivePath, sheet + 1, &result) != 0) WaitFileLoads();
    std::vector<uint8_t> bytes(result.buffer, result.buffer + (result.buffer != nullptr ? result.size : 0));
    FreeLoadResult(&result);
    return bytes;
}

// The start-up load as it was: the piece data read, then each sheet read and unpacked whole into one reused image to
// check it. True when every sheet unpacked.
bool LoadUnpackingEachSheet() {
    LoadResult result;
    while (LoadFileByName(kMapPieceArchivePath, kMapPieceDataEntry, &result) != 0) WaitFileLoads();
    MapPieceData pieces;
    bool whole = result.buffer != nullptr && ReadMapPieceData({result.buffer, result.size}, pieces);
    FreeLoadResult(&result);
    SheetImage check;
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        while (LoadFileByIndex(kMapPieceArchivePath, sheet + 1, &result) != 0) WaitFileLoads();
        whole = whole && result.buffer != nullptr && UnpackSheet({result.buffer, result.size}, check) == UnpackStatus::kOk;
        FreeLoadResult(&result);
    }
    return whole;
}

// A sheet row of cells holds this many icon rows.
constexpr int32_t kIconsPerCellRow = 8;

void BM_IconSheetsOfTheGameSize(benchmark::State& state) {
    if (StartOffscreen2D() == nullptr) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    contentkit::ArchiveWriter archive;
    contentkit::AddMapPieceEntries(archive, MapPieceData{}, contentkit::kDemoMapPieceSheetSize);
    std::string error;
    const std::filesystem::path folder(std::getenv("DUN_DATA_DIR"));
    if (!archive.WriteFile((folder / "DATA/MAPETC/PieceNox001Win.cpk").string(), error)) {
        state.SkipWithError("the piece archive could not be written");
        return;
    }
    ShutdownFileSystem();
    InitFileSystem();
    // The check and the unpack agree on every sheet, and on a damaged one.
    SheetImage image;
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        std::vector<uint8_t> entry = ReadSheetEntry(sheet);
        const UnpackStatus checked = CheckSheet(entry);
        if (checked != UnpackStatus::kOk || UnpackSheet(entry, image) != checked) {
            state.SkipWithError("a sheet's check and unpack disagree, or the sheet does not unpack");
            return;
        }
        entry.resize(entry.size() - 1);
        if (CheckSheet(entry) != UnpackSheet(entry, image) || CheckSheet(entry) == UnpackStatus::kOk) {
            state.SkipWithError("a cut sheet's check and unpack disagree");
            return;
        }
    }
    image = SheetImage{};
    bench::PairedRounds<2, ThreadCpuClock> loads;
    double worstFrame = 0.0;
    int64_t frames = 0;
    int64_t framesWithoutIcons = 0;
    int64_t framesToGiveBack = 0;
    bool whole = true;
    for (auto _ : state) {
        ReleaseMapPieces();
        loads.Round([] { LoadMapPieces(); }, [&whole] { whole = LoadUnpackingEachSheet() && whole; });
        // Frames that each draw the 32 icons, until every one is drawn (the first asks for the sheet, the frames after
        // it make the icons' textures) and then until nothing of the sheet is held.
        bool drawn = false;
        for (int64_t frame = 0; !drawn || IsMapIconSheetImageHeld(0); ++frame) {
            BeginFrame2D();
            const double start = ThreadCpuSeconds();
            bool every = true;
            for (int32_t row = 0; row < kIconRowsPerSheet; row += kIconsPerCellRow) {
                every = GetLoadedIconTexture(row, false).group != nullptr && every;
            }
            worstFrame = std::max(worstFrame, ThreadCpuSeconds() - start);
            if (!drawn) {
                ++frames;
                framesWithoutIcons += GetLoadedIconTexture(0, false).group == nullptr ? 1 : 0;
            }
            drawn = drawn || every;
            framesToGiveBack += 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!whole) state.SkipWithError("a sheet did not unpack");
    state.counters["x_frame_budget_load"] = loads.MedianSeconds(0) / kFrameBudgetSeconds;
    state.counters["x_frame_budget_load_unpacking"] = loads.MedianSeconds(1) / kFrameBudgetSeconds;
    state.counters["load_ratio"] = loads.MedianRatio(0, 1);
    state.counters["x_frame_budget_first_use_worst_frame"] = worstFrame / kFrameBudgetSeconds;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frames_to_every_icon"] = static_cast<double>(frames) / iterations;
    state.counters["frames_without_icons"] = static_cast<double>(framesWithoutIcons) / iterations;
    state.counters["frames_to_image_given_back"] = static_cast<double>(framesToGiveBack) / iterations;
    LoadMapPieces();  // the made sheet given back
}
BENCHMARK(BM_IconSheetsOfTheGameSize)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
