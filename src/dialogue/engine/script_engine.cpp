#include "dialogue/engine/script_engine.h"

#include <iterator>

#include "app/progress/game_progress.h"
#include "data/master/runtime_build.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/services/seen_units.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/keyword_event_backup.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/name_replace.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person_services.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/widgets/widget_factory.h"
#include "data/lua/event_skip.h"

namespace {

using namespace engine_flags;

// The game flags a script may set; the progress record holds more, which scripts must not reach.
constexpr int32_t kLastScriptGameFlag = 1158;
constexpr int32_t kBustPreloadWalk = 512;
constexpr int32_t kMusicStopFrames = 10;
constexpr uint32_t kOpaque = 0xFF000000u;

// Fade colours (red in the lowest byte), all opaque.
constexpr uint32_t kFadeBlack = kOpaque;
constexpr uint32_t kFadeWhite = 0xFFFFFFFFu;
constexpr uint32_t kFadeRed = kOpaque | 0x0101FEu;

struct FadeLength {
    int32_t parameter;
    int32_t frames;
};
constexpr FadeLength kFadeLengths[] = {{1, 120}, {2, 92}, {4, 60}, {16, 30}, {64, 3}, {100, 1}, {101, 1}};
constexpr int32_t kDefaultFadeFrames = 15;

// Types without an entry of their own in the dispatch table, which end the scene.
constexpr bool EndsScene(int32_t type) {
    return type < 0 || type > 126 || type == 21 || (type >= 23 && type <= 28) || type == 52 || type == 53 ||
           type == 67 || type == 68 || type == 71 || (type >= 79 && type <= 81) || type == 89 || type == 110 ||
           (type >= 112 && type <= 121) || type == 123;
}

// Types that make every frame broadcast events 2, 6 and 8.
constexpr bool RedrawsEveryFrame(int32_t type) {
    switch (type) {
        case 5: case 6: case 7: case 8: case 9: case 20: case 33: case 34: case 35: case 36: case 37: case 38:
        case 48: case 55: case 58: case 59: case 64: case 73: case 78: case 101: case 102: case 103: case 105:
            return true;
        default:
            return false;
    }
}

void Broadcast(int event) { rask::mt::BroadCaster::Instance()->Broadcast(event); }

int32_t Param(const EvSrcRecord& record, int n) { return EvSrcParam(record, n); }

int32_t PersonIdOfLine(const EvSrcRecord& record) {
    const char* code = vela::mt::CommandValueText(record, 4);
    return code != nullptr ? GetCachedPilotIdByCode(code) : -1;
}

void MarkLineKeywordsSeen(const EvSrcRecord& record) {
    for (int32_t id : MtA::KeywordIdsOf(&record)) {
        ency_calls::MarkKeywordSeen(id);
    }
}

IEventFuncBase& SceneBackground() { return *MtA::GetSDemoBGDrawer(); }

}  // namespace

int32_t FadeFramesOf(int32_t parameter) {
    for (const FadeLength& f : kFadeLengths) {
        if (f.parameter == parameter) return f.frames;
    }
    return kDefaultFadeFrames;
}

CScriptEngine::CScriptEngine(CEvSrcDataManager* source) : source_(source) {
    MtA::AutoRun::Instance();
    CreateBackLog();
}

CScriptEngine::~CScriptEngine() {
    MtA::PictureAtSDemo::DestroyInstance();
    DestroyBackLog();
    DestroyKeywordHolderAtEvent();
    rask::mt::KeywordExec::DestroyInstance();
    DestroyKeywordExecAtBackLog();
}

void CScriptEngine::RememberCurrent() { lastSeen_ = source_->Current(); }

void CScriptEngine::StopVoices() {
    if (IsVoicePlaying(1)) {
        StopVoiceIfPlaying(1);
    } else if (IsVoicePlaying(0)) {
        StopVoiceIfPlaying(0);
    }
}

void CScriptEngine::ClearTint() {
    if ((flags_ & kTintOn) == 0) return;
    SetScreenTint(0, 0, 0, 128);
    flags_ &= ~kTintOn;
}

