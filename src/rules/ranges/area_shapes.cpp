// The area shapes expanded at compile time from their rows.
#include "rules/ranges/area_shapes.h"

#include <algorithm>
#include <cstddef>

namespace {

using Form = AreaShapeSpec::Form;

// Works out the cell offsets of the area shapes and of the long line during compilation, so that a
// lookup at run time only slices a finished table. Small helpers compose rows into run arrays,
// kShapes gives each shape its runs, ring or disc, and Expand turns such a description into cells.
// Expand is used without a buffer to count cells, which sizes the flat array, and then with one to
// fill it while the start of each shape is noted. A static assertion compares the counts with the
// header's table, so the rows and that table must change together.
constexpr AreaRun R(int f, int from, int to, int step = 1) {
    return {static_cast<int8_t>(f), static_cast<int8_t>(from), static_cast<int8_t>(to), static_cast<int8_t>(step)};
}

// Rows f = a..b, each with the same lateral run.
template <int A, int B>
constexpr std::array<AreaRun, B - A + 1> Rows(int from, int to, int step = 1) {
    // A must not exceed B, since the size is B - A + 1. Rows<3, 5>(-1, 1) gives three runs, at f =
    // 3, 4 and 5, of three cells each.
    std::array<AreaRun, B - A + 1> out{};
    for (int f = A; f <= B; ++f) out[static_cast<size_t>(f - A)] = R(f, from, to, step);
    return out;
}

template <size_t... N>
constexpr auto Join(const std::array<AreaRun, N>&... parts) {
    std::array<AreaRun, (N + ...)> out{};
    // The comma fold runs left to right, so i has already moved past one part when the next is
    // copied: in kShape2 the parts of 2, 3 and 1 runs land at 0, 2 and 5.
    size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N), ...);
    return out;
}

template <class... Runs>
constexpr std::array<AreaRun, sizeof...(Runs)> List(Runs... runs) {
    return {runs...};
}

// A step of 2 leaves gaps: the last run covers -2, 0 and 2, so the shape has 5 * 3 + 3 = 18 cells.
constexpr auto kShape1 = Join(Rows<1, 5>(-1, 1), List(R(6, -2, 2, 2)));
constexpr auto kShape2 = Join(Rows<1, 2>(0, 0), Rows<3, 5>(-1, 1), List(R(6, 0, 0)));
constexpr auto kShape4 = Rows<1, 4>(-1, 0);
constexpr auto kShape5 = Join(Rows<1, 7>(-1, 1), List(R(8, 0, 0)));
constexpr auto kShape7 = Join(Rows<1, 5>(0, 0), Rows<6, 8>(-1, 1));
constexpr auto kShape8 = Join(Rows<1, 3>(-1, 1), List(R(4, -2, 2, 2)));
constexpr auto kShape9 = Join(List(R(1, 0, 0)), Rows<2, 6>(-1, 1));
// Row 0 is split around offset 0 because Expand drops the origin only for rings and discs, not for
// runs. A step as wide as the run, as in the first row, yields just its two ends.
constexpr auto kShape10 = List(R(-4, -2, 2, 4), R(-3, -3, 3), R(-2, -4, 4), R(-1, -3, 3), R(0, -3, -1), R(0, 1, 3),
                               R(1, -3, 3), R(2, -4, 4), R(3, -3, 3), R(4, -2, 2, 4));
constexpr auto kShape11 =
    List(R(2, 0, 0), R(3, -1, 1), R(4, -2, 2), R(5, -3, 3), R(6, -2, 2), R(7, -1, 1), R(8, 0, 0));
constexpr auto kShape13 = Join(List(R(1, 0, 0)), Rows<2, 8>(0, 1));
constexpr auto kShape14 = Join(List(R(1, 0, 0)), Rows<2, 7>(-1, 1));
// Several runs may share one f. They stand by rising offset because Expand keeps the given order
// and the cells must come out sorted within a row.
constexpr auto kShape15 = List(R(-6, 0, 0), R(-5, -3, -3), R(-5, -1, 1), R(-5, 3, 3), R(-4, -2, 2), R(-3, -5, -5),
                               R(-3, -3, 3), R(-3, 5, 5), R(-2, -4, 4), R(-1, -5, 5), R(0, -6, -1), R(0, 1, 6),
                               R(1, -5, 5), R(2, -4, 4), R(3, -5, -5), R(3, -3, 3), R(3, 5, 5), R(4, -2, 2),
                               R(5, -3, -3), R(5, -1, 1), R(5, 3, 3), R(6, 0, 0));
