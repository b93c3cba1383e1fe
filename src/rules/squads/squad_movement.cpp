// Movement layers, terrain, movement range and actions of a squad.
#include <algorithm>
#include <utility>

#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_tension.h"
#include "rules/squads/terrain_tables.h"
#include "rules/unit_rule_values.h"
#include "data/stage_rules.h"

namespace {

using rask::mt::TagDun;

// A move byte packs four two-bit fields: air in bits 0-1, ground in 2-3, water in 4-5, under in
// 6-7. Each constant is the value 2 in its field, which the tests here take as the layer being
// open.
constexpr uint8_t kFlagAir = 0x02;
constexpr uint8_t kFlagGround = 0x08;
constexpr uint8_t kFlagWater = 0x20;
constexpr uint8_t kFlagUnder = 0x80;
constexpr uint8_t kAirField = 0x03;
constexpr int32_t kMaxMoveRange = 20;
constexpr int32_t kMaxBattleCount = 20;

// 54 -> 81, 60 -> 82, 6 -> 83 for a robot with the special movement flag.
int32_t SpecialMoveForm(int32_t index) {
    switch (index) {
        case 54: return 81;
        case 60: return 82;
        case 6: return 83;
        default: return index;
    }
}

// The terrain of a cell: its row through the terrain type, and whether byte 1 names a special land row (23..25).
struct CellTerrain {
    const TerrainRow* row;
    bool special;
};

CellTerrain TerrainAt(int32_t x, int32_t y) {
    const MapCell* cell = std::as_const(GetMapGridUnsettled()).At(x, y);  // the terrain bytes only
    if (cell == nullptr) return {&TerrainRows[0], false};
    return {&TerrainRowOfType(cell->terrainType), cell->terrainRow >= 23 && cell->terrainRow <= 25};
}

CellTerrain TerrainOfTag(const TagDun* tag) { return TerrainAt(tag->State().x, tag->State().y); }

// Clears the air, ground and water fields that are not 2; the under field stays.
uint8_t KeepFullFields(uint8_t low) {
    // Shifts 0, 2 and 4 visit air, ground and water. For example 0x46 holds air 2, ground 1 and
    // under 1; ground is dropped and 0x42 is left.
    for (int shift = 0; shift <= 4; shift += 2) {
        if ((low >> shift & 3) != 2) low = static_cast<uint8_t>(low & ~(3u << shift));
    }
    return low;
}

}  // namespace

namespace vela::mt {

// Flag bits 0 to 3 each give a base-3 digit of 0 or 2, weighted 27, 9, 3 and 1, the same scheme as
// in UnitMoveCapability. Bits 0 and 2 give 54 + 6 = 60, and flag 0x10 turns that into 82. A
// missing link gives 0.
int32_t GetMoveTypeIndex(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return 0;
    const uint64_t flags = unit->robot->definition->flags;
    const auto index = static_cast<int32_t>(54 * (flags & 1) + 18 * ((flags >> 1) & 1) + 6 * ((flags >> 2) & 1) +
                                            2 * ((flags >> 3) & 1));
    return (flags & 0x10) != 0 ? SpecialMoveForm(index) : index;
}

}  // namespace vela::mt

// Returns the move index in the high byte and the four layer fields in the low byte. Air and
// ground give index 54 + 18 = 72 and low byte 0x0A, so 0x480A. GetCellMoveFlags and
// GetLayerChangeOptions take it apart the same way, so a change to the packing must reach them
// too.
uint16_t UnitMoveCapability(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return 0;
    // The unit's robot is the only member counted, so each field is all (2) or none (0).
    const int32_t air = IsRobotMoveFlag0(unit, unit->robot) ? 2 : 0;
    const int32_t ground = IsRobotMoveFlag1(unit, unit->robot) ? 2 : 0;
    const int32_t water = IsRobotMoveFlag2(unit, unit->robot) ? 2 : 0;
    const int32_t under = IsRobotMoveFlag3(unit, unit->robot) ? 2 : 0;
    int32_t index = 27 * air + 9 * ground + 3 * water + under;
    const RobotObject* robot = unit->robot;
    if (robot != nullptr && robot->definition != nullptr && (robot->definition->flags & 0x10) != 0) {
        index = SpecialMoveForm(index);
    }
    return static_cast<uint16_t>(index << 8 | air | ground << 2 | water << 4 | under << 6);
}