int32_t CScriptEngine::Advance() {
    const EvSrcRecord* next = source_->Next();
    if (next == nullptr) return kStepEnded;
    if (EvSrcTypeOf(next) == kEvSrcEndReplay) {
        source_->ClearStateSlots();
        source_->EndReplay();
    }
    return Step();
}

int32_t CScriptEngine::Step() {
    const EvSrcRecord* record = source_->Current();
    if (record == nullptr) return kStepEnded;
    ns_Mt::CBackupKeywordEvent::Instance()->Take(record);

    const MtA::RunState* run = MtA::RunState::Instance();
    uint8_t blockFlags = 0;
    if (run->IsTop(MtA::kRunHelpPage) || IsBackLogOpen() || (flags_ & kKeywordOpen) != 0) {
        blockFlags |= HandlerBlock::kTextHidden;
    }
    if (source_->IsReplaying()) blockFlags |= HandlerBlock::kReplaying;
    block_ = MakeHandlerBlock(*record, blockFlags, GetEventFunc());
    fastForward_ = MtA::GlobalStuff::Instance()->GetFastForward() != 0 && MtA::IsKeyAllowed(28);

    rask::mt::KeywordExec::Instance()->Reset();
    ency_calls::SetCharacterNameFirstFlag();

    const int32_t result = Execute(*record);
    previousType_ = EvSrcTypeOf(record);
    return result;
}

