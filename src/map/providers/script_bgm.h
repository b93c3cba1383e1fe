// BGM requests of the event layer.
#pragma once
#include <cstdint>

// Resolves the track (-1 the stage map BGM, -2 BGM 121, -3 BGM 122, -4 the current music or else the map BGM) and
// the group (-5 the current group); mode 2 only records the request (and defers it); a group whose custom-music slot
// names a file plays that file; during the event skip the id is deferred; otherwise the BGM plays (held for mode 1),
// and a BGM that cannot be played is replaced by a random one of BGM 0 to 9. Returns 0.
int RequestScriptBgm(int32_t track, int32_t group, int32_t mode);
// 1 while a music request is being served (the sound manager does not play music yet); 0 once it plays, and always
// 0 during the event skip.
int32_t IsBgmRequestDone();
