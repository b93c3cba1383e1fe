// Stand-in: the robot values are the stored ones (no effect, spirit or action bonuses yet); the identities and the
// squad's number, side group, kind class and first unit are read as the data model holds them.
#include "data/window_queries.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"

#include <algorithm>

namespace {

// Folds a null unit, a unit without robot and a robot without runtime record into one null, so the
// value reads below need a single test before they answer 0.
const RobotData* WindowQueryRobot(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}

}  // namespace

int32_t GetUnitHp(const vela::mt::Coordinator* unit) {
    const RobotData* robot = WindowQueryRobot(unit);
    return robot != nullptr ? robot->hp : 0;
}

int32_t GetUnitMaxHp(const vela::mt::Coordinator* unit) {
    const RobotData* robot = WindowQueryRobot(unit);
    return robot != nullptr ? robot->maxHp : 0;
}

int32_t GetUnitEn(const vela::mt::Coordinator* unit) {
    const RobotData* robot = WindowQueryRobot(unit);
    return robot != nullptr ? robot->en : 0;
}

int32_t GetUnitMaxEn(const vela::mt::Coordinator* unit) {
    const RobotData* robot = WindowQueryRobot(unit);
    return robot != nullptr ? robot->maxEn : 0;
}

int32_t GetUnitMovement(const vela::mt::Coordinator* unit) {
    const RobotData* robot = WindowQueryRobot(unit);
    // The cast keeps the low 16 bits as a signed number: a stored 0xFFFF comes out as -1.
    return robot != nullptr ? static_cast<int16_t>(robot->movement) : 0;
}

int32_t GetUnitPilotId(const vela::mt::Coordinator* unit) { return vela::mt::Coordinator::GetPilotId(unit); }

int32_t GetUnitRobotId(const vela::mt::Coordinator* unit) { return vela::mt::Coordinator::GetRobotId(unit); }

int32_t GetTagMoveRange(const rask::mt::TagDun* tag) {
    if (tag == nullptr || tag->Unit() == nullptr) return 0;
    // Only the upper end is capped: a movement of 25 gives 20, while a negative one passes
    // unchanged.
    return std::min(GetUnitMovement(tag->Unit()), 20);
}

// Squad number 0 gives 1, which keeps it apart from the 0 that stands for a null squad.
int32_t GetTagNumberPlusOne(const rask::mt::TagDun* tag) { return tag != nullptr ? tag->State().number + 1 : 0; }

int32_t GetTagSideGroup(const rask::mt::TagDun* tag) {
    return tag != nullptr ? rask::mt::GetSideGroup(tag->State().side) : 0;
}

// The classes are not in the order of the kinds: sorted ascending they put kind 3 first, then 2,
// then the unlisted kinds together with null squads, then 4 and 5.
int32_t GetTagKindClass(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return 2;
    switch (tag->State().kind) {
        case 2: return 1;
        case 3: return 0;
        case 4: return 3;
        case 5: return 4;
        default: return 2;
    }
}

bool HasTagFirstUnit(const rask::mt::TagDun* tag) { return tag != nullptr && tag->Unit() != nullptr; }
