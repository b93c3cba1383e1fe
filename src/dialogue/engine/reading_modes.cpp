// The script engine's reading modes around the wait test: the frame's presentation (Prepare), fast-forward, the skip
// to the next stop and the long skip, auto-advance switched on and off by the player, the back log opened at a line,
// keyword commentaries and the key-help page. The modes live on the run state; each frame reads it.
#include "dialogue/engine/script_engine.h"

#include <cstdlib>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/providers/broadcaster.h"
#include "dialogue/backgrounds/brightness.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/keyword_event_backup.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/run_state.h"
#include "dialogue/state/save_auto_run.h"
#include "dialogue/windows/talk_window_layouts.h"
#include "data/lua/event_skip.h"

namespace {

using namespace engine_flags;
using rask::mt::KeywordExec;

constexpr int32_t kOpenSound = 5;
constexpr int32_t kCloseSound = 18;

bool IsHelpShown() { return MtA::RunState::Instance()->IsTop(MtA::kRunHelpPage); }
bool IsPictureShown() { return MtA::PictureAtSDemo::Instance()->IsActive(); }
// Auto-advance counts as on only at the top of the run state; under an open back log or help page
// this is false.
bool IsAutoOn() { return MtA::RunState::Instance()->IsTop(MtA::kRunAuto); }
bool IsKeyWait(int32_t type) { return type >= kEvSrcKeyWait && type <= kEvSrcKeyWaitPulse; }

// Auto-advance resumes after a reading mode held it.
void ReleaseAutoHold() {
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    if (!autoRun->IsHeld()) return;
    autoRun->SetHeld(false);
    autoRun->Resume();
    autoRun->UndimIndicator();
}

void UndimUnlessAuto() {
    // Contains looks below the top as well, so with auto-advance lying under another mode the
    // indicator is left to ReleaseAutoHold.
    if (!MtA::RunState::Instance()->Contains(MtA::kRunAuto)) MtA::AutoRun::Instance()->UndimIndicator();
}

void DimStoryDemoPersons() {
    // Dimming must not create the event function, hence the Existing call and the null test.
    if (auto* eventFunc = static_cast<CEventFunc_WPos*>(ExistingEventFuncSDemo())) eventFunc->DimPersons();
}

bool IsChoiceRunning() {
    const ChoiceState& choice = GetChoiceState();
    return choice.moving || choice.confirming;
}

}  // namespace

bool CScriptEngine::IsReadingFree() const { return !IsBackLogOpen() && !IsHelpShown() && !IsPictureShown(); }

bool CScriptEngine::IsSkipKeyTriggered() {
    // Each call rewrites this flag, so the query has a side effect: a long press sets it to 1, and
    // RunReadingModes reads it after the skip.
    longSkipPending_ = 0;
    if (Has(kInputLocked) || Has(kFastForwardDisabled) || !IsReadingFree()) return false;
    if (ency_calls::IsSkipTriggered()) return true;
    if (!ency_calls::IsSkipLongTriggered()) return false;
    longSkipPending_ = 1;
    return true;
}

bool CScriptEngine::IsFastForward() {
    if (Has(kInputLocked) || Has(kFastForwardDisabled) || !IsReadingFree()) return false;
    return !IsSkipKeyTriggered() && ency_calls::IsFastForwardHeld();
}

bool CScriptEngine::IsAdvanceKey() {
    // The run state must be empty, so with auto-advance, the back log or the help page pushed this
    // is false.
    return !Has(kInputLocked) && !source_->IsReplaying() && !Has(kSectionEnded) && !IsPictureShown() &&
           MtA::RunState::Instance()->IsEmpty() && ency_calls::IsOkOrClickTriggered();
}

bool CScriptEngine::IsBackLogKey() {
    return !Has(kInputLocked) && IsReadingFree() && !Has(kKeywordOpen) && !Has(kKeywordRunning) &&
           GetInputManager().IsTriggered(kActionDesc);
}

