// Test controls of the event-layer frame stand-in.
#pragma once

namespace standin {

// Whether RestoreDeferredMusic reports started music (it does not unless a test says so).
void SetDeferredMusicStarts(bool starts);
// How many times the deferred BGM was forgotten.
int DeferredMusicClears();
void ResetEventLayerFrame();

}  // namespace standin
