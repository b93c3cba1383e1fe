/*
 * Shows one report text in general dialog 0 and remembers its key; OpenSaveNotice comes first,
 * then StepSaveNotice repeatedly until it returns false.
 */
#include "save/screens/save_notice.h"

#include "ui/providers/save_operations.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/general_dialog.h"
#include "data/providers/sys_text.h"

namespace {

const char* g_lastKey = nullptr;

}  // namespace

void OpenSaveNotice(const char* key) {
    // Only the pointer is kept, so the key must outlive later LastSaveNoticeKey calls.
    g_lastKey = key;
    const char* text = GetSysText(key, 0);
    // A key without a system text is shown as it stands.
    OpenGeneralDialog(kDialogReport, text != nullptr ? text : key, nullptr, nullptr, nullptr, 0, 0, -1, 18, 7, 0, 0, 0);
}

bool StepSaveNotice() {
    DrawGeneralDialog();
    if (PollGeneralDialog() == -1) return true;
    GetGeneralDialogWindow(0)->Close(0);
    return false;
}

const char* LastSaveNoticeKey() { return g_lastKey; }

void OpenLoadFailureNotice() { OpenSaveNotice(SaveFailureTextKey(GetSaveOperationStatus())); }
