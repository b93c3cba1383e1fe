// Test control and observation of the stage-start stand-in.
#pragma once

namespace standin {

// Whether the next scenario starts load their stage script, and how many polls a start stays in progress.
void SetStageScriptLoads(bool loads, int pollFrames);
// The name and mode of the last start ("" and 0 when none since the last reset), and the number of starts.
const char* LastScenarioStartName();
int LastScenarioStartMode();
int ScenarioStartCount();
void ResetStageStartStandIn();

}  // namespace standin
