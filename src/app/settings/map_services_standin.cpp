// Stand-in: the options screen offers no map options yet (the unit-move speed is its default, 0), no sortie marker is
// shown, and no battle BGM is chosen; the calls are noted.
#include "app/settings/map_services.h"

#include "base/standin_calls.h"

uint8_t GetUnitMoveSpeedOption() { return 0; }
void HideSortieMarkers() { NoteStandInCall("HideSortieMarkers"); }
void RequestBattleBgm() { NoteStandInCall("RequestBattleBgm"); }
