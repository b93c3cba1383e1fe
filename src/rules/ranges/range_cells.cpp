// Area cells and their marks on the map grid.
#include "rules/ranges/range_cells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/squads/tag_dun.h"
#include "rules/providers/attack_marks.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/pilots/special_pilots.h"
#include "rules/ranges/area_shapes.h"
#include "rules/squads/ex_commands.h"
#include "rules/weapons/weapon_values.h"

namespace {

// The cells whose placement mark was set since the marks were last cleared, as a row of bits for each row of the
// map (bit x of row y), so that a clear touches those cells and not the whole map. Marks are set only by the marking
// calls of this file, and a new grid starts with none, so every marked cell has its bit (a bit left from an earlier
// grid clears a cell needlessly, which is harmless). The rows that may hold bits are kept as a range, so that
// clearing a small area reads a few rows. (The attack-range marks are kept the same way by the map, which writes
// their bytes only when the grid is handed out: rules/providers/attack_marks.h.)
class MarkedCells {
public:
    // (x, y) on the grid.
    void Mark(MapGrid& grid, int32_t x, int32_t y, uint8_t MapCell::*mark) {
        grid.cells[x + y * grid.width].*mark = 1;
        NoteRows(y, y);
        SetBits(y, x, x);
    }
    // The rows first..last (on the grid) are about to be marked by MarkRun: noted once for a whole band of runs.
    void NoteRows(int32_t first, int32_t last) {
        low_ = std::min(low_, static_cast<size_t>(first));
        high_ = std::max(high_, static_cast<size_t>(last) + 1);
    }
    // Marks the cells first..last of a row noted before (on the grid).
    void MarkRun(MapGrid& grid, int32_t row, int32_t first, int32_t last, uint8_t MapCell::*mark) {
        MapCell* const cells = grid.cells + row * grid.width;
        // A large area marks thousands of cells a listing: unrolled, the loop is little besides the stores.
#pragma GCC unroll 4
        for (int32_t i = first; i <= last; ++i) cells[i].*mark = 1;
        SetBits(row, first, last);
    }
    void Clear(MapGrid& grid, uint8_t MapCell::*mark) {
        for (size_t row = low_; row < high_; ++row) {
            MapCell* const cells = grid.cells + row * grid.width;
            // Run by run of set bits: an area marks a row in one or two runs.
            for (uint64_t left = rows_[row]; left != 0;) {
                const int from = std::countr_zero(left);
                const int to = from + std::countr_one(left >> from);
#pragma GCC unroll 4
                for (int i = from; i < to; ++i) cells[i].*mark = 0;
                left = to == 64 ? 0 : left & ~uint64_t{0} << to;
            }
            rows_[row] = 0;
        }
        low_ = rows_.size();
        high_ = 0;
    }
    // Marks the cells of a noted row whose bits are set (on the grid).
    void MarkBits(MapGrid& grid, int32_t row, uint64_t bits, uint8_t MapCell::*mark) {
        MapCell* const cells = grid.cells + row * grid.width;
        for (uint64_t left = bits; left != 0; left &= left - 1) cells[std::countr_zero(left)].*mark = 1;
        rows_[static_cast<size_t>(row)] |= bits;
    }

private:
    // The bits of cells first..last of a noted row (first <= last).
    void SetBits(int32_t row, int32_t first, int32_t last) {
        rows_[static_cast<size_t>(row)] |= (~uint64_t{0} << first) & (~uint64_t{0} >> (63 - last));
    }

