// CPU cost of the list windows' sorts: a 900-unit list sorted by each of the 80 unit rows and a 243-squad list by
// each of the 41 squad rows, each as a window does it (default row, the row's tie-break rows, the row, then the
// variant row). Reports "x_frame_budget": the slowest row's main-thread CPU time over the 16.67 ms of a 60 Hz frame.
// BM_UnitRowsVsStableSort sorts lists of 100, 900 and 2,000 units from the same shuffled order by every unit row,
// once through the list sort and once with std::stable_sort over a vector with the same comparator, and reports
// "x_stable_sort" (the list sort's time over the peer's, all rows) and "x_stable_sort_median" (the median row's),
// after a first pass of every row's pre-pass outside the pairs ("ms_cold_prepasses": its time).
// BM_ListWindowApplySort runs the list window's full sort with all its passes (secondary key, the key's pre-sort
// key, the key, the marker grouping) over 300 and 1,024 units by unit key 63 of the team list, and by unit key 50
// (the slowest window row), each reported as "x_frame_budget". Each runs its sorts once before the timing, so that
// the effect caches' first fill is not counted.
#include "data/coordinator.h"
#include "data/lists/list_sort.h"
#include "data/squads/tag_dun.h"
#include "data/windows/sort_rows.h"
#include "support/thread_cpu.h"
#include "ui/providers/list_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

constexpr int kUnits = 900;
constexpr int kTags = 243;

struct BenchUnit {
    vela::mt::Coordinator unit{};
    RobotDefinition robotDefinition{};
    RobotData robotData{};
    WeaponTable table{};
    WeaponRecord weapons[4]{};
    RobotObject robot{};
    PilotDefinition pilotDefinition{};
    PilotData pilotData{};
    PilotNameRecord name{};
    PilotObject pilot{};
    char nameText[8]{};
};

struct SortBenchWorld {
    std::deque<BenchUnit> units;
    std::deque<rask::mt::TagDun> tags;

    explicit SortBenchWorld(int unitCount = kUnits) {
        InitUnitListNodePool();
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFF;
        };
        for (int i = 0; i < unitCount; ++i) {
            BenchUnit& u = units.emplace_back();
            u.robot = RobotObject{&u.robotDefinition, &u.robotData, &u.table};
            u.pilot = PilotObject{&u.pilotDefinition, &u.pilotData};
            u.unit.robot = &u.robot;
            u.unit.pilot = &u.pilot;
            u.pilotDefinition.baseStats[0] = 1;
            u.pilotData.nameRecord = &u.name;
            for (int c = 0; c < 6; ++c) u.nameText[c] = static_cast<char>('A' + next() % 26);
            u.name.texts[0] = u.nameText;
            u.name.sortValue = static_cast<int16_t>(next() % 900);
            u.robotDefinition.orderKey = static_cast<uint16_t>(next() % 700);
            u.robotData.hp = static_cast<int32_t>(next() % 9000);
            u.robotData.en = static_cast<int16_t>(next() % 300);
            u.robotData.movement = static_cast<uint8_t>(next() % 9);
            u.robotData.armour = static_cast<int16_t>(next() % 2000);
            u.robotData.terrainRanks[0] = static_cast<uint8_t>(next() % 5);
            u.pilotData.experience = static_cast<uint16_t>(next() % 40000);
            u.pilotData.level = static_cast<uint8_t>(1 + next() % 99);
            u.pilotData.sp = static_cast<int16_t>(next() % 200);
            u.pilotData.killCount = static_cast<uint16_t>(next() % 300);
            u.pilotData.stats[0] = static_cast<int16_t>(next() % 300);
            u.pilotData.category = static_cast<uint8_t>(next() % 8);
            u.pilotData.variant = static_cast<uint8_t>(next() % 3);
            for (int w = 0; w < 4; ++w) {
                u.weapons[w].basePower = static_cast<uint16_t>(next() % 6000);
                u.table.weapons[w] = &u.weapons[w];
            }
            if (i < kTags) {
                rask::mt::TagDun& tag = tags.emplace_back();
                tag.State().kind = static_cast<uint8_t>(1 + next() % 5);
                tag.AddUnit(&u.unit);
                u.unit.owner = &tag;
            }
        }
    }
    ~SortBenchWorld() {
        for (rask::mt::TagDun& tag : tags) tag.Clear();
    }
};

void WindowSortUnitRow(CoordinatorListMng& list, int32_t key) {
    const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
    SortUnitList(list, &UnitSortRows[0], nullptr, 0);
    if (row.secondTieBreakRow > 0) SortUnitList(list, &UnitSortRows[static_cast<size_t>(row.secondTieBreakRow)], nullptr, 0);
    if (row.tieBreakRow > 0) SortUnitList(list, &UnitSortRows[static_cast<size_t>(row.tieBreakRow)], nullptr, 0);
    SortUnitList(list, &row, nullptr, 0);
    SortUnitList(list, &UnitSortRows[78], nullptr, 0);
}

void WindowSortTagRow(TagListMng& list, int32_t key) {
    const TagSortRow& row = TagSortRows[static_cast<size_t>(key)];
    SortTagList(list, &TagSortRows[0], nullptr, 0);
    if (row.secondTieBreakRow > 0) SortTagList(list, &TagSortRows[static_cast<size_t>(row.secondTieBreakRow)], nullptr, 0);
    if (row.tieBreakRow > 0) SortTagList(list, &TagSortRows[static_cast<size_t>(row.tieBreakRow)], nullptr, 0);
    SortTagList(list, &row, nullptr, 0);
    SortTagList(list, &TagSortRows[39], nullptr, 0);
}