bool CScriptEngine::IsHelpKey() {
    return !Has(kInputLocked) && !Has(kHelpDisabled) && !source_->IsReplaying() && IsReadingFree() &&
           !Has(kKeywordOpen) && !Has(kKeywordRunning) && GetInputManager().IsTriggered(kActionHelp) && MtA::IsKeyAllowed(26);
}

bool CScriptEngine::IsAutoAdvanceDue() const { return !Has(kInputLocked) && MtA::AutoRun::Instance()->IsTimeUp(); }

bool CScriptEngine::IsAutoSpeedKey() {
    return !Has(kInputLocked) && MtA::AutoRun::Instance()->IsSpeedKeyTriggered() && MtA::IsKeyAllowed(4);
}

bool CScriptEngine::WantsSkipToStop() {
    if (Has(kInputLocked) || IsBackLogOpen()) return false;
    const EvSrcRecord* current = source_->Current();
    const int32_t type = EvSrcTypeOf(current);
    const bool free = !IsHelpShown() && !IsPictureShown();
    // A held skip key is ignored while the help page or picture is up; an open back log has
    // already returned.
    const bool skipHeld = free && GetInputManager().IsHeld(kActionSkip);
    const bool heldType = EvSrcIsQuickLine(type) || type == kEvSrcCountdown || type == kEvSrcWaitVoiceEnd ||
                          type == kEvSrcTimerWaitFirm;
    // These types are skipped for as long as the key is held, with no test of the run state or of
    // whether the line is fully shown.
    if (Has(kSkipHeldTypes) && skipHeld && heldType) {
        return true;
    }
    if (Has(kHoldSkipVoices) && skipHeld && (type == kEvSrcWaitVoice || type == kEvSrcKeyWaitPulse)) {
        // A side effect of the query: voices stop before the caller has made the skip.
        StopVoices();
        return true;
    }
    if (!MtA::RunState::Instance()->IsEmpty()) return false;
    if (!(EvSrcIsKeyedLine(type) || type == kEvSrcSkipKeyPause || type == kEvSrcKeyWaitPulse)) return false;
    const IEventFuncBase* eventFunc = GetEventFunc();
    // A single press counts only on a completed line; while the text is still appearing it does
    // not skip.
    return IsSkipKeyTriggered() && eventFunc != nullptr && eventFunc->State() == IEventFuncBase::kStateComplete;
}

bool CScriptEngine::Prepare(const vela::mt::PersonDrawContext* context) {
    const EvSrcRecord* current = source_->Current();
    if (current == nullptr) return true;
    const bool help = IsHelpShown();
    const bool backLog = IsBackLogOpen();
    uint8_t blockFlags = source_->IsReplaying() ? HandlerBlock::kReplaying : 0;
    if (help || backLog || (Has(kKeywordOpen) && KeywordExec::IsActive())) {
        // A replay under the help page gives 0x08 | 0x07 = 0x0F; DrawWith carries these four bits
        // over to a stored line.
        blockFlags |= HandlerBlock::kTextHidden;
        if (Has(kKeywordOpen)) KeywordExec::Hold();
    }
    IEventFuncBase* eventFunc = GetEventFunc();
    const HandlerBlock block = MakeHandlerBlock(*current, blockFlags, eventFunc);
    // Paired with the restore near the end; a return added between the two would leave the saved
    // state unrestored.
    ency_calls::SaveEncyclopediaTextState();
    MtA::GetSDemoBGDrawer()->DrawWith(context, block);
    if (eventFunc != nullptr) {
        MtA::CSaveKeywordPos* keywordPositions = MtA::CSaveKeywordPos::Instance();
        // Behind the back log the saved positions are kept and locked during the draw; otherwise
        // they are emptied so the draw starts afresh.
        if (backLog) {
            keywordPositions->SetLocked(true);
        } else {
            keywordPositions->Clear();
        }
        HandlerBlock line = block;
        // Choice types 10 to 14 are turned into positions, 11 into 1, or the event function would
        // reject them and fall back on its stored block. The background got the block unchanged.
        if (EvSrcIsChoice(line.type)) line.type = EvSrcPositionOf(line.type);
        eventFunc->DrawWith(context, line);
        keywordPositions->SetLocked(false);
    }
    MarkColourFilterFrame();

    const int32_t type = EvSrcTypeOf(current);
    // A choiceResult_ of -1 means undecided; once an index is stored the choice is not stepped
    // again until the value returns to -1. Blocked input does not stop the stepping, it is passed
    // on as noInput.
    if (EvSrcIsChoice(type) && choiceResult_ == -1 && eventFunc != nullptr && eventFunc->IsWindowBusy() &&
        eventFunc->State() == IEventFuncBase::kStateComplete) {
        const bool noInput = backLog || help || Has(kKeywordOpen) || Has(kKeywordRunning);
        const int32_t chosen = ChoiceStep(context, noInput);
        if (chosen >= 0) choiceResult_ = chosen;
    }
    ency_calls::RestoreEncyclopediaTextState();
    return true;
}

