// What the progress records need of the event layer.
#pragma once

// Sets game flag 0 when the event layer's flag byte is 1, else clears it.
void SyncPlaythroughFlag();
// Reset the 50 event entries: flags only (restart for the next playthrough), or flags and names (new game).
void ResetEventEntryFlags();
void ResetEventEntryNames();
// 1 when every entry of the event layer's check list passes, else 0.
int CheckProgressFollowUp();
