// Reading the cell file: nothing of the header is trusted.
#include "map/geometry/map_cell_file.h"

#include <cstring>

#include "base/byte_reader.h"
#include "data/onmap/map_grid.h"

namespace {

// Turns the bytes of a cell file into a view that points into them without copying, so the bytes
// must outlive the view. ReadMapCellFile checks the header's numbers before it cuts any span and
// the terrain indices afterwards; each refusal passes through Refuse and leaves the view empty.
// Terrain then copies single entries out of the table.
bool Refuse(std::string* why, const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
}

}  // namespace

// An n outside the table gives an entry of zeros. The name index is read again as little-endian,
// so it does not depend on the byte order of the machine.
TerrainEntry MapCellFileView::Terrain(int32_t n) const {
    TerrainEntry entry{};
    if (n >= 0 && n < TerrainCount()) {
        std::memcpy(&entry, terrain.data() + static_cast<std::size_t>(n) * kTerrainEntrySize, sizeof entry);
        entry.nameIndex = LoadLe32(terrain.data() + static_cast<std::size_t>(n) * kTerrainEntrySize + 28);
    }
    return entry;
}

bool ReadMapCellFile(std::span<const uint8_t> bytes, MapCellFileView& view, std::string* why) {
    view = MapCellFileView{};
    if (bytes.size() < kMapCellFileHeaderSize) return Refuse(why, "shorter than its 48-byte header");
    // Words are read as signed, so a value of 0x80000000 or more turns negative and fails the
    // range checks below.
    const auto word = [&](std::size_t offset) { return static_cast<int32_t>(LoadLe32(bytes.data() + offset)); };
    const int32_t width = word(0);
    const int32_t height = word(4);
    const int32_t base = word(20);
    const int32_t terrainSize = word(24);
    const int32_t heightOffset = word(28);
    if (width < 1 || width > kMapMaxWidth || height < 1 || height > kMapMaxHeight) {
        return Refuse(why, "width or height outside 1..64");
    }
    const int64_t cells = int64_t{width} * height;
    if (cells > kMapCellLimit) return Refuse(why, "more than 1024 cells");
    if (base < 0 || terrainSize < 0 || heightOffset < 0) return Refuse(why, "a negative offset or size");
    if (terrainSize % static_cast<int32_t>(kTerrainEntrySize) != 0) {
        return Refuse(why, "terrain table size not a multiple of 32");
    }
    const auto size = static_cast<int64_t>(bytes.size());
    if (int64_t{48} + terrainSize > size) return Refuse(why, "terrain table past the end");
    // The sums are 64-bit because three large 32-bit values could overflow. With base 48, a table
    // of 64 bytes, height offset 100 and 10 x 10 cells, the indices start at 112, the heights at
    // 212, and the file needs 312 bytes.
    const int64_t indexAt = int64_t{base} + terrainSize;
    const int64_t heightAt = indexAt + heightOffset;
    if (indexAt + cells > size) return Refuse(why, "cell index array past the end");
    if (heightAt + cells > size) return Refuse(why, "height array past the end");

    view.width = static_cast<uint16_t>(width);
    view.height = static_cast<uint16_t>(height);
    view.terrain = bytes.subspan(kMapCellFileHeaderSize, static_cast<std::size_t>(terrainSize));
    view.indices = bytes.subspan(static_cast<std::size_t>(indexAt), static_cast<std::size_t>(cells));
    view.heights = bytes.subspan(static_cast<std::size_t>(heightAt), static_cast<std::size_t>(cells));
    const int32_t entries = view.TerrainCount();
    for (const uint8_t index : view.indices) {
        if (index >= entries) {
            // The spans are already set here, so they must be cleared again to keep a refused file
            // from leaving a usable view.
            view = MapCellFileView{};
            return Refuse(why, "a cell names a terrain entry the table lacks");
        }
    }
    return true;
}
