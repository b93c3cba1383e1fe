// The unit work values of the event scripts (one 32-bit value in every robot, pilot, unit group and squad record,
// chosen by a work kind 0 to 3), the numbered unit parameters that scripts count and snapshot, the comparisons of
// the counting queries, and the two squads the event layer is told about (the one whose action has just ended, the
// one of the open unit command menu).
#pragma once
#include <cstdint>

struct ScriptKey;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

enum RputWorkKind : int32_t {
    kRputWorkRobot = 0,
    kRputWorkPilot = 1,
    kRputWorkGroup = 2,
    kRputWorkSquad = 3,
};

// The work value the key finds for the kind: kinds 0 to 2 through the main list's unit (key kind 0 a pilot name,
// 2 a robot name, others the unit selector), kind 3 the first squad of all squads the key keeps; null when none.
int32_t* GetRputWork(int32_t kind, const ScriptKey& key);
// The work value of the unit's record of the kind; null without the record.
int32_t* GetUnitRputWork(vela::mt::Coordinator* unit, int32_t kind);
// Calls fn on every work value of the kind (kind 0 the robot slots with runtime data, 1 every pilot record, 2 the
// 212 group records, 3 every squad of all squads); how many calls answered true (0 for another kind).
using RputWorkFn = bool (*)(int32_t& work, int32_t a, int32_t b);
int32_t ForEachRputWork(int32_t kind, RputWorkFn fn, int32_t a, int32_t b);
// Sets every work value of the kind to the parameter's snapshot (robots: 0, 1 and 17 copy, others 0; pilots: 3 to
// 10, 15, 16, 19 and 20 copy, others 0; groups and squads unchanged).
void SnapshotParameterIntoRputWork(int32_t kind, int32_t parameter);

// The squad whose action has just ended, and the squad of the open unit command menu.
rask::mt::TagDun* GetActionEndTag();
void SetActionEndTag(rask::mt::TagDun* tag);
rask::mt::TagDun* GetCommandMenuTag();
void SetCommandMenuTag(rask::mt::TagDun* tag);
