// The movement search set up for a squad, and the range results: the cells' movement fields, the highlights, the
// bounds tables and the stored list.
#include "map/movement/move_range.h"

#include <algorithm>
#include <array>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/windows/unit_states.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "data/onmap/map_grid.h"
#include "data/providers/map_layers.h"
#include "map/movement_layer.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_tension.h"
#include "rules/squads/terrain_move_costs.h"
#include "data/event_running.h"
#include "data/providers/placement_search.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Also the price of one movement point (kRangeCostPerPoint), so a move range of 5 gives a budget
// of 50 and crosses five flat cells.
constexpr int32_t kFlatMoveCost = 10;
// The scale keeps terrain ahead of crowding: the surcharges below add at most 15 + 4 * 2 + 4 * 1 =
// 27 to a cell, less than the 100 that one point of terrain cost is worth.
constexpr int32_t kRouteCostScale = 100;
constexpr int32_t kRouteCarrierOnCell = 15;
constexpr int32_t kRouteSquadOnCell = 10;
constexpr int32_t kRouteCarrierBeside = 2;
constexpr int32_t kRouteCarrierDiagonal = 1;
constexpr int32_t kRangeCostPerPoint = 10;
constexpr int32_t kRouteBudget = 1000000;
constexpr int16_t kRouteEnergyBudget = 1024;
constexpr int32_t kNoUnitEnergyBudget = 10000;
constexpr uint8_t kSearchComputerControlled = 0x01;
// The part byte 114 value that marks the speed-up part.
constexpr size_t kSpeedUpPartEntry = 2;
constexpr int32_t kSpeedModeNone = 0;
constexpr int32_t kSpeedModeDash = 1;
constexpr int32_t kSpeedModeParts = 2;
// An empty span is (127, -1): the first stop cell, with a coordinate of 0..63, lowers the minimum
// and raises the maximum at once, and a minimum above the maximum tells that nothing was added.
constexpr int8_t kBoundsEmptyMin = 127;
constexpr int8_t kBoundsEmptyMax = -1;

// What the three cell functions of a search read: the squad, its speed mode, its layer value (0..3), whether the map
// mixes class-2 terrain with other terrain, the mode, the movement type and the request bits.
struct MoveSearchSetUp {
    TagDun* tag = nullptr;
    int32_t speedMode = kSpeedModeNone;
    int32_t layer = 1;
    bool layerMode = false;
    bool routeMode = false;
    int32_t moveType = 0;
    int32_t side = 0;
    // The bits the search obeys: the caller's three permitted ones plus those that follow from
    // speed mode, layer and movement type.
    uint32_t request = 0;
};

// The set-up of the search that runs (one at a time).
MoveSearchSetUp g_setUp;
MoveRangeBounds g_bounds{};
std::array<MoveRangeListCell, kStoredMoveCellCapacity> g_storedCells{};
int32_t g_storedCount = 0;

// The context must be the MoveSearchSetUp that RunSquadMoveSearch put into the grid; the cast
// checks nothing.
const MoveSearchSetUp& SetUpOf(const void* context) { return *static_cast<const MoveSearchSetUp*>(context); }

// Off the map the answer is 1, so such a cell counts neither as water (0) nor as class 2.
int32_t TerrainClassAt(int32_t x, int32_t y) {
    const TerrainRow* row = GetCellTerrainRecord(x, y);
    return row != nullptr ? row->terrainClass : 1;
}

bool CarrierOn(int32_t x, int32_t y) {
    const TagDun* other = GetUnitGridTag(x, y);
    return other != nullptr && rask::mt::IsTagCarrier(other);
}

