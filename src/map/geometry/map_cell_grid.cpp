// The cell grid of the current map: loading the cell file, heights, terrain classes and names, the occupancy and
// low-terrain bits.
#include <cstdio>
#include <string>

#include "app/files/file_loader.h"
#include "base/fatal_error.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "data/squads/units_on_map.h"
#include "graphics/model/model_section_reader.h"
#include "map/geometry/map_geometry.h"
#include "rules/providers/map_cell_reward.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "platform/os/log_sink.h"
#include "rules/squad_queries.h"
#include "rules/squads/terrain_tables.h"
#include "map/providers/enemy_pieces.h"
#include "data/providers/sys_text.h"

namespace {

// The system-text key whose line n is the name of terrain name index n (line 0: the inaccessible terrain).
constexpr const char* kTerrainNamesKey = "BTKW_TERRAIN_NAMES";

// Rebuilds the occupied bit from nothing: it is cleared on the whole grid, then set under the
// squads on the map and the pieces. The result is a snapshot, so it has to be rebuilt after a
// squad or piece moves.
void MarkOccupied(int32_t side, bool anySide) {
    MapGrid& grid = GetMapGrid();
    for (MapCell& cell : grid.cells) cell.flags = static_cast<uint8_t>(cell.flags & ~kCellOccupied);
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& state = tag->State();
        if (state.onMap == 0) continue;
        // The lowest two bits of a side are ignored: sides 5 and 6 differ only there, so the squad
        // is skipped, while 5 and 8 differ above them and the cell is marked.
        if (!anySide && ((state.side ^ side) & 0xFC) == 0) continue;
        if (MapCell* cell = grid.At(state.x, state.y); cell != nullptr) cell->flags |= kCellOccupied;
    }
    // A piece's side counts as a squad's would.
    for (const EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) {
        if (!anySide && ((piece->side ^ side) & 0xFC) == 0) continue;
        if (MapCell* cell = grid.At(piece->x, piece->y); cell != nullptr) cell->flags |= kCellOccupied;
    }
}

}  // namespace

void LoadMapCellGrid(int32_t mapNumber) {
    char name[64];
    std::snprintf(name, sizeof name, "MapTop/map%03d/atm_%03d.bin", mapNumber, mapNumber);
    LoadResult result;
    if (LoadFileByName(sce::SampleUtil::Graphics::Collada::kModelArchivePath, name, &result) != 0 || result.buffer == nullptr) {
        FatalError("%s", kLoadErrorMessage);
    }
    MapCellFileView file;
    std::string why;
    const bool read = ReadMapCellFile({result.buffer, result.size}, file, &why);
    // The view points into result.buffer, so it must be applied before the buffer is freed. A
    // refused file never reaches the grid; its reason lives in a separate string and can still be
    // logged after the release.
    if (read) ApplyMapCellFile(file);
    FreeLoadResult(&result);
    if (!read) {
        plat::os::LogError("%s: %s", name, why.c_str());
        FatalError("%s", kLoadErrorMessage);
    }
}

// Expects a view that ReadMapCellFile accepted: the cell pointer and the terrain index are used
// below without a check. The grid is sized and the entries are copied first, because the cell loop
// needs both.
void ApplyMapCellFile(const MapCellFileView& file) {
    MapPhaseContext& context = GetMapPhaseContext();
    ResetMapCellGrid(file.width, file.height);
    context.terrainEntries.resize(static_cast<size_t>(file.TerrainCount()));
    for (int32_t n = 0; n < file.TerrainCount(); ++n) context.terrainEntries[static_cast<size_t>(n)] = file.Terrain(n);
    bool space = false;
    bool other = false;
    for (int32_t y = 0; y < file.height; ++y) {
        for (int32_t x = 0; x < file.width; ++x) {
            // Cells lie row by row: at width 20, cell (3, 2) is number 43.
            const size_t i = static_cast<size_t>(y * file.width + x);
            MapCell& cell = *context.grid.At(x, y);
            cell.terrainRow = file.indices[i];
            cell.terrainType = context.terrainEntries[file.indices[i]].type;
            cell.height = static_cast<int8_t>(file.heights[i]);
            (GetCellTerrainValue(x, y) == 2 ? space : other) = true;
        }
    }
    // True only when at least one cell has terrain value 2 and at least one has another value.
    context.mixedTerrain = space && other;
}

float GetCellHeight(int32_t x, int32_t y) {
    const MapCell* cell = GetMapGrid().At(x, y);
    // Heights are signed quarter units: a file byte of 0xFC is stored as -4 and gives -1.0.
    // Without a cell the height is 0, which looks the same as level ground.
    return cell != nullptr ? static_cast<float>(cell->height) * 0.25f : 0.0f;
}

float GetMapCellHeight(int32_t x, int32_t y) { return GetCellHeight(x, y); }

void GetMapCellWorldPosition(int32_t x, int32_t y, float& outX, float& outHeight, float& outZ) {
    outX = static_cast<float>(x) * 0.5f;
    outHeight = GetCellHeight(x, y);
    outZ = static_cast<float>(y) * 0.5f;
}

// The bit is derived from terrainType and is both set and cleared here, so call this again after
// terrain types change; ApplyMapCellFile writes the types without calling it.
void RefreshLowTerrainBits() {
    MapGrid& grid = GetMapGrid();
    for (MapCell& cell : grid.cells) {
        cell.flags = static_cast<uint8_t>(cell.terrainType <= kLowTerrainTypeMax ? cell.flags | kCellLowTerrain
                                                                                 : cell.flags & ~kCellLowTerrain);
    }
}

// The side 0 is a filler, since anySide skips the comparison. Both variants write the same bit, so
// the later call replaces the result of the earlier one.
void MarkOccupiedCells() { MarkOccupied(0, true); }
void MarkOccupiedCellsForSide(int32_t side) { MarkOccupied(side, false); }

// The result is never null: a negative index or a missing text gives an empty string.
const char* GetTerrainName(int32_t n) {
    const char* name = n >= 0 ? GetSysText(kTerrainNamesKey, n) : nullptr;
    return name != nullptr ? name : "";
}

bool MapHasMixedTerrain() { return GetMapPhaseContext().mixedTerrain; }

// The pointer leads into the context's vector, so do not keep it across ApplyMapCellFile, which
// resizes and overwrites the entries. An n outside the table gives null.
const TerrainEntry* GetMapTerrainEntry(int32_t n) {
    const std::vector<TerrainEntry>& entries = GetMapPhaseContext().terrainEntries;
    return n >= 0 && static_cast<size_t>(n) < entries.size() ? &entries[static_cast<size_t>(n)] : nullptr;
}

int32_t GetMapCellTerrainClass(int32_t x, int32_t y) { return GetCellTerrainValue(x, y); }

// A result of 0 can mean either no such cell or a cell whose reward is 0.
uint16_t GetMapCellRewardValue(int32_t x, int32_t y) {
    const MapCell* cell = GetMapGrid().At(x, y);
    return cell != nullptr ? cell->reward : 0;
}
