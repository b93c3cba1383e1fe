// The event layer's frame drawing services that the skip uses: the skip cover and the deferred BGM.
#pragma once

// Turns the opaque black full-screen skip cover on or off; true.
bool SetSkipCover(bool on);
// Plays the BGM deferred while a skip ran: nothing (false) without one; while the skip flag is still set it stays
// deferred (true); otherwise it becomes the stage's current music and plays; whether it started.
bool RestoreDeferredMusic();
// Forgets the deferred BGM.
void ClearDeferredMusic();
