// The scenario-cleared bits: one progress bit per scenario of the story, numbered by the scenario's index in the
// scenario table (which is also its node on the flow chart). The stage clear sets them, the bonus scenarios and the
// flow chart read them.
#pragma once

// The cleared bit of the scenario with that id (exact comparison); false for null or an id not among the scenarios.
bool IsScenarioClearedById(const char* id);
void SetScenarioCleared(int index);
// Null or an id not among the scenarios changes no bit.
void SetScenarioClearedById(const char* id);
// Whether the cleared bits of all scenarios of the story are set (the progress data's all-cleared latch).
bool AreAllScenariosCleared();
// The index of the scenario with that id among the story's scenarios, -1 when none.
int FindScenarioNode(const char* id);
