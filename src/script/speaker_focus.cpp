// The speaker focus over the cursor lookup and the event layer's camera scroll.
#include "script/speaker_focus.h"

#include "map/map_camera.h"
#include "script/map_position.h"
#include "script/script_camera.h"
#include "script/script_map_view.h"
#include "script/script_messages.h"

namespace {

// Set when a focus hid a cursor that was shown; IsSpeakerFocusDone shows it again.
bool g_cursorToRestore = false;

}  // namespace

int32_t StartSpeakerFocus(int32_t pilotId) {
    if ((GetMessageCommandView().flags & kMessageStoryDemo) != 0 || !IsMapViewActive()) return -1;
    int32_t x = 0;
    int32_t y = 0;
    bool showCursor = false;
    bool fastCamera = false;
    if (!FindPilotCursorCell(pilotId, x, y, showCursor, fastCamera)) return -1;
    const MapCameraCtrl* camera = GetMapCamera();
    if (!showCursor && camera->cursorShown != 0) {
        SetMapCursorVisible(false);
        g_cursorToRestore = true;
    }
    ScrollMapCameraTo(x, y, kSpeakerFocusSpeedIndex, fastCamera ? kCameraJump : 0);
    return 1;
}

int32_t IsSpeakerFocusDone() {
    if (IsCameraBusy()) return 0;
    if (g_cursorToRestore) {
        SetMapCursorVisible(true);
        g_cursorToRestore = false;
    }
    return 1;
}

void ResetSpeakerFocus() { g_cursorToRestore = false; }
