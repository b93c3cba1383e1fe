// Stand-in: the deferred BGM (script/script_music.h) is forgotten on a clear but never played; the clears are
// recorded.
#include "script/event_layer_frame.h"
#include "script/event_layer_frame_standin.h"

#include "script/script_music.h"

namespace {
bool g_standInMusicStarts = false;
int g_standInMusicClears = 0;
}  // namespace

bool RestoreDeferredMusic() { return g_standInMusicStarts; }
void ClearDeferredMusic() {
    GetScriptMusicState().deferredMusicId = -1;
    ++g_standInMusicClears;
}

namespace standin {
void SetDeferredMusicStarts(bool starts) { g_standInMusicStarts = starts; }
int DeferredMusicClears() { return g_standInMusicClears; }
void ResetEventLayerFrame() {
    g_standInMusicStarts = false;
    g_standInMusicClears = 0;
}
}  // namespace standin
