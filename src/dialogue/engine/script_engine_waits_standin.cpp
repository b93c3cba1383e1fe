// Stand-in of the engine's waits and reading modes and of the choice window: a message line is complete at once
// and waits for "Ok", a choice takes its first option, every other record passes; no reading mode, keyword
// commentary, help page or back log ever opens, and no recent log or text layout is kept.
#include "app/input/input_manager.h"
#include "dialogue/engine/scene_services_standin.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/run_state.h"
#include "dialogue/state/save_auto_run.h"

namespace {
constexpr int kOkAction = 0;
}  // namespace

bool CScriptEngine::Prepare(const vela::mt::PersonDrawContext*) { return true; }
bool CScriptEngine::CheckKeyword(const vela::mt::PersonDrawContext*) { return false; }
bool CScriptEngine::CheckHelpMode(const vela::mt::PersonDrawContext*, const EvSrcRecord*) { return false; }
void CScriptEngine::OpenBackLogAt(const EvSrcRecord*) {}
void CScriptEngine_DlgEv::OpenBackLogAt(const EvSrcRecord*) {}
bool CScriptEngine::RunReadingModes(const vela::mt::PersonDrawContext*) { return false; }

bool CScriptEngine::WaitTest(const vela::mt::PersonDrawContext*) {
    const EvSrcRecord* current = Source()->Current();
    if (current == nullptr) return true;
    const int32_t type = EvSrcTypeOf(current);
    if (type >= 0 && type <= 9) {
        SetShown(0);
        return Source()->IsReplaying() || GetInputManager().IsTriggered(kOkAction);
    }
    if (type >= 10 && type <= 14 && ChoiceResult() == -1) SetChoiceResult(0);
    return true;
}

bool CScriptEngine::SkipToStop(int32_t kind) {
    if (!Source()->SkipToStop(GetHook(), kind)) return false;
    MtA::AutoRun::Instance()->ClearRequested();
    MtA::AutoRun::Instance()->Stop();
    MtA::SaveAutoRun::Instance()->Clear();
    return true;
}

void CScriptEngine::StopAutoRun() {
    MtA::AutoRun::Instance()->Stop();
    MtA::RunState::Instance()->Pop(MtA::kRunAuto);
}

bool CScriptEngine::ShowChoiceBase(const HandlerBlock&, const EvSrcRecord&) {
    SetChoiceResult(-1);
    return true;
}

bool CScriptEngine_DlgEv::AddToRecentLog(const EvSrcRecord* record) {
    standin::NoteSceneCall("recent-log " + std::to_string(EvSrcTypeOf(record)));
    return true;
}

float CScriptEngine_DlgEv::GetTextLayout(TextLayoutRecord*, const char*) const { return 0.0f; }
float CScriptEngine_SDemo::GetTextLayout(TextLayoutRecord*, const char*) const { return 0.0f; }
