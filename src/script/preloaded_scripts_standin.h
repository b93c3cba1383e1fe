// Test controls of the preloaded-script stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The index of the last source asked for; -1 after a reset.
int32_t LastPreloadedScript();
void ResetPreloadedScripts();

}  // namespace standin
