// Stand-in: the deferred BGM (script/script_music.h) is forgotten on a clear but never played, and no cover is
// drawn; the cover's state and the clears are recorded.
#include "script/event_layer_frame.h"
#include "script/event_layer_frame_standin.h"

#include "script/script_music.h"

namespace {
bool g_standInMusicStarts = false;
bool g_standInSkipCover = false;
int g_standInMusicClears = 0;
}  // namespace

bool SetSkipCover(bool on) {
    g_standInSkipCover = on;
    return true;
}

bool RestoreDeferredMusic() { return g_standInMusicStarts; }
void ClearDeferredMusic() {
    GetScriptMusicState().deferredMusicId = -1;
    ++g_standInMusicClears;
}

namespace standin {
void SetDeferredMusicStarts(bool starts) { g_standInMusicStarts = starts; }
bool IsSkipCoverOn() { return g_standInSkipCover; }
int DeferredMusicClears() { return g_standInMusicClears; }
void ResetEventLayerFrame() {
    g_standInMusicStarts = false;
    g_standInSkipCover = false;
    g_standInMusicClears = 0;
}
}  // namespace standin
