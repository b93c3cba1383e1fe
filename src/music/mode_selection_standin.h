// Test control of the mode-selection stand-in.
#pragma once

namespace standin {

// The value the stand-in selection reports (99 at start: cancelled).
void SetModeSelectionResult(int result);

}  // namespace standin