bool CScriptEngine::RunReadingModes(const vela::mt::PersonDrawContext* context) {
    MtA::RunState* run = MtA::RunState::Instance();
    // Taken at the start of the frame so that the tail below can tell which mode closed during it.
    const bool backLogWasOpen = IsBackLogOpen();
    const bool helpWasShown = IsHelpShown();
    const bool keywordAlone = Has(kKeywordOpen) && !Has(kKeywordRunning);

    if (WaitTest(context)) {
        const int32_t result = Advance();
        // This path returns before BackLogStep, so an open back log is updated here or it would
        // miss a frame.
        if (IsBackLogOpen()) UpdateBackLog();
        return result == kStepEnded;
    }

    // Once a reading mode closed this frame, auto-advance may switch on again.
    const auto tail = [&](bool result) {
        if (run->IsTop(MtA::kRunAuto)) return result;
        const bool backLogClosed = backLogWasOpen && !IsBackLogOpen();
        const bool helpClosed = helpWasShown && !IsHelpShown();
        const bool keywordClosed = keywordAlone && !Has(kKeywordOpen) && !Has(kKeywordRunning);
        if (backLogClosed || helpClosed || keywordClosed) AutoRunTick(source_->Current());
        return result;
    };

    if (!source_->IsReplaying() && WantsSkipToStop() && MtA::IsKeyAllowed(29)) {
        // A skip that fails ends the frame with true; longSkipPending_ is acted on after the first
        // skip has succeeded.
        if (!SkipToStop(1)) return tail(true);
        if (longSkipPending_ != 0) {
            StartEventSkip();
            longSkipPending_ = 0;
        }
        if (Advance() == kStepEnded) return tail(true);
    }
    DrawAutoRun(context);
    // AutoRunTick goes first: it handles starting and changing speed, and returns false for a
    // press that would turn auto-advance off, which StopAutoOnKey then carries out.
    if (!AutoRunTick(source_->Current())) StopAutoOnKey();
    BackLogStep();
    return tail(false);
}

