// Main-thread cost of a demo battle's frames on the offscreen GL context: demo set 0 of the demo content played
// from its load to its end, each frame the title's demo step (the world's update, the sprite pass and the screen
// text pass). Reports "x_frame_budget_busiest": the thread CPU time of the busiest frame over the 33.3 ms of a
// 30-frame-a-second battle, "x_frame_budget_mean" the same for the mean frame, and "frames" per demo set.
#include "app/files/file_loader.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/resources/battle_attribute_tables.h"
#include "contentkit/battle_archive_content.h"
#include "contentkit/battle_descriptor_writer.h"
#include "contentkit/demo.h"

#include <benchmark/benchmark.h>

#include "support/offscreen_2d.h"
#include "support/thread_cpu.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr double kBattleFrameSeconds = 1.0 / 30.0;

// The demo battle archives in the data folder of the 2D layer, and the battle descriptors applied.
bool SetUpDemoBattles() {
    static const bool ready = [] {
        if (StartOffscreen2D() == nullptr) return false;
        const char* data = std::getenv("DUN_DATA_DIR");
        if (data == nullptr) return false;
        contentkit::DemoOptions options;
        options.outputDir = data;
        std::string error;
        if (!contentkit::WriteDemoBattleArchives(options, error)) return false;
        ShutdownFileSystem();
        InitFileSystem();
        if (!ApplyBattleDescriptorFile(contentkit::BuildBattleDescriptorFile(contentkit::DemoBattleDescriptors())))
            return false;
        ResetBattleAnimationBase();
        return true;
    }();
    return ready;
}

void BM_DemoBattleFrames(benchmark::State& state) {
    if (!SetUpDemoBattles()) {
        state.SkipWithError("no offscreen GL context or demo data");
        return;
    }
    double busiest = 0.0;
    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        StartDemoBattle(0);
        int result = 0;
        while (result == 0 && frames < 100000) {
            const double start = ThreadCpuSeconds();
            result = StepDemoBattle();
            const double spent = ThreadCpuSeconds() - start;
            busiest = std::max(busiest, spent);
            total += spent;
            ++frames;
            PumpFileLoads();
        }
    }
    state.counters["x_frame_budget_busiest"] = busiest / kBattleFrameSeconds;
    state.counters["x_frame_budget_mean"] = frames > 0 ? total / frames / kBattleFrameSeconds : 0.0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DemoBattleFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
