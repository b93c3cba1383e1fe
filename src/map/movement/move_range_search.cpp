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
// Every cell reads as unreached but those the last run touched (listed in g_touched), so that a run costs what its
// reach covers, not what the map holds.
std::array<MoveRangeCell, kMapCellLimit> g_searchCells;
std::array<MoveRangeCellPos, kMapCellLimit> g_touched;
int32_t g_touchedCount = 0;
int32_t g_touchedWidth = 0;
bool g_cellsUnreached = false;  // every cell set to unreached once
// The run that last read each cell's functions: a cell is read once per run, when the fill first looks at it.
std::array<uint32_t, kMapCellLimit> g_cellRun;
uint32_t g_run = 0;
// The wave in which each cell was last appended (the duplicate check of the half being written). Waves count on
// from one run to the next, so the array is cleared only when the count wraps.
std::array<uint32_t, kMapCellLimit> g_queuedWave;
uint32_t g_wave = 0;
// Per row the least and greatest x, per column the least and greatest y, of the stop cells (the outline's scratch).
std::array<int16_t, kMapCellLimit> g_rowFirst;
std::array<int16_t, kMapCellLimit> g_rowLast;
std::array<int16_t, kMapCellLimit> g_columnFirst;
std::array<int16_t, kMapCellLimit> g_columnLast;
std::array<uint32_t, kMapCellLimit> g_rowRun;
std::array<uint32_t, kMapCellLimit> g_columnRun;

constexpr MoveRangeCell kUnreachedCell = {-1, kMoveNone, 0, 0, 0, 0, 0, 0, 0, 0, 0};

size_t IndexOf(MoveRangeCellPos pos, int32_t width) { return static_cast<size_t>(pos.x + pos.y * width); }

// Sets the cells of the last run back to unreached and starts a new run.
void ForgetLastRun() {
    if (!g_cellsUnreached) {
        g_searchCells.fill(kUnreachedCell);
        g_cellsUnreached = true;
    }
    for (int32_t i = 0; i < g_touchedCount; ++i) {
        g_searchCells[IndexOf(g_touched[static_cast<size_t>(i)], g_touchedWidth)] = kUnreachedCell;
    }
    g_touchedCount = 0;
    if (++g_run == 0) {
        g_cellRun.fill(0);
        g_rowRun.fill(0);
        g_columnRun.fill(0);
        g_run = 1;
    }
}

