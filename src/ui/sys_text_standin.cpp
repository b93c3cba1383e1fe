// Stand-in: the dictionary is empty, so every key is absent.
#include "ui/sys_text.h"

#include "app/flow/standin_calls.h"

const char* GetSysText(const char*, int) { return nullptr; }
void ReloadSystemTexts(int) { NoteStandInCall("ReloadSystemTexts"); }
