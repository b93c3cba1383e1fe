// Stand-in: there is no dialog to show, so a question is answered at once with "no" (1), which takes callers back
// the way they came; tests choose another answer.
#include "ui/general_dialog.h"
#include "ui/general_dialog_standin.h"

namespace {

int g_standInDialogAnswer = 1;

}  // namespace

void standin::SetGeneralDialogAnswer(int answer) { g_standInDialogAnswer = answer; }

int OpenGeneralDialog(int, const char*, const char*, const char*, const char*, int, int, int, int, int, int) {
    return g_standInDialogAnswer;
}

int PollGeneralDialog() { return g_standInDialogAnswer; }
void DrawGeneralDialog() {}
