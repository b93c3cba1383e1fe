// Stand-in: no stage is loaded, so there is no map BGM to play.
#include "script/script_bgm.h"

#include "base/standin_calls.h"

int RequestScriptBgm(int, int, int) {
    NoteStandInCall("RequestScriptBgm");
    return 0;
}
