// The flood fill of the movement search on its fixed storage.
#include "map/movement/move_range_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int32_t kHalfRoom = MoveFrontierHalfCapacity(kMapCellLimit);

// The frontier's two halves, separate arrays so that an entry past a half's room runs off its array. A map of n cells
// uses the last MoveFrontierHalfCapacity(n) entries of each.
std::array<MoveRangeCellPos, kHalfRoom> g_frontierHalf0;
std::array<MoveRangeCellPos, kHalfRoom> g_frontierHalf1;
// A cell's record is this run's only when the cell's stamp is the run's number (the fill first looked at it in this
// run); any other reads as unreached. A run thus costs what its reach covers, not what the map holds: nothing is set
// back between runs, and the stamps are cleared only when the count wraps.
// Beside the stamp, the wave in which the cell was last appended (the duplicate check of the half being written).
// Waves count on from one run to the next, so they too are cleared only when their count wraps.
struct CellStamps {
    uint32_t run;
    uint32_t queuedWave;
};
std::array<MoveRangeCell, kMapCellLimit> g_searchCells;
std::array<CellStamps, kMapCellLimit> g_cellStamps;
uint32_t g_run = 1;
uint32_t g_wave = 0;
// Per row the least and greatest x, per column the least and greatest y, of the stop cells (the outline's scratch),
// valid for the rows and columns whose run is this one.
struct StopSpan {
    uint32_t run;
    int16_t first;
    int16_t last;
};
std::array<StopSpan, kMapCellLimit> g_rowSpans;
std::array<StopSpan, kMapCellLimit> g_columnSpans;

