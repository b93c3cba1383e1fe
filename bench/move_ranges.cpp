// CPU cost of the computer's movement ranges (ComputeSquadMoveRange, the list its thinking reads) for 40 squads on the
// largest demo map (the demo stage, 24 x 16 cells of land, water, hills and space, so the search runs in the layer
// mode): each squad of 8 points and 200 EN, walking, spread over the map. Counters (bench/support/squad_world.h):
// x_frame_budget of one pass over the 40 squads against the 16.67 ms frame; us_per_work per cell listed;
// x_per_work_vs_10 against the same pass at 10 squads.
#include "contentkit/map_cell_writer.h"
#include "map/geometry/map_geometry.h"
#include "map/map_phase_context.h"
#include "map/movement_layer.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSquads = 40;

void LoadDemoMap() {
    ResetMapPhaseContext();
    std::string error;
    const std::vector<uint8_t> bytes = contentkit::WriteMapCellFile(contentkit::DemoStageCells(), error);
    MapCellFileView file;
    if (bytes.empty() || !ReadMapCellFile(bytes, file, &error)) {
        std::fprintf(stderr, "move_ranges: the demo map cannot be read: %s\n", error.c_str());
        std::exit(1);
    }
    ApplyMapCellFile(file);
}

bench::SquadWorld MakeWorld() {
    bench::SquadWorld world(4, [](int, PilotData&, RobotData& robot, WeaponTable&) {
        robot.movement = 8;
        robot.movementCaps = 0x2;  // walks
        robot.en = robot.maxEn = 200;
    });
    // Rows of ten squads, two columns and three rows apart, the first at (1, 1).
    for (int i = 0; i < rask::mt::kTagCount; ++i) {
        rask::mt::TagDun* tag = world.tags[static_cast<size_t>(i)];
        const int n = i % kSquads;
        tag->SetMapXY(static_cast<int16_t>(1 + n % 10 * 2), static_cast<int16_t>(1 + n / 10 * 3));
        tag->State().onMap = 1;
        tag->State().layer = 1;
    }
    return world;
}

int32_t ComputeEveryRange(bench::SquadWorld& world, int squads) {
    int32_t cells = 0;
    for (int i = 0; i < squads; ++i) cells += ComputeSquadMoveRange(world.tags[static_cast<size_t>(i)]);
    return cells;
}

void BM_ComputeMoveRangeList(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    LoadDemoMap();
    bench::RunAgainstTenSquads(state, world, static_cast<int>(state.range(0)), [] {},
                               [&](int n) { return ComputeEveryRange(world, n); });
    ResetMapPhaseContext();
}

BENCHMARK(BM_ComputeMoveRangeList)->ArgName("squads")->Arg(kSquads)->Unit(benchmark::kMillisecond);

}  // namespace
