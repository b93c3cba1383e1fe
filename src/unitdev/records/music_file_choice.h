// The custom music selector's start of the music-file choice, used as a selection dialog's decide callback: for the
// selector's own window (task kind 51) it starts the file choice and blocks the window; any other dialog stays open
// (result 0).
#pragma once
#include <cstdint>

class KZT_UIT_MultiLineSelectDlg;

int StartMusicFileChoice(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t argument);
