// CPU cost of the range marking: 40 squads on a 64 x 64 map, each unit with 21 weapons (rings of several reaches,
// an unlimited one, the three kinds of map weapon), get the range cells and the target list of every weapon built.
// Reports "x_frame_budget": the main thread's CPU time of one such pass over the 16.67 ms of a 60 Hz frame.
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/map_grid.h"
#include "rules/effects/effect_params.h"
#include "rules/ranges/target_lists.h"
#include "rules/tables/ability_table.h"

#include <benchmark/benchmark.h>

#include "support/thread_cpu.h"

#include <array>
#include <ctime>
#include <deque>
#include <vector>

namespace {

constexpr int kSquads = 40;

struct RangeWorld {
    std::deque<PilotDefinition> pilotDefinitions;
    std::deque<PilotData> pilotData;
    std::deque<RobotDefinition> robotDefinitions;
    std::deque<RobotData> robotData;
    std::deque<WeaponTable> tables;
    std::deque<PilotObject> pilots;
    std::deque<RobotObject> robots;
    std::deque<vela::mt::Coordinator> units;
    std::array<WeaponRecord, kWeaponSlotCount> weapons{};
    std::vector<rask::mt::TagDun*> tags;

    RangeWorld() {
        InitUnitListNodePool();
        rask::mt::TagManagerDun::DestroyInstance();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        BuildAbilityIndex();
        ResetMapCellGrid(64, 64);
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
        for (int i = 0; i < kSquads; ++i) {
            PilotDefinition& pilotDefinition = pilotDefinitions.emplace_back();
            pilotDefinition.pilotId = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i + 1) << 16);
            PilotData& pilot = pilotData.emplace_back();
            pilot.level = 30;
            pilot.will = 120;
            RobotDefinition& robotDefinition = robotDefinitions.emplace_back();
            robotDefinition.robotId = (i + 1) << 16;
            RobotData& robot = robotData.emplace_back();
            robot.maxHp = robot.hp = 5000;
            WeaponTable& table = tables.emplace_back();
            for (int slot = 0; slot < kWeaponSlotCount; ++slot) table.weapons[slot] = &weapons[static_cast<size_t>(slot)];
            vela::mt::Coordinator& unit = units.emplace_back();
            unit.pilot = &pilots.emplace_back(PilotObject{&pilotDefinition, &pilot});
            unit.robot = &robots.emplace_back(RobotObject{&robotDefinition, &robot, &table});
            rask::mt::TagDun* tag = rask::mt::TagManagerDun::Instance()->Allocate();
            tag->AddUnit(&unit);
            unit.SetOwnerTag(tag);
            tag->State().side = static_cast<uint8_t>(i < kSquads / 2 ? 0 : 4);
            tag->SetMapXY(static_cast<int16_t>(8 + i % 8 * 6), static_cast<int16_t>(8 + i / 8 * 10));
            tag->State().stateFlags = 0x4;
            rask::mt::RegisterTagInPlay(tag);
            tags.push_back(tag);
        }
    }
};

void BM_RangeCellsAndTargetsOfEveryWeapon(benchmark::State& state) {
    RangeWorld world;
    std::array<rask::mt::TagDun*, 243> targets{};
    const MapWeaponPoint point{20, 20, true, -1};
    double cpuSeconds = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        for (rask::mt::TagDun* tag : world.tags) {
            for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
                const int32_t n = slot >= 18 ? ListMapWeaponTargets(tag, tag->Unit(), slot, &point, targets, true)
                                             : ListWeaponTargets(tag, tag->Unit(), slot, targets, true);
                benchmark::DoNotOptimize(n);
            }
        }
        cpuSeconds += ThreadCpuSeconds() - start;
    }
    ClearEffectCaches();
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
}

BENCHMARK(BM_RangeCellsAndTargetsOfEveryWeapon)->Unit(benchmark::kMillisecond);

}  // namespace
