// CPU cost of the effect engine's contexts at 10, 40, 100 and 243 squads (243: a full map): every unit in play, its
// pilot with eight skills (conditions of HP, Will, areas and two subjects among them) and one in six of them aura
// sources, gets its plain context built from empty caches, then its battle contexts against its neighbour of the
// other side. Counters (bench/support/squad_world.h): x_frame_budget of one such pass, us_per_work per unit, and
// x_per_work_vs_10, the cost per unit against the same pass at 10 squads in the same rounds.
#include "rules/providers/battle_side.h"
#include "rules/effects/effect_params.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"

#include <vector>

namespace {

// Tenacity 5, Intuition 3, Guard 3, Attacker, Ace, Genius, Pressure 2, SP recovery; sources hold the squad aura.
constexpr uint8_t kSkills[8] = {52, 63, 66, 82, 81, 14, 123, 9};
constexpr uint8_t kAuraSkill = 119;
constexpr int kAuraSourceEvery = 6;

bench::SquadWorld MakeWorld() {
    return bench::SquadWorld(12, [](int i, PilotData& pilot, RobotData& robot, WeaponTable&) {
        pilot.level = 30;
        pilot.will = static_cast<int16_t>(100 + i % 50);
        pilot.maxSp = 80;
        for (int s = 0; s < 8; ++s) pilot.effectiveSkills[s] = SkillEntry{kSkills[s], 0, 1, 0};
        if (i % kAuraSourceEvery == 0) pilot.effectiveSkills[7].id = kAuraSkill;
        robot.maxHp = 5000;
        robot.hp = 500 + 37 * (i % 120);
    });
}

void BM_EffectContexts(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    std::vector<BattleSide> sides(world.tags.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        sides[i].tag = world.tags[i];
        sides[i].units[0] = &world.units[i];
    }
    bench::RunAgainstTenSquads(
        state, world, static_cast<int>(state.range(0)), [] {},
        [&](int squads) {
            for (int i = 0; i < squads; ++i) {
                const auto n = static_cast<size_t>(i);
                benchmark::DoNotOptimize(GetEffectParams(&world.units[n], world.tags[n]));
            }
            // Each unit against its neighbour in the row, which is of the other side.
            for (int i = 0; i + 1 < squads; i += 2) {
                UnitEffectParams* attacker = nullptr;
                UnitEffectParams* defender = nullptr;
                GetBattleEffectParamsPair(&sides[static_cast<size_t>(i)], 0, &sides[static_cast<size_t>(i + 1)], 0,
                                          attacker, defender);
                benchmark::DoNotOptimize(attacker);
            }
            return squads;
        });
    ClearEffectCaches();
}

BENCHMARK(BM_EffectContexts)->ArgName("squads")->Arg(10)->Arg(40)->Arg(100)->Arg(243)->Unit(benchmark::kMillisecond);

}  // namespace
