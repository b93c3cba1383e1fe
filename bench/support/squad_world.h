// A map of squads for the benchmarks of the effect contexts and the ranges: one squad of one unit (pilot, robot,
// weapon table) per place of a 16 x 16 grid four cells apart (rows filled first, so the squads near any one squad
// are as many at every size), sides alternating between the player (0) and an enemy side. `Seat(n)` puts the first
// n squads in play, as a stage's set-up does, so one world serves every size.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/thread_cpu.h"

namespace bench {

inline constexpr int kWorldSquads = rask::mt::kTagCount;  // 243, a full map
inline constexpr int kWorldGridSide = 16;
inline constexpr int kWorldSpacing = 4;

class SquadWorld {
public:
    // `fill(i, pilot, robot, table)` gives squad i its pilot data, robot data and weapons.
    template <class Fill>
    SquadWorld(uint8_t enemySide, Fill&& fill) {
        InitUnitListNodePool();
        rask::mt::TagManagerDun::DestroyInstance();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        BuildAbilityIndex();
        for (int i = 0; i < kWorldSquads; ++i) {
            PilotDefinition& pilotDefinition = pilotDefinitions_.emplace_back();
            pilotDefinition.pilotId = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i + 1) << 16);
            pilotDefinition.baseStats[0] = 100;
            PilotData& pilot = pilotData_.emplace_back();
            RobotDefinition& robotDefinition = robotDefinitions_.emplace_back();
            robotDefinition.robotId = (i + 1) << 16;
            RobotData& robot = robotData_.emplace_back();
            WeaponTable& table = tables_.emplace_back();
            fill(i, pilot, robot, table);
            vela::mt::Coordinator& unit = units.emplace_back();
            unit.pilot = &pilots_.emplace_back(PilotObject{&pilotDefinition, &pilot});
            unit.robot = &robots_.emplace_back(RobotObject{&robotDefinition, &robot, &table});
            rask::mt::TagDun* tag = rask::mt::TagManagerDun::Instance()->Allocate();
            tag->AddUnit(&unit);
            unit.SetOwnerTag(tag);
            tag->State().side = i % 2 == 0 ? uint8_t{0} : enemySide;
            tag->SetMapXY(static_cast<int16_t>(2 + i % kWorldGridSide * kWorldSpacing),
                          static_cast<int16_t>(2 + i / kWorldGridSide * kWorldSpacing));
            tag->State().stateFlags = 0x4;  // on the map
            tags.push_back(tag);
        }
    }

    // The first n squads in play (and in the list of all squads), the others nowhere; the effect caches emptied.
    void Seat(int n) {
        ClearEffectCaches();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        InitUnitListNodePool();
        for (int i = 0; i < n; ++i) rask::mt::RegisterTagInPlay(tags[static_cast<size_t>(i)]);
    }

    std::deque<vela::mt::Coordinator> units;
    std::vector<rask::mt::TagDun*> tags;

private:
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotData> pilotData_;
    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<RobotData> robotData_;
    std::deque<WeaponTable> tables_;
    std::deque<PilotObject> pilots_;
    std::deque<RobotObject> robots_;
};

// One pass at `squads` squads against the same pass at 10 squads, alternating in every round. `pass(n)` runs over
// the n squads seated and answers its units of work (units, targets found); the world is seated (and `prepare`
// called) before each timed pass. Counters: x_frame_budget (main-thread CPU of one pass over the 16.67 ms frame),
// us_per_work, and x_per_work_vs_10 = the median over rounds of (cost per unit of work at this size) / (the same
// at 10 squads), the growth the benchmark is there to show.
template <class Prepare, class Pass>
void RunAgainstTenSquads(benchmark::State& state, SquadWorld& world, int squads, Prepare&& prepare, Pass&& pass) {
    constexpr int kReference = 10;
    std::vector<double> ratios;
    double seconds = 0;
    double work = 0;
    auto timed = [&](int n, double& perWork) {
        world.Seat(n);
        prepare();
        const double start = ThreadCpuSeconds();
        const double done = static_cast<double>(pass(n));
        const double spent = ThreadCpuSeconds() - start;
        perWork = done > 0 ? spent / done : 0;
        return std::pair{spent, done};
    };
    for (auto _ : state) {
        double referencePerWork = 0;
        double perWork = 0;
        timed(kReference, referencePerWork);
        const auto [spent, done] = timed(squads, perWork);
        seconds += spent;
        work += done;
        if (referencePerWork > 0) ratios.push_back(perWork / referencePerWork);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["x_frame_budget"] = seconds / iterations / kFrameBudgetSeconds;
    state.counters["us_per_work"] = work > 0 ? seconds / work * 1e6 : 0;
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
        state.counters["x_per_work_vs_10"] = ratios[ratios.size() / 2];
    }
    state.counters["work"] = work / iterations;
}

}  // namespace bench
