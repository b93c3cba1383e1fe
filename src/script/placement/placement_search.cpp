// The placement search: the blocked and forbidden cell bitmaps, the ring search and the move-target rule.
#include "data/providers/placement_search.h"

#include <algorithm>
#include <cstdlib>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "map/view/map_view.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/squad_queries.h"
#include "script/commands/script_args.h"
#include "map/providers/enemy_pieces.h"
#include "script/map_position.h"
#include "script/positions/cursor_positions.h"
#include "script/work/local_work.h"
#include "script/unit_keys.h"

namespace {

// Answers where a squad may be placed or sent. BuildBlockedCellBitmap fills the shared blocked
// bitmap from the terrain, the squads, the shown enemy pieces and the forbidden cells; scripts may
// then block or free single cells. The ring search and the move-target rule read that bitmap as it
// stands, so it has to be built before the first search and again after the map changes. The
// move-target rule also blocks the cell it gives out, so later calls that keep the bitmap avoid
// it. Position references are turned into cells separately, without touching the bitmap.
constexpr int32_t kTowardsRecordLimit = 32;
constexpr int32_t kSpaceTerrain = 2;
constexpr int32_t kLayerCount = 4;
constexpr uint8_t kLayerStandable = 2;

CellBitmap g_blocked;
ForbiddenCellSet g_forbidden;

int32_t Manhattan(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }

// Whether the squad can stand on the cell in its current layer.
bool OffersTagLayer(const rask::mt::TagDun& tag, int32_t x, int32_t y) {
    const int32_t layer = tag.State().layer;
    if (layer >= kLayerCount) return false;
    // The flags pack two bits for each layer, lowest layer first. For layer 1 a value of 0b1000 is
    // shifted by 2 and leaves 2, so the cell can be stood on.
    const uint8_t flags = rask::mt::GetCellMoveFlags(&tag, x, y);
    return ((flags >> (2 * layer)) & 3u) == kLayerStandable;
}

void SetRect(CellBitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The corners are ordered as the 16-bit values scripts pass.
    const auto ax = static_cast<int16_t>(x1);
    const auto ay = static_cast<int16_t>(y1);
    const auto bx = static_cast<int16_t>(x2);
    const auto by = static_cast<int16_t>(y2);
    // Both corners belong to the rectangle and may come in either order: (5,2) and (3,4) cover x 3
    // to 5 and y 2 to 4, nine cells. Cells outside the grid get number -1 and are skipped.
    for (int32_t y = std::min(ay, by); y <= std::max(ay, by); ++y) {
        for (int32_t x = std::min(ax, bx); x <= std::max(ax, bx); ++x) {
            if (const int32_t n = PlacementCellNumber(x, y); n >= 0) bitmap.Set(n);
        }
    }
}

// The model of the map view when one is loaded: its own size may be smaller than the cell grid.
bool LoadedModelSize(int32_t& width, int32_t& height) {
    // Width and height are written only when the result is true, so the caller must test the
    // result before it uses them.
    const mapview::MapViewObjects& view = mapview::GetMapViewObjects();
    if (!view.exists || !view.models.loaded) return false;
    width = view.models.width;
    height = view.models.height;
    return true;
}

MoveTarget Resolve(const rask::mt::TagDun* layerTag, int32_t fromX, int32_t fromY, int32_t x, int32_t y,
                   uint32_t flags) {
    const MapGrid& grid = GetMapGrid();
    x = std::clamp<int32_t>(x, 0, grid.width);
    y = std::clamp<int32_t>(y, 0, grid.height);
    MoveTarget result{false, x, y};
    // Returns before the bitmap is read or changed, so this mode neither needs a built bitmap nor
    // reserves the cell it gives.
    if ((flags & kMoveTargetClampOnly) != 0) {
        result.found = true;
        return result;
    }
    // Keeping the bitmap preserves the cells reserved by earlier calls, which is how several
    // squads sent to one target in a row get different cells. A rebuild would drop those
    // reservations.
    if ((flags & kMoveTargetKeepBitmap) == 0) BuildBlockedCellBitmap();
    // The unit grid marks the mover's own cell as occupied. It is freed so that the squad does not
    // stand in its own way and staying put remains a possible answer.
    UnblockCell(fromX, fromY);
    const rask::mt::TagDun* searchTag = (flags & kMoveTargetLayerTest) != 0 ? layerTag : nullptr;
    // Each run starts again from the wanted cell, because FindFreeCellTowards overwrites the
    // coordinates it is given.
    const auto search = [&](int32_t& outX, int32_t& outY) {
        outX = x;
        outY = y;
        return FindFreeCellTowards(fromX, fromY, outX, outY, searchTag);
    };
    // An exact move takes the wanted cell without asking whether it is free. When a search fails,
    // the wanted cell is returned with found false.
    if ((flags & kMoveTargetExact) == 0 && !search(result.x, result.y)) return MoveTarget{false, x, y};
    if ((flags & kMoveTargetLeaveCell) != 0) {
        if (result.x == fromX && result.y == fromY) {
            // Even an exact move searches here: the target is the cell the squad must leave.
            AddEmptySearchCell(fromX, fromY);
            const bool found = search(result.x, result.y);
            // The starting cell was blocked just for the second search. It is freed again because
            // the squad leaves it, and the next squad may use it.
            UnblockCell(fromX, fromY);
            if (!found) return MoveTarget{false, x, y};
        }
    } else if (Manhattan(fromX, fromY, x, y) <= Manhattan(result.x, result.y, x, y)) {
        // The squad stays when it already stands at least as near to the wanted cell as the cell
        // found. This matters, for instance, when the layer test refused its own cell: from (4,5)
        // to (5,5) with (6,5) found, both are 1 away, so it stays at (4,5).
        result.x = fromX;
        result.y = fromY;
    }
    result.found = true;
    // Reserves the answer for later calls that keep the bitmap.
    AddEmptySearchCell(result.x, result.y);
    return result;
}

// The first squad in play that the selector of `kind` keeps with the reference's key; the index-th when asked.
rask::mt::TagDun* SelectorTag(int32_t kind, const PositionRef& ref, bool byIndex) {
    ScriptKey key;
    key.kind = kind;
    key.number = ref.number;
    key.name = ref.text;
    if (!byIndex || ref.index == -1) return FindTagByKey(rask::mt::InPlayTagList(), key);
    // Counts only the squads that match the key, from zero: index 2 passes over two matches and
    // takes the third. With too few matches the result is null.
    int32_t position = 0;
    rask::mt::TagDun* found = nullptr;
    rask::mt::InPlayTagList().ForEachInPlace([&](rask::mt::TagDun* tag) {
        if (!KeyKeepsTag(key, tag)) return false;
        if (position++ != ref.index) return false;
        found = tag;
        return true;
    });
    return found;
}

// Accepts null, so the result of a selector can be passed straight in; no squad and no map
// position both give an empty result.
std::optional<MapCellRef> TagCell(rask::mt::TagDun* tag) {
    int16_t x = 0;
    int16_t y = 0;
    if (tag == nullptr || !rask::mt::GetTagMapPosition(tag, x, y)) return std::nullopt;
    return MapCellRef{x, y};
}

// Goes through the cursor lookup, whose table rows may themselves hold position references and
// come back here. The depth limit in FindPilotCursorCellIn ends such a circle, and the result is
// then empty.
std::optional<MapCellRef> PilotCell(int32_t pilotId) {
    int32_t x = 0;
    int32_t y = 0;
    bool showCursor = false;
    bool fastCamera = false;
    if (!FindPilotCursorCell(pilotId, x, y, showCursor, fastCamera)) return std::nullopt;
    return MapCellRef{x, y};
}

}  // namespace

