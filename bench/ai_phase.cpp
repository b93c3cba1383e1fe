// CPU cost of the AI's thinking in an enemy phase: 40 enemy units on a 32 x 32 map crossed by walls, each thinking
// its turn through the AI facade toward the one player unit on the far side (the default decision: a move cell at
// its weapon's range, else the path plan's move toward the target; one target, since choosing among several is the
// think routines' work). Every unit walks five cells over plain land (the map phase's range search, run for each
// unit's move map); the units are those of the AI's tests (tests/ai/ai_units.h). Counters:
// x_frame_budget_per_unit: one unit's whole thinking (all its steps) against the 16.67 ms frame;
// x_frame_budget_longest_step: the longest single AiStep of the phase against the same frame;
// moved_units: how many of the 40 decided a move.
#include "ai/ai_facade.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "data/ai/ai_bridge.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"

#include <benchmark/benchmark.h>

#include "../tests/ai/ai_units.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kMapSide = 32;
constexpr int kEnemies = 40;
constexpr int kReach = 5;
constexpr int kStepLimit = 200;
constexpr double kFrameSeconds = 1.0 / 60.0;

class PhaseWorld {
public:
    PhaseWorld() {
        ResetMapCellGrid(kMapSide, kMapSide);
        aitest::AiUnits::PaveMap();
        // Three walls across the map with gaps, between the enemies (right) and the player (left).
        for (int y = 0; y < kMapSide; ++y) {
            if (y % 8 != 3) SetCellMarked(12, y, true);
            if (y % 10 != 6) SetCellMarked(16, y, true);
            if (y % 6 != 1) SetCellMarked(20, y, true);
        }
        Armed(2, 16, aitest::kAiSide);
        for (int i = 0; i < kEnemies; ++i) {
            vela::mt::Coordinator* enemy = Armed(24 + i % 8, 1 + i / 8 * 6, aitest::kTargetSide);
            // The default think record holds a unit where it stands until its turn gate opens, as a stage's script
            // or the gate's turn count opens it.
            GetCAiSaveDataManager()->SetGateOpen(enemy);
            enemies.push_back(enemy->owner);
        }
    }

    std::vector<rask::mt::TagDun*> enemies;

private:
    // A unit with one weapon of range 1 to 3, usable after moving.
    vela::mt::Coordinator* Armed(int x, int y, uint8_t side) {
        vela::mt::Coordinator* unit = units_.Unit(static_cast<int16_t>(x), static_cast<int16_t>(y), side);
        units_.Weapon(unit, 0, 3)->attributes = 0x20;
        aitest::AiUnits::Walks(unit, kReach);
        return unit;
    }

    aitest::AiUnits units_;
};

void BM_EnemyPhase(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double thinking = 0.0;
    double longest = 0.0;
    int64_t unitsThought = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PhaseWorld world;
            state.ResumeTiming();
            for (rask::mt::TagDun* squad : world.enemies) {
                const Clock::time_point start = Clock::now();
                mt::AiStartThinkForSquad(squad, 4);
                bool movedThisTurn = false;
                for (int step = 0; step < kStepLimit; ++step) {
                    const Clock::time_point before = Clock::now();
                    const int32_t finished = mt::AiStepSquad(squad);
                    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
                    movedThisTurn = movedThisTurn || mt::GetAiBridgeState().moveDecided != 0;
                    if (finished == 1) break;
                }
                if (movedThisTurn) ++moved;
                AiEndPhase();
                thinking += std::chrono::duration<double>(Clock::now() - start).count();
                ++unitsThought;
            }
            // The world's teardown is not the phase's cost.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double units = static_cast<double>(std::max<int64_t>(unitsThought, 1));
    state.counters["x_frame_budget_per_unit"] = thinking / units / kFrameSeconds;
    state.counters["x_frame_budget_longest_step"] = longest / kFrameSeconds;
    state.counters["moved_units"] = static_cast<double>(moved) / (units / kEnemies);
}
BENCHMARK(BM_EnemyPhase)->Unit(benchmark::kMillisecond);

}  // namespace
