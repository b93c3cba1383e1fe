// Stand-in of the message layer's presentation services: fades, the colour filter, the brightness changers, the
// world-map screen, the keyword holder and executors and the back log do nothing but note their calls; the flash
// widget is a plain widget of its own; the back log never opens.
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/scene_services_standin.h"

#include <cstdio>

#include "dialogue/widgets/widget_factory.h"

namespace {

std::string g_sceneCalls;

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

}  // namespace

void standin::NoteSceneCall(const std::string& call) { g_sceneCalls += call + ";"; }
const std::string& standin::SceneCalls() { return g_sceneCalls; }
void standin::ResetSceneCalls() { g_sceneCalls.clear(); }

void FadeOutToColour(uint32_t colour, int32_t frames) {
    standin::NoteSceneCall("fade-out " + Hex(colour) + " " + std::to_string(frames));
}
void FadeBackFromColour(uint32_t colour, int32_t frames) {
    standin::NoteSceneCall("fade-back " + Hex(colour) + " " + std::to_string(frames));
}
void TickFade() {}

void SetColourFilter(uint32_t colour) { standin::NoteSceneCall("filter " + Hex(colour)); }
void ClearColourFilter() { standin::NoteSceneCall("filter-clear"); }
void ResetColourFilter() { standin::NoteSceneCall("filter-reset"); }
void ClearColourFilterFrameFlag() {}
void MarkColourFilterFrame() {}
void DestroyColourFilter() { standin::NoteSceneCall("destroy-filter"); }

namespace ns_Mt {
CChangeBrightness* GetChangeBrightnessDlgEv() { return nullptr; }
CChangeBrightness* GetChangeBrightnessSDemo() { return nullptr; }
void DestroyChangeBrightnessDlgEv() {}
void DestroyChangeBrightnessSDemo() {}
}  // namespace ns_Mt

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
