// Stand-in: there is no selection screen, so the selection reports that it was cancelled; tests choose a mode.
#include "music/mode_selection.h"
#include "music/mode_selection_standin.h"

namespace {

int g_standInModeResult = 99;

}  // namespace

void standin::SetModeSelectionResult(int result) { g_standInModeResult = result; }

int OpenModeSelection() { return 0; }
int StepModeSelection() { return g_standInModeResult; }
void CloseModeSelection() {}
