// The values world with a stage map: an open land grid of the stand-in, stage rules off, no current scenario.
#pragma once
#include <cstring>
#include <deque>

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "data/onmap/map_grid.h"
#include "platform/os/random.h"
#include "rules/values/values_fixture.h"
#include "data/stage_rules.h"
#include "support/scenario_table_fixture.h"

namespace ruletest {

// Terrain kinds the tests need: the cell's type byte (types 0..3 are the no-entry kinds) and its row of the
// terrain table.
struct TerrainKind {
    uint8_t type;
    uint8_t row;
};
inline constexpr TerrainKind kTerrainPlain = {4, 0};
inline constexpr TerrainKind kTerrainForest = {5, 1};
inline constexpr TerrainKind kTerrainSea = {9, 5};
inline constexpr TerrainKind kTerrainShallows = {10, 6};
inline constexpr TerrainKind kTerrainSpace = {12, 8};
inline constexpr TerrainKind kTerrainStorm = {16, 12};  // land, EN -10 percent
inline constexpr TerrainKind kTerrainCliff = {27, 23};  // special land row

// A seed of the game's generator whose first 24 percent draws are all below 50 (9, 4, 42, 13, ...): a roll of
// chance 50, such as defensive-skill kind 7's, succeeds every time it is drawn soon after.
inline constexpr uint32_t kDrawsBelow50 = 7341570;

// A weapon for a test; ammunition weapons start full unless the shots are given.
struct WeaponShape {
    uint16_t power = 1000;
    uint8_t minRange = 1;
    uint8_t maxRange = 3;
    uint8_t ammo = 0;
    uint8_t enCost = 0;
    uint32_t attributes = 0x20;  // usable after moving
    uint8_t mapKind = 0;
    uint8_t weaponKind = 0;
};

class SquadWorld : public ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        ResetMapCellGrid(20, 20);
        for (int32_t rule = 0; rule < kStageRuleCount; ++rule) SetStageRule(rule, false);
    }
    void TearDown() override {
        ResetMapCellGrid(0, 0);
        for (int32_t rule = 0; rule < kStageRuleCount; ++rule) SetStageRule(rule, false);
        ResetScenarioTable();
        ValuesWorld::TearDown();
    }

    // Terrain type and row (byte 1 = the kind's row) of one cell.
    static void SetTerrain(int32_t x, int32_t y, TerrainKind kind) {
        MapCell* cell = GetMapGrid().At(x, y);
        ASSERT_NE(cell, nullptr);
        cell->terrainType = kind.type;
        cell->terrainRow = kind.row;
    }

    // A current scenario that is a space stage or not.
    static void SetSpaceStage(bool space) { testsupport::SetCurrentStageSpace(space); }

    WeaponRecord& Arm(vela::mt::Coordinator* unit, int slot, const WeaponShape& shape, int shots = -1) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = shape.power;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.minRange = shape.minRange;
        weapon.maxRange = shape.maxRange;
        weapon.baseAmmo = shape.ammo;
        weapon.baseEnCost = shape.enCost;
        weapon.attributes = shape.attributes;
        weapon.mapWeaponKind = shape.mapKind;
        weapon.weaponKind = shape.weaponKind;
        unit->robot->weapons->weapons[slot] = &weapon;
        unit->robot->weapons->gauges[slot] =
            &gauges_.emplace_back(static_cast<uint16_t>(36 * (shots >= 0 ? shots : shape.ammo)));
        return weapon;
    }

    // Movement-capability bits 0..2 (air, ground, water) of the robot's record, and its definition's flag word.
    static void SetMoveCaps(vela::mt::Coordinator* unit, uint8_t caps, uint64_t definitionFlags = 0) {
        unit->robot->data->movementCaps = caps;
        unit->robot->definition->flags = definitionFlags;
    }

    std::deque<WeaponRecord> weapons_;
    std::deque<uint16_t> gauges_;
};

}  // namespace ruletest
