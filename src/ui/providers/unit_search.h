// The unit-search windows' key lists, as the UI layer starts them.
#pragma once

// Copies the two -1-terminated key lists of the unit-search windows into their working copies.
void CopySearchKeyLists();
