// Stand-in: no UI task exists, so there is nothing to run or reset.
#include "ui/ui_tasks.h"

#include "app/flow/standin_calls.h"

void InitUILayer() {}
void InitUITaskSystem() {}
void ResetUILayer() { NoteStandInCall("ResetUILayer"); }
void RunUITaskLayers() {}
void ResetKeyHelpHints() {}
