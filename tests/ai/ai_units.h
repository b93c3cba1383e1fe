// Units, weapons and squads built by hand for the AI's tests: each unit with a robot (HP, EN, weapon table), a
// pilot, a group record and a squad of its own on the map, placed on the map's unit list. The map grid is sized, and
// everything the AI keeps between units is cleared when the fixture goes.
#pragma once
#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/weapons/battle_res.h"
#include "ai/paths/path_finding.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"

#include <deque>

namespace aitest {

// Sides: the AI's units on side 0, their targets on side 4 (the sides of two different groups are hostile).
inline constexpr uint8_t kAiSide = 0;
inline constexpr uint8_t kTargetSide = 4;
// Plain land costs a walker 10 a cell, one point of movement.
inline constexpr uint8_t kPlainTerrainType = 4;
inline constexpr uint8_t kWalkerCaps = 0x2;
inline constexpr uint8_t kSeaTerrainType = 9;
inline constexpr uint8_t kSeaTerrainRow = 5;

class AiUnits {
public:
    AiUnits() {
        InitUnitListNodePool();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        ResetMapCellGrid(16, 16);
        ResetAiWork();
        // A phase's end keeps the last search's pending cells; a fixture starts from none, as a new map does.
        ResetPathSearchOrdering();
        GetPendingPathSearch() = PendingPathSearch{};
    }
    ~AiUnits() {
        AiShutdown();
        ResetAiWork();
        ResetPathSearchOrdering();
        GetPendingPathSearch() = PendingPathSearch{};
        ResetAiMapCells();
        ResetMapPhaseContext();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        rask::mt::TagManagerDun::DestroyInstance();
    }
    AiUnits(const AiUnits&) = delete;
    AiUnits& operator=(const AiUnits&) = delete;

    // A unit on the map at (x, y), in a squad of its own on `side`.
    vela::mt::Coordinator* Unit(int16_t x, int16_t y, uint8_t side = kAiSide, int32_t hp = 1000,
                                int32_t maxHp = 1000) {
        vela::mt::Coordinator* unit = Build(x, y, hp, maxHp);
        rask::mt::TagDun& squad = squads_.emplace_back();
        squad.AddUnit(unit);
        unit->SetOwnerTag(&squad);
        squad.State().x = x;
        squad.State().y = y;
        squad.State().side = side;
        squad.State().carrierLink = -1;
        squad.State().stateFlags = 0x4;
        vela::mt::UnitListOnMap::Instance()->GetList().Append(unit);
        return unit;
    }
    // The unit's thinking starts as a turn starts it: the acting unit, and the attack simulation record cleared (an
    // earlier case may have left a target in it) with the unit as its attacker.
    static void StartThinking(vela::mt::Coordinator* unit) {
        GetAiWork().currentUnit = unit;
        GetCBattleRes()->Reset();
        GetCBattleRes()->SetAttacker(unit);
    }
    // Plain land on a cell or every cell of the map.
    static void Pave(int32_t x, int32_t y) {
        GetMapGrid().At(x, y)->terrainType = kPlainTerrainType;
        GetMapGrid().At(x, y)->terrainRow = 0;
    }
    static void PaveMap() {
        for (int32_t y = 0; y < GetMapGrid().height; ++y) {
            for (int32_t x = 0; x < GetMapGrid().width; ++x) Pave(x, y);
        }
    }
    // Sea, where no walker goes, on a cell or every cell of the map.
    static void Wall(int32_t x, int32_t y) {
        GetMapGrid().At(x, y)->terrainType = kSeaTerrainType;
        GetMapGrid().At(x, y)->terrainRow = kSeaTerrainRow;
    }
    static void FloodMap() {
        for (int32_t y = 0; y < GetMapGrid().height; ++y) {
            for (int32_t x = 0; x < GetMapGrid().width; ++x) Wall(x, y);
        }
    }
    // The unit's squad walks on land (layer 1) with `movement` points: its move cells are the map phase's range
    // over the terrain (the squads made here are in no squad list, so none of them blocks it).
    static void Walks(vela::mt::Coordinator* unit, uint8_t movement) {
        unit->robot->data->movement = movement;
        unit->robot->data->movementCaps = kWalkerCaps;
        unit->owner->State().layer = 1;
    }
    // A weapon of the unit in the slot, usable now, with ranges 1 to maxRange.
    WeaponRecord* Weapon(vela::mt::Coordinator* unit, int32_t slot, uint8_t maxRange) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 1000;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.minRange = 1;
        weapon.maxRange = maxRange;
        unit->robot->weapons->weapons[slot] = &weapon;
        unit->robot->weapons->gauges[slot] = &gauge_;
        return &weapon;
    }
    // The battle forecast of a weapon: a unit's pilot has stat 1 at 100 and Will 100, so a weapon of rank 1 on every
    // terrain forecasts (100 + 100) x power / 200 = its power (at least 10) against a unit without armour.
    static void SetForecast(WeaponRecord* weapon, int32_t damage) {
        weapon->basePower = static_cast<uint16_t>(damage);
        for (uint8_t& rank : weapon->terrainRanks) rank = 1;
    }
    // The defender's armour that takes `reduction` off every forecast against it (Will 100: armour x 100 / 200).
    static void SetForecastReduction(vela::mt::Coordinator* defender, int32_t reduction) {
        defender->robot->data->armour = static_cast<int16_t>(2 * reduction);
    }

