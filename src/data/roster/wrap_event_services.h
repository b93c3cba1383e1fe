// The roster wrapper's event and stage services: the event layer's pending scripted effects, the idle test of a
// stage package, and the event hook that drops what it is given.
#pragma once

namespace vela::mt {

// Raises the event layer's pending flag, then starts its pending scripted effects.
void BeginPendingEffects();
// Finishes the pending scripted effects at once.
void CompletePendingEffects();
// Advances the package's loads once; true when none of them is still busy.
bool IsStagePackageIdle(const char* package);
// An event hook that inspects nothing and drops every event.
void IgnoreEventHook(const void* event);

}  // namespace vela::mt
