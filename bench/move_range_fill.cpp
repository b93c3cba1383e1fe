// The movement fill (MoveRangeGrid::Run) against a textbook Dijkstra (binary heap, a cost table per search, paths
// longer than the budget dropped) on a map of the largest size the format holds, 32 x 32 cells costing 10 to 30
// tenths to enter, one in eight of them blocked. From the middle, with a reach of 1 to 64 movement points (64: the
// whole map). A timing runs 16 searches of each, in the same rounds (bench/support/paired.h). Before timing, the fill
// must reach exactly the cells the Dijkstra reaches, with the movement left that the cheapest path leaves.
//
// Counters: x_dijkstra = the fill's time / the Dijkstra's (median of the rounds' ratios); fill_us and dijkstra_us
// per timing; cells = the cells reached.
#include "map/movement/move_range_search.h"
#include "support/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kSide = 32;
constexpr int kSearches = 16;
constexpr int kBlockedEvery = 8;
constexpr int16_t kStart = kSide / 2;

struct Map {
    std::vector<int32_t> cost;  // tenths of a point to enter
    std::vector<int32_t> pass;  // kPassBlocked or 0
};

Map MakeMap() {
    std::mt19937 random(kSide);
    Map map;
    map.cost.resize(kSide * kSide);
    map.pass.resize(kSide * kSide);
    for (std::size_t i = 0; i < map.cost.size(); ++i) {
        map.cost[i] = 10 * static_cast<int32_t>(1 + random() % 3);
        map.pass[i] = random() % kBlockedEvery == 0 ? kPassBlocked : 0;
    }
    map.pass[kStart + kStart * kSide] = 0;
    return map;
}

int32_t CostOf(int32_t x, int32_t y, const void* context) {
    return static_cast<const Map*>(context)->cost[static_cast<std::size_t>(x + y * kSide)];
}
int32_t PassOf(int32_t x, int32_t y, const void* context) {
    return static_cast<const Map*>(context)->pass[static_cast<std::size_t>(x + y * kSide)];
}
int32_t NoEnergy(int32_t, int32_t, const void*) { return 0; }

// The textbook Dijkstra: the cheapest cost of every cell within the budget, INT32_MAX beyond it.
class Dijkstra {
public:
    const std::vector<int32_t>& Search(const Map& map, int32_t budget) {
        best_.assign(map.cost.size(), INT32_MAX);
        heap_.clear();
        const int32_t start = kStart + kStart * kSide;
        best_[static_cast<std::size_t>(start)] = 0;
        heap_.push_back({0, start});
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
            const auto [spent, cell] = heap_.back();
            heap_.pop_back();
            if (spent > best_[static_cast<std::size_t>(cell)]) continue;
            const int32_t x = cell % kSide;
            const int32_t y = cell / kSide;
            constexpr int32_t kDx[4] = {0, 1, 0, -1};
            constexpr int32_t kDy[4] = {-1, 0, 1, 0};
            for (int k = 0; k < 4; ++k) {
                const int32_t nx = x + kDx[k];
                const int32_t ny = y + kDy[k];
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                const auto next = static_cast<std::size_t>(nx + ny * kSide);
                if (map.pass[next] != 0) continue;
                const int32_t total = spent + map.cost[next];
                if (total > budget || total >= best_[next]) continue;
                best_[next] = total;
                heap_.push_back({total, static_cast<int32_t>(next)});
                std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
            }
        }
        return best_;
    }

private:
    std::vector<int32_t> best_;
    std::vector<std::pair<int32_t, int32_t>> heap_;
};

void BM_MoveRangeFill(benchmark::State& state) {
    const auto budget = static_cast<int32_t>(state.range(0)) * 10;
    const Map map = MakeMap();
    MoveRangeGrid grid;
    grid.cost = CostOf;
    grid.pass = PassOf;
    grid.energy = NoEnergy;
    grid.context = &map;
    grid.width = kSide;
    grid.height = kSide;
    grid.budget = budget;
    grid.energyBudget = 100;
    grid.startX = kStart;
    grid.startY = kStart;
    Dijkstra dijkstra;

    // The same cells with the same movement left; a fill over the whole map first, so that the check also shows the
    // cells a wider fill left behind set back.
    MoveRangeGrid wide = grid;
    wide.budget = 64 * 10;
    if (!wide.Run() || !grid.Run()) return state.SkipWithError("the fill failed");
    const std::vector<int32_t>& best = dijkstra.Search(map, budget);
    int32_t cells = 0;
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        const int32_t remaining = grid.At(i % kSide, i / kSide)->remaining;
        const int32_t spent = best[static_cast<std::size_t>(i)];
        const int32_t expected = spent == INT32_MAX ? -1 : budget - spent;
        if (remaining != expected) return state.SkipWithError("the fill's cells differ from the Dijkstra's");
        cells += remaining >= 0 ? 1 : 0;
    }

    bench::PairedRounds<2> rounds;
    int64_t sum = 0;
    for (auto _ : state) {
        rounds.Round(
            [&] {
                for (int i = 0; i < kSearches; ++i) {
                    grid.Run();
                    sum += grid.At(kStart, kStart)->remaining;
                }
            },
            [&] {
                for (int i = 0; i < kSearches; ++i) sum += dijkstra.Search(map, budget)[kStart];
            });
    }
    benchmark::DoNotOptimize(sum);
    bench::ReportMicroseconds<2>(state, rounds, {"fill", "dijkstra"});
    state.counters["x_dijkstra"] = rounds.MedianRatio(0, 1);
    state.counters["cells"] = cells;
}

BENCHMARK(BM_MoveRangeFill)->ArgName("points")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(64)->Unit(
    benchmark::kMicrosecond);

}  // namespace
