// How the process heap holds on to freed memory: kept for reuse while the game runs, given back after a load.
#pragma once

namespace plat::os {

// Keeps freed heap memory for reuse instead of giving it back at once. A software rasteriser frees and allocates
// tens of KB for every draw whose state differs from the last; by default the C library returns the top of the heap
// to the system whenever that much is free and hands blocks over 128 KB out as mappings of their own, so every frame
// faulted the same storage in again and unmapped it (about 0.2 ms a draw). Set once, before the first frame.
void KeepFreedHeapForReuse();

// Gives the heap's free pages back to the system. What a load freed (archive reads, decoded images already
// uploaded) otherwise stays resident under the reuse setting above; called when a load is over and a screen waits
// on the player. The next frames fault in only what they use again.
void ReturnFreedHeapPages();

}  // namespace plat::os
