// The flood fill of the movement search on its fixed storage.
#include "map/movement/move_range_search.h"

#include <array>

namespace {

constexpr int32_t kHalfRoom = MoveFrontierHalfCapacity(kMapCellLimit);

// The frontier's two halves, separate arrays so that an entry past a half's room runs off its array. A map of n cells
// uses the last MoveFrontierHalfCapacity(n) entries of each.
std::array<MoveRangeCellPos, kHalfRoom> g_frontierHalf0;
std::array<MoveRangeCellPos, kHalfRoom> g_frontierHalf1;
std::array<MoveRangeCell, kMapCellLimit> g_searchCells;
// The wave in which each cell was last appended (the duplicate check of the half being written).
std::array<uint32_t, kMapCellLimit> g_queuedWave;

class MoveRangeFrontier {
public:
    void Start(int32_t cells, MoveRangeCellPos start) {
        capacity_ = MoveFrontierHalfCapacity(cells);
        writeHalf_ = 0;
        writeBegin_ = HalfBegin(0);
        writeEnd_ = writeBegin_;
        wave_ = 1;
        g_queuedWave.fill(0);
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
            if (g_queuedWave[static_cast<size_t>(index)] == wave_) return;
            g_queuedWave[static_cast<size_t>(index)] = wave_;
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
        ++wave_;
    }

    int32_t capacity_ = 0;
    int32_t writeHalf_ = 0;
    MoveRangeCellPos* readBegin_ = nullptr;
    MoveRangeCellPos* writeBegin_ = nullptr;
    MoveRangeCellPos* readCursor_ = nullptr;
    MoveRangeCellPos* writeEnd_ = nullptr;
    uint32_t wave_ = 0;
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
    const bool usable = cells > 0 && cells <= kMapCellLimit && startX >= 0 && startY >= 0 && startX < width &&
                        startY < height;
    for (int32_t i = 0; i < (cells <= kMapCellLimit ? cells : 0); ++i) {
        const int32_t x = i % width;
        const int32_t y = i / width;
        MoveRangeCell& cell = g_searchCells[static_cast<size_t>(i)];
        cell = MoveRangeCell{};
        cell.remaining = -1;
        cell.arrivedBy = kMoveNone;
        if (!usable) continue;
        cell.enterCost = cost(x, y, context);
        cell.passBits = pass(x, y, context);
        cell.enterEnergy = energy(x, y, context);
    }
    if (!usable) return false;

    MoveRangeCell& start = g_searchCells[static_cast<size_t>(startX + startY * width)];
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
            MoveRangeCell& next = g_searchCells[static_cast<size_t>(index)];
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
            next.canStop = (next.passBits & kPassNoStop) == 0 ? 1 : 0;
            next.energyLeft = energyLeft;
            next.steps = steps;
            next.zoneCells = zone;
            next.turns = turns;
            g_frontier.Append(MoveRangeCellPos{static_cast<int16_t>(nx), static_cast<int16_t>(ny)}, index);
        }
    }

    for (int32_t x = 0; x < width; ++x) {
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t y = 0; y < height; ++y) {
            if (g_searchCells[static_cast<size_t>(x + y * width)].canStop == 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        if (first < 0) continue;
        g_searchCells[static_cast<size_t>(x + first * width)].outline = 1;
        g_searchCells[static_cast<size_t>(x + last * width)].outline = 1;
    }
    for (int32_t y = 0; y < height; ++y) {
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t x = 0; x < width; ++x) {
            if (g_searchCells[static_cast<size_t>(x + y * width)].canStop == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        g_searchCells[static_cast<size_t>(first + y * width)].outline = 1;
        g_searchCells[static_cast<size_t>(last + y * width)].outline = 1;
    }
    return true;
}