constexpr auto kShape17 =
    List(R(5, 0, 0), R(6, -1, 1), R(7, -2, 2), R(8, -3, 3), R(9, -2, 2), R(10, -1, 1), R(11, 0, 0));
constexpr auto kShape18 = Join(Rows<1, 2>(-1, 1), Rows<3, 4>(-2, 2, 2), Rows<5, 7>(0, 0));
constexpr auto kShape19 = List(R(1, -2, 2), R(2, -3, -2), R(2, 0, 0), R(2, 2, 3), R(3, -3, 3), R(4, -4, -3),
                               R(4, -1, 1), R(4, 3, 4), R(5, -4, 4, 2), R(6, -4, -4), R(6, -1, 1, 2), R(6, 4, 4));
constexpr auto kShape20 = Join(Rows<1, 2>(0, 0), Rows<3, 4>(-1, 1));
constexpr auto kShape21 = Join(Rows<1, 2>(-1, 1), Rows<3, 4>(-2, 2));
constexpr auto kShape22 = Join(Rows<1, 4>(-1, 1), Rows<5, 7>(-2, 2));
constexpr auto kShape23 = Join(Rows<1, 2>(-1, 1), List(R(3, -2, 2)), Rows<4, 5>(-3, 3), List(R(6, -4, 4, 2)));
constexpr auto kShape24 =
    Join(List(R(1, -1, 1), R(2, -2, 2), R(3, -3, 3)), Rows<4, 5>(-4, 4), List(R(6, -4, 4, 2)));
constexpr auto kShape26 = Join(List(R(3, -1, 1)), Rows<4, 6>(-2, 2), List(R(7, -1, 1)));
constexpr auto kShape27 = Rows<1, 40>(-1, 1);
constexpr auto kShape28 = Rows<1, 12>(-1, 1);
constexpr auto kShape29 = Join(Rows<1, 2>(-1, 1, 2), List(R(3, -2, -1), R(3, 1, 2)), Rows<4, 6>(-2, 2));
constexpr auto kShape30 = Join(List(R(1, -1, 1, 2), R(2, -3, -1), R(2, 1, 3), R(3, -3, -1), R(3, 1, 3)),
                               Rows<4, 6>(-4, 4), List(R(7, -4, -1), R(7, 1, 4), R(8, -4, 4, 8)));
constexpr auto kShape31 = Join(List(R(1, 0, 0)), Rows<2, 3>(-1, 1), Rows<4, 7>(0, 0));
constexpr auto kShape34 = Rows<1, 7>(-1, 1, 2);
constexpr auto kShape35 = Join(List(R(1, -1, 1)), Rows<2, 3>(-2, 2), Rows<4, 5>(-3, 3),
                               List(R(6, -3, -3), R(6, -1, 1), R(6, 3, 3), R(7, -1, 1)));
constexpr auto kShape37 = Join(Rows<1, 4>(-1, 1), Rows<5, 9>(-2, 2));

template <size_t N>
constexpr AreaShapeSpec Runs(const std::array<AreaRun, N>& runs) {
    // Only a pointer is stored, so the run array must outlive the spec, as the namespace-scope
    // constants do. The 8-bit count limits a shape to 255 runs.
    return {Form::Runs, 0, 0, runs.data(), static_cast<uint8_t>(N)};
}
constexpr AreaShapeSpec Ring(int a, int b) { return {Form::Ring, static_cast<uint8_t>(a), static_cast<uint8_t>(b), nullptr, 0}; }
// Inner radius 1 lets a disc pass through the ring's distance test without its origin; radius 5
// gives 2 * 5 * 6 = 60 cells.
constexpr AreaShapeSpec Disc(int r) { return {Form::Disc, 1, static_cast<uint8_t>(r), nullptr, 0}; }

// An entry's position is its shape number minus one, so inserting one would shift the later
// shapes. Shape 12 reuses kShape2 and shape 16 reuses kShape14.
constexpr std::array<AreaShapeSpec, kAreaShapeCount> kShapes = {
    Runs(kShape1),  Runs(kShape2),  Ring(2, 7),     Runs(kShape4),  Runs(kShape5),  Disc(5),        Runs(kShape7),
    Runs(kShape8),  Runs(kShape9),  Runs(kShape10), Runs(kShape11), Runs(kShape2),  Runs(kShape13), Runs(kShape14),
    Runs(kShape15), Runs(kShape14), Runs(kShape17), Runs(kShape18), Runs(kShape19), Runs(kShape20), Runs(kShape21),
    Runs(kShape22), Runs(kShape23), Runs(kShape24), Disc(7),        Runs(kShape26), Runs(kShape27), Runs(kShape28),
    Runs(kShape29), Runs(kShape30), Runs(kShape31), Disc(5),        Disc(5),        Runs(kShape34), Runs(kShape35),
    Disc(6),        Runs(kShape37),
};

