// Stand-in: the UI layer's start-up, reset and frame step run no tasks yet.
#include "ui/ui_tasks.h"

#include "app/flow/standin_calls.h"

void InitUILayer() {}
void ResetUILayer() { NoteStandInCall("ResetUILayer"); }
void RunUITaskLayers() {}
