// Stand-in: the map phase is not built. The grid is one static 64 x 64 block that tests size and fill, the highlight
// list keeps what is added, and the unit-by-cell grid is answered from the squads in play.
#include "map/map_cell_reward.h"
#include "map/map_grid.h"
#include "map/map_grid_standin.h"

#include <vector>

#include "data/squads/map_cursor_standin.h"
#include "data/squads/tag_registry.h"

namespace {
MapGrid g_mapGrid{};
uint32_t g_stageRules = 0;
std::vector<standin::HighlightCell> g_highlight;
int32_t g_highlightColour = 0;
}  // namespace

MapGrid& GetMapGrid() { return g_mapGrid; }

uint16_t GetMapCellRewardValue(int32_t x, int32_t y) {
    const MapCell* cell = g_mapGrid.At(x, y);
    return cell != nullptr ? cell->reward : 0;
}

bool IsStageRuleOn(int32_t rule) { return rule >= 0 && rule < 32 && (g_stageRules >> rule & 1) != 0; }

void MapAreaHighlight::Clear() { g_highlight.clear(); }
void MapAreaHighlight::AddCell(int32_t x, int32_t y) { g_highlight.push_back({x, y}); }
void MapAreaHighlight::SetColour(int32_t colour) { g_highlightColour = colour; }

rask::mt::TagDun* GetUnitGridTag(int32_t x, int32_t y) {
    if (!g_mapGrid.Contains(x, y)) return nullptr;
    TagListMng tags;
    rask::mt::InPlayTagList().CopyTo(tags);
    tags.Begin(nullptr);
    for (rask::mt::TagDun* tag = tags.Next(); tag != nullptr; tag = tags.Next()) {
        if (tag->Unit() == nullptr || (tag->State().stateFlags & 0x4u) == 0) continue;
        if (tag->State().x == x && tag->State().y == y) return tag;
    }
    return nullptr;
}

// The cursor lives with the data layer's stand-in, which GetMapCursorCell reads.
void SetMapCursorCell(int32_t x, int32_t y) { standin::SetMapCursorCell(x, y); }

namespace standin {
void ResetMapGrid(uint16_t width, uint16_t height) {
    g_mapGrid = MapGrid{};
    g_mapGrid.width = width > kMapMaxWidth ? kMapMaxWidth : width;
    g_mapGrid.height = height > kMapMaxHeight ? kMapMaxHeight : height;
    g_stageRules = 0;
    g_highlight.clear();
    g_highlightColour = 0;
}
void SetStageRule(int32_t rule, bool on) {
    if (rule < 0 || rule >= 32) return;
    g_stageRules = on ? g_stageRules | 1u << rule : g_stageRules & ~(1u << rule);
}
std::span<const HighlightCell> HighlightedCells() { return g_highlight; }
int32_t HighlightColour() { return g_highlightColour; }
}  // namespace standin
