// Test control of the mode-selection stand-in.
#pragma once

namespace standin {

// The value the stand-in selection reports (0 at start: the first mode; 99: cancelled).
void SetModeSelectionResult(int result);

}  // namespace standin
