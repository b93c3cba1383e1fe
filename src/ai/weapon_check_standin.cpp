// Stand-in: the AI's own check of a weapon before the weapon list counts its power has no rule yet; every weapon
// passes.
#include "ai/ai_facade.h"

bool IsAiWeaponAllowed(vela::mt::Coordinator*, const WeaponRecord*) { return true; }
