// Parts that go with roster changes: taking every part off a robot (back to the stock, or lost with it), putting
// part kinds into free slots, moving one unit's parts to another, and stripping parts from slots a robot can no
// longer use. Members of the robot and unit classes in the rules' own terms (RobotObject::TakeOffParts,
// Coordinator::PutPartsInSlots, ...) are free functions here. Only the usable slots (GetUnitPartSlotCount) hold
// claimed copies of the stock.
#pragma once
#include <cstdint>
#include <span>

struct RobotObject;

namespace vela::mt {
class Coordinator;
}

// Empties every occupied slot. A part in a usable slot gives its claimed copy back to the stock; without keepStock
// the stock also loses one of that kind (never below 0) and its new mark. True when a usable slot held a part.
bool TakeOffParts(RobotObject* robot, bool keepStock);
// Stores the kind in the first empty usable slot (used and pool flags cleared) and answers the slot index; false
// (slot untouched) for kind 0, a robot without data, or when every usable slot is taken. No copy is claimed.
bool PutPartInFirstFreeSlot(RobotObject* robot, int32_t kind, int32_t& slot);
// Puts the non-zero kinds into free slots: of the unit itself (its slots emptied first) or, for a shape-change
// robot, of its part-share linked unit, else of its first linked unit. True when any kind was placed.
bool PutPartsInSlots(vela::mt::Coordinator* unit, std::span<const uint16_t, 4> kinds);
// Every part of the source goes back to the stock; then, in slot order, as many as fit are equipped into the
// target's free usable slots. The number the target took.
int32_t MovePartsToUnit(vela::mt::Coordinator* from, vela::mt::Coordinator* to);
// For every unit of the two pairing masks' lists, parts in slots at or above the robot's usable slot count are
// removed (their copies given back).
void StripExcessParts();