// Bits are numbered from the lowest in each byte: cell 11 is bit 3 of byte 1. There is no range
// check here, so the number must come from PlacementCellNumber and must not be -1.
bool CellBitmap::Test(int32_t number) const {
    return (bytes[static_cast<std::size_t>(number / 8)] & (1u << (number % 8))) != 0;
}
void CellBitmap::Set(int32_t number) {
    bytes[static_cast<std::size_t>(number / 8)] |= static_cast<uint8_t>(1u << (number % 8));
}
void CellBitmap::Clear(int32_t number) {
    bytes[static_cast<std::size_t>(number / 8)] &= static_cast<uint8_t>(~(1u << (number % 8)));
}

// Cells are numbered row by row: on a grid 20 wide, (3,2) is 3 + 20 * 2 = 43. A cell off the grid,
// or one whose number reaches the bitmap's limit, gives -1.
int32_t PlacementCellNumber(int32_t x, int32_t y) {
    const MapGrid& grid = GetMapGrid();
    if (!grid.Contains(x, y)) return -1;
    const int32_t n = x + grid.width * y;
    return n < kPlacementCellLimit ? n : -1;
}

const CellBitmap& BlockedCells() { return g_blocked; }
const ForbiddenCellSet& ForbiddenCells() { return g_forbidden; }

