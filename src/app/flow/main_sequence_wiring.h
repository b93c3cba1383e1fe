// The main sequence's services of this program: the real input manager, sound manager, file loader and quit request
// put into the seam of main_sequence_services.h; the movie hooks are the movie player's own already.
#pragma once
#include "base/main_sequence_services.h"

MainSequenceServices CoreMainSequenceServices();
// Installs them; start-up does this once the input devices exist.
void InstallCoreMainSequenceServices();
// Waits for an entry load still held by the seam and frees it (tests).
void ResetCoreEntryLoad();
