// The cell file reader on arbitrary bytes: an accepted file has 1..64 columns and rows and at most 1024 cells, its
// spans lie inside the file, and every cell names one of its terrain entries; filling the grid from it stays inside
// the grid.
#include "map/geometry/map_cell_file.h"
#include "map/geometry/map_geometry.h"
#include "data/onmap/map_grid.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    MapCellFileView view;
    if (!ReadMapCellFile(bytes, view)) return 0;
    const auto inside = [&](std::span<const uint8_t> s) {
        if (s.empty()) return;
        if (s.data() < data || s.data() + s.size() > data + size) __builtin_trap();
    };
    inside(view.terrain);
    inside(view.indices);
    inside(view.heights);
    if (view.width < 1 || view.width > 64 || view.height < 1 || view.height > 64) __builtin_trap();
    if (view.width * view.height > kMapCellLimit) __builtin_trap();
    if (view.indices.size() != static_cast<size_t>(view.width * view.height)) __builtin_trap();
    for (uint8_t index : view.indices) {
        if (index >= view.TerrainCount()) __builtin_trap();
    }
    ApplyMapCellFile(view);
    for (int32_t y = 0; y < view.height; ++y) {
        for (int32_t x = 0; x < view.width; ++x) (void)GetCellHeight(x, y);
    }
    return 0;
}