// Starts from an empty bitmap, so cells blocked by hand, by rectangle or by squad list are lost
// and must be added after this call. The unit grid is rebuilt first because the loop reads the
// squads from it.
void BuildBlockedCellBitmap() {
    g_blocked.ClearAll();
    RebuildUnitGrid();
    const MapGrid& grid = GetMapGrid();
    const bool forbidden = g_forbidden.enabled == 1;
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            const int32_t n = PlacementCellNumber(x, y);
            if (n < 0) continue;
            if ((grid.At(x, y)->flags & kCellLowTerrain) != 0 || GetUnitGridTag(x, y) != nullptr ||
                (forbidden && g_forbidden.cells.Test(n))) {
                g_blocked.Set(n);
            }
        }
    }
    for (const EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) {
        if (piece->shown != 0) AddEmptySearchCell(piece->x, piece->y);
    }
    int32_t modelWidth = 0;
    int32_t modelHeight = 0;
    // Cells beyond the edge of a smaller loaded model are blocked, so no squad is placed where the
    // model does not reach. Without a loaded model the grid alone decides.
    if (LoadedModelSize(modelWidth, modelHeight) && (modelWidth < grid.width || modelHeight < grid.height)) {
        for (int32_t y = 0; y < grid.height; ++y) {
            for (int32_t x = 0; x < grid.width; ++x) {
                if (x >= modelWidth || y >= modelHeight) AddEmptySearchCell(x, y);
            }
        }
    }
}

// A cell without a number counts as blocked. The ring search relies on this: its rings run over
// the map's edge, and such cells are passed over without a separate test.
bool IsCellBlocked(int32_t x, int32_t y) {
    const int32_t n = PlacementCellNumber(x, y);
    return n < 0 || g_blocked.Test(n);
}

// Marks the cell as taken, so that searches pass it over; a cell off the grid is ignored.
void AddEmptySearchCell(int32_t x, int32_t y) {
    if (const int32_t n = PlacementCellNumber(x, y); n >= 0) g_blocked.Set(n);
}

void UnblockCell(int32_t x, int32_t y) {
    if (const int32_t n = PlacementCellNumber(x, y); n >= 0) g_blocked.Clear(n);
}

void BlockCellRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { SetRect(g_blocked, x1, y1, x2, y2); }

void BlockTagCells(const TagListMng& list) {
    // Returning false keeps the walk going, so the whole list is visited. Squads that are not on
    // the map block nothing.
    list.ForEachInPlace([](rask::mt::TagDun* tag) {
        if (tag != nullptr && tag->State().onMap != 0) AddEmptySearchCell(tag->State().x, tag->State().y);
        return false;
    });
}

void AddForbiddenCell(int32_t x, int32_t y) {
    if (const int32_t n = PlacementCellNumber(x, y); n >= 0) g_forbidden.cells.Set(n);
}

void AddForbiddenRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { SetRect(g_forbidden.cells, x1, y1, x2, y2); }

// Only the value 1 puts the set into force; with another value cells can still be added but have
// no effect. The blocked bitmap keeps what it took from the old set until it is built again.
void ClearForbiddenCells(uint8_t enable) {
    g_forbidden.cells.ClearAll();
    g_forbidden.enabled = enable;
}

// Reads the forbidden set directly, so a change shows at once, whereas the blocked bitmap follows
// only at its next build.
int32_t IsScriptReservedCell(int32_t x, int32_t y) {
    const int32_t n = PlacementCellNumber(x, y);
    return g_forbidden.enabled == 1 && n >= 0 && g_forbidden.cells.Test(n) ? 1 : 0;
}

