// CPU cost of the effect engine's contexts: 120 units on the map, each pilot with eight skills (conditions of HP,
// Will, areas and two subjects among them) and 20 of them aura sources, get their plain contexts built from empty
// caches; then 100 attacker-defender pairs get their battle contexts. Reports "x_frame_budget": the main thread's
// CPU time of one such pass over the 16.67 ms of a 60 Hz frame (0.1 would use a tenth of the budget).
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "battle/battle_side.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

#include <benchmark/benchmark.h>

#include "support/thread_cpu.h"

#include <ctime>
#include <deque>
#include <vector>

namespace {

constexpr int kUnits = 120;
constexpr int kAuraSources = 20;
constexpr int kBattlePairs = 100;
// Tenacity 5, Intuition 3, Guard 3, Attacker, Ace, Genius, Pressure 2, SP recovery; sources hold the squad aura.
constexpr uint8_t kSkills[8] = {52, 63, 66, 82, 81, 14, 123, 9};
constexpr uint8_t kAuraSkill = 119;

struct BenchWorld {
    std::deque<PilotDefinition> pilotDefinitions;
    std::deque<PilotData> pilotData;
    std::deque<RobotDefinition> robotDefinitions;
    std::deque<RobotData> robotData;
    std::deque<WeaponTable> tables;
    std::deque<PilotObject> pilots;
    std::deque<RobotObject> robots;
    std::deque<vela::mt::Coordinator> units;
    std::vector<rask::mt::TagDun*> tags;

    BenchWorld() {
        InitUnitListNodePool();
        rask::mt::TagManagerDun::DestroyInstance();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        BuildAbilityIndex();
        for (int i = 0; i < kUnits; ++i) {
            PilotDefinition& pilotDefinition = pilotDefinitions.emplace_back();
            pilotDefinition.pilotId = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i + 1) << 16);
            pilotDefinition.baseStats[0] = 100;
            PilotData& pilot = pilotData.emplace_back();
            pilot.level = 30;
            pilot.will = static_cast<int16_t>(100 + i % 50);
            pilot.maxSp = 80;
            for (int s = 0; s < 8; ++s) pilot.effectiveSkills[s] = SkillEntry{kSkills[s], 0, 1, 0};
            if (i % (kUnits / kAuraSources) == 0) pilot.effectiveSkills[7].id = kAuraSkill;
            RobotDefinition& robotDefinition = robotDefinitions.emplace_back();
            robotDefinition.robotId = (i + 1) << 16;
            RobotData& robot = robotData.emplace_back();
            robot.maxHp = 5000;
            robot.hp = 500 + 37 * i;
            WeaponTable& table = tables.emplace_back();
            vela::mt::Coordinator& unit = units.emplace_back();
            unit.pilot = &pilots.emplace_back(PilotObject{&pilotDefinition, &pilot});
            unit.robot = &robots.emplace_back(RobotObject{&robotDefinition, &robot, &table});
            rask::mt::TagDun* tag = rask::mt::TagManagerDun::Instance()->Allocate();
            tag->AddUnit(&unit);
            unit.SetOwnerTag(tag);
            tag->State().side = static_cast<uint8_t>(i < kUnits / 2 ? 0 : 12);
            tag->SetMapXY(static_cast<int16_t>(i % 12 * 2), static_cast<int16_t>(i / 12 * 2));
            tag->State().stateFlags = 0x4;
            rask::mt::RegisterTagInPlay(tag);
            tags.push_back(tag);
        }
    }
};

void BM_EffectContextsOfAFullMap(benchmark::State& state) {
    BenchWorld world;
    std::vector<BattleSide> sides(kUnits);
    for (int i = 0; i < kUnits; ++i) {
        sides[static_cast<size_t>(i)].tag = world.tags[static_cast<size_t>(i)];
        sides[static_cast<size_t>(i)].units[0] = &world.units[static_cast<size_t>(i)];
    }
    double cpuSeconds = 0;
    for (auto _ : state) {
        ClearEffectCaches();
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < kUnits; ++i) {
            const auto n = static_cast<size_t>(i);
            benchmark::DoNotOptimize(GetEffectParams(&world.units[n], world.tags[n]));
        }
        for (int p = 0; p < kBattlePairs; ++p) {
            UnitEffectParams* attacker = nullptr;
            UnitEffectParams* defender = nullptr;
            const int a = p % (kUnits / 2);
            const int b = kUnits / 2 + (p * 7) % (kUnits / 2);
            GetBattleEffectParamsPair(&sides[static_cast<size_t>(a)], 0, &sides[static_cast<size_t>(b)], 0, attacker,
                                      defender);
            benchmark::DoNotOptimize(attacker);
        }
        cpuSeconds += ThreadCpuSeconds() - start;
    }
    ClearEffectCaches();
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
}

BENCHMARK(BM_EffectContextsOfAFullMap)->Unit(benchmark::kMillisecond);

}  // namespace