void CScriptEngine::BackLogStep() {
    MtA::RunState* run = MtA::RunState::Instance();
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    ns_Mt::CChangeBrightness* brightness = GetBrightnessChanger();
    const EvSrcRecord* current = source_->Current();
    if (IsBackLogOpen()) {
        if (!KeywordExec::IsActive() || KeywordExec::IsBackLogRequested()) MtA::CSaveKeywordPos::Instance()->Clear();
        // While a commentary is open or pending over the back log, the result of UpdateBackLog is
        // ignored, so the log cannot close underneath it.
        if (KeywordExec::IsBackLogOpen() || (!KeywordExec::IsActive() && KeywordExec::IsPending())) {
            UpdateBackLog();
        } else if (UpdateBackLog() != 2) {
            // A result of 2 means the back log stays open; other values run these closing steps.
            OnBackLogClosed();
            run->Pop(MtA::kRunBackLog);
            UndimUnlessAuto();
            if (brightness != nullptr) brightness->RestoreAfterBackLog();
            ReleaseAutoHold();
            HoldEventKeywordRecord(current);
            KeywordExec::Run(current);
            KeywordExec::SelectMessageExecutor();
            ency_calls::SetCharacterNameFirstFlag();
            rask::mt::BroadCaster::Instance()->Broadcast(7);
            flags_ &= ~kKeywordRunning;
            PlaySeIfEnabled(kCloseSound);
        }
    } else {
        const int32_t type = EvSrcTypeOf(current);
        const IEventFuncBase* eventFunc = GetEventFunc();
        const bool lineComplete = eventFunc != nullptr && eventFunc->State() == IEventFuncBase::kStateComplete;
        const EvSrcRecord* at = nullptr;
        if (EvSrcIsKeyedLine(type) && lineComplete && IsBackLogKey()) {
            at = current;
        } else if (EvSrcIsChoice(type) && !IsChoiceRunning() && lineComplete && IsBackLogKey()) {
            at = current;
        } else if (IsKeyWait(type) && IsBackLogKey()) {
            // A key wait has no text of its own, so the log opens at the last quick line; if a
            // keyed line or choice has cleared it, this is null and the log stays shut.
            at = ns_Mt::CBackupKeywordEvent::Instance()->Kept();
        }
        if (at != nullptr && source_->Start() != nullptr && MtA::IsKeyAllowed(3)) {
            if (OpenBackLogAt(at, source_->Start())) {
                // The mode is pushed and the screen darkened after the log has opened, so a failed
                // opening leaves nothing to undo.
                run->Push(MtA::kRunBackLog);
                if (brightness != nullptr) brightness->DarkenForBackLog();
                autoRun->DimIndicator();
                KeywordExec::SelectBackLogExecutor();
                OnBackLogOpened();
                PlaySeIfEnabled(kOpenSound);
            } else {
                MtA::KeyMediator::Instance()->Clear();
            }
        }
    }
    // A running commentary is serviced even if input is locked; starting one needs the back log
    // open with input free. Result 2 keeps the flag set, others clear it.
    if (Has(kKeywordRunning) || (!Has(kInputLocked) && !IsHelpShown() && !IsPictureShown() && IsBackLogOpen())) {
        SetFlag(kKeywordRunning, KeywordExec::Run(current) == 2);
    }
}

bool CScriptEngine::CheckKeyword(const vela::mt::PersonDrawContext*) {
    IEventFuncBase* eventFunc = GetEventFunc();
    if (eventFunc == nullptr || !eventFunc->IsWindowBusy() || Has(kInputLocked) || IsBackLogOpen() ||
        IsHelpShown()) {
        return false;
    }
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    ns_Mt::CChangeBrightness* brightness = GetBrightnessChanger();
    const int32_t r = KeywordExec::Run(source_->Current());
    if (Has(kKeywordOpen)) {
        // Result 1 with the flag set means the commentary has just closed; this frame still
        // reports true.
        if (r == 1) {
            flags_ &= ~kKeywordOpen;
            UndimUnlessAuto();
            ReleaseAutoHold();
            if (brightness != nullptr) brightness->Restore();
            return true;
        }
    } else if (r == 2) {
        flags_ |= kKeywordOpen;
        StopAutoOnKey();
    }
    if (KeywordExec::HasOpened()) {
        if (brightness != nullptr) brightness->Darken();
        autoRun->DimIndicator();
    }
    if (KeywordExec::IsClosing()) {
        if (brightness != nullptr) brightness->Restore();
        autoRun->UndimIndicator();
    }
    if (r != 0 && KeywordExec::IsActive() && !KeywordExec::IsClosing()) DimStoryDemoPersons();
    return r == 2;
}

