// CPU cost of the range marking at 10, 40, 100 and 243 squads (243: a full map) on a 64 x 64 map: every unit in
// play, with 21 weapons (rings of several reaches, an unlimited one, the three kinds of map weapon), gets the range
// cells and the target list of every weapon built. Counters (bench/support/squad_world.h): x_frame_budget of one
// such pass; us_per_work and x_per_work_vs_10 (the cost against the same pass at 10 squads in the same rounds) per
// target found in BM_RangeCellsAndTargets, per squad in BM_RangeCellsPerSquad.
#include "data/onmap/map_grid.h"
#include "rules/effects/effect_params.h"
#include "rules/ranges/target_lists.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"

#include <array>

namespace {

std::array<WeaponRecord, kWeaponSlotCount> MakeWeapons() {
    std::array<WeaponRecord, kWeaponSlotCount> weapons{};
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        WeaponRecord& weapon = weapons[static_cast<size_t>(slot)];
        weapon.basePower = 1000;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.minRange = static_cast<uint8_t>(1 + slot % 3);
        weapon.maxRange = static_cast<uint8_t>(weapon.minRange + slot % 7);
        weapon.enemiesOnly = 1;
    }
    weapons[17].maxRange = 60;  // unlimited
    weapons[18].mapWeaponKind = 1;
    weapons[18].areaShape = 25;
    weapons[19].mapWeaponKind = 2;
    weapons[19].pointRadius = 3;
    weapons[20].mapWeaponKind = 4;
    weapons[20].areaShape = 27;
    return weapons;
}

std::array<WeaponRecord, kWeaponSlotCount> g_weapons = MakeWeapons();

bench::SquadWorld MakeWorld() {
    return bench::SquadWorld(4, [](int, PilotData& pilot, RobotData& robot, WeaponTable& table) {
        pilot.level = 30;
        pilot.will = 120;
        robot.maxHp = robot.hp = 5000;
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) table.weapons[slot] = &g_weapons[static_cast<size_t>(slot)];
    });
}

// Every weapon of every squad in play; the targets found.
int32_t ListEveryWeaponsTargets(bench::SquadWorld& world, int squads) {
    std::array<rask::mt::TagDun*, rask::mt::kTagCount> targets{};
    const MapWeaponPoint point{20, 20, true, -1};
    int32_t found = 0;
    for (int i = 0; i < squads; ++i) {
        rask::mt::TagDun* tag = world.tags[static_cast<size_t>(i)];
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
            found += slot >= 18 ? ListMapWeaponTargets(tag, tag->Unit(), slot, &point, targets, true)
                                : ListWeaponTargets(tag, tag->Unit(), slot, targets, true);
        }
    }
    return found;
}

void BM_RangeCellsAndTargets(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    ResetMapCellGrid(64, 64);
    bench::RunAgainstTenSquads(state, world, static_cast<int>(state.range(0)), [] {},
                               [&](int n) { return ListEveryWeaponsTargets(world, n); });
    ClearEffectCaches();
}

void BM_RangeCellsPerSquad(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    ResetMapCellGrid(64, 64);
    bench::RunAgainstTenSquads(state, world, static_cast<int>(state.range(0)), [] {}, [&](int n) {
        ListEveryWeaponsTargets(world, n);
        return n;
    });
    ClearEffectCaches();
}

BENCHMARK(BM_RangeCellsAndTargets)->ArgName("squads")->Arg(10)->Arg(40)->Arg(100)->Arg(243)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCellsPerSquad)->ArgName("squads")->Arg(10)->Arg(40)->Arg(100)->Arg(243)->Unit(benchmark::kMillisecond);

}  // namespace
