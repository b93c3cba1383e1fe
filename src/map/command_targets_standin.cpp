// Stand-in: the spirit window's context flags and the transform window's mark are not built; the transform window
// keeps its word in the task's class words.
#include "map/command_targets.h"

void SpiritWindowParams::SetContextFlags(SpiritWindowParams* params, int callerFlag) {
    if (params != nullptr) params->contextFlags = static_cast<uint8_t>(callerFlag);
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
