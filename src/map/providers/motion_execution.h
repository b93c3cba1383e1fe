// The presentation of the special unit motions that become available after a command or at a phase start: the
// squads whose units have an available motion are registered, then shown one by one (camera on the squad, the
// pilot's member shown, the motion's cut-in, the activation, the unit commands gathered for the unit meanwhile). The
// skip action skips every remaining presentation (its motions still activate), the turbo action shortens the waits.
// While the presentation exists, unit commands that would run at once on a unit of a registered squad are kept for
// that unit's turn instead.
// One presentation at a time; main thread only, stepped once a frame by the map sequence.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}
class CoordinatorListMng;

// The squads one presentation can hold, and the unit commands kept for one unit.
inline constexpr int32_t kMotionExecutionSquads = 128;
inline constexpr int32_t kMotionUnitCommandCapacity = 36;

// Modes: the motions at a phase start and after a command.
inline constexpr int32_t kMotionExecutionPhaseStart = 0;
inline constexpr int32_t kMotionExecutionAfterCommand = 1;

// Replaces any presentation by a fresh one and registers the unit of every available motion (an enabled motion only
// notes whether its unit is still found). Whether a motion was registered.
bool StartMotionExecution(int32_t mode);
// One frame of the presentation: true while it runs; false once it has finished (it is released then) or when none
// exists.
bool PollMotionExecution();
bool HasMotionExecution();
// Whether the last start registered a motion.
bool WasMotionRegistered();
// Drops the presentation without running anything more (a soft reset).
void ClearMotionExecution();

// Appends the units of the available automatic motions that have robot kind keys; how many it appended.
int32_t CollectAutoMotionUnits(CoordinatorListMng& list);

// Runs the unit commands on the unit at once, unless a presentation holds the unit's squad: then they are kept for
// the unit's turn in it (at most 36 a unit; the rest run at once).
void AddUnitCommandsToExecution(vela::mt::Coordinator* unit, std::span<const int32_t> commands);
void AddUnitCommandToExecution(vela::mt::Coordinator* unit, int32_t command);

// What a presentation holds for one unit (tests).
struct MotionUnitView {
    vela::mt::Coordinator* unit = nullptr;
    int32_t motion = -1;
    bool hasCutIn = false;
    bool activated = false;
    int32_t commandCount = 0;
};
// The unit's entry in the presentation; unit null when it has none.
MotionUnitView GetMotionUnitView(const vela::mt::Coordinator* unit);
// The presentation's state number; -1 without one.
int32_t GetMotionExecutionState();
