// CPU cost of a UI-like 2D frame through the real path on the offscreen GL context, at 10, 100, 1,000, 2,000 and
// 10,000 textured quads drawn ten to a call, then the composition and the aspect bars. Two scenes: one state for every
// quad, and a state change at every call (texture, blend preset, a coloured rectangle every tenth call). Reports
// "x_frame_budget": the main thread's CPU time of one frame over the 16.67 ms of a 60 Hz frame (0.1 would use a
// tenth of the budget); "gl_draws": the draws that reached the graphics context in one frame; "min_draws": the
// fewest draws the frame's state changes allow (one per run of equal state, plus those of an empty frame);
// "uploads": the shader constant blocks written in one frame.
#include "contentkit/dds_writer.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "graphics/core/graphics_context.h"

#include <benchmark/benchmark.h>

#include "support/offscreen_2d.h"
#include "support/thread_cpu.h"

#include <algorithm>
#include <array>

namespace {

namespace gfx = sce::SampleUtil::Graphics;

constexpr int kQuadsPerDraw = 10;

struct Scene {
    gfx::Impl::GraphicsContextImpl* context = nullptr;
    std::array<TextureGroup, 4> images{};
    bool ready = false;
};

Scene& SetUpScene() {
    static Scene scene = [] {
        Scene s;
        s.context = StartOffscreen2D();
        if (s.context == nullptr) return s;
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

// One frame of `quads` quads; `mixed` changes the state at every call. Returns the fewest draws its 2D part
// allows.
int64_t DrawUiFrame(Scene& scene, int quads, bool mixed) {
    BeginFrame2D();
    BeginOffScreenDraw();
    SetVirtualScreen(4);
    SetDrawTextured();
    int64_t runs = 0;
    const int calls = (quads + kQuadsPerDraw - 1) / kQuadsPerDraw;
    for (int draw = 0; draw < calls; ++draw) {
        const int inCall = std::min(kQuadsPerDraw, quads - draw * kQuadsPerDraw);
        SetDrawTextured();
        SetColorOperation2D(mixed ? 1 + draw % 2 : 1);
        BindTextureGroupTexture(&scene.images[static_cast<std::size_t>(mixed ? draw % 4 : 0)], 0);
        if (mixed || draw == 0) ++runs;
        Vertex2D* v = GetPrimitiveVertices(inCall * 6);
        if (v == nullptr) continue;
        for (int q = 0; q < inCall; ++q) {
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
        DrawPrimitive2D(v, kTopologyTriangles, inCall * 6);
        if (mixed && draw % 10 == 9) {
            DrawColorRect(-0.9f, 0.8f, 0.9f, 0.95f, 0, 0, 0, 160, 1, 0.0f);
            ++runs;
        }
    }
    EndFrame2D(1.0f, 1);
    UpdateScreenAspect();
    // What the flip does first: the draw held for merging goes out.
    draw2d::FlushDraws();
    return runs;
}

// CPU time of the calling thread: the 2D layer's own work and the driver's on this thread (the software
// rasteriser's worker threads, which stand in for the GPU, are not counted).
void BM_UiFrame(benchmark::State& state) {
    Scene& scene = SetUpScene();
    if (!scene.ready) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const int quads = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    // The draws of a frame with no quads: the composition and what the frame protocol draws itself.
    uint64_t before = draw2d::Submitted().draws;
    DrawUiFrame(scene, 0, mixed);
    const uint64_t emptyFrame = draw2d::Submitted().draws - before;
    before = draw2d::Submitted().draws;
    const uint64_t uploadsBefore = draw2d::Submitted().constantUploads;
    const int64_t runs = DrawUiFrame(scene, quads, mixed);
    const uint64_t frameDraws = draw2d::Submitted().draws - before;
    const uint64_t frameUploads = draw2d::Submitted().constantUploads - uploadsBefore;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) DrawUiFrame(scene, quads, mixed);
    const double cpuSeconds = ThreadCpuSeconds() - start;
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["gl_draws"] = static_cast<double>(frameDraws);
    state.counters["uploads"] = static_cast<double>(frameUploads);
    state.counters["min_draws"] = static_cast<double>(static_cast<uint64_t>(runs) + emptyFrame);
}
BENCHMARK(BM_UiFrame)
    ->ArgNames({"quads", "mixed"})
    ->ArgsProduct({{10, 100, 1000, 2000, 10000}, {0, 1}})
    // The driver's first frames compile its programs and grow its storage: a second of frames goes before the timing.
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
