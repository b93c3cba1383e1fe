// Stand-in of the event layer's music services. The busy test and the stop are what the event layer will do; a BGM
// request outside the skip plays nothing (the BGM table is not reachable from here) and answers -1 unless a test
// sets the result; the deferred id is kept here, apart from the event layer's deferred music.
#include "script/script_music.h"
#include "script/script_music_standin.h"

#include "app/sound/sound_manager.h"
#include "script/lua/event_skip.h"

namespace {
standin::ScriptBgmRequest g_lastScriptBgm;
int32_t g_deferredScriptBgm = -1;
int g_scriptBgmResult = -1;
}  // namespace

int IsMusicBusyOrSkipping() { return IsEventSkipping() ? 1 : GetSoundManager().IsBgmPlaying(); }

int PlayScriptBgmById(int32_t id, int32_t hold) {
    if (IsEventSkipping()) {
        g_deferredScriptBgm = id;
        return 0;
    }
    g_lastScriptBgm = {id, hold};
    return g_scriptBgmResult;
}

int StopScriptBgm(int32_t fadeIndex) { return IsEventSkipping() ? 0 : GetSoundManager().StopBgm(fadeIndex); }

namespace standin {
ScriptBgmRequest LastScriptBgmRequest() { return g_lastScriptBgm; }
int32_t DeferredScriptBgm() { return g_deferredScriptBgm; }
void SetScriptBgmResult(int result) { g_scriptBgmResult = result; }
void ResetScriptMusic() {
    g_lastScriptBgm = {};
    g_deferredScriptBgm = -1;
    g_scriptBgmResult = -1;
}
}  // namespace standin
