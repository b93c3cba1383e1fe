// Starting a scenario's stage event, and the scenario names "_now_" and "_next_" in the progress record.
#pragma once
#include <cstdint>

// Creates the event manager on first use and starts the scenario's stage event (start mode 1, 2 or 3).
int StartScenarioEvent(const char* scenarioName, int startMode);
// True while the start is in progress. When it returns false, `loaded` is non-zero when the stage script was
// loaded and 0 when it could not be.
bool PollStageScriptLoad(const char* scenarioName, uint8_t* loaded);
// A name (up to 8 bytes) becomes the current name and the next name is cleared; null copies the next name into the
// current one.
int SetCurrentScenario(const char* scenarioName);
