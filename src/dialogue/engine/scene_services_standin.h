// Observation of the message layer's presentation stand-ins (scene services, event functions, the background
// drawer, the engine's waits): the calls since the last reset, one entry each ("fade-out ff000000 15;", ...).
#pragma once
#include <string>

namespace standin {

void NoteSceneCall(const std::string& call);
const std::string& SceneCalls();
void ResetSceneCalls();

}  // namespace standin
