// The two engines: map dialogue (its lines go into the recent log, the back log forces the effect screen) and story
// demos (which hold for input and clear the persons with the screen).
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/script_engine.h"
#include "draw2d/effect/effect_slots.h"

ns_Mt::CChangeBrightness* CScriptEngine_DlgEv::GetBrightnessChanger() { return ns_Mt::GetChangeBrightnessDlgEv(); }
void CScriptEngine_DlgEv::OnBackLogOpened() { ForceEffectScreenFlagOn(); }
void CScriptEngine_DlgEv::OnBackLogClosed() { ForceEffectScreenFlagOff(); }
IEventFuncBase* CScriptEngine_DlgEv::GetEventFunc() { return GetEventFuncDlgEv(); }

void CScriptEngine_DlgEv::ShowMessage(const HandlerBlock& block, const EvSrcRecord& record) {
    AddToRecentLog(&record);
    ShowMessageBase(block, record);
}

bool CScriptEngine_DlgEv::ShowChoice(const HandlerBlock& block, const EvSrcRecord& record) {
    AddToRecentLog(&record);
    return ShowChoiceBase(block, record);
}

ns_Mt::CChangeBrightness* CScriptEngine_SDemo::GetBrightnessChanger() { return ns_Mt::GetChangeBrightnessSDemo(); }
IEventFuncBase* CScriptEngine_SDemo::GetEventFunc() { return GetEventFuncSDemo(); }

bool CScriptEngine_SDemo::Prepare(const vela::mt::PersonDrawContext* context) {
    CScriptEngine::Prepare(context);
    return true;
}

void CScriptEngine_SDemo::ClearScreen() {
    CScriptEngine::ClearScreen();
    if (IEventFuncBase* eventFunc = GetEventFunc()) {
        for (int32_t position = 0; position < 5; ++position) eventFunc->RemovePersonAt(position);
    }
}
