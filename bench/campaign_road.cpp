// Main-thread cost of the campaign road's frames on the demo set, played as the campaign tests play it (the game in
// this process, the test aids' scripted input, the 160 x 90 drawing context): new game, the opening dialogue read on,
// then frames of the first player phase with the map idle under the free cursor, then the phase ended and the enemy's
// phase played (four raiders thinking, and on this first turn holding where they stand). Counters, each against the
// 16.67 ms of a 60 Hz frame: "x_frame_budget_map" one map frame's CPU time; "x_frame_budget_enemy_phase" the enemy
// phase's CPU time per frame; "heap_allocations_map" operator new calls per steady map frame (0 expected);
// "enemy_phase_frames" its length. Built only where the test aids are (a test build with DUN_BENCH on).
#include "app/flow/main_sequence.h"
#include "app/flow/ui_task_classes.h"
#include "base/memory.h"
#include "campaign/campaign_fixture.h"
#include "map/sequence/map_sequence.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/source_dir.h"
#include "support/thread_cpu.h"

namespace {

// The campaign tests' fixture driven by hand.
class RoadDriver : public campaign::CampaignFixture {
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using CampaignFixture::EndPlayerPhase;
    using CampaignFixture::Frame;
    using CampaignFixture::FrameCount;
    using CampaignFixture::PlayerControl;
    using CampaignFixture::ReachTitleMenu;
    using CampaignFixture::ReadDialoguesUntilPlayerControl;
    using CampaignFixture::ReadOnUntil;
    using CampaignFixture::Settle;
    using CampaignFixture::StartNewGame;
};

void BM_CampaignRoadFrames(benchmark::State& state) {
    // As the test programs run: no display or sound device needed, the content sources found from anywhere.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DUN_TEST_SOURCE_DIR", bench::SourceDir().c_str(), 0);
    // The UI task kinds' classes, as start-up and the test programs' main register them.
    RegisterUITaskClasses();
    RoadDriver road;
    road.Start();
    if (!road.ReachTitleMenu() || !road.StartNewGame() || !road.ReadDialoguesUntilPlayerControl()) {
        state.SkipWithError("the road did not reach the first player phase");
        road.Stop();
        return;
    }
    road.Settle();
    constexpr int kWarmFrames = 30;
    constexpr int kCountedFrames = 100;
    constexpr int kTimedFrames = 300;
    double mapSeconds = 0.0;
    double enemySeconds = 0.0;
    int64_t enemyFrames = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        for (int n = 0; n < kWarmFrames; ++n) road.Frame();
        const uint64_t allocations = CountHeapAllocations();
        for (int n = 0; n < kCountedFrames; ++n) road.Frame();
        allocated = CountHeapAllocations() - allocations;
        const double mapStart = ThreadCpuSeconds();
        for (int n = 0; n < kTimedFrames; ++n) road.Frame();
        mapSeconds = ThreadCpuSeconds() - mapStart;
        if (!road.EndPlayerPhase()) {
            state.SkipWithError("the phase end did not open");
            break;
        }
        const int64_t first = road.FrameCount();
        const double enemyStart = ThreadCpuSeconds();
        const bool back = road.ReadOnUntil([] { return GetMapSequenceContext().actingSide == kActingPlayer; });
        enemySeconds = ThreadCpuSeconds() - enemyStart;
        enemyFrames = road.FrameCount() - first;
        if (!back) state.SkipWithError("the enemy phase did not end");
    }
    state.counters["x_frame_budget_map"] = mapSeconds / kTimedFrames / kFrameBudgetSeconds;
    state.counters["x_frame_budget_enemy_phase"] =
        enemyFrames > 0 ? enemySeconds / static_cast<double>(enemyFrames) / kFrameBudgetSeconds : 0.0;
    state.counters["heap_allocations_map"] = static_cast<double>(allocated) / kCountedFrames;
    state.counters["enemy_phase_frames"] = static_cast<double>(enemyFrames);
    road.Stop();
}
BENCHMARK(BM_CampaignRoadFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