// std::abs cannot be used in constant expressions before C++23.
constexpr int Abs(int v) { return v < 0 ? -v : v; }

// Expands a shape into `out` (when given) and answers the number of cells.
constexpr int Expand(const AreaShapeSpec& shape, AreaOffset* out) {
    int n = 0;
    // Cells are counted with or without a buffer, so the sizing pass and the filling pass agree on
    // the number.
    auto put = [&](int l, int f) {
        if (out != nullptr) out[n] = {static_cast<int8_t>(l), static_cast<int8_t>(f)};
        ++n;
    };
    if (shape.form == Form::Runs) {
        for (int i = 0; i < shape.runCount; ++i) {
            const AreaRun& run = shape.runs[i];
            // The step must be positive, or the loop would not advance towards run.to.
            for (int l = run.from; l <= run.to; l += run.step) put(l, run.f);
        }
        return n;
    }
    const int r = shape.b;
    for (int f = -r; f <= r; ++f) {
        for (int l = -r; l <= r; ++l) {
            const int d = Abs(f) + Abs(l);
            // For Ring(2, 7), l = 1 at f = 0 has distance 1 and is dropped, while l = -4 at f = 3
            // has distance 7 and is kept.
            if (d >= shape.a && d <= r && d > 0) put(l, f);
        }
    }
    return n;
}

constexpr int TotalCells() {
    int total = 0;
    for (const AreaShapeSpec& shape : kShapes) total += Expand(shape, nullptr);
    return total;
}

constexpr bool CountsMatch() {
    for (int s = 0; s < kAreaShapeCount; ++s) {
        if (Expand(kShapes[static_cast<size_t>(s)], nullptr) != AreaShapeCellCounts[static_cast<size_t>(s)]) return false;
    }
    return true;
}
static_assert(CountsMatch(), "every shape expands to its cell count");

struct ExpandedShapes {
    std::array<AreaOffset, TotalCells()> cells{};
    std::array<int, kAreaShapeCount + 1> starts{};
};

constexpr ExpandedShapes ExpandAll() {
    ExpandedShapes out{};
    int at = 0;
    for (int s = 0; s < kAreaShapeCount; ++s) {
        out.starts[static_cast<size_t>(s)] = at;
        // Shape 1 starts at 0 and adds 18 cells, shape 2 starts at 18 and adds 12, so shape 3
        // starts at 30.
        at += Expand(kShapes[static_cast<size_t>(s)], out.cells.data() + at);
    }
    // The extra start closes the last shape, so its end is read like that of the others.
    out.starts[kAreaShapeCount] = at;
    return out;
}

constexpr ExpandedShapes kExpanded = ExpandAll();

constexpr std::array<AreaOffset, kLongLineCellCount> LongLine() {
    std::array<AreaOffset, kLongLineCellCount> out{};
    size_t n = 0;
    // The side cells of rows 1 to 12 come first, then the centre column, so this list is not in
    // row order. The loops must fill the array exactly: 12 * 2 + 47 = 71.
    for (int f = 1; f <= 12; ++f) {
        out[n++] = {-1, static_cast<int8_t>(f)};
        out[n++] = {1, static_cast<int8_t>(f)};
    }
    for (int f = 1; f <= 47; ++f) out[n++] = {0, static_cast<int8_t>(f)};
    return out;
}

constexpr std::array<AreaOffset, kLongLineCellCount> kLongLine = LongLine();

}  // namespace

std::span<const AreaOffset> GetAreaShapeCells(int32_t shapeIndex) {
    if (shapeIndex < 0 || shapeIndex >= kAreaShapeCount) return {};
    // Index 1 (shape 2) reads the starts 18 and 30 and so gets 12 cells. The span points into
    // static data and stays valid.
    const auto begin = static_cast<size_t>(kExpanded.starts[static_cast<size_t>(shapeIndex)]);
    const auto end = static_cast<size_t>(kExpanded.starts[static_cast<size_t>(shapeIndex) + 1]);
    return std::span<const AreaOffset>(kExpanded.cells).subspan(begin, end - begin);
}

std::span<const AreaOffset> GetLongLineCells() { return kLongLine; }