    // The pilot's action passes the exemption: the second action of two.
    static void MakeExempt(vela::mt::Coordinator* unit) {
        unit->pilot->data->definitionSkills[0].id = 12;
        unit->pilot->data->effectiveSkills[0] = SkillEntry{12, 0, 1, 0};
        unit->group->stateWord = (unit->group->stateWord & ~0x30u) | (1u << 4);
    }

private:
    vela::mt::Coordinator* Build(int16_t x, int16_t y, int32_t hp, int32_t maxHp) {
        RobotDefinition& robotDefinition = robotDefinitions_.emplace_back();
        robotDefinition.robotId = 0x01100000 + static_cast<int32_t>(robotDefinitions_.size());
        RobotData& robotData = robotData_.emplace_back();
        robotData.hp = hp;
        robotData.maxHp = maxHp;
        robotData.en = 100;
        WeaponTable& table = tables_.emplace_back();
        RobotObject& robot = robots_.emplace_back(RobotObject{&robotDefinition, &robotData, &table});
        PilotDefinition& pilotDefinition = pilotDefinitions_.emplace_back();
        pilotDefinition.pilotId = static_cast<int32_t>(0x80100000u + pilotDefinitions_.size());
        PilotData& pilotData = pilotData_.emplace_back();
        pilotData.stats[0] = 100;  // stat 1 (see SetForecast)
        pilotData.will = 100;
        PilotObject& pilot = pilots_.emplace_back(PilotObject{&pilotDefinition, &pilotData});
        RobotGroupRecord& record = records_.emplace_back();
        record.stateWord = 0x8;
        record.active = 1;
        record.cellX = static_cast<uint16_t>(x);
        record.cellY = static_cast<uint16_t>(y);
        record.carrierLink = -1;
        record.aiValue1 = -1;
        record.aiResult = 0xFFFF;
        vela::mt::Coordinator& unit = units_.emplace_back();
        unit.robot = &robot;
        unit.pilot = &pilot;
        unit.group = &record;
        return &unit;
    }

    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<RobotData> robotData_;
    std::deque<WeaponTable> tables_;
    std::deque<RobotObject> robots_;
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotData> pilotData_;
    std::deque<PilotObject> pilots_;
    std::deque<RobotGroupRecord> records_;
    std::deque<vela::mt::Coordinator> units_;
    std::deque<rask::mt::TagDun> squads_;
    std::deque<WeaponRecord> weapons_;
    uint16_t gauge_ = 36;
};

}  // namespace aitest
