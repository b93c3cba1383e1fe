// Laying out and drawing a twelve-line page of marked-up message text (a speaker-name line, keywords and value
// macros on every line) through the message text engine, on the 2D layer without a device: quads are written into
// the frame's vertex staging and the draw goes nowhere. Reports "x_frame_budget": the CPU time of one page over the
// 16.67 ms of a frame at 60 Hz.
#include "contentkit/font_info_writer.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/text/message_layout.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"

#include <benchmark/benchmark.h>

#include "support/text_atlas.h"
#include "support/thread_cpu.h"

#include <set>
#include <string>

namespace {

std::string MessagePage() {
    std::string page = "ナレーター\n「$kwb連合軍$kwe の作戦はこれより第二段階に入る。撃墜数は＜ｔｍ＞撃墜数＜／ｔｍ＞機だ」";
    for (int i = 0; i < 10; ++i) {
        page += "\n$kwbモビルスーツ$kwe 部隊は前線へ、資金＜ｔｍ＞獲得資金＜／ｔｍ＞を使い補給を急げ。The quick brown fox";
    }
    return page;
}

bool LoadPageAtlas(const std::string& page) {
    std::set<char32_t> codes;
    contentkit::CollectCodePoints(page, codes);
    contentkit::CollectCodePoints("０１２３４５６７８９", codes);
    return LoadBenchTextAtlas(codes, "message_text");
}

void BM_MessagePage(benchmark::State& state) {
    const std::string page = MessagePage();
    if (!LoadPageAtlas(page)) {
        state.SkipWithError("no installed font");
        return;
    }
    SetVirtualScreen(4);
    KZT_GLib* glib = GetGLib();
    MessageTextStyle body;
    body.glyphWidth = body.glyphHeight = body.charSpacing = 28;
    body.lineSpacing = 40;
    body.sizes = {28, 28, 28, 40, 28, 28, 28, 40};
    body.colour = 0xFFFFFFFFu;
    body.paletteIndex = 16;
    body.x = 200;
    body.y = 300;
    body.boxTop = -300;
    body.boxBottom = 300;
    MessageTextStyle name = body;
    name.paletteIndex = 17;
    MtA::CAbsText text(body, &name);
    double seconds = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        for (VertexBatch& batch : glib->batches) batch.reserved = batch.written = 0;
        const double start = ThreadCpuSeconds();
        text.ResetLines();
        benchmark::DoNotOptimize(text.Draw(page.c_str()));
        seconds += ThreadCpuSeconds() - start;
        ++pages;
    }
    state.counters["x_frame_budget"] = seconds / static_cast<double>(pages) / kFrameBudgetSeconds;
    MtA::String::DestroyInstance();
    MtA::CSaveKeywordPos::DestroyInstance();
    DestroyFontManager();
}

}  // namespace

BENCHMARK(BM_MessagePage)->Unit(benchmark::kMicrosecond);
