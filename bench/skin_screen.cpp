// A screen of 30 skin parts (1,500 elements: quads, polygons, frames and text slots) run through the element
// interpreter and the 2D layer on the offscreen GL context, each screen a frame of its own, with a context observer
// counting the vertices drawn. Reports "x_frame_budget": the main thread's CPU time per screen over the 16.67 ms of
// one frame at 60 Hz (0.05 would use a twentieth of the frame; the software rasteriser's worker threads, which stand
// in for the GPU, are not counted), "vertices": the vertices one screen drew, and "gl_draws": the draws that reached
// the graphics context in one screen.
#include "contentkit/skin_writer.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"

#include <benchmark/benchmark.h>

#include "support/offscreen_2d.h"
#include "support/thread_cpu.h"

#include <string>
#include <vector>

namespace {

class CountingObserver : public draw2d::ContextObserver {
public:
    void OnDraw(int32_t, std::span<const Vertex2D> vertices, uint32_t) override { count += vertices.size(); }
    std::size_t count = 0;
};

KZT_Skin* BindScreen() {
    contentkit::SkinBuilder b;
    contentkit::SkinFontParams font;
    font.sizes = {24, 24, 32, 32, 28, 32, 24, 32};
    b.fonts.push_back(font);
    const uint16_t corner = b.PointA(-0.01f, -0.01f);
    b.PointA(0.01f, 0.01f);
    contentkit::SkinImageParams params;
    const auto slice = b.Elements({{5, b.Image(5, corner, 2, params)}});
    std::array<std::array<uint16_t, 2>, 9> ranges{};
    ranges.fill(slice);
    const uint16_t frame = b.Frame(-0.2f, -0.1f, 0.2f, 0.1f, ranges);
    for (int part = 0; part < 30; ++part) {
        std::vector<std::array<int, 2>> elements;
        for (int i = 0; i < 38; ++i) {
            const float x = -0.9f + 0.04f * static_cast<float>(i);
            const uint16_t p = b.PointA(x, -0.5f);
            b.PointA(x + 0.03f, -0.45f);
            contentkit::SkinImageParams quad;
            quad.fillColor = 0xff000000u | static_cast<uint32_t>(i * 5);
            quad.drawBits = i % 4 == 0 ? 0x10 : 0;
            elements.push_back({5, b.Image(5, p, 2, quad)});
        }
        for (int i = 0; i < 5; ++i) {
            const uint16_t p = b.PointA(0, 0);
            for (int k = 0; k < 5; ++k) b.PointA(0.01f * static_cast<float>(k), 0.02f * static_cast<float>(k % 2));
            elements.push_back({9, b.Image(9, p, 6, params)});
        }
        for (int i = 0; i < 6; ++i) {
            contentkit::SkinTextParams text;
            text.columns = {"T", "Text " + std::to_string(i), "T", "T"};
            text.outlineBits = 0x20;
            elements.push_back({14, b.Text(text)});
        }
        const uint16_t named = b.NamedPart(b.Elements(elements), static_cast<int16_t>(frame));
        b.Name(2, "PART_" + std::to_string(part), named);
    }
    InitSkinManager();
    const std::vector<uint8_t> layout = b.BuildLayout();
    const std::vector<uint8_t> style = b.BuildStyle();
    GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                     static_cast<uint32_t>(style.size()));
    return GetSystemSkin();
}

// One screen as a frame of its own: the vertex batch starts empty.
void DrawScreen(KZT_Skin* skin, const std::vector<std::string>& names) {
    BeginFrame2D();
    BeginOffScreenDraw();
    for (const std::string& name : names) {
        DrawParam param;
        skin->DrawPartByName(name.c_str(), &param, nullptr);
    }
    draw2d::FlushDraws();
}

void BM_SkinScreen(benchmark::State& state) {
    if (StartOffscreen2D() == nullptr) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    KZT_Skin* skin = BindScreen();
    if (skin == nullptr) {
        state.SkipWithError("the screen's skin did not bind");
        return;
    }
    std::vector<std::string> names;
    for (int part = 0; part < 30; ++part) names.push_back("PART_" + std::to_string(part));
    // The first screen has the driver compile its programs; the screens timed (after a second of warm-up) follow.
    DrawScreen(skin, names);
    CountingObserver observer;
    draw2d::SetContextObserver(&observer);
    double cpu = 0;
    int64_t screens = 0;
    const uint64_t drawsBefore = draw2d::Submitted().draws;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        DrawScreen(skin, names);
        cpu += ThreadCpuSeconds() - start;
        ++screens;
    }
    const uint64_t draws = draw2d::Submitted().draws - drawsBefore;
    draw2d::SetContextObserver(nullptr);
    if (screens > 0 && observer.count == 0) state.SkipWithError("the screens drew no vertices");
    state.counters["vertices"] = screens == 0 ? 0.0 : static_cast<double>(observer.count) / static_cast<double>(screens);
    state.counters["x_frame_budget"] = screens == 0 ? 0.0 : cpu / static_cast<double>(screens) / kFrameBudgetSeconds;
    state.counters["gl_draws"] = screens == 0 ? 0.0 : static_cast<double>(draws) / static_cast<double>(screens);
    state.counters["elements"] = static_cast<double>(skin->TableCount(19));
    GetSkinManager()->Unload();
}
BENCHMARK(BM_SkinScreen)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
