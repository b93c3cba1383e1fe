// The weapon reach of the AI's attack list. No map-attack evaluation decides it, so no weapon reaches from the
// attack list; the AI's own turns fill their weapon lists from the usable weapons and never ask
// (docs/unspecified.md).
#include "data/ai/weapon_reach.h"

namespace vela::mt {

bool CanWeaponReachTarget(Coordinator*, int32_t, bool) { return false; }

}  // namespace vela::mt