int32_t CScriptEngine::Execute(const EvSrcRecord& record) {
    const int32_t type = EvSrcTypeOf(&record);
    if (EndsScene(type)) return kStepEnded;
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    IEventFuncBase* eventFunc = GetEventFunc();
    const int32_t p2 = Param(record, 2);
    const int32_t p3 = Param(record, 3);
    switch (type) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
            ShowMessage(block_, record);
            shown_ = 1;
            autoRun->Pause();
            autoRun->HideIndicator();
            break;
        case 10: case 11: case 12: case 13: case 14:
            if (!ShowChoice(block_, record)) return kStepEnded;
            Broadcast(2);
            break;
        case 15:
            SectionEnd(record);
            break;
        case 16:
            ShowBackground(block_);
            break;
        case 17:
            SceneBackground().SetFlagBits(IEventFuncBase::kShown);
            break;
        case 19:
            OnCommand19();
            break;
        case 20:
        case 37:
        case 101:
            FadeOutToColour(type == 20 ? kFadeBlack : type == 37 ? kFadeWhite : kFadeRed, FadeFramesOf(p2));
            flags_ |= kFadeHeld;
            shown_ = 1;
            break;
        case 36:
        case 38:
        case 102:
            if ((flags_ & kFadeHeld) != 0) {
                FadeBackFromColour(type == 36 ? kFadeBlack : type == 38 ? kFadeWhite : kFadeRed, FadeFramesOf(p2));
            }
            flags_ &= ~kFadeHeld;
            shown_ = 1;
            break;
        case 22:
            if (eventFunc != nullptr) eventFunc->HideAll();
            break;
        case 29:
            HidePersons(p2);
            break;
        case 32:
            if (fastForward_) {
                timerSlot_ = CPseudoTimer::kNoSlot;
            } else {
                PseudoTimerWait(p2);
            }
            break;
        case 96:
            PseudoTimerWait(p2);
            break;
        case 33:
        case 34:
        case 35:
            OnCommand33();
            Broadcast(8);
            break;
        case 39:
            ColourFilterOn(p2, p2);
            break;
        case 40:
            ColourFilterOff(p2);
            break;
        case 41:
            if (!source_->OpenGroup()) return kStepEnded;
            break;
        case 43:
            if (!source_->SelectCase()) return kStepEnded;
            break;
        case 44:
            if (!source_->EndCase()) return kStepEnded;
            break;
        case 45:
            source_->TestProtagonist();
            break;
        case 47:
            ApplyChoice(record);
            break;
        case 48:
            StartEventNameEntry(1);
            flags_ |= kNamesPending;
            break;
        case 49:
            if (p2 == 1 || p2 == 2) {
                const int32_t grey = p2 == 1 ? 0 : 128;
                SetScreenTint(grey, grey, grey, 128);
                flags_ |= kTintOn;
            } else {
                flags_ &= ~kTintOn;
            }
            break;
        case 50:
            Vibration(record);
            break;
        case 51:
            SceneBackground().StopAnimation();
            break;
        case 54:
            SetFlag(kBgmRequested, RequestBgmChecked(p2, 0));
            break;
        case 55:
        case 105:
            Voice(p2, p3, false, true);
            break;
        case 56:
            StopBgmWithFade(1);
            flags_ = (flags_ & ~kMusicStopMask) | (static_cast<uint32_t>(kMusicStopFrames) << kMusicStopShift);
            break;
        case 57:
            StopVoiceIfPlaying(p3);
            break;
        case 58:
            Voice(p2, p3, true, true);
            break;
        case 63:
            countdown_ = p2;
            break;
        case 64:
            Flash(0xFFFFFF);
            break;
        case 73:
            Flash(0x111111);
            break;
        case 103:
            Flash(0x0101FE);
            break;
        case 65:
            if (p2 >= 0 && p2 <= kLastScriptGameFlag) GameFlagSet(p2);
            break;
        case 66:
            OnCommand66();
            break;
        case 69:
            if (MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing()) persons->SetAllLit();
            break;
        case 70:
            if (MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing()) {
                persons->ClearAllLit();
                persons->HighlightSpeaker();
            }
            break;
        case 72:
            OnCommand72();
            break;
        case 74:
            flags_ |= kInputLocked;
            break;
        case 75:
            flags_ &= ~kInputLocked;
            break;
        case 76:
            MtA::RunState::Instance()->Push(MtA::kRunForcedAuto);
            flags_ |= kForcedAuto;
            break;
        case 77:
            MtA::RunState::Instance()->Pop(MtA::kRunForcedAuto);
            if (!MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) autoRun->UndimIndicator();
            flags_ &= ~kForcedAuto;
            break;
        case 78:
            MtA::PictureAtSDemo::Instance()->StartStillPicture(p2, p3);
            break;
        case 83:
            MtA::BGNameDrawer::Instance()->Start();
            Broadcast(6);
            break;
        case 84:
            MtA::BGNameDrawer::Instance()->Stop();
            if (eventFunc != nullptr) eventFunc->ClearText();
            break;
        case 85:
            BustPreload(&record);
            break;
        case 88:
            flags_ |= kSkipHeldTypes;
            break;
        case 90:
        case 92:
        case 94:
            Voice(p2, p3, true, false);
            break;
        case 97:
            if (p2 == 1) flags_ |= kBackLogFromKeyword;
            break;
        case 98:
            flags_ |= kHoldSkipVoices;
            break;
        case 99:
            flags_ &= ~kHoldSkipVoices;
            break;
        case 104:
            if (p2 == 5) flags_ |= kHelpDisabled;
            if (p2 == 6) flags_ |= kFastForwardDisabled;
            if (p2 == 7) flags_ &= ~kFastForwardDisabled;
            break;
        case 108:
            SceneBackground().ClearFlagBits(IEventFuncBase::kShown);
            break;
        case 109:
            if (IsEventSkipping()) SkipToStop(3);
            shown_ = 0;
            break;
        case 111:
        case 125:
            ClearScreen();
            break;
        case 122:
            if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) StopAutoRun();
            if (IsEventSkipping()) EndEventSkip();
            break;
        case kEvSrcEnd:
            shown_ = 0;
            ClearTint();
            ResetColourFilter();
            MtA::PoolRawBustData::Instance()->ClearPool();
            flags_ &= ~kClearedAtEnd;
            StopVoices();
            return kStepEnded;
        default:
            // Waits and markers: 18, 30, 31, 42, 46, 59..62, 82, 86, 87, 91, 93, 95, 100, 106, 107, 124.
            break;
    }
    return kStepGoOn;
}

void CScriptEngine::SectionEnd(const EvSrcRecord& record) {
    SceneBackground().ResetScene();
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->ResetScene();
    choiceResult_ = -1;
    countdown_ = 0;
    flashFrame_ = -1;
    timerSlot_ = CPseudoTimer::kNoSlot;
    flags_ &= ~kClearedAtSectionEnd;
    MtA::RunState* run = MtA::RunState::Instance();
    if (run->IsTop(MtA::kRunAuto)) flags_ |= kAutoAtSectionEnd;
    run->Reset();
    const int32_t remembered = GetRememberedAutoSpeed();
    const int32_t level = remembered >= 1 ? remembered : MtA::AutoRun::Instance()->GetSpeedLevel();
    StartScriptWorldMap(Param(record, 3), AutoRunWaitOfLevel(level));
    flags_ |= kSectionEnded;
}

