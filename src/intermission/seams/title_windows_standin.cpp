// Stand-in: neither window exists; the system window cannot be opened and the hints list is closed at once.
#include "intermission/seams/title_windows.h"
#include "base/standin_calls.h"

bool OpenTitleSystemWindow() { return false; }
bool RunTitleSystemWindow() { return true; }
void CreateHintsScreen() {}
bool UpdateHintsScreen() { return false; }
void DestroyHintsScreen() {}

void LoadHintTexts(const char*) { NoteStandInCall("LoadHintTexts"); }
