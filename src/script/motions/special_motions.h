// The special unit motions at play: which unit a motion belongs to, whether it is available, its activation (the
// switch of its robots to their next form, its turns and game flags), its reversal and end, the per-turn countdown
// and the map command menu's operations. The state of each motion lives in the event layer's stage record.
#pragma once
#include <cstdint>
#include <span>

#include "map/providers/event_stage_record.h"
#include "data/unit_motion_state.h"

namespace vela::mt {
class Coordinator;
}
struct EntryUnitList;

// At most this many version-up entries a form switch may build.
inline constexpr int kMotionSwitchEntryCapacity = 8;

// The state entry of motion 0 to 15; null otherwise.
MotionStateEntry* GetMotionState(int32_t motion);
// Every motion's state cleared (a new stage).
void ClearMotionStates();
// Active, and with no level or turns left.
bool IsMotionInEffect(int32_t motion);

// The unit the motion belongs to among the slot-0 units of the squads in play: the robot features, the pilot skill
// (at least level 1 in strict mode), the robot kind, the pilots (own or crew) and, with kind keys, the robot's number
// in the list and its form = form base + (variant != 0); the first unit left, or null.
vela::mt::Coordinator* FindMotionUnit(int32_t motion, int32_t variant, bool strict);
// Not enabled, not forbidden, its unit found, its Will and condition tests passed.
bool IsMotionAvailable(int32_t motion);
// An available automatic motion (kind 1) with kind keys.
bool IsAnyAutoMotionAvailable();
// 1 when the unit's robot number is in the motion's key list, 0 for a motion without keys, -1 otherwise.
int32_t IsUnitInMotionList(const vela::mt::Coordinator* unit, int32_t motion);

// The menu entry's test: a listed motion not forbidden, its unit found, Will and condition passed, enabled by an
// earlier trigger and not active.
bool IsMotionGroupAvailable(std::span<const int32_t> list);
// The menu action: the first listed menu motion whose tests and form switch pass is activated, and the
// command-after check is armed. Whether one was.
bool TriggerMotionGroup(std::span<const int32_t> list);

// The automatic activation: its enabled bytes are set first, then a menu motion stops there; others activate.
bool TriggerMotion(int32_t motion);
// TriggerMotion for every motion not enabled and not forbidden whose unit passes the tests and is in the list.
void TriggerMotionsForUnits(const EntryUnitList& units);
// Clears the enabled bytes of the motion and its group, its active and level bytes, and its game flags.
void EndMotion(int32_t motion);
// Once per turn: every motion with a level and no no-limit byte counts down; at 0 its robots switch back.
void TickMotionLevels();
// Every flag-off game flag set, every flag-on cleared, every robot switched back to its first form, then the pilot
// data of the paired forms synchronised.
void ResetAllMotions();
// For each motion kind key whose first form is a paired robot that a player unit has: the pilot data of the first
// player unit of that key whose robot is the linked one moves to the key's other player units.
void SyncMotionPilotData();
// The same for the kind keys of one unit's robot only: after a change of that unit's pilot.
void SyncUnitPilotData(vela::mt::Coordinator* unit);

// Switches the player's robots of each kind key from one form to the next (forward: form to form + 1, backward:
// form + 1 to form) through version-up entries; with restore, the new units get HP and EN back. False, with nothing
// changed, when it would need more than eight entries.
bool SwitchRobotForms(std::span<const int16_t> keys, int32_t form, bool forward, bool restore);