// Picks the price by speed mode and layer first; only a search that gets past both early returns
// can have route pricing. A route cell with table entry 10, a squad on it and a carrier to its
// left costs 10 * 100 + 10 + 2 = 1012.
int32_t SearchCost(int32_t x, int32_t y, const void* context) {
    const MoveSearchSetUp& setUp = SetUpOf(context);
    if (setUp.speedMode != kSpeedModeNone || setUp.layer == 3) return kFlatMoveCost;
    const MapCell* cell = GetMapGrid().At(x, y);
    const int32_t entry = cell != nullptr ? GetTerrainMoveCost(cell->terrainType, setUp.moveType) : 0;
    // On layer 0 the terrain table counts only over class 2; all other cells cost the flat 10.
    if (setUp.layer == 0) return TerrainClassAt(x, y) == 2 ? entry : kFlatMoveCost;
    // With mixed terrain a table entry of 0 becomes the flat cost, so the cell is not free to
    // walk. Without it the 0 stays, and on layer 1 kMoveRequestTableEntry closes the cell in
    // SearchPass.
    const int32_t base = entry == 0 && setUp.layerMode ? kFlatMoveCost : entry;
    if (!setUp.routeMode) return base;
    int32_t cost = base * kRouteCostScale;
    if (const TagDun* other = GetUnitGridTag(x, y); other != nullptr) {
        cost += rask::mt::IsTagCarrier(other) ? kRouteCarrierOnCell : kRouteSquadOnCell;
    }
    for (int32_t d = 0; d < 4; ++d) {
        if (CarrierOn(x + kMoveStepX[d], y + kMoveStepY[d])) cost += kRouteCarrierBeside;
    }
    for (const int32_t dx : {-1, 1}) {
        for (const int32_t dy : {-1, 1}) {
            if (CarrierOn(x + dx, y + dy)) cost += kRouteCarrierDiagonal;
        }
    }
    return cost;
}

// Gathers the cell's bits from terrain flags, occupants, script reservations and the request.
// Blocked and no-stop are separate: a cell can be open to walk through and still be no place to
// end the move.
int32_t SearchPass(int32_t x, int32_t y, const void* context) {
    const MoveSearchSetUp& setUp = SetUpOf(context);
    const MapCell* cell = GetMapGrid().At(x, y);
    if (cell == nullptr) return 0;
    const uint32_t request = setUp.request;
    int32_t bits = 0;
    // The cross request lifts only the block; ending the move on low terrain stays forbidden.
    if ((cell->flags & kCellLowTerrain) != 0) {
        bits |= kPassNoStop;
        if ((request & kMoveRequestCrossNoEntry) == 0) bits |= kPassBlocked;
    }
    TagDun* other = GetUnitGridTag(x, y);
    if (other != nullptr) {
        // An occupied cell counts as a zone cell in either case, which the fill uses to break ties
        // between paths. It can be a stop cell only when the squad may board the carrier there.
        bits |= rask::mt::CanBoardCarrierTag(setUp.tag, other) ? kPassZone : kPassZone | kPassNoStop;
        if ((request & kMoveRequestCrossOthers) == 0 && !AreSidesInSameGroup(other->State().side, setUp.side)) {
            bits |= kPassBlocked;
        }
    }
    if (IsScriptReservedCell(x, y) != 0) bits |= kPassNoStop;
    // The record cannot be null here, since the cell was found above and only cells off the map
    // have none.
    const TerrainRow& row = *GetCellTerrainRecord(x, y);
    const bool closed = ((request & kMoveRequestOffWater) != 0 && row.terrainClass == 0) ||
                        ((request & kMoveRequestOnWater) != 0 && row.terrainClass != 0) ||
                        ((request & kMoveRequestTableEntry) != 0 &&
                         GetTerrainMoveCost(cell->terrainType, setUp.moveType) == 0) ||
                        ((request & kMoveRequestUnderLayer) != 0 && row.underLayer == 0);
    if (closed) bits |= kPassBlocked | kPassNoStop;
    // Reads moveInRange as the last ComputeMoveRange left it, so that range must still be in the
    // map cells. Occupied cells are exempt and keep the bits gathered above.
    if ((request & kMoveRequestInLastRange) != 0 && cell->moveInRange == 0 && other == nullptr) {
        return kPassBlocked | kPassNoStop;
    }
    return bits;
}

// The speed-up part makes every cell free of energy; a dash still pays. Layer 0 pays 1 a cell
// everywhere, the other layers only over class 2.
int32_t SearchEnergy(int32_t x, int32_t y, const void* context) {
    const MoveSearchSetUp& setUp = SetUpOf(context);
    if (setUp.speedMode == kSpeedModeParts) return 0;
    if (setUp.layer == 0) return 1;
    return TerrainClassAt(x, y) == 2 ? 1 : 0;
}