constexpr MoveRangeCell kUnreachedCell = {-1, kMoveNone, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Starts a new run: every cell reads as unreached.
void ForgetLastRun() {
    if (++g_run == 0) {
        for (CellStamps& stamps : g_cellStamps) stamps.run = 0;
        g_rowSpans.fill({});
        g_columnSpans.fill({});
        g_run = 1;
    }
}

[[gnu::noinline]] void ReadCell(const MoveRangeGrid& grid, int32_t x, int32_t y, MoveRangeCell& cell) {
    const int32_t cost = grid.cost(x, y, grid.context);
    const int32_t pass = grid.pass(x, y, grid.context);
    const int32_t energy = grid.energy(x, y, grid.context);
    cell = MoveRangeCell{-1, kMoveNone, 0, 0, 0, 0, 0, 0, cost, pass, energy};
}

// The cell, set to unreached and its functions read when this run has not looked at it yet.
inline MoveRangeCell& Touch(const MoveRangeGrid& grid, int32_t x, int32_t y, int32_t index) {
    MoveRangeCell& cell = g_searchCells[static_cast<size_t>(index)];
    uint32_t& run = g_cellStamps[static_cast<size_t>(index)].run;
    if (run != g_run) {
        run = g_run;
        ReadCell(grid, x, y, cell);
    }
    return cell;
}

// The rows and columns of this run's stop cells span [g_outline*].
int32_t g_outlineTop = 0;
int32_t g_outlineBottom = -1;
int32_t g_outlineLeft = 0;
int32_t g_outlineRight = -1;

void StartOutline() {
    g_outlineTop = g_outlineLeft = INT32_MAX;
    g_outlineBottom = g_outlineRight = -1;
}

// Widens a row's or column's span by a stop cell at `at` along it.
inline void Widen(StopSpan& span, int32_t at) {
    const auto position = static_cast<int16_t>(at);
    const bool fresh = span.run == g_run;
    span.first = fresh ? std::min(span.first, position) : position;
    span.last = fresh ? std::max(span.last, position) : position;
    span.run = g_run;
}

// A cell that became a stop cell.
inline void AddStopCell(int32_t x, int32_t y) {
    Widen(g_rowSpans[static_cast<size_t>(y)], x);
    Widen(g_columnSpans[static_cast<size_t>(x)], y);
    g_outlineTop = std::min(g_outlineTop, y);
    g_outlineBottom = std::max(g_outlineBottom, y);
    g_outlineLeft = std::min(g_outlineLeft, x);
    g_outlineRight = std::max(g_outlineRight, x);
}

// Marks the first and last stop cell of every row and column.
void MarkOutline(int32_t width) {
    for (int32_t y = g_outlineTop; y <= g_outlineBottom; ++y) {
        const StopSpan& row = g_rowSpans[static_cast<size_t>(y)];
        if (row.run != g_run) continue;
        g_searchCells[static_cast<size_t>(row.first + y * width)].outline = 1;
        g_searchCells[static_cast<size_t>(row.last + y * width)].outline = 1;
    }
    for (int32_t x = g_outlineLeft; x <= g_outlineRight; ++x) {
        const StopSpan& column = g_columnSpans[static_cast<size_t>(x)];
        if (column.run != g_run) continue;
        g_searchCells[static_cast<size_t>(x + column.first * width)].outline = 1;
        g_searchCells[static_cast<size_t>(x + column.last * width)].outline = 1;
    }
}

class MoveRangeFrontier {
public:
    void Start(int32_t cells, MoveRangeCellPos start) {
        capacity_ = MoveFrontierHalfCapacity(cells);
        writeHalf_ = 0;
        writeBegin_ = HalfBegin(0);
        writeEnd_ = writeBegin_;
        NextWave();
        peak_ = 0;
        Append(start, -1);
        Swap();
    }
    // The next entry to expand, swapping halves when the read half is used up; false when the new read half is
    // empty.
    bool Next(MoveRangeCellPos& out) {
        if (readCursor_->x == -1) {
            Swap();
            if (readCursor_->x == -1) return false;
        }
        out = *readCursor_++;
        return true;
    }
    // Appends the cell to the half being written unless it is there already.
    void Append(MoveRangeCellPos pos, int32_t index) {
        if (index >= 0) {
            uint32_t& queued = g_cellStamps[static_cast<size_t>(index)].queuedWave;
            if (queued == g_wave) return;
            queued = g_wave;
        }
        *writeEnd_++ = pos;
    }

    int32_t Peak() const { return peak_; }

private:
    MoveRangeCellPos* HalfBegin(int32_t half) const {
        std::array<MoveRangeCellPos, kHalfRoom>& room = half == 0 ? g_frontierHalf0 : g_frontierHalf1;
        return room.data() + (kHalfRoom - capacity_);
    }
    // Ends the written half, which becomes the read half; the other one is written from its start.
    void Swap() {
        *writeEnd_++ = MoveRangeCellPos{-1, -1};
        const auto used = static_cast<int32_t>(writeEnd_ - writeBegin_);
        if (used > peak_) peak_ = used;
        readBegin_ = writeBegin_;
        readCursor_ = readBegin_;
        writeHalf_ ^= 1;
        writeBegin_ = HalfBegin(writeHalf_);
        writeEnd_ = writeBegin_;
        NextWave();
    }
    static void NextWave() {
        if (++g_wave == 0) {
            for (CellStamps& stamps : g_cellStamps) stamps.queuedWave = 0;
            g_wave = 1;
        }
    }

    int32_t capacity_ = 0;
    int32_t writeHalf_ = 0;
    MoveRangeCellPos* readBegin_ = nullptr;
    MoveRangeCellPos* writeBegin_ = nullptr;
    MoveRangeCellPos* readCursor_ = nullptr;
    MoveRangeCellPos* writeEnd_ = nullptr;
    int32_t peak_ = 0;
};

MoveRangeFrontier g_frontier;

// Whether a new path into a cell that already has one replaces it.
bool NewPathWins(const MoveRangeCell& cell, int32_t remaining, int32_t energy, int32_t steps, int32_t zone,
                 int32_t turns) {
    if (cell.remaining <= 0) return true;
    if (remaining < cell.remaining || energy < cell.enterEnergy) return false;
    if (remaining > cell.remaining) return true;
    if (energy != cell.energyLeft) return energy > cell.energyLeft;
    if (steps != cell.steps) return steps < cell.steps;
    if (zone != cell.zoneCells) return zone < cell.zoneCells;
    return turns <= cell.turns;
}

}  // namespace