std::optional<FreeCell> SearchFreeCell(const rask::mt::TagDun* tag, int32_t x, int32_t y) {
    // The start cell is tested for being free but not for the squad's layer; the layer test
    // applies from distance 1 outwards.
    if (!IsCellBlocked(x, y)) return FreeCell{0, x, y};
    const MapGrid& grid = GetMapGrid();
    // Two cells of the grid are at most width + height - 2 steps apart, which is below this limit,
    // so from a start on the map the rings reach every cell.
    const int32_t limit = 2 * std::max<int32_t>(grid.width, grid.height);
    static constexpr int32_t kLegX[4] = {-1, -1, 1, 1};
    static constexpr int32_t kLegY[4] = {1, -1, -1, 1};
    for (int32_t d = 1; d < limit; ++d) {
        // Each ring is a diamond of 4 * d cells at Manhattan distance d, walked from its right
        // corner. For d = 1 the order is (x, y+1), (x-1, y), (x, y-1), (x+1, y); the first cell
        // that passes wins.
        int32_t cx = x + d;
        int32_t cy = y;
        for (int32_t leg = 0; leg < 4; ++leg) {
            for (int32_t step = 0; step < d; ++step) {
                cx += kLegX[leg];
                cy += kLegY[leg];
                if (IsCellBlocked(cx, cy)) continue;
                if (tag != nullptr && !OffersTagLayer(*tag, cx, cy)) continue;
                return FreeCell{d, cx, cy};
            }
        }
    }
    return std::nullopt;
}

bool FindNearestFreeCellForTag(const rask::mt::TagDun* tag, int32_t& x, int32_t& y, bool* changed) {
    const std::optional<FreeCell> cell = SearchFreeCell(tag, x, y);
    // On failure this reports false, and the caller's coordinates stay as they were.
    if (changed != nullptr) *changed = cell.has_value() && (cell->x != x || cell->y != y);
    if (!cell) return false;
    x = cell->x;
    y = cell->y;
    return true;
}

bool FindNearestFreeCell(int32_t& x, int32_t& y, bool* changed) {
    return FindNearestFreeCellForTag(nullptr, x, y, changed);
}

bool FindFreeCellTowards(int32_t refX, int32_t refY, int32_t& x, int32_t& y, const rask::mt::TagDun* tag,
                         bool* changed) {
    // The loop below blocks the cells it finds. The copy puts the bitmap back afterwards, so a
    // search leaves no trace for the next one.
    const CellBitmap saved = g_blocked;
    std::array<FreeCell, kTowardsRecordLimit> records{};
    int32_t count = 0;
    while (count < kTowardsRecordLimit) {
        const std::optional<FreeCell> cell = SearchFreeCell(tag, x, y);
        // Stops at the first cell of a farther ring, so only equally near cells compete. At most
        // 32 are kept: a full ring at distance 8 just fits, while one at distance 9 has 36 and its
        // last cells are not considered.
        if (!cell || (count > 0 && cell->distance != records[0].distance)) break;
        records[static_cast<std::size_t>(count++)] = *cell;
        // Blocked so that the next search finds the next cell of the same ring.
        AddEmptySearchCell(cell->x, cell->y);
        if (cell->distance == 0) break;  // the start cell itself: no other cell is as near
    }
    g_blocked = saved;
    if (changed != nullptr) *changed = false;
    if (count == 0) return false;
    const FreeCell* best = &records[0];
    // A negative reference x means there is no reference, and the first cell in ring order is
    // taken.
    if (refX >= 0) {
        for (int32_t i = 1; i < count; ++i) {
            const FreeCell& record = records[static_cast<std::size_t>(i)];
            // A tie keeps the earlier cell. With (5,5) taken and the reference at (2,5), the free
            // neighbours (5,6), (4,5), (5,4) and (6,5) are 4, 2, 4 and 4 away, so (4,5) is chosen.
            if (Manhattan(record.x, record.y, refX, refY) < Manhattan(best->x, best->y, refX, refY)) best = &record;
        }
    }
    if (changed != nullptr) *changed = best->x != x || best->y != y;
    x = best->x;
    y = best->y;
    return true;
}