void BM_WindowSortRows(benchmark::State& state) {
    SortBenchWorld world;
    CoordinatorListMng units;
    for (BenchUnit& u : world.units) units.Append(&u.unit);
    TagListMng tags;
    for (rask::mt::TagDun& tag : world.tags) tags.Append(&tag);
    // One pass over every row before the timing: the first fills the effect caches the weapon rows' keys read (over
    // 100 times a warm pass), which a window pays once and not at every sort.
    auto sortEveryRow = [&](double& slowest) {
        for (int32_t key = 0; key < kUnitSortRowCount; ++key) {
            const double start = ThreadCpuSeconds();
            WindowSortUnitRow(units, key);
            slowest = std::max(slowest, ThreadCpuSeconds() - start);
        }
        for (int32_t key = 0; key < kTagSortRowCount; ++key) {
            const double start = ThreadCpuSeconds();
            WindowSortTagRow(tags, key);
            slowest = std::max(slowest, ThreadCpuSeconds() - start);
        }
    };
    double cold = 0.0;
    sortEveryRow(cold);
    double slowest = 0.0;
    for (auto _ : state) {
        sortEveryRow(slowest);
        benchmark::DoNotOptimize(units.First());
    }
    state.counters["x_frame_budget"] = slowest / kFrameBudgetSeconds;
}
BENCHMARK(BM_WindowSortRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnitRowsVsStableSort(benchmark::State& state) {
    SortBenchWorld world(static_cast<int>(state.range(0)));
    std::vector<vela::mt::Coordinator*> shuffled;
    for (BenchUnit& u : world.units) shuffled.push_back(&u.unit);
    uint32_t seed = 777;
    for (size_t i = shuffled.size(); i > 1; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(shuffled[i - 1], shuffled[(seed >> 8) % i]);
    }
    // The first pre-pass over a new world fills the effect caches the weapon rows' keys read (over 100 times a
    // warm pass): done once here, outside the pairs, so that neither side pays it for the other; its time is
    // reported as "ms_cold_prepasses".
    double coldSeconds = 0.0;
    {
        CoordinatorListMng all;
        for (vela::mt::Coordinator* unit : shuffled) all.Append(unit);
        const double start = ThreadCpuSeconds();
        for (const UnitSortRow& row : UnitSortRows) {
            if (row.prepass != nullptr) row.prepass(all, row.prepassArgument);
        }
        coldSeconds = ThreadCpuSeconds() - start;
    }
    std::vector<double> ratios;
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        ratios.clear();
        for (int32_t key = 0; key < kUnitSortRowCount; ++key) {
            const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
            CoordinatorListMng list;
            for (vela::mt::Coordinator* unit : shuffled) list.Append(unit);
            double start = ThreadCpuSeconds();
            SortUnitList(list, &row, nullptr, 0);
            const double listSeconds = ThreadCpuSeconds() - start;
            benchmark::DoNotOptimize(list.First());
            // The peer runs the row's pre-pass (which caches the keys the comparator reads), then sorts.
            std::vector<vela::mt::Coordinator*> vector = shuffled;
            CoordinatorListMng prepassList;
            for (vela::mt::Coordinator* unit : shuffled) prepassList.Append(unit);
            start = ThreadCpuSeconds();
            if (row.prepass != nullptr) row.prepass(prepassList, row.prepassArgument);
            std::stable_sort(vector.begin(), vector.end(), [&row](vela::mt::Coordinator* a, vela::mt::Coordinator* b) {
                return row.compare(b, a, nullptr, row.key);
            });
            const double vectorSeconds = ThreadCpuSeconds() - start;
            benchmark::DoNotOptimize(vector.data());
            ours += listSeconds;
            peer += vectorSeconds;
            if (vectorSeconds > 0.0) ratios.push_back(listSeconds / vectorSeconds);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["x_stable_sort"] = peer > 0.0 ? ours / peer : 0.0;
    state.counters["x_stable_sort_median"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    state.counters["ms_cold_prepasses"] = coldSeconds * 1e3;
}
BENCHMARK(BM_UnitRowsVsStableSort)->Arg(100)->Arg(900)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListWindowApplySort(benchmark::State& state) {
    SortBenchWorld world(static_cast<int>(state.range(0)));
    const int32_t key = static_cast<int32_t>(state.range(1));
    CoordinatorListMng units;
    for (BenchUnit& u : world.units) units.Append(&u.unit);
    KZT_UIT_SF_ListWindow window;
    ListOpenParams params{nullptr, 0, -1, &units, nullptr, 0, kListOpenKeepOrder};
    window.Open(&params, nullptr);
    window.borrowFlags |= kListBorrowedLists;
    static const int32_t keys[] = {0};
    ListDefinition definition = *ListDefinitions[0];  // the team list: secondary key 59, marker grouping
    definition.columnPages = nullptr;
    definition.commonSortRows = 1;
    definition.sortKeys = keys;
    window.BindDefinition(&definition);
    static int32_t row[1];
    row[0] = key;
    definition.sortKeys = row;
    // A sort before the timing fills the effect caches (see BM_WindowSortRows).
    window.ApplySort(0, &window);
    double seconds = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        window.ApplySort(0, &window);
        seconds += ThreadCpuSeconds() - start;
        ++runs;
        benchmark::DoNotOptimize(units.First());
    }
    window.Close(0);
    state.counters["x_frame_budget"] = runs > 0 ? seconds / static_cast<double>(runs) / kFrameBudgetSeconds : 0.0;
}
BENCHMARK(BM_ListWindowApplySort)
    ->Args({300, 63})
    ->Args({1024, 63})
    ->Args({300, 50})
    ->Args({1024, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
