// The 37 area shapes of the map weapons and the long line, as rows of lateral offsets per forward distance, and the
// cell offsets they expand to. Shape cells are stored row by row (rising f), each row by rising l.
#pragma once
#include <array>
#include <cstdint>
#include <span>

struct AreaOffset {
    int8_t l;  // lateral
    int8_t f;  // forward
};

// One row run: at forward distance f, the lateral offsets from..to in steps of `step`.
struct AreaRun {
    int8_t f;
    int8_t from;
    int8_t to;
    int8_t step;
};

// A shape: explicit runs, a city-block ring (radii a..b) or a city-block disc of radius b without the origin.
struct AreaShapeSpec {
    enum class Form : uint8_t { Runs, Ring, Disc };
    Form form;
    uint8_t a;
    uint8_t b;
    const AreaRun* runs;
    uint8_t runCount;
};

inline constexpr int32_t kAreaShapeCount = 37;
inline constexpr int32_t kLongLineCellCount = 71;
// The maximum range that selects the long line whatever the shape.
inline constexpr int32_t kLongLineRange = 90;

// The cell counts of shapes 1..37.
inline constexpr std::array<int32_t, kAreaShapeCount> AreaShapeCellCounts = {
    18, 12, 108, 8, 22, 60, 14, 12, 16, 56, 25, 12, 15, 19, 92, 19, 25, 15, 33,
    8,  16, 27,  30, 38, 112, 21, 120, 36, 23, 51, 11, 60, 60, 14, 35, 84, 37,
};

// The offsets of shape s (0-based, 0..36), and of the long line.
std::span<const AreaOffset> GetAreaShapeCells(int32_t shapeIndex);
std::span<const AreaOffset> GetLongLineCells();
