// Stand-in: there is no sound select; opened, it closes at once.
#include "music/sound_select.h"

#include "base/standin_calls.h"

void PrepareSoundSelectDefaults() {}
void ReloadSoundSelectDefaults() { NoteStandInCall("ReloadSoundSelectDefaults"); }
void CreateSoundSelectManager(int) {}
int UpdateSoundSelect() { return 1; }
void ReleaseSoundSelectObjects() { NoteStandInCall("ReleaseSoundSelectObjects"); }
