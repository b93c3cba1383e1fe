// The music a skipped scene requested, played when the skip completes (script/script_music.h keeps the id).
#include "script/event_layer_frame.h"
#include "data/lua/event_skip.h"
#include "script/script_music.h"

bool RestoreDeferredMusic() {
    int32_t& deferred = DeferredMusicId();
    const int32_t id = deferred;
    if (id == -1) return false;
    if (IsEventSkipping()) return true;  // still deferred
    deferred = -1;
    return PlayScriptBgmById(id, 0) == 0;  // recorded as the stage's music, then played
}

void ClearDeferredMusic() { DeferredMusicId() = -1; }
