// CPU cost of one spirit mark toggle (MapListCache::ToggleMark) on a full map: 243 squads in play, every pilot with
// six learned self commands and the SP for all of them, so every entry is refreshed and the marked command is run
// on the live data between the pool snapshot and its restore. Counter: x_frame_budget, one toggle against the
// 16.67 ms frame; entries, the entries the cache holds.
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/resources/resource_tables.h"
#include "map/map_resources.h"
#include "map/spirits/map_list_cache.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"
#include "support/thread_cpu.h"

#include <vector>

namespace {

// Codes 1..6 target their caster only and set a flag of their own.
void LoadSelfSpiritRows() {
    std::vector<SpiritRow> rows(36, SpiritRow{});
    for (SpiritRow& row : rows) row.flags = 0x01 | 0x02 | 0xF0;
    rask::mt::DataOfRuntimeBuild::Instance()->SetTable(rask::mt::MasterTable::kSpirit,
                                                       reinterpret_cast<const uint8_t*>(rows.data()), rows.size());
}

void BM_ToggleSpiritMark(benchmark::State& state) {
    bench::SquadWorld world(4, [](int, PilotData& pilot, RobotData& robot, WeaponTable&) {
        pilot.level = 1;
        pilot.sp = pilot.maxSp = 200;
        for (int k = 0; k < 6; ++k) pilot.spirits[k] = SpiritSlot{static_cast<uint8_t>(k + 1), 1, 5, {}};
        pilot.learnedSpiritMask = 0x3F;
        robot.hp = robot.maxHp = 1000;
    });
    // The pilots' records live in the resource tables, as in a game: the snapshot covers them.
    PilotData* records = nullptr;
    PilotData* end = nullptr;
    GetPilotRecordArray(records, end);
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        records[i] = *world.units[i].pilot->data;
        world.units[i].pilot->data = &records[i];
    }
    LoadSelfSpiritRows();
    world.Seat(bench::kWorldSquads);
    ResetMapListCache(world.tags[0], 1);
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ToggleSpiritMark(0, 0, 0));
        seconds += ThreadCpuSeconds() - start;
    }
    state.counters["x_frame_budget"] = seconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["entries"] = MapListCache::Instance()->entries.size();
    ClearMapUnitListCache();
    rask::mt::DataOfRuntimeBuild::Destroy();
    ResetResourceTables();
}

BENCHMARK(BM_ToggleSpiritMark)->Unit(benchmark::kMillisecond);

}  // namespace