int32_t MoveFrontierPeakEntries() { return g_frontier.Peak(); }

const MoveRangeCell* MoveRangeGrid::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || width * height > kMapCellLimit) return nullptr;
    const auto index = static_cast<size_t>(x + y * width);
    return g_cellStamps[index].run == g_run ? &g_searchCells[index] : &kUnreachedCell;
}

namespace {

// The path the fill is expanding, as it leaves the cell it reached.
struct PathFrom {
    int32_t remaining;
    int32_t energyLeft;
    int32_t steps;  // of the path one step on
    int32_t zoneCells;
    int32_t turns;
    int32_t arrivedBy;
    int32_t cells;  // the map's: a path of as many steps visits a cell twice
};

// One step of the path in `direction` into the cell (x, y) at `index`; the cell is written and queued when the new
// path wins.
template <int32_t kDirection>
inline void TryStep(const MoveRangeGrid& grid, const PathFrom& from, int32_t x, int32_t y, int32_t index) {
    MoveRangeCell& next = Touch(grid, x, y, index);
    if ((next.passBits & kPassBlocked) != 0 && (grid.passMask & 1) == 0) return;
    const int32_t remaining = from.remaining - next.enterCost;
    const int32_t energyLeft = from.energyLeft - next.enterEnergy;
    if (remaining < 0 || energyLeft < 0) return;
    // Only free cells walked with nothing left make a path that visits a cell twice, and they would go round for
    // ever.
    if (from.steps >= from.cells) return;
    const int32_t zone = from.zoneCells + ((next.passBits & kPassZone) != 0 ? 1 : 0);
    const int32_t turns = from.turns + (from.arrivedBy != kMoveNone && from.arrivedBy != kDirection ? 1 : 0);
    if (!NewPathWins(next, remaining, energyLeft, from.steps, zone, turns)) return;
    next.remaining = remaining;
    next.arrivedBy = kDirection;
    if (next.canStop == 0 && (next.passBits & kPassNoStop) == 0) {
        next.canStop = 1;
        AddStopCell(x, y);
    }
    next.energyLeft = energyLeft;
    next.steps = from.steps;
    next.zoneCells = zone;
    next.turns = turns;
    g_frontier.Append(MoveRangeCellPos{static_cast<int16_t>(x), static_cast<int16_t>(y)}, index);
}

}  // namespace

bool MoveRangeGrid::Run() {
    const int32_t cells = width * height;
    ForgetLastRun();
    if (cells <= 0 || cells > kMapCellLimit || startX < 0 || startY < 0 || startX >= width || startY >= height) {
        return false;
    }

    StartOutline();
    MoveRangeCell& start = Touch(*this, startX, startY, startX + startY * width);
    start.remaining = budget;
    start.energyLeft = energyBudget;
    g_frontier.Start(cells, MoveRangeCellPos{startX, startY});

    // The neighbours in the order up, right, down, left, none of them the step back.
    const int32_t w = width;
    MoveRangeCellPos at{};
    while (g_frontier.Next(at)) {
        const int32_t x = at.x;
        const int32_t y = at.y;
        const int32_t index = x + y * w;
        const MoveRangeCell& cur = g_searchCells[static_cast<size_t>(index)];
        const PathFrom from{cur.remaining, cur.energyLeft, cur.steps + 1, cur.zoneCells, cur.turns, cur.arrivedBy,
                            cells};
        if (y > 0 && from.arrivedBy != kMoveDown) TryStep<kMoveUp>(*this, from, x, y - 1, index - w);
        if (x + 1 < w && from.arrivedBy != kMoveLeft) TryStep<kMoveRight>(*this, from, x + 1, y, index + 1);
        if (y + 1 < height && from.arrivedBy != kMoveUp) TryStep<kMoveDown>(*this, from, x, y + 1, index + w);
        if (x > 0 && from.arrivedBy != kMoveRight) TryStep<kMoveLeft>(*this, from, x - 1, y, index - 1);
    }
    MarkOutline(width);
    return true;
}