// The order decides: a running event switches both speed modes off, and the part wins over the
// dash when both apply.
int32_t SpeedModeOf(const TagDun* tag, const Coordinator* unit) {
    if (IsEventRunning()) return kSpeedModeNone;
    if (UnitHasSpeedUpPart(unit)) return kSpeedModeParts;
    return IsTagExActionActive(tag, 0) ? kSpeedModeDash : kSpeedModeNone;
}

// The smallest current EN of the squad's units; 10000 without a unit.
int32_t SmallestEnergyOf(const TagDun* tag) {
    int32_t smallest = kNoUnitEnergyBudget;
    bool any = false;
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
        const Coordinator* unit = tag->SlotAt(slot);
        if (unit == nullptr) continue;
        const int32_t en = GetEn(unit);
        // The first unit replaces the starting value instead of being compared with it; otherwise
        // a lone unit with 12000 EN would be cut to 10000.
        smallest = any ? std::min(smallest, en) : en;
        any = true;
    }
    return smallest;
}

// Dropping the squad as well keeps an empty table from being taken for some squad's range.
void ClearBounds() {
    for (int32_t i = 0; i < kMoveBoundsSide; ++i) {
        g_bounds.columns[i][0] = g_bounds.rows[i][0] = kBoundsEmptyMin;
        g_bounds.columns[i][1] = g_bounds.rows[i][1] = kBoundsEmptyMax;
    }
    g_bounds.minX = g_bounds.minY = kBoundsEmptyMin;
    g_bounds.maxX = g_bounds.maxY = kBoundsEmptyMax;
    g_bounds.tag = nullptr;
}

// Columns are indexed by x and hold y, rows the reverse. Stop cells (3, 5) and (3, 9) give
// columns[3] = (5, 9), rows[5] = (3, 3) and rows[9] = (3, 3). Cells at 64 or beyond in either
// direction are left out.
void ComputeBounds(const MoveRangeGrid& grid, TagDun* tag) {
    ClearBounds();
    for (int32_t y = 0; y < std::min<int32_t>(grid.height, kMoveBoundsSide); ++y) {
        for (int32_t x = 0; x < std::min<int32_t>(grid.width, kMoveBoundsSide); ++x) {
            if (grid.At(x, y)->canStop == 0) continue;
            int8_t (&column)[2] = g_bounds.columns[x];
            int8_t (&row)[2] = g_bounds.rows[y];
            column[0] = static_cast<int8_t>(std::min<int32_t>(column[0], y));
            column[1] = static_cast<int8_t>(std::max<int32_t>(column[1], y));
            row[0] = static_cast<int8_t>(std::min<int32_t>(row[0], x));
            row[1] = static_cast<int8_t>(std::max<int32_t>(row[1], x));
            g_bounds.minX = std::min(g_bounds.minX, x);
            g_bounds.maxX = std::max(g_bounds.maxX, x);
            g_bounds.minY = std::min(g_bounds.minY, y);
            g_bounds.maxY = std::max(g_bounds.maxY, y);
        }
    }
    g_bounds.tag = tag;
}

// Runs before each range search, so that a failed search leaves no cell marked from the squad
// before.
void ClearMovementFields() {
    for (MapCell& cell : GetMapGrid().cells) {
        cell.moveReachable = 0;
        cell.moveOutline = 0;
        cell.moveInRange = 0;
        cell.moveEnergySpent = 0;
        cell.moveSteps = 0;
    }
}

void FillHighlight(MapAreaHighlight& highlight) {
    highlight.Clear();
    highlight.SetColour(0);
}

}  // namespace

bool UnitHasSpeedUpPart(const Coordinator* unit) {
    if (unit == nullptr) return false;
    PartBonusTotals parts{};
    SumPartBonuses(unit, parts);
    return parts.counts114[kSpeedUpPartEntry] != 0;
}

const TerrainRow* GetCellTerrainRecord(int32_t x, int32_t y) {
    const MapCell* cell = GetMapGrid().At(x, y);
    return cell != nullptr ? &TerrainRowOfType(cell->terrainType) : nullptr;
}

// A null state or a position off the map answers false.
bool IsTagOnCellKind2(const TagMapState* state) {
    if (state == nullptr) return false;
    const TerrainRow* row = GetCellTerrainRecord(state->x, state->y);
    return row != nullptr && row->terrainClass == 2;
}

