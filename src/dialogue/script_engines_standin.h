// Test controls and observation of the script-engine stand-in.
#pragma once
#include <cstdint>
#include <string>

namespace standin {

// Whether CreateScriptEngines succeeds, and how many steps a started script runs before it ends.
void SetScriptEngines(bool created, int runSteps);
void SetMessageWindowPosition(int32_t position);
// The engine calls since the last reset, one word each ("create", "start-demo 3", "step-demo", "end-dlgev", ...).
const std::string& ScriptEngineCalls();
void ResetScriptEngines();

}  // namespace standin
