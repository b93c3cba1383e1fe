// The AI's A* engine (PathSearch) against a textbook A* (binary heap, a cost table per search) on square grids of 16 to
// 128 cells a side whose cells cost 1 to 3 to enter, one in eight of them walls. A timing runs the same 32 searches
// (start and goal drawn at random among the open cells) through both, in the same rounds (bench/support/paired.h).
// Before timing, every search's route cost (the sum of its steps) must equal the textbook's optimum.
//
// Counters: x_textbook = the engine's time / the textbook's (median of the rounds' ratios); engine_us and textbook_us
// per timing.
#include "ai/paths/path_search.h"
#include "support/paired.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kSearches = 32;
constexpr int kWallEvery = 8;

struct Grid {
    int32_t side = 0;
    std::vector<int8_t> cost;  // 0 a wall, else the cost of entering the cell

    int8_t At(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= side || y >= side ? 0 : cost[static_cast<std::size_t>(x + y * side)];
    }
};

struct Query {
    int32_t start;
    int32_t goal;
};

Grid MakeGrid(int32_t side, std::mt19937& random) {
    Grid grid;
    grid.side = side;
    grid.cost.resize(static_cast<std::size_t>(side * side));
    for (int8_t& c : grid.cost) {
        c = random() % kWallEvery == 0 ? 0 : static_cast<int8_t>(1 + random() % 3);
    }
    return grid;
}

bool EngineValid(const PathNode&, const PathNode& candidate, void* context) {
    return static_cast<const Grid*>(context)->At(candidate.x, candidate.y) != 0;
}

int32_t EngineCost(const PathNode&, const PathNode& candidate, void* context) {
    return static_cast<const Grid*>(context)->At(candidate.x, candidate.y);
}

// The engine's route cost, summed along the route; -1 without a route.
int32_t EngineSearch(PathSearch& search, const Grid& grid, Query q) {
    if (!search.Search(q.start % grid.side, q.start / grid.side, q.goal % grid.side, q.goal / grid.side)) return -1;
    int32_t cost = 0;
    for (const PathNode* node = search.BestNode(); node->parent != nullptr; node = node->parent) {
        cost += grid.At(node->x, node->y);
    }
    return cost;
}

// The textbook A*: Manhattan heuristic, a binary heap of (f, cell) with stale entries skipped, the best cost of every
// cell in a table reset per search.
class TextbookSearch {
public:
    int32_t Search(const Grid& grid, Query q) {
        const std::size_t cells = grid.cost.size();
        best_.assign(cells, kUnreached);
        done_.assign(cells, 0);
        heap_ = {};
        const int32_t gx = q.goal % grid.side;
        const int32_t gy = q.goal / grid.side;
        auto h = [&](int32_t cell) { return std::abs(cell % grid.side - gx) + std::abs(cell / grid.side - gy); };
        best_[static_cast<std::size_t>(q.start)] = 0;
        heap_.push({h(q.start), q.start});
        while (!heap_.empty()) {
            const int32_t cell = heap_.top().second;
            heap_.pop();
            if (done_[static_cast<std::size_t>(cell)] != 0) continue;
            done_[static_cast<std::size_t>(cell)] = 1;
            const int32_t g = best_[static_cast<std::size_t>(cell)];
            if (cell == q.goal) return g;
            const int32_t x = cell % grid.side;
            const int32_t y = cell / grid.side;
            constexpr int32_t kDx[4] = {1, 0, -1, 0};
            constexpr int32_t kDy[4] = {0, 1, 0, -1};
            for (int k = 0; k < 4; ++k) {
                const int8_t step = grid.At(x + kDx[k], y + kDy[k]);
                if (step == 0) continue;
                const int32_t next = cell + kDx[k] + kDy[k] * grid.side;
                const int32_t ng = g + step;
                if (ng >= best_[static_cast<std::size_t>(next)]) continue;
                best_[static_cast<std::size_t>(next)] = ng;
                heap_.push({ng + h(next), next});
            }
        }
        return -1;
    }

private:
    static constexpr int32_t kUnreached = INT32_MAX;
    using Entry = std::pair<int32_t, int32_t>;
    std::vector<int32_t> best_;
    std::vector<uint8_t> done_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
};

void BM_PathSearch(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    std::mt19937 random(static_cast<uint32_t>(side));
    const Grid grid = MakeGrid(side, random);
    std::vector<Query> queries;
    while (queries.size() < kSearches) {
        const auto start = static_cast<int32_t>(random() % grid.cost.size());
        const auto goal = static_cast<int32_t>(random() % grid.cost.size());
        if (grid.cost[static_cast<std::size_t>(start)] != 0 && grid.cost[static_cast<std::size_t>(goal)] != 0) {
            queries.push_back({start, goal});
        }
    }
    ResetPathSearchOrdering();
    PathSearch engine;
    engine.ReserveNodes(side * side);
    engine.cost = EngineCost;
    engine.valid = EngineValid;
    engine.context = const_cast<Grid*>(&grid);
    engine.rowLength = side;
    TextbookSearch textbook;

    int dearer = 0;
    for (const Query& q : queries) {
        if (EngineSearch(engine, grid, q) != textbook.Search(grid, q)) ++dearer;
    }
    if (dearer != 0) {
        std::fprintf(stderr, "path_search: %d of %d routes on %d x %d differ from the textbook's optimum\n", dearer,
                     kSearches, side, side);
        return state.SkipWithError("a route's cost differs from the textbook's optimum");
    }
    bench::PairedRounds<2> rounds;
    int64_t sum = 0;
    for (auto _ : state) {
        rounds.Round([&] { for (const Query& q : queries) sum += EngineSearch(engine, grid, q); },
                     [&] { for (const Query& q : queries) sum += textbook.Search(grid, q); });
    }
    benchmark::DoNotOptimize(sum);
    bench::ReportMicroseconds<2>(state, rounds, {"engine", "textbook"});
    state.counters["x_textbook"] = rounds.MedianRatio(0, 1);
}

BENCHMARK(BM_PathSearch)->ArgName("side")->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
