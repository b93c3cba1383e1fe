// CPU cost of the battle calculation: one single-target battle of the live pair (attack and counter, every roll
// drawn), and the support-defender ranking of the preparation state, which runs two battles on the simulation pair
// for each candidate. A one-unit squad has at most four neighbours, so the ranking meets four candidates (eight
// battles) around a defender attacked from two cells away. Counters: x_frame_budget (main-thread CPU of one call
// over the 16.67 ms frame), heap_allocations (operator new calls per steady call, 0 expected) and, for the ranking,
// candidates.
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "contentkit/scenario_table_writer.h"
#include "data/scenario/scenario_table.h"
#include "data/onmap/map_grid.h"
#include "rules/tables/skill_tables.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"

#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr int kGuards = 4;
constexpr int kSeated = 10;
constexpr int kCountedCalls = 50;

struct BattleWorld {
    bench::SquadWorld world;
    rask::mt::TagDun* defender = nullptr;
    rask::mt::TagDun* attacker = nullptr;
};

BattleWorld& World() {
    static std::deque<WeaponRecord> weapons;
    static BattleWorld battle = [] {
        const int32_t guardSkill = SkillLevelTable[static_cast<size_t>(FindFirstSkillRowOfGroup(4))].id;
        BattleWorld made{bench::SquadWorld(4, [&](int i, PilotData& pilot, RobotData& robot, WeaponTable& table) {
            constexpr int kSlot[6] = {0, 1, 4, 5, 2, 3};
            for (int n = 0; n < 6; ++n) pilot.stats[kSlot[n]] = static_cast<int16_t>(n < 3 ? 120 : 40);
            pilot.will = 110;
            pilot.level = 30;
            pilot.effectiveSkills[0] = SkillEntry{static_cast<uint8_t>(guardSkill), 0, 1, 0};
            pilot.supportDefenceCount = 1;
            robot.maxHp = robot.hp = 6000;
            robot.maxEn = robot.en = 150;
            robot.armour = 900;
            WeaponRecord& weapon = weapons.emplace_back();
            weapon.basePower = static_cast<uint16_t>(2400 + 10 * (i % 20));
            weapon.maxRange = 3;
            weapon.minRange = 1;
            weapon.baseEnCost = 10;
            for (uint8_t& rank : weapon.terrainRanks) rank = 1;
            table.weapons[0] = &weapon;
        })};
        made.defender = made.world.tags[0];
        made.attacker = made.world.tags[1];
        made.defender->SetMapXY(20, 20);
        made.attacker->SetMapXY(22, 20);
        // The guards (player squads, even indexes) on the defender's four sides.
        const int16_t around[kGuards][2] = {{19, 20}, {21, 20}, {20, 19}, {20, 21}};
        for (int g = 0; g < kGuards; ++g) made.world.tags[static_cast<size_t>(2 + 2 * g)]->SetMapXY(around[g][0], around[g][1]);
        return made;
    }();
    return battle;
}

// A current scenario (a ground stage) in a loaded scenario table, as in a game: the terrain adaptation reads it.
void LoadStage() {
    contentkit::ScenarioTableEntry entry;
    entry.id = "001a";
    entry.orderKey = 11;
    const std::vector<contentkit::ScenarioTableEntry> entries{entry};
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(entries));
    std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    std::memcpy(GetGameProgress().currentScenario, "001a", 4);
}

void Prepare() {
    LoadStage();
    ResetMapCellGrid(kMapMaxWidth, kMapMaxHeight);
    BattleWorld& w = World();
    w.world.Seat(kSeated);
    BattlePrepState& prep = GetBattlePrepState();
    prep.Reset(kBattlePrepAllParts);
    prep.SetAttacker(w.attacker, 0, 0);
    prep.SelectWeapon(0);
    prep.SetDefender(w.defender);
    prep.SetSelectedIndex(0);
    prep.SetDefenderResponse(0, kActionAttack, 0);
}

template <class Call>
void Measure(benchmark::State& state, Call&& call) {
    for (int i = 0; i < 5; ++i) call();
    const uint64_t allocations = CountHeapAllocations();
    for (int i = 0; i < kCountedCalls; ++i) call();
    const uint64_t allocated = CountHeapAllocations() - allocations;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) call();
    const double cpuSeconds = ThreadCpuSeconds() - start;
    state.counters["x_frame_budget"] = cpuSeconds / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
    state.counters["heap_allocations"] = static_cast<double>(allocated) / kCountedCalls;
}

void BM_ResolveExchange(benchmark::State& state) {
    Prepare();
    Measure(state, [] {
        GetBattleCalc().ResolveExchange(nullptr, 0, 1);
        benchmark::DoNotOptimize(GetBattleCalc().Result().exchangeCount);
    });
}
BENCHMARK(BM_ResolveExchange)->Unit(benchmark::kMicrosecond);

void BM_AutoSelectSupportDefender(benchmark::State& state) {
    Prepare();
    Measure(state, [] { GetBattlePrepState().AutoSelectSupportDefender(); });
    state.counters["candidates"] = GetBattlePrepWindowState().supportDefenders.count;
}
BENCHMARK(BM_AutoSelectSupportDefender)->Unit(benchmark::kMicrosecond);

}  // namespace
