// The sound wrappers of the intermission scenes. A failed request is not retried; the scenes go on without it, and
// the debug trace says so.
#include "app/boot/debug_trace.h"
#include "app/sound/sound_manager.h"
#include "data/providers/im_resources.h"
#include "ui/providers/bgm_requests.h"

int BgmPlay(int id, int variant) {
    const int result = PlayBgmById(id, 0, variant);
    if (result == -1) DebugTrace("BGM play request failed.");
    return result;
}

int BgmStop(int fadeIndex) {
    const int result = GetSoundManager().StopBgm(fadeIndex);
    if (result < 0) DebugTrace("BGM stop request failed.");
    return result;
}

void PlaySe(int cue) {
    if (cue == -1) return;
    GetSoundManager().PlaySe(cue, 0);
}
