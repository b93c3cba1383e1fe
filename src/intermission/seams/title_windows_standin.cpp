// Stand-in: the hint texts are not read from the stage data; the titles keep their placeholder.
#include "intermission/seams/title_windows.h"
#include "base/standin_calls.h"

void LoadHintTexts(const char*) { NoteStandInCall("LoadHintTexts"); }
