// Stand-in: the custom music selector is not built; no dialog is its window, so every choice leaves the dialog open.
#include "unitdev/records/music_file_choice.h"

int StartMusicFileChoice(KZT_UIT_MultiLineSelectDlg*, int32_t, int32_t) { return 0; }
