// Services of other layers that the unit commands use: the removal program of the map-action job, the watch on a
// squad's layer-change animation, the placement of a squad a unit left into, a unit's form change, the squads'
// runtime flags, the refund value of a robot's upgrades, the growth values kept on a pilot and a robot, and the
// linked units of a unit made ready to be placed.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}
struct RobotObject;

// Places a new squad like a player squad at (x, y) with the free-cell search (placement value 111, layer and map
// mode 0, Will and SP untouched, the sortie bonus given); false when it cannot be placed.
bool PlaceSquadLikePlayer(rask::mt::TagDun* tag, int16_t x, int16_t y);
// 1 when the squad's runtime flag of the kind (0 to 3) is set, else 0: the flags of its EX actions.
int32_t TestTagRuntimeFlag(rask::mt::TagDun* tag, int32_t kind);
// The money spent on the robot's stat and weapon upgrade levels; with keepLevels 0 the levels go back to 0.
int32_t RefundRobotUpgrades(RobotObject* robot, int32_t keepLevels);
// The target pilot takes the source pilot's growth value, its per-stage byte and (unless fixed) its SP-related
// value are cleared; the target robot's event flag byte is cleared. Nothing without both pilot records.
void CopyPilotGrowth(vela::mt::Coordinator* from, vela::mt::Coordinator* to);
// Bit 5 of the event flag byte of the unit's pilot runtime data, bit 7 of that of its robot.
void SetPilotEventFlag(vela::mt::Coordinator* unit, bool on);
void SetRobotEventFlag(vela::mt::Coordinator* unit, bool on);
// The units of the unit's shape-change group in the main list without a group record get one at the unit's cell,
// facing and side and are refreshed with the flags (ShareGroupRecordsInShapeChangeGroup); nothing for a unit
// without a group record.
void AttachLinkedUnits(vela::mt::Coordinator* unit, uint32_t flags);