void CScriptEngine::ShowBackground(const HandlerBlock& block) {
    IEventFuncBase& background = SceneBackground();
    background.SetParam(block);
    background.SetActive();
    background.ClearFlagBits(IEventFuncBase::kShown);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->HideWindow();
    ClearTint();
}

void CScriptEngine::PseudoTimerWait(int32_t seconds) {
    CPseudoTimer* timer = CPseudoTimer::Instance();
    if (timer == nullptr) {
        timerSlot_ = CPseudoTimer::kNoSlot;
        return;
    }
    timer->Free(timerSlot_);
    timerSlot_ = timer->Allocate(seconds * 60);
    timer->Start(timerSlot_);
}

void CScriptEngine::ColourFilterOn(int32_t key, int32_t param2) {
    flags_ |= kColourFilterOn;
    const uint32_t colour = static_cast<uint32_t>(ColourOfKey(key));
    SetColourFilter(colour);
    SceneBackground().SetFilterKey(colour);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetColourKey(param2, 0);
}

void CScriptEngine::ColourFilterOff(int32_t param2) {
    if ((flags_ & kColourFilterOn) == 0) return;
    flags_ &= ~kColourFilterOn;
    ClearColourFilter();
    SceneBackground().SetFilterKey(static_cast<uint32_t>(ColourOfKey(0)));
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetColourKey(param2, 0);
}

void CScriptEngine::Voice(int32_t cue, int32_t channel, bool clearOnNegative, bool broadcast) {
    const bool voiceChannel = channel == 0 || channel == 1;
    if (voiceChannel && cue >= 0) {
        StopVoiceIfPlaying(channel);
        voiceStarted_[static_cast<std::size_t>(channel)] = PlayVoice(cue, channel, 0) ? 1 : 0;
    } else if (voiceChannel && clearOnNegative) {
        voiceStarted_[static_cast<std::size_t>(channel)] = 0;
    }
    if (broadcast) Broadcast(8);
}

void CScriptEngine::Flash(uint32_t colour) {
    flashColour_ = colour;
    flashFrame_ = colour == 0xFFFFFF ? 0 : 5;
    if (vela::mt::Widget* widget = GetFlashWidget()) {
        widget->SetColour(0, kOpaque | colour);
        widget->SetColour(1, kOpaque | colour);
    }
}

void CScriptEngine::Vibration(const EvSrcRecord& record) {
    IEventFuncBase& background = SceneBackground();
    background.ResetAnimation();
    EvSrcRecord copy = record;
    const int32_t duration = Param(record, 4);
    if (fastForward_ && duration >= 4) {
        copy.value4.number = duration / 4;
        copy.textValues &= ~(1u << 2);
    }
    background.StartAnimation(copy);
}

void CScriptEngine::BustPreload(const EvSrcRecord* from) {
    MtA::PoolRawBustData* pool = MtA::PoolRawBustData::Instance();
    pool->ClearPool();
    bool afterList = false;
    const EvSrcRecord* r = from;
    for (int32_t i = 0; i < kBustPreloadWalk; ++i, ++r) {
        const int32_t type = EvSrcTypeOf(r);
        if (type == 87 || type == kEvSrcEnd) break;
        if (type == 86) {
            afterList = true;
        } else if (afterList && type >= 0 && type <= 9) {
            const int32_t face = Param(*r, 2);
            if (!pool->RegisterBust(PersonIdOfLine(*r), face < 40 ? face : 0, type % 5, Param(*r, 3))) break;
        }
    }
    pool->StartBustLoading();
}

void CScriptEngine::ApplyChoice(const EvSrcRecord& record) {
    if (choiceResult_ < 0 || choiceResult_ > 2) return;
    const int32_t flag = Param(record, 2 + choiceResult_);
    if (flag >= 0 && flag <= kLastScriptGameFlag) GameFlagSet(flag);
}

void CScriptEngine::ShowMessage(const HandlerBlock& block, const EvSrcRecord& record) { ShowMessageBase(block, record); }

