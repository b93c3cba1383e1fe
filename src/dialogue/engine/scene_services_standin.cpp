// Stand-in of the message layer's presentation services: the world-map screen, the keyword holder and executors and
// the back log do nothing but note their calls; the flash widget is a plain widget of its own; the back log never
// opens.
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/scene_services_standin.h"

#include "dialogue/widgets/widget_factory.h"

namespace {

std::string g_sceneCalls;

}  // namespace

void standin::NoteSceneCall(const std::string& call) { g_sceneCalls += call + ";"; }
const std::string& standin::SceneCalls() { return g_sceneCalls; }
void standin::ResetSceneCalls() { g_sceneCalls.clear(); }

void StartScriptWorldMap(int32_t parameter, int32_t autoWait) {
    standin::NoteSceneCall("world-map " + std::to_string(parameter) + " " + std::to_string(autoWait));
}

vela::mt::Widget* GetFlashWidget() {
    static vela::mt::Widget flash;
    return &flash;
}

void HoldEventKeywordRecord(const EvSrcRecord*) {}
void DestroyKeywordHolderAtEvent() {}
void SetMessageKeywordStoryDemoFlag(bool on) { standin::NoteSceneCall(on ? "keyword-demo 1" : "keyword-demo 0"); }
void DestroyMessageKeywordExec() {}
void DestroyKeywordExecAtBackLog() {}
void DestroyGetKeywordSrcData() {}

void CreateBackLog() {}
void DestroyBackLog() {}
bool IsBackLogOpen() { return false; }
void ResetBackLogDataAtDlgEv() { standin::NoteSceneCall("recent-log-reset"); }
void DestroyBackLogDataAtDlgEv() { standin::NoteSceneCall("recent-log-destroy"); }
