// Stand-in: no message texts are loaded.
#include "ui/message_text.h"

#include "app/flow/standin_calls.h"

void LoadMessageTexts(const char*) { NoteStandInCall("LoadMessageTexts"); }
