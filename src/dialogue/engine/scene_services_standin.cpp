// Stand-in of the message layer's presentation services: the keyword holder and executors and the back log do
// nothing but note their calls; the back log opens only when a test lets it, and shows nothing.
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/scene_services_standin.h"

namespace {

std::string g_sceneCalls;
bool g_backLogAccepts = false;
bool g_backLogOpen = false;
int g_backLogResult = 2;

}  // namespace

void standin::NoteSceneCall(const std::string& call) { g_sceneCalls += call + ";"; }
const std::string& standin::SceneCalls() { return g_sceneCalls; }
void standin::ResetSceneCalls() { g_sceneCalls.clear(); }
void standin::SetBackLogAccepts(bool accepts) { g_backLogAccepts = accepts; }
void standin::SetBackLogUpdateResult(int result) { g_backLogResult = result; }


void HoldEventKeywordRecord(const EvSrcRecord*) {}
void DestroyKeywordHolderAtEvent() {}
void SetMessageKeywordStoryDemoFlag(bool on) { standin::NoteSceneCall(on ? "keyword-demo 1" : "keyword-demo 0"); }
void DestroyMessageKeywordExec() {}
void DestroyKeywordExecAtBackLog() {}
void DestroyGetKeywordSrcData() {}

void CreateBackLog() {}
void DestroyBackLog() {
    g_backLogOpen = false;
    g_backLogAccepts = false;
    g_backLogResult = 2;
}
bool IsBackLogOpen() { return g_backLogOpen; }

bool OpenBackLog(const EvSrcRecord* newest, const EvSrcRecord* oldest) {
    standin::NoteSceneCall(std::string("back-log ") + (newest != nullptr && newest->text != nullptr ? newest->text : "") +
                           (oldest != nullptr ? "" : " no-start"));
    g_backLogOpen = g_backLogAccepts && newest != nullptr && oldest != nullptr;
    return g_backLogOpen;
}

int32_t UpdateBackLog() {
    if (!g_backLogOpen) return 4;
    if (g_backLogResult != 2) g_backLogOpen = false;
    return g_backLogResult;
}