uint8_t GetCellMoveFlags(uint16_t moveInfo, int32_t x, int32_t y) {
    const CellTerrain terrain = TerrainAt(x, y);
    const int32_t terrainClass = terrain.row->terrainClass;
    if (terrainClass == 2) return kFlagGround;
    const int32_t type = moveInfo >> 8;
    const bool fly = (moveInfo & kAirField) == 2;
    const bool noFlying = IsStageRuleOn(0);
    const bool water = terrainClass == 0;
    uint8_t flags = 0;
    if (type == 81) {
        flags = noFlying ? 0 : kFlagAir;
    } else if (type == 82 && !noFlying) {
        flags = water ? kFlagAir | kFlagWater : kFlagAir;
    } else if (type == 82 || type == 83) {
        // With flying off, form 82 is handled like 83 and has no layer outside class 0 cells.
        flags = water ? kFlagWater : 0;
    } else if (water) {
        // The water flag here does not depend on the unit's own water field; only the special rows
        // remove it.
        flags = static_cast<uint8_t>((terrain.special ? 0 : kFlagWater) | (fly ? kFlagAir : 0));
    } else if (terrain.special) {
        flags = fly ? kFlagAir : 0;
    } else {
        flags = static_cast<uint8_t>(kFlagGround | (fly ? kFlagAir : 0));
    }
    // The under layer needs both sides: a 2 in the unit's under field and a row that has such a
    // layer.
    if ((moveInfo >> 6 & 3) == 2 && terrain.row->underLayer == 1) flags |= kFlagUnder;
    if (noFlying) flags = static_cast<uint8_t>(flags & ~kAirField);
    return flags;
}

// Compares the squad's layer with what its cell allows: 0 asks for no change, 1 is air, 2 ground,
// 3 water. Air wins whenever it is open; otherwise a layer that is still allowed is kept. A squad
// on layer 3 over a class 1 cell with ground open but no under layer gets 2.
int32_t GetTagCellTerrainMode(const rask::mt::TagDun* tag, int32_t force) {
    if (tag == nullptr) return 0;
    const int32_t terrainClass = TerrainOfTag(tag).row->terrainClass;
    if (terrainClass == 2) return 0;
    const uint8_t flags = rask::mt::GetCellMoveFlags(tag, tag->State().x, tag->State().y);
    const int32_t layer = tag->State().layer;
    if ((flags & kFlagAir) != 0) return layer != 0 ? 1 : 0;
    if ((layer == 1 && (flags & kFlagGround) != 0) || (layer == 2 && (flags & kFlagWater) != 0) ||
        (layer == 3 && (flags & kFlagUnder) != 0)) {
        return 0;
    }
    // The force argument matters only from here on, once neither air nor the present layer is
    // open: it picks the surface mode even when the cell flags refuse it.
    if (terrainClass == 1) return (flags & kFlagGround) != 0 || force != 0 ? 2 : 0;
    return (flags & kFlagWater) != 0 || force != 0 ? 3 : 0;
}

int32_t GetTagCellMoveClass(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return -1;
    if (TerrainOfTag(tag).row->terrainClass == 2) return 1;
    const uint8_t flags = rask::mt::GetCellMoveFlags(tag, tag->State().x, tag->State().y);
    if ((flags & kFlagAir) != 0) return 0;
    if ((flags & kFlagGround) != 0) return 1;
    if ((flags & kFlagWater) != 0) return 2;
    return -1;
}

int32_t GetCellTerrainValue(int32_t x, int32_t y) {
    const MapCell* cell = std::as_const(GetMapGridUnsettled()).At(x, y);  // the terrain byte only
    return cell != nullptr ? TerrainClassOfTypes[cell->terrainType] : TerrainRows[0].terrainClass;
}
int32_t GetTagCellTerrainValue(const rask::mt::TagDun* tag) {
    return tag != nullptr ? GetCellTerrainValue(tag->State().x, tag->State().y) : 1;
}
const TerrainEffect& GetTagCellTerrainEffects(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return TerrainEffects[0];
    return TerrainEffectOfRow(*TerrainOfTag(tag).row);
}

// Looks the factor up in steps: robot and pilot ranks become scores, their sum gives a grade, and
// the grade gives the factor. Layer 3 outside class 2 cells skips this and returns 100, as does a
// null tag.
int32_t GetTerrainFactor(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit) {
    if (tag == nullptr) return 100;
    int32_t terrain = 0;
    const int32_t terrainClass = TerrainOfTag(tag).row->terrainClass;
    if (terrainClass == 2) {
        terrain = 3;
    } else {
        switch (tag->State().layer) {
            case 3: return 100;
            // On layers 1 and 2 the cell's class decides, not the layer, so a squad on layer 1
            // over a class 0 cell is rated as terrain 2.
            case 1:
            case 2: terrain = terrainClass == 1 ? 1 : 2; break;
            default: terrain = IsSpaceStage() ? 3 : 0; break;
        }
    }
    const int32_t robotRank = GetTerrainRank(unit, terrain) % 8;
    const int32_t pilotRank = GetPilotTerrainRank(unit, unit != nullptr ? unit->pilot : nullptr, terrain) % 8;
    const int32_t score = TerrainRankScore[static_cast<size_t>(robotRank)] +
                          TerrainRankScore[static_cast<size_t>(pilotRank)];
    return TerrainFactor[static_cast<size_t>(TerrainGrade[static_cast<size_t>(score)])];
}

