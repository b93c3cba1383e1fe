// Stand-in: no additional content is mounted; the stage package key is formatted as the add-on checks will.
#include "script/add_on_lists.h"

#include "app/flow/game_language.h"
#include "base/standin_calls.h"

#include <cstdio>
#include <cstring>

void InitAddOnLists() {}
void ResetAddOnState() { NoteStandInCall("ResetAddOnState"); }

void MakeStagePackageKey(const char* stageId, char (&out)[16]) {
    std::memset(out, 0, sizeof out);
    std::snprintf(out, sizeof out, "%s@%s", stageId != nullptr ? stageId : "", GetLanguageCode());
}
