// Fixed answers that the main sequence, the intermission and event scripts take as hooks, and the snapshot of
// which robot carries which pilot.
#pragma once

namespace vela::mt {
class Coordinator;
}

// Main-sequence hooks that always allow.
bool AlwaysTrueA();
bool AlwaysTrueB();
// An intermission hook that always refuses.
bool AlwaysFalse();
// An event-script handler with nothing to do.
void ScriptStubNoop();
vela::mt::Coordinator* IdentityUnit(vela::mt::Coordinator* unit);
// Walks the pilot-distinct player units and changes nothing (the last step of a full refresh).
void PilotRefreshHookAllPilotsWalk();

// Remembers the (robot id, pilot id) pair of every unit of the main list (main) or of the second list.
void SnapshotUnitIdPairs(bool main);
// Refreshes the units of that list whose pair differs from the snapshot at the same place (or that stand past
// its end).
void ApplyUnitIdSnapshot(bool main);

// The fixed story pair exchanged at the intermission when both units exist and neither robot is on the map.
bool ExchangeSpecialPair();
