// The event layer's music services that the message layer also uses. While the event skip runs, music requests are
// only remembered (the deferred music, played when the skip ends) and stops do nothing.
#pragma once
#include <cstdint>

// 1 while the event skip runs, else whether the sound manager plays music.
int IsMusicBusyOrSkipping();
// During the skip: the id becomes the deferred music and the result is 0. Otherwise the result of playing the BGM
// of the id (0 played, -1 refused).
int PlayScriptBgmById(int32_t id, int32_t hold);
// Nothing (0) during the skip; otherwise the sound manager's BGM stop with the fade index.
int StopScriptBgm(int32_t fadeIndex);
