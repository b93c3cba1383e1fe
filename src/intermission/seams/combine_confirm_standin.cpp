// Stand-in: no combination or separation to confirm; either answer closes the dialog and nothing is drawn into it.
#include "intermission/seams/combine_confirm.h"

#include "ui/dialogs/disp_dialog.h"

const SkinCallback RobotSelectPaneTable[8] = {};

int UpdateCombineConfirm(KZT_UIT_DispDialog* dialog) {
    return IsDialogConfirmed(dialog) || IsDialogCancelled(dialog) ? 1 : 0;
}

int UpdateSeparateConfirm(KZT_UIT_DispDialog* dialog) { return UpdateCombineConfirm(dialog); }
