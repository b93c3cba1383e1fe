// Stand-in of the message layer's presentation services: the keyword executors do nothing but note their calls.
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/scene_services_standin.h"

namespace {

std::string g_sceneCalls;

}  // namespace

void standin::NoteSceneCall(const std::string& call) { g_sceneCalls += call + ";"; }
const std::string& standin::SceneCalls() { return g_sceneCalls; }
void standin::ResetSceneCalls() { g_sceneCalls.clear(); }


void SetMessageKeywordStoryDemoFlag(bool on) { standin::NoteSceneCall(on ? "keyword-demo 1" : "keyword-demo 0"); }
void DestroyMessageKeywordExec() {}
void DestroyKeywordExecAtBackLog() {}

