// CPU cost of a UI-like 2D frame through the real path on the offscreen GL context: 2,000 textured quads in 200
// draws with state changes between them (texture, blend preset, texture mode, a coloured rectangle every tenth
// draw), then the composition and the aspect bars. Reports "x_frame_budget": the main thread's CPU time of one frame
// over the 16.67 ms of a 60 Hz frame (0.1 would use a tenth of the budget).
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/shader_2d_sources.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "graphics/core/graphics_context.h"

#include <benchmark/benchmark.h>

#include "support/thread_cpu.h"

#include <array>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace gfx = sce::SampleUtil::Graphics;

constexpr int kDraws = 200;
constexpr int kQuadsPerDraw = 10;

struct Scene {
    gfx::Impl::GraphicsContextImpl* context = nullptr;
    std::array<TextureGroup, 4> images{};
    bool ready = false;
};

Scene& SetUpScene() {
    static Scene scene = [] {
        Scene s;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dun_bench_draw2d";
        std::filesystem::create_directories(dir / "data/shaders");
        contentkit::ArchiveWriter pack;
        contentkit::AddShader2dEntries(pack);
        std::string error;
        if (!pack.WriteFile((dir / "data/shaders/shaders.cpk").string(), error)) return s;
        setenv("DUN_DATA_DIR", dir.c_str(), 1);
        GetExeDirectory();
        InitAllocationRegistry();
        InitFileSystem();
        s.context = new gfx::Impl::GraphicsContextImpl();
        if (s.context->InitGraphicsDevice(1280, 720) != 0 || s.context->ResizeFrameBuffer(1280, 720, nullptr) != 0) {
            return s;
        }
        SetGraphicsContextOverride(s.context);
        GetGameOptions().clientWidth = 1280;
        GetGameOptions().clientHeight = 720;
        CreateGLibInstance();
        for (std::size_t i = 0; i < s.images.size(); ++i) {
            const std::vector<uint8_t> image = contentkit::MakeDemoPicture(
                64, 64, 0x204080FFu + static_cast<uint32_t>(i) * 0x20000000u, 0xC0C0C0FFu);
            LoadTextureGroupFromMemory(image.data(), image.size(), &s.images[i]);
        }
        s.ready = true;
        return s;
    }();
    return scene;
}

void DrawUiFrame(Scene& scene) {
    BeginFrame2D();
    BeginOffScreenDraw();
    SetVirtualScreen(4);
    for (int draw = 0; draw < kDraws; ++draw) {
        SetDrawTextured();
        SetColorOperation2D(1 + draw % 2);
        BindTextureGroupTexture(&scene.images[static_cast<std::size_t>(draw % 4)], 0);
        Vertex2D* v = GetPrimitiveVertices(kQuadsPerDraw * 6);
        if (v == nullptr) continue;
        for (int q = 0; q < kQuadsPerDraw; ++q) {
            const float x = static_cast<float>((draw * 37 + q * 91) % 1800);
            const float y = static_cast<float>((draw * 53 + q * 17) % 1000);
            const Vertex2D corners[4] = {{x, y, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                                         {x + 64, y, 0.5f, 0, 0xFFFFFFFFu, 64, 0},
                                         {x, y + 64, 0.5f, 0, 0xFFFFFFFFu, 0, 64},
                                         {x + 64, y + 64, 0.5f, 0, 0xFFFFFFFFu, 64, 64}};
            Vertex2D* t = v + q * 6;
            t[0] = corners[0];
            t[1] = corners[1];
            t[2] = corners[2];
            t[3] = corners[1];
            t[4] = corners[3];
            t[5] = corners[2];
        }
        DrawPrimitive2D(v, kTopologyTriangles, kQuadsPerDraw * 6);
        if (draw % 10 == 9) DrawColorRect(-0.9f, 0.8f, 0.9f, 0.95f, 0, 0, 0, 160, 1, 0.0f);
    }
    EndFrame2D(1.0f, 1);
    UpdateScreenAspect();
}

// CPU time of the calling thread: the 2D layer's own work and the driver's on this thread (the software
// rasteriser's worker threads, which stand in for the GPU, are not counted).
void BM_UiFrame(benchmark::State& state) {
    Scene& scene = SetUpScene();
    if (!scene.ready) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const double start = ThreadCpuSeconds();
    for (auto _ : state) DrawUiFrame(scene);
    const double cpuSeconds = ThreadCpuSeconds() - start;
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

}  // namespace
