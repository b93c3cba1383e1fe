// Test control of the scenario-flags stand-in.
#pragma once

namespace standin {

// Whether the script layer hides the current scenario's title (it does not until a test says so).
void SetCurrentTitleHidden(bool hidden);

}  // namespace standin
