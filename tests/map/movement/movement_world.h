// Squads on a small map for the movement tests: the squad world of the unit rules (units, parts, terrain) with the
// map phase, the reserved cells, the edge camera and the input reset.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/input/input_manager.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "draw2d/effect/effect_slots.h"
#include "map/camera/queued_camera_requests.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "rules/squads/squad_fixture.h"
#include "data/providers/placement_search.h"

namespace movetest {

inline constexpr uint8_t kCapsAir = 0x1;
inline constexpr uint8_t kCapsGround = 0x2;
inline constexpr uint8_t kCapsWater = 0x4;
inline constexpr uint64_t kSpecialMoveForm = 0x10;
inline constexpr uint64_t kCarrierFlags = (uint64_t{1} << 35) | (uint64_t{1} << 36);

class MovementWorld : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        ruletest::SquadWorld::SetUp();
        ResetMapPhaseContext();
        ResetMapCellGrid(20, 20);
        GetDataModelState().unitListRefresh = 0;
        ClearForbiddenCells(0);
        maptest::ReleaseCameraObjects();
        // No effect slot or package load left by an earlier test: a load nothing steps keeps the loader busy, and
        // every later effect start through the player would fail.
        ResetEffectSystem();
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = input.repeated = input.triggered = 0;
    }
    void TearDown() override {
        InputManager& input = GetInputManager();
        input.held = input.repeated = input.triggered = 0;
        ClearForbiddenCells(0);
        maptest::ReleaseCameraObjects();
        ResetMapPhaseContext();
        ResetEffectSystem();
        ruletest::SquadWorld::TearDown();
    }

    // A squad of the side at (x, y) on layer 1 whose unit moves by `caps` with `movement` points, on the map with
    // one action left.
    rask::mt::TagDun* Mover(int32_t side, int16_t x, int16_t y, uint8_t movement = 5, uint8_t caps = kCapsGround,
                            uint64_t definitionFlags = 0) {
        vela::mt::Coordinator* unit = Make();
        SetMoveCaps(unit, caps, definitionFlags);
        unit->robot->data->movement = movement;
        rask::mt::TagDun* tag = Place(unit, side, x, y);
        tag->State().onMap = 1;
        tag->State().layer = 1;
        tag->State().stateFlags |= 0x8;
        return tag;
    }

    // Terrain types along row y from x = 0 (one character a cell: '.' plain, 'f' forest, 's' sea, 'w' shallows,
    // '*' space).
    static void SetRow(int32_t y, const std::string& cells) {
        for (size_t x = 0; x < cells.size(); ++x) {
            ruletest::TerrainKind kind = ruletest::kTerrainPlain;
            switch (cells[x]) {
                case 'f': kind = ruletest::kTerrainForest; break;
                case 's': kind = ruletest::kTerrainSea; break;
                case 'w': kind = ruletest::kTerrainShallows; break;
                case '*': kind = ruletest::kTerrainSpace; break;
                default: break;
            }
            SetTerrain(static_cast<int32_t>(x), y, kind);
        }
    }

    // Row y of the last range: '#' a stop cell, '+' crossed but no stop, '.' neither (the start cell too).
    static std::string RangeRow(int32_t y) {
        std::string row;
        const MapGrid& grid = GetMapGrid();
        for (int32_t x = 0; x < grid.width; ++x) {
            const MapCell& cell = *grid.At(x, y);
            row += cell.moveReachable != 0 ? '#' : cell.moveSteps > 0 ? '+' : '.';
        }
        return row;
    }
};

}  // namespace movetest
