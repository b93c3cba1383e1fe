// The progress data's two scenario ids ("_now_" and "_next_"): 8 bytes each, zero-padded; an id of 8 characters
// fills its field without a terminator, so readers take them as bounded fields.
#pragma once

// Bounded copies of at most 8 characters; null leaves that id as it was.
void SetScenarioIds(const char* current, const char* next);
void SetNextScenarioId(const char* next);
// With an id: it becomes the current id and the next id is cleared. With null: the next id is copied into the
// current id and keeps its value.
void SetCurrentScenarioId(const char* id);
// The ids of a new lap: current "401", next "001".
void SetNewLapScenario();
