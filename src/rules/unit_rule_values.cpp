// The unit values of this header that the robot and crew rules provide.
#include "rules/unit_rule_values.h"

#include <algorithm>

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_kinds.h"

namespace {

// Reads one bit of the robot's movementCaps, counted from 0; a missing robot or missing data
// answers false. With caps 5 (binary 101), bits 0 and 2 are set and bit 1 is not.
bool StoredMoveCapBit(const RobotObject* robot, int bit) {
    return robot != nullptr && robot->data != nullptr && ((robot->data->movementCaps >> bit) & 1) != 0;
}

}  // namespace

namespace vela::mt {

void GetTerrainRanks(const Coordinator* unit, std::array<uint8_t, 4>& ranks) {
    // Cleared before the checks, so the early return leaves zeros rather than the caller's old
    // values.
    ranks.fill(0);
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return;
    std::copy_n(unit->robot->data->terrainRanks, 4, ranks.begin());
}

}  // namespace vela::mt

void GetPilotTerrainRanks(const vela::mt::Coordinator*, const PilotObject* pilot, std::array<uint8_t, 4>& ranks) {
    ranks.fill(0);
    if (pilot == nullptr || pilot->data == nullptr) return;
    std::copy_n(pilot->data->terrainRanks, 4, ranks.begin());
}

uint8_t GetPilotTerrainRank(const vela::mt::Coordinator* unit, const PilotObject* pilot, int32_t terrain) {
    std::array<uint8_t, 4> ranks{};
    GetPilotTerrainRanks(unit, pilot, ranks);
    // The range test comes before the index, so terrain -1 or 4 gives 0 without reaching into the
    // array.
    return terrain >= 0 && terrain < 4 ? ranks[static_cast<size_t>(terrain)] : 0;
}

bool IsRobotMoveFlag0(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCapBit(robot, 0); }
bool IsRobotMoveFlag1(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCapBit(robot, 1); }
bool IsRobotMoveFlag2(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCapBit(robot, 2); }
// Bit 3 of movementCaps is not consulted, so this stays false even for a robot whose data has it
// set.
bool IsRobotMoveFlag3(const vela::mt::Coordinator*, const RobotObject*) { return false; }

uint32_t GetCrewSpiritFlags(const vela::mt::Coordinator* unit) {
    uint32_t flags = 0;
    ForEachCrewMember(unit, [&flags](const PilotObject* member) {
        // One member's effect counts for the whole crew, and the same effect on two members counts
        // once: words 0x04 and 0x45 give 0x45. Members without data add nothing.
        if (member->data != nullptr) flags |= member->data->activeSpiritFlags;
    });
    return flags;
}

bool HasCrewSpiritEffect(const vela::mt::Coordinator* unit, int32_t index) {
    return TestSpiritFlag(GetCrewSpiritFlags(unit), index);
}

uint32_t GetTagCrewSpiritFlags(const rask::mt::TagDun* tag) {
    return tag != nullptr ? GetCrewSpiritFlags(tag->Unit()) : 0;
}

bool HasTagCrewSpiritEffect(const rask::mt::TagDun* tag, int32_t index) {
    // The null test guards the Unit() call; a squad without a unit passes null on, which yields no
    // flags.
    return tag != nullptr && HasCrewSpiritEffect(tag->Unit(), index);
}