    static_assert(kMapMaxWidth <= 64, "a row of the map is one word of bits");
    std::array<uint64_t, kMapMaxHeight> rows_{};
    size_t low_ = kMapMaxHeight;  // the rows low_..high_ - 1 may hold bits
    size_t high_ = 0;
};

MarkedCells g_placementMarked;

// The placement marks as the marking sink takes them: on the grid's bytes at once.
class PlacementMarks {
public:
    PlacementMarks() : grid_(GetMapGridUnsettled()) {}
    void NoteRows(int32_t first, int32_t last) { g_placementMarked.NoteRows(first, last); }
    void MarkRun(int32_t row, int32_t first, int32_t last) {
        g_placementMarked.MarkRun(grid_, row, first, last, &MapCell::placementMark);
    }
    void MarkBits(int32_t row, uint64_t bits) {
        g_placementMarked.MarkBits(grid_, row, bits, &MapCell::placementMark);
    }
    void Mark(int32_t x, int32_t y) { g_placementMarked.Mark(grid_, x, y, &MapCell::placementMark); }

private:
    MapGrid& grid_;
};

// Stores the cell whose word is x + 256 y: the cell's two bytes, x first, are that word in memory.
inline void StoreCellWord(MapHighlightCell* at, uint16_t word) {
    static_assert(sizeof(MapHighlightCell) == 2 && offsetof(MapHighlightCell, x) == 0);
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(at, &word, sizeof word);
}

// A city-block ring of radius r starts at (x, y - r) and takes r steps each toward the west, south, east and north
// corners.
constexpr int32_t kRingSteps[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// The rings that can lie wholly on the largest map, r = 1..kWholeRingMax, as the cells' offsets from the ring's
// centre in the word x + 256 y, in the order the ring walk gives them: ring r at kWholeRingOffsets[2r(r - 1)..].
constexpr int32_t kWholeRingMax = (std::min(kMapMaxWidth, kMapMaxHeight) - 1) / 2;
constexpr auto kWholeRingOffsets = [] {
    std::array<uint16_t, 2 * kWholeRingMax * (kWholeRingMax + 1)> offsets{};
    size_t n = 0;
    for (int32_t r = 1; r <= kWholeRingMax; ++r) {
        int32_t dx = 0;
        int32_t dy = -r;
        for (const auto& step : kRingSteps) {
            for (int32_t t = 1; t <= r; ++t) {
                offsets[n++] = static_cast<uint16_t>((dx + t * step[0]) + (dy + t * step[1]) * 256);
            }
            dx += r * step[0];
            dy += r * step[1];
        }
    }
    return offsets;
}();

// The offset from the origin of a shape's cell turned one way: turns 0..3 as the directional areas turn, an area
// around the user is turn 1.
template <int32_t kTurn>
std::pair<int32_t, int32_t> TurnedBy(const AreaOffset& cell) {
    static_assert(kTurn >= 0 && kTurn < 4);
    if constexpr (kTurn == 0) return {-cell.f, -cell.l};
    if constexpr (kTurn == 1) return {-cell.l, cell.f};
    if constexpr (kTurn == 2) return {cell.f, cell.l};
    if constexpr (kTurn == 3) return {cell.l, -cell.f};
}
std::pair<int32_t, int32_t> Turned(int32_t turn, const AreaOffset& cell) {
    switch (turn) {
        case 0: return TurnedBy<0>(cell);
        case 1: return TurnedBy<1>(cell);
        case 2: return TurnedBy<2>(cell);
        default: return TurnedBy<3>(cell);
    }
}

// Lists the cells of a shape turned by kTurn around (x, y) that lie on the width x height map at `out`, in order;
// their count. Every cell is written, each just past those taken before it, so a cell off the map is written over
// by the next: no branch. A loop of its own, so that the count and the centre stay in registers (the stores could
// alias them).
template <int32_t kTurn>
size_t WriteShapeCells(std::span<const AreaOffset> cells, int32_t x, int32_t y, uint32_t width, uint32_t height,
                       MapHighlightCell* out) {
    size_t taken = 0;
    for (const AreaOffset& cell : cells) {
        const auto [dx, dy] = TurnedBy<kTurn>(cell);
        const int32_t cx = x + dx;
        const int32_t cy = y + dy;
        StoreCellWord(out + taken, static_cast<uint16_t>((cx & 0xFF) | (cy & 0xFF) << 8));
        taken += static_cast<size_t>((static_cast<uint32_t>(cx) < width) & (static_cast<uint32_t>(cy) < height));
    }
    return taken;
}

// A shape turned one way as a word of bits for each row it covers: bit i of row j is the cell (left + i, top + j)
// from the origin. Marking a shape is then a shift a row, wherever it lies and however much of it is off the map.
struct ShapeRows {
    int32_t left = 0;
    int32_t top = 0;
    int32_t count = 0;               // rows
    const uint64_t* rows = nullptr;  // null when the shape is wider than a word (none is)
};

// The rows of each shape (the long line last) in each turn, found once.
const ShapeRows& RowsOfShape(int32_t index, bool longLine, int32_t turn) {
    struct Table {
        std::vector<uint64_t> bits;
        std::array<std::array<ShapeRows, 4>, kAreaShapeCount + 1> shapes{};
    };
    static const Table table = [] {
        Table t;
        std::array<std::array<size_t, 4>, kAreaShapeCount + 1> firsts{};
        for (int32_t n = 0; n <= kAreaShapeCount; ++n) {
            const std::span<const AreaOffset> cells = n < kAreaShapeCount ? GetAreaShapeCells(n) : GetLongLineCells();
            for (int32_t r = 0; r < 4; ++r) {
                int32_t left = 127;
                int32_t right = -128;
                int32_t top = 127;
                int32_t bottom = -128;
                for (const AreaOffset& cell : cells) {
                    const auto [dx, dy] = Turned(r, cell);
                    left = std::min(left, dx);
                    right = std::max(right, dx);
                    top = std::min(top, dy);
                    bottom = std::max(bottom, dy);
                }
                ShapeRows& rows = t.shapes[static_cast<size_t>(n)][static_cast<size_t>(r)];
                if (cells.empty() || right - left >= 64) continue;
                rows.left = left;
                rows.top = top;
                rows.count = bottom - top + 1;
                firsts[static_cast<size_t>(n)][static_cast<size_t>(r)] = t.bits.size();
                t.bits.resize(t.bits.size() + static_cast<size_t>(rows.count));
                uint64_t* const bits = t.bits.data() + firsts[static_cast<size_t>(n)][static_cast<size_t>(r)];
                for (const AreaOffset& cell : cells) {
                    const auto [dx, dy] = Turned(r, cell);
                    bits[dy - top] |= uint64_t{1} << (dx - left);
                }
            }
        }
        // The vector no longer grows: the rows can point into it.
        for (int32_t n = 0; n <= kAreaShapeCount; ++n) {
            for (int32_t r = 0; r < 4; ++r) {
                ShapeRows& rows = t.shapes[static_cast<size_t>(n)][static_cast<size_t>(r)];
                if (rows.count > 0) rows.rows = t.bits.data() + firsts[static_cast<size_t>(n)][static_cast<size_t>(r)];
            }
        }
        return t;
    }();
    return table.shapes[static_cast<size_t>(longLine ? kAreaShapeCount : index)][static_cast<size_t>(turn & 3)];
}

class CellWriter {
public:
    CellWriter(std::span<MapCellXY> out, int32_t width, int32_t height) : out_(out), width_(width), height_(height) {}
    void Put(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || count_ >= out_.size()) return;
        out_[count_++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    // The cells (x + t x dx, y + t x dy) for t = first..last.
    void PutSteps(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t first, int32_t last) {
        for (int32_t t = first; t <= last; ++t) Put(x + t * dx, y + t * dy);
    }
    // A ring of radius r wholly on the map.
    void PutRing(int32_t x, int32_t y, int32_t r) {
        int32_t sx = x;
        int32_t sy = y - r;
        for (const auto& step : kRingSteps) {
            PutSteps(sx, sy, step[0], step[1], 1, r);
            sx += r * step[0];
            sy += r * step[1];
        }
    }
    int32_t Count() const { return static_cast<int32_t>(count_); }
    static constexpr bool kMarksBands = false;
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    std::span<MapCellXY> out_;
    int32_t width_;
    int32_t height_;
    size_t count_ = 0;
};

// The cells an area walk gives the highlight, written in place past its listed cells and listed at the end; no
// more are taken once they fill the room the highlight had (none when the walk is not highlighted). Each write
// starts while there is room and runs at most MapAreaHighlight::kWriteSlack cells on, so it stays within what the
// highlight keeps for writers. It serves the ring walk as a sink too (which gives only cells on the map).
class HighlightRuns {
public:
    HighlightRuns(MapAreaHighlight& shown, bool highlight, int32_t width, int32_t height)
        : shown_(shown), out_(shown.WritePlace()),
          room_(highlight ? shown.Capacity() - std::min<size_t>(shown.Cells().size(), shown.Capacity()) : 0),
          width_(width), height_(height) {}
    ~HighlightRuns() { shown_.ListWritten(std::min(count_, room_)); }
    HighlightRuns(const HighlightRuns&) = delete;
    HighlightRuns& operator=(const HighlightRuns&) = delete;

    void Put(int32_t x, int32_t y) {
        if (!Taking()) return;
        out_[count_++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
    // The cells (x + t x dx, y + t x dy) for t = first..last: a side of a ring, so at most a side of the map; every
    // one on the map.
    void PutSteps(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t first, int32_t last) {
        static_assert(kMapMaxWidth <= MapAreaHighlight::kWriteSlack);
        if (!Taking()) return;
        const auto n = static_cast<size_t>(std::clamp(last - first + 1, 0, kMapMaxWidth));
        // A cell is stored as the 16-bit word x + 256 y, and its coordinates stay within a byte each along the
        // side, so the words step by dx + 256 dy: one sum a cell, which the compiler does several at a time. A
        // whole side's worth is written whatever n (the words past it are not taken): a loop of one length has no
        // tail to mispredict, and the sides of a wide area's rings are a few cells each.
        MapHighlightCell* const out = out_ + count_;  // through a local: the stores could alias members
        const auto start = static_cast<uint16_t>((x + first * dx) + ((y + first * dy) << 8));
        const auto step = static_cast<uint16_t>(dx + (dy << 8));
        for (size_t i = 0; i < static_cast<size_t>(kMapMaxWidth); ++i) {
            const auto word = static_cast<uint16_t>(start + i * step);
            StoreCellWord(out + i, word);
        }
        count_ += n;
    }
    // A ring of radius r wholly on the map (so r <= kWholeRingMax): its cells from the table, one sum each.
    void PutRing(int32_t x, int32_t y, int32_t r) {
        static_assert(4 * kWholeRingMax <= MapAreaHighlight::kWriteSlack);
        if (!Taking()) return;
        const auto n = static_cast<size_t>(4 * r);
        const uint16_t* const offsets = kWholeRingOffsets.data() + 2 * r * (r - 1);
        MapHighlightCell* const out = out_ + count_;
        const auto centre = static_cast<uint16_t>(x + (y << 8));
        for (size_t i = 0; i < n; ++i) {
            const auto word = static_cast<uint16_t>(centre + offsets[i]);
            StoreCellWord(out + i, word);
        }
        count_ += n;
    }
    // Room for the next n cells (n <= MapAreaHighlight::kWriteSlack), written by the caller, then taken with Commit;
    // only while Taking.
    MapHighlightCell* Reserve() { return out_ + count_; }
    void Commit(size_t n) { count_ += n; }
    bool Taking() const { return count_ < room_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    MapAreaHighlight& shown_;
    MapHighlightCell* out_;  // where the cells go, the first the highlight has not listed
    size_t room_;
    int32_t width_;
    int32_t height_;
    size_t count_ = 0;
};

// A sink of the area walk that marks the cells it is given (and adds each to the highlight until that is full), in
// place of listing the cells and marking the list: the same cells, marks and highlight, in the same order, and as
// many as a list of kAreaCellCapacity would hold. `Marks`: the attack-range marks (AttackMarks) or PlacementMarks.
template <class Marks>
class CellMarker {
public:
    CellMarker(Marks& marked, bool highlight)
        : marked_(marked), width_(std::clamp<int32_t>(GetMapGridUnsettled().width, 0, kMapMaxWidth)),
          height_(std::clamp<int32_t>(GetMapGridUnsettled().height, 0, kMapMaxHeight)),
          shown_(RangeHighlight(), highlight, width_, height_) {}
    ~CellMarker() { MarkRow(); }
    CellMarker(const CellMarker&) = delete;
    CellMarker& operator=(const CellMarker&) = delete;
    static constexpr bool kMarksBands = true;
    // A shape gives its cells row by row: the marks of a row are gathered and set at once.
    void Put(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || count_ >= kAreaCellCapacity) return;
        ++count_;
        if (y != row_) {
            MarkRow();
            row_ = y;
        }
        rowBits_ |= uint64_t{1} << x;
        shown_.Put(x, y);
    }
    // The highlight's cells while it takes any; else null.
    HighlightRuns* Highlight() { return shown_.Taking() ? &shown_ : nullptr; }
    // The cells of a shape turned by kTurn around (x, y), `shape` its rows, when the list has room for them all: the
    // same marks and highlight as Put cell by cell. Most shapes lie partly off the map (near an edge, or a long one
    // from most cells), and a shape turned sideways changes row at every cell, so the marks are set a row at a time
    // from the shape's rows, clipped to the map, and the highlight takes the cells by WriteShapeCells. The count
    // takes every cell, those off the map too: the walk puts nothing after a shape, so it is only ever tested
    // against the room before one. False (nothing done) when the list or the highlight's slack is too small, or the
    // shape has no rows.
    template <int32_t kTurn>
    bool PutShape(std::span<const AreaOffset> cells, const ShapeRows& shape, int32_t x, int32_t y) {
        if (shape.rows == nullptr || count_ + static_cast<int32_t>(cells.size()) > kAreaCellCapacity ||
            cells.size() > MapAreaHighlight::kWriteSlack) {
            return false;
        }
        count_ += static_cast<int32_t>(cells.size());
        const int32_t shift = x + shape.left;  // where bit 0 of a row lands
        const uint64_t onMap = width_ >= 64 ? ~uint64_t{0} : (uint64_t{1} << width_) - 1;
        const int32_t top = y + shape.top;
        for (int32_t i = std::max(0, -top); i < std::min(shape.count, height_ - top); ++i) {
            uint64_t bits = shape.rows[i];
            if (shift >= 0) {
                bits = shift < 64 ? bits << shift : 0;
            } else {
                bits = shift > -64 ? bits >> -shift : 0;
            }
            bits &= onMap;
            if (bits == 0) continue;
            marked_.NoteRows(top + i, top + i);
            marked_.MarkBits(top + i, bits);
        }
        if (shown_.Taking()) {
            shown_.Commit(WriteShapeCells<kTurn>(cells, x, y, static_cast<uint32_t>(width_),
                                                 static_cast<uint32_t>(height_), shown_.Reserve()));
        }
        return true;
    }
    // Marks every cell at a city-block distance of inner + 1..outer from (x, y), row by row: the cells of the
    // rings outer..inner + 1 (only the highlight shows their order). These are distinct cells of the map, so
    // never more than a list holds.
    void PutBand(int32_t x, int32_t y, int32_t inner, int32_t outer) {
        const int32_t top = std::max(y - outer, 0);
        const int32_t bottom = std::min(y + outer, height_ - 1);
        if (top <= bottom) marked_.NoteRows(top, bottom);  // a row that gets no run only costs the clear a look
        for (int32_t row = top; row <= bottom; ++row) {
            const int32_t dy = row < y ? y - row : row - y;
            const int32_t reach = outer - dy;
            const int32_t hole = inner - dy;  // cells within it are too near
            if (hole < 0) {
                PutRun(row, x - reach, x + reach);
            } else {
                PutRun(row, x - reach, x - hole - 1);
                PutRun(row, x + hole + 1, x + reach);
            }
        }
    }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    // Sets the marks gathered for the row.
    void MarkRow() {
        if (rowBits_ == 0) return;
        marked_.NoteRows(row_, row_);
        marked_.MarkBits(row_, rowBits_);
        rowBits_ = 0;
    }
    // The cells first..last of a row, clipped to the map.
    void PutRun(int32_t row, int32_t first, int32_t last) {
        first = std::max(first, 0);
        last = std::min(last, width_ - 1);
        if (first > last) return;
        count_ += last - first + 1;
        marked_.MarkRun(row, first, last);
    }

    Marks& marked_;
    int32_t width_;
    int32_t height_;
    HighlightRuns shown_;
    int32_t count_ = 0;
    int32_t row_ = -1;  // the row whose marks rowBits_ gathers
    uint64_t rowBits_ = 0;
};

// The steps t of 1..r for which start + t x d (d is 1 or -1) lies within 0..length - 1, as {first, last}.
std::pair<int32_t, int32_t> StepsWithin(int32_t start, int32_t d, int32_t length, int32_t r) {
    const int32_t first = d > 0 ? -start : start - (length - 1);
    const int32_t last = d > 0 ? length - 1 - start : start;
    return {std::max(first, 1), std::min(last, r)};
}

// One city-block ring of radius r: from (x, y - r) r steps each toward the west, south, east and north corners.
// Only the steps that land on the map are walked, the others listing nothing (a long reach's rings lie mostly off
// the map); a ring wholly on the map takes every step.
template <class Sink>
void WalkRing(Sink& writer, int32_t x, int32_t y, int32_t r) {
    if (x - r >= 0 && y - r >= 0 && x + r < writer.Width() && y + r < writer.Height()) {
        writer.PutRing(x, y, r);
        return;
    }
    int32_t sx = x;
    int32_t sy = y - r;
    for (const auto& step : kRingSteps) {
        const auto [firstX, lastX] = StepsWithin(sx, step[0], writer.Width(), r);
        const auto [firstY, lastY] = StepsWithin(sy, step[1], writer.Height(), r);
        writer.PutSteps(sx, sy, step[0], step[1], std::max(firstX, firstY), std::min(lastX, lastY));
        sx += r * step[0];
        sy += r * step[1];
    }
}

// The cells of an area, in order, to the sink (which drops those off the map and those past its room).
template <class Sink>
void WalkArea(Sink& writer, int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind,
              int32_t direction, int32_t shape) {
    if (shape != 0) {
        const int32_t index = shape - 1 >= 0 && shape - 1 < kAreaShapeCount ? shape - 1 : 0;
        const std::span<const AreaOffset> cells =
            maxRange == kLongLineRange ? GetLongLineCells() : GetAreaShapeCells(index);
        if constexpr (Sink::kMarksBands) {
            const bool longLine = maxRange == kLongLineRange;
            const auto putTurned = [&]<int32_t kTurn>(std::integral_constant<int32_t, kTurn>) {
                return writer.template PutShape<kTurn>(cells, RowsOfShape(index, longLine, kTurn), x, y);
            };
            bool put = false;
            switch (areaKind == kAreaDirectional ? direction : 1) {
                case 0: put = putTurned(std::integral_constant<int32_t, 0>{}); break;
                case 1: put = putTurned(std::integral_constant<int32_t, 1>{}); break;
                case 2: put = putTurned(std::integral_constant<int32_t, 2>{}); break;
                case 3: put = putTurned(std::integral_constant<int32_t, 3>{}); break;
                default: break;
            }
            if (put) return;
        }
        for (const AreaOffset& cell : cells) {
            if (areaKind != kAreaDirectional) {
                writer.Put(x - cell.l, y + cell.f);
                continue;
            }
            switch (direction) {
                case 0: writer.Put(x - cell.f, y - cell.l); break;
                case 1: writer.Put(x - cell.l, y + cell.f); break;
                case 2: writer.Put(x + cell.f, y + cell.l); break;
                case 3: writer.Put(x + cell.l, y - cell.f); break;
                default: break;
            }
        }
        return;
    }
    const int32_t inner = minRange > 0 ? minRange - 1 : 0;
    if (areaKind == kAreaDisc && inner == 0) writer.Put(x, y);
    // No ring beyond the farthest cell of the map lists anything.
    const int32_t outer = std::min(maxRange, kMapMaxWidth + kMapMaxHeight);
    if constexpr (Sink::kMarksBands) {
        // The marks row by row; the rings walked for the highlight alone, while it takes cells.
        writer.PutBand(x, y, inner, outer);
        if (HighlightRuns* shown = writer.Highlight()) {
            for (int32_t r = outer; r > inner && shown->Taking(); --r) WalkRing(*shown, x, y, r);
        }
    } else {
        for (int32_t r = outer; r > inner; --r) WalkRing(writer, x, y, r);
    }
}

MapCellXY CellOf(const rask::mt::TagDun* tag) { return {tag->State().x, tag->State().y}; }

// Marks the area's cells (attack-range or placement marks) as the area walk lists them.
void MarkArea(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind, int32_t direction,
              int32_t shape, bool placement, bool highlight) {
    if (placement) {
        PlacementMarks marks;
        CellMarker marker(marks, highlight);
        WalkArea(marker, x, y, minRange, maxRange, areaKind, direction, shape);
    } else {
        CellMarker marker(GetAttackMarks(), highlight);
        WalkArea(marker, x, y, minRange, maxRange, areaKind, direction, shape);
    }
}

// A disc of command range around the squad (area kind 2), colour set 2.
void MarkCommandDisc(const rask::mt::TagDun* tag, int32_t radius, bool highlight) {
    if (tag == nullptr) return;
    RangeHighlight().SetColour(kHighlightCommand);
    MarkAreaCells(tag->State().x, tag->State().y, 0, radius, kAreaDisc, 0, 0, highlight, false);
}

int32_t RangeRadius(int32_t bonus) { return bonus > 0 ? bonus + 1 : 1; }

}  // namespace

int32_t GetMapWeaponAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind,
                              int32_t direction, int32_t shape, int32_t width, int32_t height,
                              std::span<MapCellXY> out) {
    CellWriter writer(out, std::clamp(width, 0, kMapMaxWidth), std::clamp(height, 0, kMapMaxHeight));
    WalkArea(writer, x, y, minRange, maxRange, areaKind, direction, shape);
    return writer.Count();
}

std::span<const uint64_t, kMapMaxHeight> AttackMarkRows() { return GetAttackMarks().Rows(); }

void ClearAreaMarks(bool placement) {
    GetAttackMarks().Clear();
    if (placement) g_placementMarked.Clear(GetMapGridUnsettled(), &MapCell::placementMark);
    RangeHighlight().Clear();
}

namespace {

// Marks the listed cells that lie on the map; each listed cell is highlighted until the highlight is full.
template <class Marks>
void MarkCells(std::span<const MapCellXY> cells, bool highlight, Marks& marked) {
    const MapGrid& grid = GetMapGridUnsettled();
    MapAreaHighlight& shown = RangeHighlight();
    for (const MapCellXY& cell : cells) {
        if (grid.Contains(cell.x, cell.y)) marked.Mark(cell.x, cell.y);
        if (highlight && shown.AddCell(cell.x, cell.y) < 0) highlight = false;
    }
}

}  // namespace

void MarkCellsAttackRange(std::span<const MapCellXY> cells, bool highlight) {
    MarkCells(cells, highlight, GetAttackMarks());
}

void MarkCellsPlacement(std::span<const MapCellXY> cells, bool highlight) {
    PlacementMarks marks;
    MarkCells(cells, highlight, marks);
}

void MarkAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind, int32_t direction,
                   int32_t shape, bool highlight, bool placement) {
    ClearAreaMarks(placement);
    if (areaKind == kAreaDirectional && direction == -1) {
        for (int32_t d = 0; d < 4; ++d) MarkArea(x, y, minRange, maxRange, areaKind, d, shape, placement, highlight);
        return;
    }
    MarkArea(x, y, minRange, maxRange, areaKind, direction, shape, placement, highlight);
}

void BuildWeaponRangeCells(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                           const MapWeaponPoint* point, bool highlight) {
    if (tag == nullptr || slot < 0 || slot >= kWeaponSlotCount) return;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    const WeaponRecord* weapon = table != nullptr ? table->weapons[slot] : nullptr;
    if (!IsWeaponPresent(unit, weapon)) {
        ClearAreaMarks(false);
        return;
    }
    MarkWeaponRangeCells(tag, weapon, GetWeaponMinRange(unit, weapon, kWeaponSourceAll),
                         GetWeaponMaxRange(unit, weapon, kWeaponSourceAll), point, highlight);
}

void MarkWeaponRangeCells(rask::mt::TagDun* tag, const WeaponRecord* weapon, int32_t minRange, int32_t maxRange,
                          const MapWeaponPoint* point, bool highlight) {
    const MapCellXY at = CellOf(tag);
    RangeHighlight().SetColour(kHighlightWeapon);
    switch (weapon->mapWeaponKind) {
        case 1:
            ClearAreaMarks(false);
            MarkArea(at.x, at.y, minRange, maxRange, kAreaAroundUser, 0, weapon->areaShape, false, highlight);
            break;
        case 2: {
            const int32_t radius = weapon->pointRadius;
            if (point != nullptr && !point->placed) {
                MarkAreaCells(at.x, at.y, minRange, maxRange, kAreaDisc, 0, 0, highlight, true);
            } else if (point != nullptr) {
                RangeHighlight().SetColour(kHighlightPoint);
                ClearAreaMarks(false);
                MarkArea(point->x, point->y, 0, radius, kAreaDisc, 0, 0, false, highlight);
            } else {
                ClearAreaMarks(false);
                const int32_t inner = minRange > radius ? minRange - radius : 0;
                MarkArea(at.x, at.y, inner, maxRange + radius, kAreaDisc, 0, 0, false, highlight);
            }
            break;
        }
        case 4:
            MarkAreaCells(at.x, at.y, minRange, maxRange, kAreaDirectional, point != nullptr ? point->direction : -1,
                          weapon->areaShape, highlight, false);
            break;
        default:
            ClearAreaMarks(false);
            MarkArea(at.x, at.y, minRange, maxRange, kAreaRings, 0, 0, false, highlight);
            break;
    }
}

void MarkSupplyRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, RangeRadius(GetUnitSupplyRangeBonus(unit, tag)), highlight);
}

void MarkRepairRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, RangeRadius(GetUnitRepairRangeBonus(unit, tag)), highlight);
}

void MarkAdjacentCells(rask::mt::TagDun* tag, bool highlight) {
    if (tag == nullptr) return;
    RangeHighlight().SetColour(kHighlightCommand);
    MarkAreaCells(tag->State().x, tag->State().y, 1, 1, kAreaRings, 0, 0, highlight, false);
}

void MarkAdjacentCellsWithCentre(rask::mt::TagDun* tag, bool highlight) { MarkCommandDisc(tag, 1, highlight); }

void MarkPartUseRange(rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, GetSpecialPilotSupportRange(tag), highlight);
}

void MarkExOrderRange(rask::mt::TagDun* tag, int32_t order, bool highlight) {
    if (order < 0 || order > 3) return;
    MarkCommandDisc(tag, GetExOrderRange(order), highlight);
}
