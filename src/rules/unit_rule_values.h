// Unit values the rules derive that windows show: terrain ranks, movement types and the crew's spirit effects.
// Members of the unit and squad classes in the rules' own terms (the unit's GetTerrainRanks, GetMoveTypeIndex; the
// squad's GetCellMoveValue) are free functions over the unit or squad here.
#pragma once
#include <array>
#include <cstdint>

#include "data/records/unit_objects.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

namespace vela::mt {
class Coordinator;

// The four terrain rank bytes (air, ground, water, space) of the unit's robot; all 0 without robot data.
void GetTerrainRanks(const Coordinator* unit, std::array<uint8_t, 4>& ranks);
}  // namespace vela::mt

namespace rask::mt {
}  // namespace rask::mt

// The pilot's four terrain ranks (codes 0..5: S, A, B, C, D, none); all 0 without pilot data.
void GetPilotTerrainRanks(const vela::mt::Coordinator* unit, const PilotObject* pilot, std::array<uint8_t, 4>& ranks);
// One of them (0 air .. 3 space); 0 outside.
uint8_t GetPilotTerrainRank(const vela::mt::Coordinator* unit, const PilotObject* pilot, int32_t terrain);
// The unit's rank on one terrain: the pilot's and the robot's rank codes averaged, rounded towards the worse code.
constexpr uint8_t MixedTerrainRank(uint8_t pilotRank, uint8_t robotRank) {
    return static_cast<uint8_t>((pilotRank + robotRank + 1) / 2);
}
// Movement-type flags 0..2 (air, ground, water) of the robot's stored capability bits; flag 3 (under) is never set.
// The OR of the active spirit-effect flag words of the unit's crew pilots (bit n - 1 = effect n); 0 for null.
uint32_t GetCrewSpiritFlags(const vela::mt::Coordinator* unit);
// The same for the squad's slot-0 unit; 0 (false) without one.
uint32_t GetTagCrewSpiritFlags(const rask::mt::TagDun* tag);
bool HasTagCrewSpiritEffect(const rask::mt::TagDun* tag, int32_t index);
