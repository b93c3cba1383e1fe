// The intermission's combine and separate confirmations, shown as general dialogs 13 and 14: their update
// callbacks and the robot-select pane table both rows draw with.
#pragma once
#include "draw2d/skin/skin.h"

class KZT_UIT_DispDialog;

int UpdateCombineConfirm(KZT_UIT_DispDialog* dialog);
int UpdateSeparateConfirm(KZT_UIT_DispDialog* dialog);
extern const SkinCallback RobotSelectPaneTable[8];
