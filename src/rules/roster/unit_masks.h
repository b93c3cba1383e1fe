// Unit sets by a 64-bit mask: one configurable predicate (UnitMatchesMask) whose set bits each reject a kind of
// unit, a collector that applies it to a list with optional pairing (bit 62: one unit per robot, bit 63: one per
// pilot; bit 11 refines which unit stays), the list marks it uses, and the current-form test.
#pragma once
#include <cstdint>

#include "data/unit_rules.h"

class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}

// Whether no set bit of the mask rejects the unit; a null unit never passes.
bool UnitMatchesMask(const vela::mt::Coordinator* unit, uint64_t mask);

// Mark flags of ClearUnitMarks: which records (robots, pilots) and which marks.
inline constexpr uint32_t kMarkRobots = 0x1;
inline constexpr uint32_t kMarkPilots = 0x2;
inline constexpr uint32_t kMarkOnMap = 0x10;
inline constexpr uint32_t kMarkRefreshPass = 0x20;
inline constexpr uint32_t kMarkSide = 0x40;
inline constexpr uint32_t kMarkPairing = 0x80;
inline constexpr uint32_t kMarkSpare = 0x100;
inline constexpr uint32_t kMarkSetOnMap = 0x10000;
// Clears the chosen marks on every slot of the resource tables; with kMarkSetOnMap the robots and pilots of the
// units on the map then get their on-map mark.
void ClearUnitMarks(uint32_t flags);

// The fixed masks of the collectors.
inline constexpr uint64_t kDefaultListMask = 0x145120000002full;
inline constexpr uint64_t kMask800 = 0x8000000000000800ull;
// The mask of units that may stand in a squad, also the linked-unit mask.
inline constexpr uint64_t kMainListPairMask = 0xc00145040000092bull;
inline constexpr uint64_t kThirdListPairMask = 0xc000a8820000092bull;
inline constexpr uint64_t kFlaggedUnitMask = 0x8001000000000c07ull;
inline constexpr uint64_t kPlayerPilotMask = 0x8000000000000807ull;
inline constexpr uint64_t kPilotPreferenceMask = 0xa30a00000000ull;
// Units that may change equipment: the equipment-change list, the top menu's item check and the scene's rebuild.
inline constexpr uint64_t kEquipChangeListMask = 0x1451400001129ull;
