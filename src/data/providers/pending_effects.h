// The event layer's pending scripted effects: effects that scripts queue up to run over the next frames. Starting
// them raises the pending flag first; completing them finishes them all at once.
#pragma once

// Raises the flag that scripted effects are pending.
void RaisePendingEffectsFlag();
// Starts the pending scripted effects.
void StartPendingEffects();
// Finishes the pending scripted effects at once and lowers the flag.
void CompletePendingEffects();
