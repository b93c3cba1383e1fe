// The user's custom music assignments as the event layer's music requests use them.
#pragma once
#include <cstdint>

// The file the assignment slot of `group` names, null when the slot is empty (remembers the slot as current).
const char* GetUserMusicSlotFile(int32_t group);
// Plays a user music file in place of the BGM id.
void PlayUserMusicFile(const char* file, int32_t id, int32_t a, int32_t b);