void CScriptEngine::PresentLine(const HandlerBlock& block, const EvSrcRecord& record) {
    if (IEventFuncBase* eventFunc = GetEventFunc()) {
        eventFunc->SetParam(block);
        eventFunc->SetActive();
        eventFunc->ClearHiddenMark();
        eventFunc->SetVisibleMark(0);
    }
    if (previousType_ != 82) {
        RegisterMetPerson(PersonIdOfLine(record));
        MarkLineKeywordsSeen(record);
    }
}

void CScriptEngine::ShowMessageBase(const HandlerBlock& block, const EvSrcRecord& record) {
    PresentLine(block, record);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetInstant(fastForward_);
    HoldEventKeywordRecord(&record);

    if ((flags_ & kForcedAuto) != 0) return;
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) {
        autoRun->SetWaitForText(record.text);
        autoRun->SetElapsed(-1);
        SetRememberedAutoSpeed(autoRun->GetSpeedLevel());
    } else if ((flags_ & kInputLocked) == 0) {
        autoRun->UndimIndicator();
    }
}

bool CScriptEngine::ShowChoiceBase(const HandlerBlock& block, const EvSrcRecord& record) {
    HoldEventKeywordRecord(&record);
    TextLayoutRecord layout;
    GetTextLayout(&layout, record.text);
    layout.optionCount = record.value6;
    layout.wrap = 1;
    layout.highlightColour = kChoiceHighlightColour;
    choiceResult_ = -1;
    if (!SetupChoice(layout)) return false;
    if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) StopAutoRun();
    HandlerBlock line = block;
    if (line.type >= 10 && line.type <= 14) line.type -= 10;
    PresentLine(line, record);
    return true;
}

bool CScriptEngine::ShowChoice(const HandlerBlock& block, const EvSrcRecord& record) {
    return ShowChoiceBase(block, record);
}

bool CScriptEngine::IsBackgroundReady() {
    const IEventFuncBase* background = MtA::ExistingSDemoBGDrawer();
    return background == nullptr || background->State() == IEventFuncBase::kStateComplete;
}

void CScriptEngine::HidePersons(int32_t positionMask) {
    IEventFuncBase* eventFunc = GetEventFunc();
    const MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing();
    const int32_t speaker = persons != nullptr ? persons->SpeakerPlace() : -1;
    for (int32_t i = 0; i < 5; ++i) {
        if ((positionMask & (1 << i)) == 0) continue;
        if (eventFunc != nullptr) eventFunc->RemovePersonAt(i);
        if (i == speaker) {
            if (eventFunc != nullptr) eventFunc->ClearText();
            MtA::AutoRun::Instance()->HideIndicator();
        }
    }
}

void CScriptEngine::ClearScreen() {
    SceneBackground().ClearFlagBits(IEventFuncBase::kShown);
    if (IEventFuncBase* eventFunc = GetEventFunc()) {
        eventFunc->ClearShownMark();
        eventFunc->RemoveSpeakers();
        eventFunc->HideWindow();
    }
    MtA::AutoRun::Instance()->HideIndicator();
}

bool CScriptEngine::Update(const vela::mt::PersonDrawContext* context) {
    if ((flags_ & kNamesPending) != 0) {
        if (IsEventNameEntryDone()) {
            CNameReplace::Instance()->Fill();
            flags_ &= ~kNamesPending;
        }
        return false;
    }
    rask::mt::KeywordExec::Instance()->ClearKeywordPositions();
    const EvSrcRecord* current = source_->Current();
    if (current != nullptr) {
        Broadcast(1);
        if (shown_ == 1 || RedrawsEveryFrame(EvSrcTypeOf(current)) || current != lastSeen_) {
            Broadcast(2);
            Broadcast(6);
            Broadcast(8);
        }
    }
    TickFade();
    rask::mt::KeywordExec::BeginKeywordFrame();
    if (MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing()) persons->ClearDrawLatch();
    MtA::KeyMediator::Instance()->Clear();

    if (!Prepare(context)) return false;
    if (CheckKeyword(context) || CheckHelpMode(context, current)) {
        DrawAutoRun(context);
        return false;
    }
    return RunReadingModes(context);
}
