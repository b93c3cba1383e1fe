// CPU cost of the range marking at 10, 40, 100 and 243 squads (243: a full map) on a 64 x 64 map: every unit in
// play, with 21 weapons (rings of several reaches, an unlimited one, the three kinds of map weapon), gets the range
// cells and the target list of every weapon built. Counters (bench/support/squad_world.h): x_frame_budget of one
// such pass; us_per_work and x_per_work_vs_10 (the cost against the same pass at 10 squads in the same rounds) per
// target found in BM_RangeCellsAndTargets, per squad in BM_RangeCellsPerSquad.
// BM_RangeCellsAgainstFloodFill pairs the same pass with a plain peer in the same rounds: each weapon's cells found by
// a breadth-first flood fill from the squad's cell over a plain byte map (a map weapon's area by the area listing),
// and its targets the related searchable squads in play standing on them. Before the rounds, every weapon of every
// squad must give the peer's cells and targets. Counters: x_frame_budget (the median pass's main-thread CPU over the
// 16.67 ms frame), x_frame_budget_flood_fill (the peer's) and x_flood_fill (the median of the rounds' ratios).
#include "data/onmap/map_grid.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_params.h"
#include "rules/ranges/range_cells.h"
#include "rules/ranges/target_lists.h"
#include "rules/squads/squad_collectors.h"
#include "rules/weapons/weapon_values.h"

#include <benchmark/benchmark.h>

#include "support/squad_world.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The grid side and the map weapons' placed point.
constexpr int32_t kSide = 64;
const MapWeaponPoint kPoint{20, 20, true, -1};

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
    int32_t found = 0;
    for (int i = 0; i < squads; ++i) {
        rask::mt::TagDun* tag = world.tags[static_cast<size_t>(i)];
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
            found += slot >= 18 ? ListMapWeaponTargets(tag, tag->Unit(), slot, &kPoint, targets, true)
                                : ListWeaponTargets(tag, tag->Unit(), slot, targets, true);
        }
    }
    return found;
}

void BM_RangeCellsAndTargets(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    ResetMapCellGrid(kSide, kSide);
    bench::RunAgainstTenSquads(state, world, static_cast<int>(state.range(0)), [] {},
                               [&](int n) { return ListEveryWeaponsTargets(world, n); });
    ClearEffectCaches();
}

void BM_RangeCellsPerSquad(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    ResetMapCellGrid(kSide, kSide);
    bench::RunAgainstTenSquads(state, world, static_cast<int>(state.range(0)), [] {}, [&](int n) {
        ListEveryWeaponsTargets(world, n);
        return n;
    });
    ClearEffectCaches();
}

// The plain peer: a weapon's cells in a byte per cell, then the related searchable squads standing on them.
class FloodFillPeer {
public:
    // The targets of the squad's weapon in the slot into `out` (in the collector's order); the count.
    int32_t Targets(rask::mt::TagDun* tag, int32_t slot, std::span<rask::mt::TagDun*> out) {
        vela::mt::Coordinator* unit = tag->Unit();
        const WeaponRecord* weapon = unit->GetWeaponTable()->weapons[slot];
        const WeaponReach reach = GetWeaponReach(unit, weapon, kWeaponSourceAll);
        std::memset(marked_.data(), 0, marked_.size());
        const int32_t x = tag->State().x;
        const int32_t y = tag->State().y;
        switch (weapon->mapWeaponKind) {
            case 0:
                Flood(x, y, reach.minRange, reach.maxRange);
                break;
            case 1:
                MarkArea(x, y, reach.minRange, reach.maxRange, kAreaAroundUser, 0, weapon->areaShape);
                break;
            case 2:
                MarkArea(kPoint.x, kPoint.y, 0, weapon->pointRadius, kAreaDisc, 0, 0);
                break;
            default:
                for (int32_t direction = 0; direction < 4; ++direction) {
                    MarkArea(x, y, reach.minRange, reach.maxRange, kAreaDirectional, direction, weapon->areaShape);
                }
                break;
        }
        std::array<rask::mt::TagDun*, kMaxCollectedSquads> squads{};
        const int32_t n = CollectRelatedSearchableSquads(tag, squads);
        int32_t count = 0;
        for (int32_t i = 0; i < n && static_cast<size_t>(count) < out.size(); ++i) {
            rask::mt::TagDun* squad = squads[static_cast<size_t>(i)];
            if (IsMarked(squad->State().x, squad->State().y)) out[static_cast<size_t>(count++)] = squad;
        }
        return count;
    }
    bool IsMarked(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < kSide && y < kSide && marked_[static_cast<size_t>(x + y * kSide)] != 0;
    }

private:
    // Breadth-first from (x, y) over the grid: the cells minRange..maxRange steps away (the origin never).
    void Flood(int32_t x, int32_t y, int32_t minRange, int32_t maxRange) {
        std::fill(steps_.begin(), steps_.end(), int16_t{-1});
        size_t head = 0;
        size_t tail = 0;
        steps_[static_cast<size_t>(x + y * kSide)] = 0;
        queue_[tail++] = x + y * kSide;
        while (head < tail) {
            const int32_t cell = queue_[head++];
            const int32_t d = steps_[static_cast<size_t>(cell)];
            if (d >= minRange && d > 0) marked_[static_cast<size_t>(cell)] = 1;
            if (d == maxRange) continue;
            const int32_t cx = cell % kSide;
            const int32_t cy = cell / kSide;
            constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : kSteps) {
                const int32_t nx = cx + step[0];
                const int32_t ny = cy + step[1];
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                int16_t& seen = steps_[static_cast<size_t>(nx + ny * kSide)];
                if (seen >= 0) continue;
                seen = static_cast<int16_t>(d + 1);
                queue_[tail++] = nx + ny * kSide;
            }
        }
    }
    void MarkArea(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t kind, int32_t direction,
                  int32_t shape) {
        const int32_t n = GetMapWeaponAreaCells(x, y, minRange, maxRange, kind, direction, shape, kSide, kSide, area_);
        for (int32_t i = 0; i < n; ++i) {
            marked_[static_cast<size_t>(area_[static_cast<size_t>(i)].x + area_[static_cast<size_t>(i)].y * kSide)] = 1;
        }
    }

    std::array<uint8_t, kSide * kSide> marked_{};
    std::array<int16_t, kSide * kSide> steps_{};
    std::array<int32_t, kSide * kSide> queue_{};
    std::array<MapCellXY, kAreaCellCapacity> area_{};
};

