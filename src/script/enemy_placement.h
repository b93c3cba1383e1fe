// The enemy placement tables of the stage scripts: one record per enemy squad to place, read from a Lua table, and
// the stage's deployment bits that the placement commands set.
#pragma once
#include <cstdint>
#include <span>

struct lua_State;

// One record of an enemy placement table: the squad part, then the unit to make for it.
struct EnemyPlacementRecord {
    int32_t placementValue = 0;  // the table's header value
    int32_t squadNumber = 0;
    const char* squadName = nullptr;
    int32_t side = 0;
    int32_t robotWord = 0;
    int32_t x = 0;  // used as int16
    int32_t y = 0;  // used as int16
    int32_t layerMode = 0;
    int32_t mapMode = 0;
    uint8_t unitPresent = 1;
    int32_t groupValue = 0;
    int32_t robotId = -1;
    int32_t upgradeLevel = 0;
    int32_t robotLevel = 0;
    int32_t pilotId = -1;
    int32_t pilotLevel = 0;
    int32_t pilotKillBonus = 0;
    int32_t robotEventValue1 = 0;
    int32_t partIds[4] = {};
    int32_t robotEventBit = 0;
    uint8_t groupEventBit = 0;
    int32_t linkedRobotId = -1;
    int32_t robotEventValue2 = 0;
    int32_t robotEventValue3 = 0;
    int32_t robotEventValue4 = 0;
    int32_t robotTwoBitMode = 0;
};

// Values a record takes in the table (a value that is not a number reads -1): squad number, side, robot word, x, y, layer mode, map mode value, group value,
// robot name, linked robot name, upgrade level, robot level, pilot name, pilot level, pilot kill bonus, robot event
// values 1 to 4, four part ids, robot event bit, robot 2-bit mode, group event bit. The table starts with its version
// (as text), the record count and the header value.
inline constexpr int32_t kEnemyPlacementValuesPerRecord = 26;

// The placement table at stack position 1. Without records: the table's record count (negative when the argument is
// not a table). With records: fills at most records.size() of them and returns how many (0 for a version below 100).
int32_t ReadEnemyPlacementTable(lua_State* state, std::span<EnemyPlacementRecord> records);

// The stage's deployment bits (only ever set during a stage): 1 player squads placed, 2 enemy squads or pieces
// placed, 4 sortie preparation opened, 8 carrier sortie opened.
inline constexpr int32_t kDeployedEnemies = 2;
// Kept in the stage's event record (map/providers/event_stage_record.h).
void SetDeploymentBits(int32_t bits);
int32_t GetDeploymentBits();
