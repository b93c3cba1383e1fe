// The unit-search windows' key lists and the skill-route window, as the UI layer starts and resets them.
#pragma once

// Copies the two -1-terminated key lists of the unit-search windows into their working copies.
void CopySearchKeyLists();
// Closes, deletes and unregisters the skill-route window when it exists.
void CloseSkillRouteWindow();
