// Stand-in: the enemy placement table reader and the deployment bits, until the unit entry commands are built. The
// reader takes the table's layout in full, but a record's squad name stays null (the default enemy squad name text
// is the squad placement's); the deployment bits are a word of their own, not yet a field of the stage state.
#include "script/enemy_placement.h"

#include <algorithm>

#include "rules/script_rules/name_lookups.h"
#include "script/lua/lua_table_reader.h"

#include <lua.hpp>

namespace {

constexpr int kTableIndex = 1;

int32_t g_deploymentBits = 0;

int32_t NextInt(lua_State* state) {
    int32_t value = 0;
    NextTableNumber(state, &value, kTableIndex);
    return value;
}

// A name entry resolved by the lookup; -1 when the entry is not text.
int32_t NextId(lua_State* state, int32_t (*lookup)(const char*)) {
    const char* text = nullptr;
    return NextTableString(state, &text, kTableIndex) == kTableStringRead ? lookup(text) : -1;
}

// The record's values in the table's order; false when the table ended first.
bool ReadRecord(lua_State* state, EnemyPlacementRecord& r) {
    r.squadNumber = NextInt(state);
    r.side = NextInt(state);
    r.robotWord = NextInt(state);
    r.x = static_cast<int16_t>(NextInt(state));
    r.y = static_cast<int16_t>(NextInt(state));
    r.layerMode = NextInt(state);
    r.mapMode = NextInt(state);
    r.groupValue = NextInt(state);
    r.robotId = NextId(state, RobotIdFromName);
    r.linkedRobotId = NextId(state, RobotIdFromName);
    r.upgradeLevel = NextInt(state);
    r.robotLevel = NextInt(state);
    r.pilotId = NextId(state, PilotIdFromName);
    r.pilotLevel = NextInt(state);
    r.pilotKillBonus = NextInt(state);
    r.robotEventValue1 = std::max(NextInt(state), 0);
    r.robotEventValue2 = NextInt(state);
    r.robotEventValue3 = static_cast<int16_t>(NextInt(state));
    r.robotEventValue4 = static_cast<int16_t>(NextInt(state));
    for (int32_t& part : r.partIds) part = std::max(NextInt(state), 0);
    r.robotEventBit = NextInt(state);
    r.robotTwoBitMode = NextInt(state);
    int32_t groupBit = 0;
    const bool complete = NextTableNumber(state, &groupBit, kTableIndex);
    r.groupEventBit = groupBit != 0 ? 1 : 0;
    return complete;
}

}  // namespace

int32_t ReadEnemyPlacementTable(lua_State* state, std::span<EnemyPlacementRecord> records) {
    if (state == nullptr || lua_type(state, kTableIndex) != LUA_TTABLE) return -1;
    const int saved = lua_gettop(state);
    const int32_t version = ReadTableVersion(state, true, kTableIndex);
    if (version == -1) return 0;  // an empty table
    const int32_t count = NextInt(state);
    int32_t read = 0;
    if (records.empty()) {
        read = count;
    } else if (version >= kMinStageTableVersion) {
        const int32_t header = NextInt(state);
        const int32_t wanted = std::min(count, static_cast<int32_t>(records.size()));
        while (read < wanted) {
            EnemyPlacementRecord& record = records[static_cast<size_t>(read)];
            record = EnemyPlacementRecord{};
            record.placementValue = header;
            if (!ReadRecord(state, record)) break;
            ++read;
        }
    }
    EndTableRead(state, saved, kTableIndex);
    return read;
}

void SetDeploymentBits(int32_t bits) { g_deploymentBits |= bits; }
int32_t GetDeploymentBits() { return g_deploymentBits; }
