// Stand-in: the hints list is closed at once.
#include "intermission/seams/title_windows.h"
#include "base/standin_calls.h"

int CreateHintsScreen() { return 0; }
bool UpdateHintsScreen() { return false; }
void DestroyHintsScreen() {}

void LoadHintTexts(const char*) { NoteStandInCall("LoadHintTexts"); }
