// Unit states that panels, list rows and sort keys show: the icon state, the relation state, the movement-type
// states, the squad leader test and the pilot's spirit slots with the spirit pair table.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"

namespace vela::mt {
class Coordinator;

// Whether the unit is the slot-0 unit of its owning squad (false without squad).
bool IsTagLeader(const Coordinator* unit);
}  // namespace vela::mt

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
