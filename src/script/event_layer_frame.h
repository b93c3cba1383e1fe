// The event layer's frame drawing services that the skip uses: the skip cover and the deferred BGM.
#pragma once

// Turns the opaque black full-screen skip cover on or off; true.
bool SetSkipCover(bool on);
// Plays the BGM deferred while a skip ran; whether music was started.
bool RestoreDeferredMusic();
// Forgets the deferred BGM.
void ClearDeferredMusic();
