// Pilot SP and Will changes and the unit's crew, as the effect engine's immediate effects use them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int32_t kCrewCapacity = 6;
// Writes the crew (the unit's pilot first, then the sub pilots of its relation chain, at most six) into `out`;
// the count. With includeOwn false the unit's pilot is left out.
int32_t ListCrew(const vela::mt::Coordinator* unit, PilotObject* (&out)[kCrewCapacity], bool includeOwn);

// SP + delta clamped to 0..maximum SP; the new SP (0 without runtime data).
int16_t AddPilotSp(PilotObject* pilot, int16_t delta);
// Will + delta clamped to 50..maximum Will; nothing while Will is locked (lock bit 5).
void AddPilotWill(PilotObject* pilot, int16_t delta);
// The same for every crew member.
void AddCrewSp(vela::mt::Coordinator* unit, int16_t delta);
void AddCrewWill(vela::mt::Coordinator* unit, int16_t delta);
// The pilot's maximum Will (160..300).
int16_t GetPilotMaxWill(const PilotObject* pilot);
