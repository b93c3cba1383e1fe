// What windows read of a unit or a squad (tag): values, identities and classes. Every query takes a null subject
// and answers a fixed default, so callers never test for presence.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Current and maximum HP and EN, and the movement, of the unit's robot; 0 without unit or robot.
int32_t GetUnitHp(const vela::mt::Coordinator* unit);
int32_t GetUnitMaxHp(const vela::mt::Coordinator* unit);
int32_t GetUnitEn(const vela::mt::Coordinator* unit);
int32_t GetUnitMaxEn(const vela::mt::Coordinator* unit);
int32_t GetUnitMovement(const vela::mt::Coordinator* unit);
// The ids of the unit's pilot and robot; -1 without unit, part or definition.
int32_t GetUnitPilotId(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotId(const vela::mt::Coordinator* unit);

// The movement range of the squad's slot-0 unit, at most 20; 0 without squad or unit.
int32_t GetTagMoveRange(const rask::mt::TagDun* tag);
// The squad's number + 1; 0 for null.
int32_t GetTagNumberPlusOne(const rask::mt::TagDun* tag);
// The side group 0..3 of the squad's side; 0 for null.
int32_t GetTagSideGroup(const rask::mt::TagDun* tag);
// The class of the squad's kind: kind 2 gives 1, 3 gives 0, 4 gives 3, 5 gives 4, any other 2 (also for null).
int32_t GetTagKindClass(const rask::mt::TagDun* tag);
// Whether slot 0 holds a unit.
bool HasTagFirstUnit(const rask::mt::TagDun* tag);
