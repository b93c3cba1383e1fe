// Test controls of the pending-effects stand-in.
#pragma once
#include <string>

namespace standin {

// The calls since the last reset, in order: "raise", "start" and "complete", separated by spaces.
const std::string& PendingEffectsCalls();
// Whether the pending flag is up.
bool PendingEffectsFlag();
void ResetPendingEffects();

}  // namespace standin
