// One frame of a running map dialogue on the demo stage: the fifth player phase's event runs SC_MESS_B on the stage's
// third map dialogue, and each measured frame is the event layer's frame while the first line waits for the player
// (the event manager's resume, the scenario executor's step, the script engine's update, the persons and the text
// drawn on the 2D layer without a device). Reports "x_frame_budget": the CPU time of one frame over the 16.67 ms of a
// 60 Hz frame; "heap_allocations": operator new calls per steady frame (0 expected).
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "base/exe_paths.h"
#include "base/memory.h"
#include "contentkit/demo.h"
#include "data/game_manager.h"
#include "dialogue/backlog/recent_lines.h"
#include "data/event_manager.h"
#include "data/providers/preloaded_scripts.h"

#include <benchmark/benchmark.h>

#include "support/source_dir.h"
#include "support/thread_cpu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kTalkTurn = 4;  // the player phase whose check starts the talk

// The demo set written into the data folder (DUN_DATA_DIR, or a fresh one) and read by a fresh file layer.
bool SetUpDemoData() {
    static const bool ready = [] {
        if (std::getenv("DUN_DATA_DIR") == nullptr) {
            char pattern[] = "/tmp/dun_bench_dialogue_XXXXXX";
            const char* dir = mkdtemp(pattern);
            if (dir == nullptr) return false;
            setenv("DUN_DATA_DIR", dir, 1);
        }
        std::string error;
        if (!contentkit::BuildDemoContent({bench::SourceDir() + "/content/demo", std::getenv("DUN_DATA_DIR")}, error)) {
            std::fprintf(stderr, "dialogue_frame: the demo content cannot be built: %s\n", error.c_str());
            return false;
        }
        GetExeDirectory();
        ShutdownFileSystem();
        InitFileSystem();
        GameManager::Instance();
        PreloadLuaChunks();
        return true;
    }();
    return ready;
}

// The demo stage set up and its talk started; true once its first line is shown and waits for the player.
bool StartTalk() {
    GameProgress& progress = GetGameProgress();
    std::memset(progress.currentScenario, 0, sizeof progress.currentScenario);
    std::strncpy(progress.currentScenario, "002a", sizeof progress.currentScenario - 1);
    InitEventManager("002a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    if (ready != 1) return false;
    progress.stageTurn = kTalkTurn;
    ArmEventCheck(kEventCheckPlayerPhaseStart, false);
    for (int frame = 0; frame < 600; ++frame) {
        PumpFileLoadOnce();
        if (!IsEventLayerBusy()) return false;
        // A line is kept once it is shown; its text then takes some frames to settle.
        if (vela::mt::GetRecentLines().LastIndex() >= 0 && frame > 300) return true;
    }
    return false;
}

void BM_MapDialogueFrame(benchmark::State& state) {
    if (!SetUpDemoData() || !StartTalk()) {
        state.SkipWithError("the demo's talk did not start");
        return;
    }
    // Allocations are counted over frames of their own: the benchmark loop's bookkeeping allocates too.
    constexpr int kCountedFrames = 100;
    const uint64_t allocations = CountHeapAllocations();
    for (int i = 0; i < kCountedFrames; ++i) IsEventLayerBusy();
    const uint64_t allocated = CountHeapAllocations() - allocations;
    bool busy = true;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) busy = IsEventLayerBusy() && busy;
    const double cpuSeconds = ThreadCpuSeconds() - start;
    if (!busy) state.SkipWithError("the talk ended without input");
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["heap_allocations"] = static_cast<double>(allocated) / kCountedFrames;
    DestroyEventManager();
}
BENCHMARK(BM_MapDialogueFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
