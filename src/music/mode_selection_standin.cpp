// Stand-in: there is no selection screen, so the selection reports the first mode (0) as chosen, and a new game goes on
// into its first stage; tests choose another mode or a cancel (99).
#include "music/mode_selection.h"
#include "music/mode_selection_standin.h"

namespace {

int g_standInModeResult = 0;

}  // namespace

void standin::SetModeSelectionResult(int result) { g_standInModeResult = result; }

int OpenModeSelection() { return 0; }
int StepModeSelection() { return g_standInModeResult; }
void CloseModeSelection() {}