[[gnu::noinline]] void ReadCell(const MoveRangeGrid& grid, int32_t x, int32_t y, MoveRangeCell& cell) {
    g_touched[static_cast<size_t>(g_touchedCount++)] = MoveRangeCellPos{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    cell.enterCost = grid.cost(x, y, grid.context);
    cell.passBits = grid.pass(x, y, grid.context);
    cell.enterEnergy = grid.energy(x, y, grid.context);
}

// The cell, its functions read when this run has not looked at it yet.
inline MoveRangeCell& Touch(const MoveRangeGrid& grid, int32_t x, int32_t y, int32_t index) {
    MoveRangeCell& cell = g_searchCells[static_cast<size_t>(index)];
    uint32_t& run = g_cellRun[static_cast<size_t>(index)];
    if (run != g_run) {
        run = g_run;
        ReadCell(grid, x, y, cell);
    }
    return cell;
}

// The outline's scratch: per row the least and greatest x, per column the least and greatest y, of the stop cells,
// valid for the rows and columns whose run (g_rowRun, g_columnRun) is this one; the rows and columns of the stop cells
// span [g_outline*].
int32_t g_outlineTop = 0;
int32_t g_outlineBottom = -1;
int32_t g_outlineLeft = 0;
int32_t g_outlineRight = -1;

void StartOutline() {
    g_outlineTop = g_outlineLeft = INT32_MAX;
    g_outlineBottom = g_outlineRight = -1;
}

// A cell that became a stop cell.
void AddStopCell(int32_t x, int32_t y) {
    const auto row = static_cast<size_t>(y);
    const auto column = static_cast<size_t>(x);
    if (g_rowRun[row] != g_run) {
        g_rowRun[row] = g_run;
        g_rowFirst[row] = g_rowLast[row] = static_cast<int16_t>(x);
    }
    if (g_columnRun[column] != g_run) {
        g_columnRun[column] = g_run;
        g_columnFirst[column] = g_columnLast[column] = static_cast<int16_t>(y);
    }
    g_rowFirst[row] = std::min(g_rowFirst[row], static_cast<int16_t>(x));
    g_rowLast[row] = std::max(g_rowLast[row], static_cast<int16_t>(x));
    g_columnFirst[column] = std::min(g_columnFirst[column], static_cast<int16_t>(y));
    g_columnLast[column] = std::max(g_columnLast[column], static_cast<int16_t>(y));
    g_outlineTop = std::min(g_outlineTop, y);
    g_outlineBottom = std::max(g_outlineBottom, y);
    g_outlineLeft = std::min(g_outlineLeft, x);
    g_outlineRight = std::max(g_outlineRight, x);
}

// Marks the first and last stop cell of every row and column.
void MarkOutline(int32_t width) {
    for (int32_t y = g_outlineTop; y <= g_outlineBottom; ++y) {
        const auto row = static_cast<size_t>(y);
        if (g_rowRun[row] != g_run) continue;
        g_searchCells[static_cast<size_t>(g_rowFirst[row] + y * width)].outline = 1;
        g_searchCells[static_cast<size_t>(g_rowLast[row] + y * width)].outline = 1;
    }
    for (int32_t x = g_outlineLeft; x <= g_outlineRight; ++x) {
        const auto column = static_cast<size_t>(x);
        if (g_columnRun[column] != g_run) continue;
        g_searchCells[static_cast<size_t>(x + g_columnFirst[column] * width)].outline = 1;
        g_searchCells[static_cast<size_t>(x + g_columnLast[column] * width)].outline = 1;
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
            if (g_queuedWave[static_cast<size_t>(index)] == g_wave) return;
            g_queuedWave[static_cast<size_t>(index)] = g_wave;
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
            g_queuedWave.fill(0);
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

constexpr int32_t OppositeDirection(int32_t direction) { return (direction + 2) % 4; }

// Up, right, down, left: the order the neighbours are tried in.
constexpr int32_t kNeighbourOrder[4] = {kMoveUp, kMoveRight, kMoveDown, kMoveLeft};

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
    return &g_searchCells[static_cast<size_t>(x + y * width)];
}

bool MoveRangeGrid::Run() {
    const int32_t cells = width * height;
    ForgetLastRun();
    g_touchedWidth = width;
    if (cells <= 0 || cells > kMapCellLimit || startX < 0 || startY < 0 || startX >= width || startY >= height) {
        return false;
    }

    StartOutline();
    MoveRangeCell& start = Touch(*this, startX, startY, startX + startY * width);
    start.remaining = budget;
    start.energyLeft = energyBudget;
    g_frontier.Start(cells, MoveRangeCellPos{startX, startY});

    MoveRangeCellPos at{};
    while (g_frontier.Next(at)) {
        const MoveRangeCell& cur = g_searchCells[static_cast<size_t>(at.x + at.y * width)];
        for (const int32_t direction : kNeighbourOrder) {
            if (cur.arrivedBy != kMoveNone && direction == OppositeDirection(cur.arrivedBy)) continue;
            const int32_t nx = at.x + kMoveStepX[direction];
            const int32_t ny = at.y + kMoveStepY[direction];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int32_t index = nx + ny * width;
            MoveRangeCell& next = Touch(*this, nx, ny, index);
            if ((next.passBits & kPassBlocked) != 0 && (passMask & 1) == 0) continue;
            const int32_t remaining = cur.remaining - next.enterCost;
            const int32_t energyLeft = cur.energyLeft - next.enterEnergy;
            if (remaining < 0 || energyLeft < 0) continue;
            const int32_t steps = cur.steps + 1;
            // A path of as many steps as the map has cells visits a cell twice; only free cells walked with nothing
            // left make one, and they would go round for ever.
            if (steps >= cells) continue;
            const int32_t zone = cur.zoneCells + ((next.passBits & kPassZone) != 0 ? 1 : 0);
            const int32_t turns = cur.turns + (cur.arrivedBy != kMoveNone && cur.arrivedBy != direction ? 1 : 0);
            if (!NewPathWins(next, remaining, energyLeft, steps, zone, turns)) continue;
            next.remaining = remaining;
            next.arrivedBy = direction;
            if (next.canStop == 0 && (next.passBits & kPassNoStop) == 0) {
                next.canStop = 1;
                AddStopCell(nx, ny);
            }
            next.energyLeft = energyLeft;
            next.steps = steps;
            next.zoneCells = zone;
            next.turns = turns;
            g_frontier.Append(MoveRangeCellPos{static_cast<int16_t>(nx), static_cast<int16_t>(ny)}, index);
        }
    }
    MarkOutline(width);
    return true;
}
