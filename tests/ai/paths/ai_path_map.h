// Maps drawn as pictures for the AI's path tests: each character is a cell's AI state as the move map leaves it,
// with the acting unit and its move cells.
//   '#' blocked (0)   '.' free (1)   'o' a unit not hostile (2)   '+' reachable, a move cell (3)   'x' hostile (4)
//   'U' the acting unit: a unit on the map, its cell in state 3
// The move cells are the map phase's real range of the unit: the map is plain land, the unit walks 20 cells, and it
// may stop on no cell but the '+' cells (every other cell is kept clear the way scripts reserve cells), so its move
// cells are the '+' cells within 20 steps, in reading order (rows top to bottom, each left to right).
#pragma once
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/move_map.h"
#include "ai/paths/path_finding.h"
#include "ai/paths/path_plan.h"
#include "ai/paths/search_area.h"
#include "data/onmap/map_grid.h"
#include "data/providers/placement_search.h"

#include "ai/ai_units.h"

#include <string>
#include <vector>

namespace aitest {

class PathMap {
public:
    PathMap() {
        GetCAiMoveMapManager();
        GetCPathFinding();
    }
    ~PathMap() { ClearForbiddenCells(0); }
    PathMap(const PathMap&) = delete;
    PathMap& operator=(const PathMap&) = delete;

    // Draws the map and returns the acting unit (null when the picture has none).
    vela::mt::Coordinator* Draw(const std::vector<std::string>& rows) {
        const int32_t height = static_cast<int32_t>(rows.size());
        const int32_t width = static_cast<int32_t>(rows[0].size());
        ResetMapCellGrid(width, height);
        AiUnits::PaveMap();
        ClearForbiddenCells(1);
        vela::mt::Coordinator* acting = nullptr;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (c == 'U') acting = units.Unit(static_cast<int16_t>(x), static_cast<int16_t>(y));
                if (c != '+') AddForbiddenCell(x, y);
            }
        }
        if (acting != nullptr) AiUnits::Walks(acting, kWalksFar);
        GetAiWork().currentUnit = acting;
        GetCAiMoveMapManager()->ClearCache();
        if (acting != nullptr) GetCAiMoveMapManager()->Build(acting);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) SetCellState(x, y, State(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
        }
        return acting;
    }

    static int32_t State(char c) {
        switch (c) {
            case '#': return 0;
            case 'o': return 2;
            case '+':
            case 'U': return 3;
            case 'x': return 4;
            default: return 1;
        }
    }

    AiUnits units;

private:
    static constexpr uint8_t kWalksFar = 20;
};

}  // namespace aitest
