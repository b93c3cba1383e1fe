// The event layer's use of the player's music assignments (script/user_music_slots.h): a request naming an
// assignment slot plays the slot's file, when it has one, through the BGM requests in the place of the BGM id.
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "script/user_music_slots.h"

const char* GetUserMusicSlotFile(int32_t group) { return SelectSlotFile(group); }

void PlayUserMusicFile(const char* file, int32_t id, int32_t a, int32_t b) { PlayUserMusicAsBgm(file, id, a, b); }