MoveTarget ResolveMoveTarget(rask::mt::TagDun* tag, int32_t x, int32_t y, uint32_t flags) {
    int16_t fromX = 0;
    int16_t fromY = 0;
    if (tag == nullptr || !rask::mt::GetTagMapPosition(tag, fromX, fromY)) return MoveTarget{false, x, y};
    // A squad aboard may not be answered with the cell it is already on, so a move that would end
    // there goes to another free cell.
    if (rask::mt::IsTagAboard(tag)) flags |= kMoveTargetLeaveCell;
    if (GetTagCellTerrainValue(tag) == kSpaceTerrain) flags &= ~kMoveTargetLayerTest;
    return Resolve(tag, fromX, fromY, x, y, flags);
}

// There is no squad here, so the layer flag has no effect and free cells of any layer are
// accepted.
MoveTarget ResolveMoveTargetFrom(int32_t fromX, int32_t fromY, int32_t x, int32_t y, uint32_t flags) {
    return Resolve(nullptr, fromX, fromY, x, y, flags);
}

std::optional<MapCellRef> GetLocalWorkCell(int32_t n) {
    if (n < 0 || n >= kLocalWorkCount) return std::nullopt;
    const MapPosition cell = UnpackMapPosition(GetLocalWork(n));
    return MapCellRef{cell.x, cell.y};
}

std::optional<MapCellRef> ResolvePositionRef(const PositionRef& ref) {
    switch (ref.kind) {
    case 129: return TagCell(SelectorTag(0, ref, false));
    case 130: return TagCell(SelectorTag(2, ref, false));
    case 131:
    case 134: return MapCellRef{0, 0};
    case 132: return TagCell(SelectorTag(9, ref, false));
    // An explicit index goes before the pilot in the second number. The group choice needs all the
    // matches at once, so they are gathered into a list first.
    case 133: {
        // A pilot in the second number picks among the matches the squad that best shows the pilot's group.
        if (ref.index != -1 || ref.secondNumber == -1) return TagCell(SelectorTag(10, ref, true));
        ScriptKey key;
        key.kind = 10;
        key.number = ref.number;
        key.name = ref.text;
        TagListMng matches;
        SelectTagsByKey(rask::mt::InPlayTagList(), key, &matches, 0);
        return TagCell(PickSquadByPilotGroup(matches, ref.secondNumber));
    }
    // A work number out of range gives the cell (0,0) here rather than an empty result.
    case 135: return GetLocalWorkCell(ref.number).value_or(MapCellRef{0, 0});
    case 136: {
        // A robot key string names the first piece showing that robot; a number, the piece of that placement value.
        EnemyPieceKey key;
        key.kind = ref.text != nullptr ? kPieceKeyByRobot : kPieceKeyByNumber;
        key.number = ref.number;
        if (ref.text != nullptr) key.robotId = RobotIdFromName(ref.text);
        const EnemyPiece* piece = FindEnemyPiece(key);
        if (piece == nullptr) return std::nullopt;
        MapCellRef cell;
        GetEnemyPiecePosition(*piece, cell.x, cell.y);
        return cell;
    }
    case 137: return PilotCell(ref.text != nullptr ? PilotIdFromName(ref.text) : ref.number);
    case 141: {
        MapCellRef cell;
        GetMapCursorCell(cell.x, cell.y);
        return cell;
    }
    case 143: return TagCell(SelectorTag(1, ref, false));
    case 144: return TagCell(SelectorTag(3, ref, false));
    case 145: return TagCell(SelectorTag(4, ref, false));
    case 146: {
        ScriptKey key;
        key.kind = 1;
        key.number = ref.number;
        key.name = ref.text;
        vela::mt::Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
        // A unit that is not in play is looked for in the main list. Its pilot can still have a
        // cell, because the cursor lookup also serves pilots without a squad on the map.
        if (unit == nullptr) unit = FindUnitByKeyInList(GetMainUnitList(), key);
        if (unit == nullptr) return std::nullopt;
        return PilotCell(vela::mt::Coordinator::GetPilotId(unit));
    }
    default: return std::nullopt;
    }
}