bool CScriptEngine::CheckHelpMode(const vela::mt::PersonDrawContext*, const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    if (!(EvSrcIsKeyedLine(type) || EvSrcIsChoice(type) || type == kEvSrcWaitVoice || IsKeyWait(type))) return false;
    MtA::RunState* run = MtA::RunState::Instance();
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    ns_Mt::CChangeBrightness* brightness = GetBrightnessChanger();
    if (!IsHelpShown()) {
        if (!IsHelpKey()) return false;
        // Must come before the push: StopAutoOnKey needs auto-advance on top of the run state, and
        // with the help page above it would return false.
        StopAutoOnKey();
        run->Push(MtA::kRunHelpPage);
        autoRun->DimIndicator();
        if (brightness != nullptr) brightness->DarkenForHelp();
        PlaySeIfEnabled(kOpenSound);
    } else if (!Has(kInputLocked) && GetInputManager().IsTriggered(kActionCancel) && MtA::IsKeyAllowed(27)) {
        run->Pop(MtA::kRunHelpPage);
        // Handles a page pushed twice; with one left, IsHelpShown would stay true.
        if (run->IsTop(MtA::kRunHelpPage)) run->Pop(MtA::kRunHelpPage);
        UndimUnlessAuto();
        if (brightness != nullptr) brightness->RestoreAfterHelp();
        ReleaseAutoHold();
        PlaySeIfEnabled(kCloseSound);
        return true;
    }
    DimStoryDemoPersons();
    DrawTalkWindowKeyHelp();
    return true;
}

bool CScriptEngine::SkipToStop(int32_t kind) {
    // A refused skip leaves auto-advance untouched; a successful one drops the running, the
    // requested and the saved state, so AutoRunTick does not restart it from either of the last
    // two.
    if (!source_->SkipToStop(GetHook(), kind)) return false;
    MtA::AutoRun::Instance()->ClearRequested();
    MtA::AutoRun::Instance()->Stop();
    MtA::SaveAutoRun::Instance()->Clear();
    return true;
}

void CScriptEngine::StopAutoRun() {
    MtA::RunState* run = MtA::RunState::Instance();
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    if (run->IsTop(MtA::kRunAuto)) run->Pop(MtA::kRunAuto);
    MtA::SaveAutoRun::Instance()->Clear();
    if (IsHelpKey() || IsBackLogKey() ||
        (IsReadingFree() && !Has(kInputLocked) && GetInputManager().IsTriggered(kActionBacklog))) {
        // The press that opens the help page or back log also ends the hold, so none is left
        // behind for a stopped auto-advance.
        autoRun->SetHeld(false);
        autoRun->Resume();
        autoRun->UndimIndicator();
    }
    autoRun->Stop();
    autoRun->UndimIndicator();
    if (MtA::IsKeyAllowed(4)) MtA::KeyMediator::Instance()->Clear();
    // Read after Stop, so the remembered value is the level Stop leaves; AutoRunTick switches
    // auto-advance back on from a value of 1 or more.
    SetRememberedAutoSpeed(autoRun->GetSpeedLevel());
}

bool CScriptEngine::StopAutoOnKey() {
    if (!IsAutoOn() || Has(kInputLocked)) return false;
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    bool off = autoRun->IsAutoActionTriggered();
    if (!off && autoRun->IsSpeedKeyTriggered() && MtA::IsKeyAllowed(4)) {
        off = autoRun->WouldTurnOff(autoRun->IsSlowerTriggered(), autoRun->IsFasterTriggered());
    }
    if (!off) return false;
    StopAutoRun();
    // Those two keys bring their own opening sound, so the closing one is left out.
    if (!IsHelpKey() && !IsBackLogKey()) PlaySeIfEnabled(kCloseSound);
    return true;
}

