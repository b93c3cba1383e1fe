// The sound wrappers of the intermission scenes. A failed request is not retried; the scenes go on without it.
#include "app/sound/sound_manager.h"
#include "intermission/topmenu/im_resources.h"
#include "music/bgm_requests.h"

int BgmPlay(int id, int variant) { return PlayBgmById(id, 0, variant); }

int BgmStop(int fadeIndex) { return GetSoundManager().StopBgm(fadeIndex); }

void PlaySe(int cue) {
    if (cue == -1) return;
    GetSoundManager().PlaySe(cue, 0);
}
