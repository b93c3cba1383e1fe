// Unit states that panels, list rows and sort keys show: the icon state, the relation state, the movement-type
// states, the squad leader test and the pilot's spirit slots with the spirit pair table.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}

namespace vela::mt {
class Coordinator;

// Whether the unit is the slot-0 unit of its owning squad (false without squad).
bool IsTagLeader(const Coordinator* unit);
// The progress block byte is 0 and the unit's squad has neither end flag (0x1000, 0x2000); false without squad.
bool IsTagNotDone(const Coordinator* unit);
}  // namespace vela::mt

// The pilot has a flagged definition or any ailment level; false without unit or pilot.
bool UnitPilotHasAilment(const vela::mt::Coordinator* unit);
// The robot has any ailment level; false without unit or robot.
bool UnitRobotHasAilment(const vela::mt::Coordinator* unit);
// Whether bit s of the mask is set, s being the side of the unit's group record; false without one.
bool IsUnitSideInMask(const vela::mt::Coordinator* unit, uint32_t mask);
// The side of the unit's main unit (its crew's acting unit on the map, else itself) is outside sides 0..3; true
// without group record, false for a null unit. The squad form asks about the slot-0 unit (false without one).
bool IsUnitOutsideSideGroup0(const vela::mt::Coordinator* unit);
bool IsTagUnitOutsideSideGroup0(const rask::mt::TagDun* tag);
// The unit's squad has map-state flag 0x1000; false without unit or squad.
bool IsWindowUnitTagFlag1000(const vela::mt::Coordinator* unit);

// 0 member, 1 squad leader, 2 carrier, 4 and 5 the two marked states; 0 for a null unit.
int32_t GetUnitIconState(const vela::mt::Coordinator* unit);
// With a pilot given (or a null unit): 0 no relation entry, 1 an unlinked entry, 2 a linked one. Without a pilot:
// 3 when the robot definition's byte 98 is set, else 4 when its byte 101 is, else 0.
int32_t GetUnitRelationState(const vela::mt::Coordinator* unit, const PilotObject* pilot);
// Movement-type states from the robot's movement-type index m and its movement flags.
// State 2: m 81 gives 2, 82 gives 3, 83 gives 0, else 1 with movement flag 0. State 3: 81 gives 0, 82 gives 3,
// 83 gives 2, else 1 with flag 2. States 1 and 0: 1 when m is not 81..83 and flag 1 / flag 3 holds.
int32_t GetUnitSpecialCommandState0(const vela::mt::Coordinator* unit);
int32_t GetUnitSpecialCommandState1(const vela::mt::Coordinator* unit);
int32_t GetUnitSpecialCommandState2(const vela::mt::Coordinator* unit);
int32_t GetUnitSpecialCommandState3(const vela::mt::Coordinator* unit);

// The first enabled spirit slot 0..5 holding the code; -1 when none or without pilot runtime record.
int32_t FindPilotSpiritSlot(const PilotObject* pilot, int32_t code);
int32_t FindUnitPilotSpiritSlot(const vela::mt::Coordinator* unit, int32_t code);
// True when an enabled slot holds the code and force is set or the first such slot costs at most the current SP.
bool PilotCanUseSpirit(const PilotObject* pilot, int32_t code, bool force);
// The SP cost of the first enabled slot holding the code (or, with pairing, the code that the pair table pairs
// with it); -1 when none or without pilot runtime record.
int32_t GetPilotSpiritCost(const PilotObject* pilot, int32_t code, bool pairing);
// Whether an enabled slot holds the first code of the pair-table row whose paired code is `code` (and differs from
// it); false with the empty pair table.
bool PilotHasPairedSpirit(const PilotObject* pilot, int32_t code);
// Pair-table lookups: the paired code of the row whose first code is key / the first code of the row whose paired
// code is key (else key itself); whether a row's first code is key.
int32_t MapIdThroughPairTable(int32_t key);
int32_t MapIdThroughPairTableB(int32_t key);
bool IsKeyInPairTable(int32_t key);

// 0x100 for a map weapon, ORed with 0x02 special effect, 0x04 usable after moving, 0x08 beam, 0x10 gravity,
// 0x20 counter.
int32_t GetUnitPanelFlags(const vela::mt::Coordinator* unit, int32_t weaponSlot);
// {move range, movement form, special-form flag} of the squad: codes 81, 82, 83 give {1, 1}, {5, 1}, {4, 1};
// codes 84 and above {0, 0}; any other code one bit per layer the squad can use, and 0. All 0 for null, and only
// the range without a slot-0 unit.
void GetUnitFormIconBytes(const rask::mt::TagDun* tag, uint8_t (&out)[3]);
// Kind 1, 2, 3: the squad's first unit has robot flag 103 bit 1, 103 bit 0, flag 4; false for another kind.
bool TestUnitRobotAbilityKind(const rask::mt::TagDun* tag, int32_t kind);

// Squad state predicates; false for a null subject. The unit forms read the unit's owning squad.
bool IsUnitOnMap(const vela::mt::Coordinator* unit);
bool IsUnitTagMapFlag40000000(const vela::mt::Coordinator* unit);
bool IsTagMapStateFlag40000000(const rask::mt::TagDun* tag);
// The squad is disabled (bit 0 of map-state byte 143).
bool IsTagMapFlag143Bit0(const rask::mt::TagDun* tag);
// The action counter (map-state bits 3-4) is 0; the unit form is also true without squad.
bool IsTagActionCounterZero(const rask::mt::TagDun* tag);
bool IsUnitTagActionCounterZero(const vela::mt::Coordinator* unit);
bool IsTagMapFlag400000(const rask::mt::TagDun* tag);
// The on-map byte := value; nothing without squad.
void SetUnitTagOnMapFlag(vela::mt::Coordinator* unit, int32_t value);
void SetTagOnMapFlag(rask::mt::TagDun* tag, int32_t value);
