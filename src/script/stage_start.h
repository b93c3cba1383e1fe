// The scenario names "_now_" and "_next_" in the progress record.
#pragma once

// A name (up to 8 bytes) becomes the current name and the next name is cleared; null copies the next name into the
// current one.
int SetCurrentScenario(const char* scenarioName);