// Every weapon of every squad in play through the peer; the targets found.
int32_t PeerListsEveryWeaponsTargets(bench::SquadWorld& world, FloodFillPeer& peer, int squads) {
    std::array<rask::mt::TagDun*, rask::mt::kTagCount> targets{};
    int32_t found = 0;
    for (int i = 0; i < squads; ++i) {
        rask::mt::TagDun* tag = world.tags[static_cast<size_t>(i)];
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) found += peer.Targets(tag, slot, targets);
    }
    return found;
}

// Every weapon of every squad in play: the marked cells and the targets the game lists are the peer's. The first
// difference, or empty.
std::string CompareWithPeer(bench::SquadWorld& world, FloodFillPeer& peer, int squads) {
    world.Seat(squads);
    std::array<rask::mt::TagDun*, rask::mt::kTagCount> own{};
    std::array<rask::mt::TagDun*, rask::mt::kTagCount> plain{};
    for (int i = 0; i < squads; ++i) {
        rask::mt::TagDun* tag = world.tags[static_cast<size_t>(i)];
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
            const int32_t n = slot >= 18 ? ListMapWeaponTargets(tag, tag->Unit(), slot, &kPoint, own, true)
                                         : ListWeaponTargets(tag, tag->Unit(), slot, own, true);
            const int32_t m = peer.Targets(tag, slot, plain);
            const std::string where = "squad " + std::to_string(i) + " slot " + std::to_string(slot);
            const auto rows = AttackMarkRows();
            for (int32_t y = 0; y < kSide; ++y) {
                for (int32_t x = 0; x < kSide; ++x) {
                    if (IsAttackMarkRowBitSet(rows, static_cast<int16_t>(x), static_cast<int16_t>(y)) !=
                        peer.IsMarked(x, y)) {
                        return where + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
                    }
                }
            }
            std::sort(own.begin(), own.begin() + n);
            std::sort(plain.begin(), plain.begin() + m);
            if (n != m || !std::equal(own.begin(), own.begin() + n, plain.begin())) {
                return where + ": " + std::to_string(n) + " targets against the peer's " + std::to_string(m);
            }
        }
    }
    return {};
}

void BM_RangeCellsAgainstFloodFill(benchmark::State& state) {
    bench::SquadWorld world = MakeWorld();
    ResetMapCellGrid(kSide, kSide);
    const int squads = static_cast<int>(state.range(0));
    static FloodFillPeer peer;
    if (const std::string difference = CompareWithPeer(world, peer, squads); !difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    // Each pass on a fresh seating (the effect caches emptied), the side that goes first turning every round.
    std::vector<double> own;
    std::vector<double> plain;
    std::vector<double> ratios;
    int64_t round = 0;
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int side = static_cast<int>((round + k) % 2);
            world.Seat(squads);
            const double start = ThreadCpuSeconds();
            benchmark::DoNotOptimize(side == 0 ? ListEveryWeaponsTargets(world, squads)
                                               : PeerListsEveryWeaponsTargets(world, peer, squads));
            seconds[side] = ThreadCpuSeconds() - start;
        }
        ++round;
        own.push_back(seconds[0]);
        plain.push_back(seconds[1]);
        ratios.push_back(seconds[0] / seconds[1]);
    }
    ClearEffectCaches();
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["x_frame_budget"] = median(own) / kFrameBudgetSeconds;
    state.counters["x_frame_budget_flood_fill"] = median(plain) / kFrameBudgetSeconds;
    state.counters["x_flood_fill"] = median(ratios);
}

BENCHMARK(BM_RangeCellsAndTargets)->ArgName("squads")->Arg(10)->Arg(40)->Arg(100)->Arg(243)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCellsPerSquad)->ArgName("squads")->Arg(10)->Arg(40)->Arg(100)->Arg(243)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK(BM_RangeCellsAgainstFloodFill)->ArgName("squads")->Arg(243)->MinTime(2.0)->Unit(benchmark::kMillisecond);
