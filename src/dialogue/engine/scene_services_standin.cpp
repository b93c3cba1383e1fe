// The call notes that the message layer's presentation stand-ins (event functions, the background drawer, the
// engine's waits) write for tests to read.
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/scene_services_standin.h"

namespace {

std::string g_sceneCalls;

}  // namespace

void standin::NoteSceneCall(const std::string& call) { g_sceneCalls += call + ";"; }
const std::string& standin::SceneCalls() { return g_sceneCalls; }
void standin::ResetSceneCalls() { g_sceneCalls.clear(); }


