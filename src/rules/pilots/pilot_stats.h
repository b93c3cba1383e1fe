// The six pilot stats as the battle and the status screens see them: the stored stats plus the battle-time effect
// bonuses, halved by status ailment 5 (or an attack about to inflict it, or a flagged fixed pilot).
#pragma once
#include <cstdint>

#include "data/coordinator.h"

struct PilotStats {
    int16_t stats[6];    // adjusted stats 1..6
    int16_t changes[6];  // -1, 0 or 1: the adjusted stat below, equal to or above the stored one
};

// Fills `out` for the pilot; battleState points to the unit's battle-state word (bit 0x100 halves), or is null.
// The pilot's unit among the squads in play keeps a copy of the stats in its plain effect context whenever the
// halving changes.
void ComputePilotStats(PilotObject* pilot, PilotStats& out, const uint32_t* battleState);
// One adjusted stat (n = 1..6; 0 otherwise).
int32_t GetPilotStat(PilotObject* pilot, int32_t n, const uint32_t* battleState = nullptr);
