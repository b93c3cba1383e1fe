// The selection dialogs' decide callback that starts the custom BGM chooser's rescan: the chooser's own reload
// start, which acts only for the chooser's window (kind 51); any other dialog stays open.
#include "unitdev/records/music_file_choice.h"

#include "musicwindows/chooser/custom_bgm_select.h"
#include "ui/dialogs/list_dialogs.h"

int StartMusicFileChoice(KZT_UIT_MultiLineSelectDlg* dialog, int32_t, int32_t) { return StartCustomListReload(dialog); }
