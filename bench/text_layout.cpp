// Laying out and drawing a screen of 2,000 glyphs (Latin and CJK, every glyph already in the atlas) through the
// text front end, on the 2D layer without a device: quads are written into the frame's vertex staging and the draw
// goes nowhere. Reports "x_frame_budget": the CPU time of one screen over the 16.67 ms of a frame at 60 Hz.
#include "contentkit/font_info_writer.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/text/text_style.h"

#include <benchmark/benchmark.h>

#include "support/text_atlas.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kLines = 40;

// 40 lines of 50 characters, alternating Latin and kana/kanji.
std::vector<std::string> ScreenLines() {
    const std::string latin = "The quick brown fox jumps over the lazy dog 012345";
    const std::string cjk = "あいうえおかきくけこ日本語の文字列を描画する試験です漢字仮名交じり文章一二三四五六七八九十百千万円年月日時分秒";
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) lines.push_back(i % 2 == 0 ? latin : cjk);
    return lines;
}

bool LoadScreenAtlas(const std::vector<std::string>& lines) {
    std::set<char32_t> codes;
    for (const std::string& line : lines) contentkit::CollectCodePoints(line, codes);
    codes.insert(0x25A0);
    return LoadBenchTextAtlas(codes, "text_layout");
}

void BM_TextScreen(benchmark::State& state) {
    const std::vector<std::string> lines = ScreenLines();
    if (!LoadScreenAtlas(lines)) {
        state.SkipWithError("no installed font");
        return;
    }
    SetVirtualScreen(4);
    KZT_GLib* glib = GetGLib();
    double seconds = 0;
    int64_t screens = 0;
    for (auto _ : state) {
        for (VertexBatch& batch : glib->batches) batch.reserved = batch.written = 0;
        const auto start = std::chrono::steady_clock::now();
        ResetTextStyle();
        SetTextSize(24, 24, 24, 0);
        SetTextOutline(1);
        for (int i = 0; i < kLines; ++i) {
            DrawTextWithFlags(lines[static_cast<std::size_t>(i)].c_str(), 40, 20 + 26.0f * static_cast<float>(i), 0, 0);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds += took.count();
        ++screens;
    }
    state.counters["x_frame_budget"] = seconds / static_cast<double>(screens) / kFrameSeconds;
    DestroyFontManager();
}

}  // namespace

BENCHMARK(BM_TextScreen)->Unit(benchmark::kMillisecond);