bool CScriptEngine::AutoRunTick(const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    IEventFuncBase* eventFunc = GetEventFunc();
    if (record == nullptr || type == kEvSrcSectionEnd || EvSrcIsChoice(type) || Has(kInputLocked) ||
        source_->IsReplaying() || IsPictureShown() || IsBackLogOpen() || eventFunc == nullptr ||
        !eventFunc->IsWindowBusy()) {
        return false;
    }
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    MtA::SaveAutoRun* saved = MtA::SaveAutoRun::Instance();
    const bool autoOn = IsAutoOn();
    // A saved auto-advance or a speed key press counts as a request even while it is already on;
    // the requested flag below counts only while off and makes no sound.
    bool request = saved->IsSaved() || IsAutoSpeedKey();
    bool silent = false;
    if (!autoOn && autoRun->IsRequested()) {
        autoRun->ClearRequested();
        request = true;
        silent = true;
    }
    const int32_t remembered = GetRememberedAutoSpeed();
    // Without a request, a remembered level of 1 or more brings auto-advance back by itself.
    const bool restoring = !autoOn && !request && remembered >= 1;
    if (!request && !restoring) return false;

    const bool slower = autoRun->IsSlowerTriggered();
    const bool faster = autoRun->IsFasterTriggered();
    if (!autoOn) {
        // Start is followed by one speed step: down for the slower key, up otherwise. A saved
        // state is then restored over this and cleared, so it applies once.
        autoRun->Start(-1);
        if (slower && !restoring) {
            autoRun->SpeedDown();
        } else {
            autoRun->SpeedUp();
        }
        if (saved->IsSaved()) {
            saved->Restore(autoRun);
            saved->Clear();
        }
    } else if (autoRun->WouldTurnOff(slower, faster)) {
        // Turning off is left to StopAutoOnKey, which RunReadingModes calls on this false.
        return false;
    }

    const bool keptText = type == kEvSrcEngineHook34 || type == kEvSrcVoiceToEnd || type == kEvSrcWaitVoice ||
                          type == kEvSrcKeyWaitSweep || type == kEvSrcKeyWaitPulse;
    if (EvSrcIsKeyedLine(type) || type == kEvSrcEngineHook34 || type == kEvSrcKeyWaitSweep) {
        autoRun->StartIndicatorSweep();
    } else if (EvSrcIsQuickLine(type) || type == kEvSrcVoiceToEnd || type == kEvSrcWaitVoice ||
               type == kEvSrcKeyWaitPulse) {
        autoRun->StartIndicatorPulse();
    }
    if (EvSrcIsLine(type)) {
        autoRun->SetWaitForText(record->text);
    } else if (keptText) {
        // These types show no line of their own, so the kept quick line supplies the text, or null
        // if none is kept.
        const EvSrcRecord* kept = ns_Mt::CBackupKeywordEvent::Instance()->Kept();
        autoRun->SetWaitForText(kept != nullptr ? kept->text : nullptr);
    }
    if (!autoOn) {
        // The first speed step was already made above, so a fresh start only sets the elapsed
        // time; an auto-advance already on takes its step here.
        autoRun->SetElapsed(-1);
    } else if (slower) {
        autoRun->SpeedDown();
    } else if (faster) {
        autoRun->SpeedUp();
    }

    if (restoring) {
        // Remembered 3 and a current level of 1 give two steps up; remembered 1 and level 2 give
        // one step down.
        const int32_t steps = remembered - autoRun->GetSpeedLevel();
        for (int32_t i = 0; i < std::abs(steps); ++i) {
            if (steps > 0) {
                autoRun->SpeedUp();
            } else {
                autoRun->SpeedDown();
            }
        }
    }
    SetRememberedAutoSpeed(autoRun->GetSpeedLevel());
    // A speed change finds auto-advance on top and must not push it again, or one Pop would not
    // switch it off.
    if (!IsAutoOn()) MtA::RunState::Instance()->Push(MtA::kRunAuto);
    if (!silent) PlaySeIfEnabled(kOpenSound);
    return true;
}

void CScriptEngine::DrawAutoRun(const vela::mt::PersonDrawContext*) {
    if (Has(kSectionEnded)) return;
    IEventFuncBase* eventFunc = GetEventFunc();
    MtA::AutoRun::Instance()->Update(eventFunc != nullptr && eventFunc->IsWindowBusy());
}

bool CScriptEngine::OpenBackLogAt(const EvSrcRecord* record, const EvSrcRecord* start) {
    // BackLogStep tests both records for null before calling.
    return OpenBackLog(record, start);
}