// Reads the cell under other, not the one under tag. Layer 0 or a class 2 cell leaves the layer
// alone; layers 1 to 3 all end on the surface.
void SnapSurfaceLayer(rask::mt::TagDun* tag, const rask::mt::TagDun* other) {
    if (tag == nullptr || other == nullptr) return;
    const int32_t terrainClass = TerrainOfTag(other).row->terrainClass;
    if (terrainClass == 2 || tag->State().layer == 0) return;
    tag->State().layer = terrainClass == 1 ? 1 : 2;
}

namespace rask::mt {

uint16_t GetCellMoveValue(const TagDun* tag) { return tag != nullptr ? UnitMoveCapability(tag->Unit()) : 0; }

uint8_t GetCellMoveFlags(const TagDun* tag, int32_t x, int32_t y) {
    return ::GetCellMoveFlags(GetCellMoveValue(tag), x, y);
}

// Gives the layers the squad can switch to from where it stands, in the low byte, under the
// untouched high byte. With flying allowed, capability 0x480A gives 0x4802 on layer 1, and 0x4808
// in the air over a class 1 cell that is not special.
uint16_t GetLayerChangeOptions(const TagDun* tag) {
    if (tag == nullptr) return 0;
    const uint16_t capability = GetCellMoveValue(tag);
    const auto high = static_cast<uint16_t>(capability & 0xFF00);
    const CellTerrain terrain = TerrainOfTag(tag);
    const int32_t terrainClass = terrain.row->terrainClass;
    if (terrainClass == 2) return high;
    const int32_t layer = tag->State().layer;
    const bool noFlying = IsStageRuleOn(0);
    const int32_t type = capability >> 8;
    uint8_t low = 0;
    if (type == 81 || type == 82 || type == 83) {
        if (type == 81) {
            low = layer != 0 ? kFlagAir : 0;
        } else if (type == 82) {
            low = layer != 0 ? kFlagAir : (terrainClass == 0 && !terrain.special ? kFlagWater : 0);
        } else {
            low = layer == 2 ? 0 : kFlagWater;
        }
        if (noFlying) low = static_cast<uint8_t>(low & ~kAirField);
        return static_cast<uint16_t>(high | low);
    }
    if (layer == 0) {
        low = terrain.special ? 0 : terrainClass == 1 ? kFlagGround : kFlagWater;
    } else if (layer == 3) {
        low = terrainClass == 1 ? kFlagGround : kFlagWater;
    } else if (layer == 1 || layer == 2) {
        // The mask 0xC3 keeps the air and under fields: from the surface a squad goes up or down,
        // not across to ground or water.
        low = static_cast<uint8_t>(capability & 0xC3);
        if (terrain.row->underLayer == 0) low = static_cast<uint8_t>(low & ~0xC0);
    } else {
        low = static_cast<uint8_t>(capability & 0xFF);
    }
    if (noFlying) low = static_cast<uint8_t>(low & ~kAirField);
    return static_cast<uint16_t>(high | KeepFullFields(low));
}

int32_t GetMoveRange(const TagDun* tag) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return 0;
    int32_t range = GetMovement(unit);
    if (HasCrewSpiritEffect(unit, 10)) range += 3;
    if (IsTagExActionActive(tag, 0)) range += 2;
    // The cap comes after both bonuses, so 16 + 3 + 2 gives 20, not 21.
    return std::min(range, kMaxMoveRange);
}

int32_t GetActionCount(const TagDun* tag) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return 1;
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    const int32_t extra = parts.counts115[2] != 0 ? 1 : 0;
    // Skill 18 fixes the count at 3 and ignores the part and skill 12. Without it those two add
    // one each, so 3 is the ceiling there as well.
    if (PilotHasSkill(unit->pilot, 18) != 0) return 3;
    return 1 + (PilotHasSkill(unit->pilot, 12) != 0 ? 1 : 0) + extra;
}

int32_t CountBattle(TagDun* tag) {
    if (tag == nullptr) return 0;
    uint8_t& counter = tag->State().phaseBattleCount;
    // Stopping at 20 keeps the byte from wrapping and GetRepeatedBattlePenalty at 100 or less.
    if (counter < kMaxBattleCount) ++counter;
    return counter;
}

int32_t GetRepeatedBattlePenalty(const TagDun* tag) {
    if (tag == nullptr) return 0;
    if (HasPartSurroundImmunity(tag->Unit())) return 0;
    // Each counted battle costs 5, so 3 battles give 15.
    return 5 * std::min<int32_t>(tag->State().phaseBattleCount, kMaxBattleCount);
}

}  // namespace rask::mt