bool IsObjectOnClass2Terrain(float pixelX, float pixelY) {
    const CellPoint cell = PixelToCell(pixelX, pixelY);
    const TerrainRow* row = GetCellTerrainRecord(cell.x, cell.y);
    return row != nullptr && row->terrainClass == 2;
}

// Refreshes the unit grid, fills g_setUp from the squad, turns it into request bits and budgets,
// then runs the fill. The set-up and the fill's storage are shared by all searches, so a grid's
// results must be read before the next search starts.
bool RunSquadMoveSearch(TagDun* tag, Coordinator* unit, MoveSearchMode mode, int32_t noBounds, uint32_t request,
                        MoveRangeGrid& grid) {
    if (tag == nullptr) return false;
    if (unit == nullptr) unit = tag->Unit();
    TagMapState& state = tag->State();
    // SearchCost and SearchPass look up squads in the unit grid, so it has to be brought up to
    // date before the fill runs.
    MarkUnitGridOutOfDate();
    MarkOccupiedCellsForSide(state.side);
    const bool routeMode = mode == MoveSearchMode::Route;
    if (routeMode) noBounds = 1;
    // Only a range search for a squad with actions left, on side 0 or not computer controlled, may
    // replace the bounds.
    const bool computeBounds = !IsTagActionCounterZero(tag) &&
                               (state.side == 0 || (state.aiBits & kSearchComputerControlled) == 0) && noBounds != 1;

    MoveSearchSetUp& setUp = g_setUp;
    setUp = MoveSearchSetUp{};
    setUp.tag = tag;
    setUp.routeMode = routeMode;
    setUp.speedMode = SpeedModeOf(tag, unit);
    setUp.layerMode = MapHasMixedTerrain();
    const uint16_t capability = UnitMoveCapability(unit);
    // The capability's high byte is the movement type and its two lowest bits choose the layer
    // below: 0x0302 gives type 3 and low bits 2.
    setUp.moveType = capability >> 8;
    setUp.side = state.side;
    if (setUp.layerMode) {
        // With mixed terrain, layer 0 needs both low bits equal to 2 and a squad that does not
        // stand on class 2; everything else searches on layer 1.
        setUp.layer = TerrainClassAt(state.x, state.y) == 2 || (capability & 3) != 2 ? 1 : 0;
    } else {
        setUp.layer = state.layer;
    }
    // The mask drops the terrain bits from the caller's request; those are set only by the layer
    // rules below.
    uint32_t bits = request & (kMoveRequestCrossNoEntry | kMoveRequestCrossOthers | kMoveRequestInLastRange);
    if (setUp.speedMode == kSpeedModeDash) bits |= kMoveRequestCrossNoEntry;
    if (setUp.speedMode != kSpeedModeNone) bits |= kMoveRequestCrossOthers;
    if (setUp.layer == 1) {
        if (setUp.moveType == kMoveTypeWalkOnly) bits |= kMoveRequestOffWater;
        // The one exception, mixed terrain with move state 0, leaves cells with a table entry of 0
        // open, and SearchCost then charges them the flat 10.
        if (!(setUp.layerMode && rask::mt::GetTagMoveState(tag) == 0)) bits |= kMoveRequestTableEntry;
    } else if (setUp.layer == 2) {
        if (setUp.moveType == kMoveTypeFlySwim || setUp.moveType == kMoveTypeSwimOnly) bits |= kMoveRequestOnWater;
    } else if (setUp.layer == 3) {
        bits |= kMoveRequestUnderLayer;
    }
    setUp.request = bits;

    const MapGrid& map = GetMapGrid();
    grid = MoveRangeGrid{};
    grid.cost = SearchCost;
    grid.pass = SearchPass;
    grid.energy = SearchEnergy;
    grid.context = &setUp;
    grid.width = map.width;
    grid.height = map.height;
    grid.startX = state.x;
    grid.startY = state.y;
    if (routeMode) {
        grid.budget = kRouteBudget;
        grid.energyBudget = kRouteEnergyBudget;
    } else {
        grid.budget = rask::mt::GetMoveRange(tag) * kRangeCostPerPoint;
        // The energy budget is 16 bits wide. Without the clamp 40000 EN would wrap to -25536, and
        // the fill refuses any step that leaves energy below 0.
        grid.energyBudget = static_cast<int16_t>(std::min<int32_t>(SmallestEnergyOf(tag), INT16_MAX));
    }
    if (!grid.Run()) return false;
    if (computeBounds) ComputeBounds(grid, tag);
    return true;
}

