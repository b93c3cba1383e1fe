// What the weapon selection asks of the unit's weapon list (the status screens' list window): set it up for a unit,
// run it a frame, and read the chosen slot back.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
struct FollowUpRecord;

// The list of the unit's weapons in a list style (1 attack, 3 and 4 support, 5 counter, 6 and 7 combination), all
// weapons when `showAll`, against the opponent, with the cursor on the start slot; `extra` is the style's value
// (the attacker's current weapon slot for a support from its own squad, else -1).
void SetUpWeaponList(vela::mt::Coordinator* unit, int32_t style, bool showAll, vela::mt::Coordinator* opponent,
                     int32_t startSlot, int32_t extra);
// One frame of the list; whether it takes input ("Ok" and "Cancel" are the selection window's).
bool RunWeaponList();
// The weapon slot under the list's cursor; -1 for none.
int32_t GetWeaponListSlot();
// The support candidate's evaluation record the next list shows.
void SetWeaponListEvaluation(const FollowUpRecord* record);