// Copies the search's results into the map cells, so they outlast the next search. When the search
// fails, the fields stay cleared, requested highlights are emptied and the count is 0.
void ComputeMoveRange(TagDun* tag, Coordinator* unit, int32_t noHighlight, int32_t noBounds,
                      std::span<MoveRangeListCell> list, int32_t* outCount) {
    ClearMovementFields();
    MoveRangeGrid grid;
    const bool found = RunSquadMoveSearch(tag, unit, MoveSearchMode::Range, noBounds, 0, grid);
    MapGrid& map = GetMapGrid();
    MapAreaHighlight& range = GetMapAreaHighlight(kRangeHighlight);
    MapAreaHighlight& outline = GetMapAreaHighlight(kTargetOutlineHighlight);
    if (noHighlight == 0) {
        FillHighlight(range);
        FillHighlight(outline);
    }
    int32_t listed = 0;
    for (int32_t y = 0; found && y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            // The grid took its size from this map, so neither lookup can give null inside these
            // loops.
            const MoveRangeCell& result = *grid.At(x, y);
            MapCell& cell = *map.At(x, y);
            cell.moveReachable = static_cast<uint8_t>(result.canStop);
            cell.moveInRange = static_cast<uint8_t>(result.canStop);
            cell.moveOutline = static_cast<uint8_t>(result.outline);
            // With a budget of 30 and 27 left the cell stores 3. An unreached cell has 0 left and
            // so stores the whole budget; check moveReachable before using the value.
            cell.moveEnergySpent = static_cast<int16_t>(grid.energyBudget - result.energyLeft);
            cell.moveSteps = static_cast<int16_t>(result.steps);
            if (noHighlight == 0 && result.canStop != 0) range.AddCell(x, y);
            if (noHighlight == 0 && result.outline != 0) outline.AddCell(x, y);
            // A full list drops further stop cells but the scan goes on, so the count is the
            // number written, not the number found.
            if (result.canStop != 0 && listed < static_cast<int32_t>(list.size())) {
                list[static_cast<size_t>(listed++)] = MoveRangeListCell{
                    static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(result.arrivedBy)};
            }
        }
    }
    if (outCount != nullptr) *outCount = listed;
}

// Leaves highlights and bounds alone, but overwrites the map cells' movement fields as well as the
// stored list.
int32_t ComputeSquadMoveRange(TagDun* tag, vela::mt::Coordinator* unit) {
    if (unit == nullptr && tag != nullptr) unit = tag->Unit();
    ComputeMoveRange(tag, unit, 1, 1, g_storedCells, &g_storedCount);
    return g_storedCount;
}

// Draws from the stored list without a new search; the outline highlight is not touched.
void ShowStoredMoveRange() {
    MapAreaHighlight& range = GetMapAreaHighlight(kRangeHighlight);
    FillHighlight(range);
    for (const MoveRangeListCell& cell : GetStoredMoveCells()) range.AddCell(cell.x, cell.y);
}

// The answer is the energy spent on the best path, not movement, so 0 is a valid result and -1
// means none. The fields are those of the last ComputeMoveRange, whichever squad it ran for; the
// squad given here only rules out its own cell.
int32_t GetMoveCostAt(TagDun* tag, int32_t x, int32_t y) {
    if (tag == nullptr || (x == tag->State().x && y == tag->State().y)) return -1;
    const MapCell* cell = GetMapGrid().At(x, y);
    return cell != nullptr && cell->moveReachable != 0 ? cell->moveEnergySpent : -1;
}

const MoveRangeBounds& GetMoveRangeBounds() { return g_bounds; }

// The span looks into the shared storage, so the next ComputeSquadMoveRange overwrites the cells
// under a span still held.
std::span<const MoveRangeListCell> GetStoredMoveCells() {
    return {g_storedCells.data(), static_cast<size_t>(g_storedCount)};
}

// The movement fields in the map cells and the highlights are left as they are.
void ResetMoveRanges() {
    ClearBounds();
    g_storedCount = 0;
}
