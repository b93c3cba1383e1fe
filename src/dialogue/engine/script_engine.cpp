/*
 * Runs a dialogue script record by record and drives the screen, sound and reader state that each
 * record asks for. Advance moves the source to its next record, Step packs that record into block_
 * and samples fast forward, and Execute acts on it by kind and answers whether the scene goes on.
 * Update runs once a frame beside this: it broadcasts redraw events for the current record, ticks
 * the fade and hands over to the reading modes. The two sides meet in flags_, shown_, timerSlot_
 * and choiceResult_, where one record leaves what a later record or frame tests.
 */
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
// Upper bound on the records BustPreload looks at, counting the one it starts from, so a list
// without an end marker cannot make it walk on forever.
constexpr int32_t kBustPreloadWalk = 512;
constexpr int32_t kMusicStopFrames = 10;
constexpr uint32_t kOpaque = 0xFF000000u;

// Fade colours (red in the lowest byte), all opaque.
constexpr uint32_t kFadeBlack = kOpaque;
constexpr uint32_t kFadeWhite = 0xFFFFFFFFu;
// Red 254, green 1 and blue 1, the same colour the red flash uses.
constexpr uint32_t kFadeRed = kOpaque | 0x0101FEu;

// One row of the table that turns a script's fade parameter into a length in frames.
struct FadeLength {
    int32_t parameter;
    int32_t frames;
};
// Parameters are codes matched exactly, not a scale to interpolate: 2 gives 92 frames and 4 gives
// 60, but 3 has no row and takes the default of 15.
constexpr FadeLength kFadeLengths[] = {{1, 120}, {2, 92}, {4, 60}, {16, 30}, {64, 3}, {100, 1}, {101, 1}};
constexpr int32_t kDefaultFadeFrames = 15;

// The colour a fade out goes to, or a fade in comes back from.
constexpr uint32_t FadeColourOf(int32_t type) {
    // The red kinds have no case of their own and share the default with any other kind, so only
    // the six fade kinds may be passed in.
    switch (type) {
        case kEvSrcFadeOutBlack: case kEvSrcFadeInBlack: return kFadeBlack;
        case kEvSrcFadeOutWhite: case kEvSrcFadeInWhite: return kFadeWhite;
        default: return kFadeRed;
    }
}

// Kinds that make every frame broadcast events 2, 6 and 8.
constexpr bool RedrawsEveryFrame(int32_t type) {
    // Update asks this for the current record. A kind listed here gets the broadcasts in each
    // frame it stays current, even when shown_ is 0 and the record has not changed.
    switch (type) {
        case kEvSrcFadeOutBlack: case kEvSrcFadeInBlack: case kEvSrcFadeOutWhite: case kEvSrcFadeInWhite:
        case kEvSrcFadeOutRed: case kEvSrcFadeInRed:
        case kEvSrcFlashWhite: case kEvSrcFlashDark: case kEvSrcFlashRed:
        case kEvSrcEngineHook33: case kEvSrcEngineHook34: case kEvSrcEngineHook35:
        case kEvSrcVoice: case kEvSrcStartVoiceRedraw: case kEvSrcVoiceToEnd: case kEvSrcWaitVoice:
        case kEvSrcNameEntry: case kEvSrcStillPicture:
            return true;
        default:
            return EvSrcIsQuickLine(type);
    }
}

void Broadcast(int event) { rask::mt::BroadCaster::Instance()->Broadcast(event); }

int32_t Param(const EvSrcRecord& record, int n) { return EvSrcParam(record, n); }

// Gives -1 both for a line without a speaker code and for a code the name table does not know, so
// callers cannot tell the two apart.
int32_t PersonIdOfLine(const EvSrcRecord& record) {
    const char* code = vela::mt::CommandValueText(record, 4);
    return code != nullptr ? GetCachedPilotIdByCode(code) : -1;
}

void MarkLineKeywordsSeen(const EvSrcRecord& record) {
    for (int32_t id : MtA::KeywordIdsOf(&record)) {
        ency_calls::MarkKeywordSeen(id);
    }
}

// The result is dereferenced without a null test, so GetSDemoBGDrawer has to return an object.
// IsBackgroundReady uses ExistingSDemoBGDrawer instead, which may return null.
IEventFuncBase& SceneBackground() { return *MtA::GetSDemoBGDrawer(); }

}  // namespace

int32_t FadeFramesOf(int32_t parameter) {
    for (const FadeLength& f : kFadeLengths) {
        if (f.parameter == parameter) return f.frames;
    }
    return kDefaultFadeFrames;
}

// The source pointer is used without a null test from the first Step on, so it must be valid by
// then.
CScriptEngine::CScriptEngine(CEvSrcDataManager* source) : source_(source) {
    MtA::AutoRun::Instance();
    CreateBackLog();
}

// These objects are shared and not members of this engine: another engine alive at this moment
// would lose its back log and keyword holder as well.
CScriptEngine::~CScriptEngine() {
    MtA::PictureAtSDemo::DestroyInstance();
    DestroyBackLog();
    DestroyKeywordHolderAtEvent();
    rask::mt::KeywordExec::DestroyInstance();
    DestroyKeywordExecAtBackLog();
}

// Update compares this pointer with the current record; as long as the two differ, the record
// counts as newly reached and is broadcast in each frame.
void CScriptEngine::RememberCurrent() { lastSeen_ = source_->Current(); }

// Stops at most one channel per call. Channel 1 goes first, and channel 0 is looked at only when
// channel 1 is silent.
void CScriptEngine::StopVoices() {
    if (IsVoicePlaying(1)) {
        StopVoiceIfPlaying(1);
    } else if (IsVoicePlaying(0)) {
        StopVoiceIfPlaying(0);
    }
}

// Acts only while kTintOn is set, so a screen this engine has not tinted is left alone.
void CScriptEngine::ClearTint() {
    if ((flags_ & kTintOn) == 0) return;
    SetScreenTint(0, 0, 0, 128);
    flags_ &= ~kTintOn;
}

// Moves to the next record and runs it. When that record is the end marker of a replay, the replay
// is closed first and Step then reads Current() afresh instead of using next: were the marker
// still current, Execute would have no case for it and would end the scene.
int32_t CScriptEngine::Advance() {
    const EvSrcRecord* next = source_->Next();
    if (next == nullptr) return kStepEnded;
    if (EvSrcTypeOf(next) == kEvSrcEndReplay) {
        source_->ClearStateSlots();
        source_->EndReplay();
    }
    return Step();
}

// Runs the current record without moving the source. block_ and fastForward_ have to be filled
// before Execute, which passes the first to the event functions and tests the second for waits and
// vibrations.
int32_t CScriptEngine::Step() {
    const EvSrcRecord* record = source_->Current();
    if (record == nullptr) return kStepEnded;
    ns_Mt::CBackupKeywordEvent::Instance()->Take(record);

    const MtA::RunState* run = MtA::RunState::Instance();
    uint8_t blockFlags = 0;
    // The record still runs while a help page, the back log or a keyword covers the dialogue; the
    // block only tells the handlers to keep its text hidden.
    if (run->IsTop(MtA::kRunHelpPage) || IsBackLogOpen() || (flags_ & kKeywordOpen) != 0) {
        blockFlags |= HandlerBlock::kTextHidden;
    }
    if (source_->IsReplaying()) blockFlags |= HandlerBlock::kReplaying;
    block_ = MakeHandlerBlock(*record, blockFlags, GetEventFunc());
    // Sampled once per step, so the whole record is handled under one answer even if the setting
    // changes meanwhile. Both the setting and the key permission are needed.
    fastForward_ = MtA::GlobalStuff::Instance()->GetFastForward() != 0 && MtA::IsKeyAllowed(28);

    rask::mt::KeywordExec::Instance()->Reset();
    ency_calls::SetCharacterNameFirstFlag();

    const int32_t result = Execute(*record);
    // Written only after Execute, because PresentLine needs the kind of the record before this one
    // to find kEvSrcUnmarkedNext.
    previousType_ = EvSrcTypeOf(record);
    return result;
}

// Lines and choices are picked out by predicate before the switch, since each covers several
// kinds. The values p2 and p3 are read up front for every other kind and mean something different
// in each case. kStepEnded stops the scene; everything handled normally returns kStepGoOn.
int32_t CScriptEngine::Execute(const EvSrcRecord& record) {
    const int32_t type = EvSrcTypeOf(&record);
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    IEventFuncBase* eventFunc = GetEventFunc();
    const int32_t p2 = Param(record, 2);
    const int32_t p3 = Param(record, 3);
    if (EvSrcIsLine(type)) {
        ShowMessage(block_, record);
        shown_ = 1;
        // ShowMessage can set the auto-run wait and undim the indicator, so the pause and the
        // hiding follow it and have the last word.
        autoRun->Pause();
        autoRun->HideIndicator();
        return kStepGoOn;
    }
    if (EvSrcIsChoice(type)) {
        // A choice that could not be set up ends the scene, since no answer could ever arrive for
        // it.
        if (!ShowChoice(block_, record)) return kStepEnded;
        Broadcast(2);
        return kStepGoOn;
    }
    switch (type) {
        case kEvSrcSectionEnd:
            SectionEnd(record);
            break;
        case kEvSrcBackground:
            ShowBackground(block_);
            break;
        case kEvSrcShowBackground:
            SceneBackground().SetFlagBits(IEventFuncBase::kShown);
            break;
        case kEvSrcEngineHook19:
            OnCommand19();
            break;
        case kEvSrcFadeOutBlack:
        case kEvSrcFadeOutWhite:
        case kEvSrcFadeOutRed:
            FadeOutToColour(FadeColourOf(type), FadeFramesOf(p2));
            flags_ |= kFadeHeld;
            shown_ = 1;
            break;
        case kEvSrcFadeInBlack:
        case kEvSrcFadeInWhite:
        case kEvSrcFadeInRed:
            // Without a held fade out the screen is already clear, and fading back would first
            // jump to the full colour. The colour comes from the fade-in kind, not from the fade
            // out before it, so a script has to pair them itself.
            if ((flags_ & kFadeHeld) != 0) {
                FadeBackFromColour(FadeColourOf(type), FadeFramesOf(p2));
            }
            flags_ &= ~kFadeHeld;
            shown_ = 1;
            break;
        case kEvSrcHideAll:
            if (eventFunc != nullptr) eventFunc->HideAll();
            break;
        case kEvSrcHidePersons:
            HidePersons(p2);
            break;
        case kEvSrcTimerWait:
            if (fastForward_) {
                timerSlot_ = CPseudoTimer::kNoSlot;
            } else {
                PseudoTimerWait(p2);
            }
            break;
        case kEvSrcTimerWaitFirm:
            // Waits the full time even in fast forward, unlike kEvSrcTimerWait above.
            PseudoTimerWait(p2);
            break;
        case kEvSrcEngineHook33:
        case kEvSrcEngineHook34:
        case kEvSrcEngineHook35:
            OnCommand33();
            Broadcast(8);
            break;
        case kEvSrcColourFilterOn:
            ColourFilterOn(p2, p2);
            break;
        case kEvSrcColourFilterOff:
            ColourFilterOff(p2);
            break;
        case kEvSrcOpenGroup:
            // A false from OpenGroup, SelectCase or EndCase ends the scene, as the source then has
            // no place to go on from.
            if (!source_->OpenGroup()) return kStepEnded;
            break;
        case kEvSrcCase:
            if (!source_->SelectCase()) return kStepEnded;
            break;
        case kEvSrcEndCase:
            if (!source_->EndCase()) return kStepEnded;
            break;
        case kEvSrcProtagonistBlock:
            source_->TestProtagonist();
            break;
        case kEvSrcApplyChoice:
            ApplyChoice(record);
            break;
        case kEvSrcNameEntry:
            StartEventNameEntry(1);
            // While this flag is set, Update does nothing but poll for the end of the entry. The
            // entry reports done at once, so the flag costs one Update, in which the names are
            // filled in.
            flags_ |= kNamesPending;
            break;
        case kEvSrcTint:
            if (p2 == 1 || p2 == 2) {
                const int32_t grey = p2 == 1 ? 0 : 128;
                SetScreenTint(grey, grey, grey, 128);
                flags_ |= kTintOn;
            } else {
                flags_ &= ~kTintOn;
            }
            break;
        case kEvSrcVibration:
            Vibration(record);
            break;
        case kEvSrcStopVibration:
            SceneBackground().StopAnimation();
            break;
        case kEvSrcMusic:
            SetFlag(kBgmRequested, RequestBgmChecked(p2, 0));
            break;
        case kEvSrcVoice:
        case kEvSrcStartVoiceRedraw:
            Voice(p2, p3, false, true);
            break;
        case kEvSrcStopMusic:
            StopBgmWithFade(1);
            // The frame count lives in a bit field of flags_. The field is emptied first, or the
            // bits of an older count would mix in: a leftover 5 or'ed with 10 would read 15.
            flags_ = (flags_ & ~kMusicStopMask) | (static_cast<uint32_t>(kMusicStopFrames) << kMusicStopShift);
            break;
        case kEvSrcStopVoice:
            StopVoiceIfPlaying(p3);
            break;
        case kEvSrcVoiceToEnd:
            Voice(p2, p3, true, true);
            break;
        case kEvSrcCountdown:
            countdown_ = p2;
            break;
        case kEvSrcFlashWhite:
            Flash(0xFFFFFF);
            break;
        case kEvSrcFlashDark:
            Flash(0x111111);
            break;
        case kEvSrcFlashRed:
            Flash(0x0101FE);
            break;
        case kEvSrcSetFlag:
            // Numbers outside 0 to 1158 are dropped without a sign, which also covers a negative
            // value.
            if (p2 >= 0 && p2 <= kLastScriptGameFlag) GameFlagSet(p2);
            break;
        case kEvSrcEngineHook66:
            OnCommand66();
            break;
        case kEvSrcAllLit:
            // Existing() returns null when there is no person factory; the command is then dropped
            // and does not create one.
            if (MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing()) persons->SetAllLit();
            break;
        case kEvSrcHighlightSpeaker:
            if (MtA::PersonFactoryLike* persons = MtA::PersonFactoryLike::Existing()) {
                persons->ClearAllLit();
                persons->HighlightSpeaker();
            }
            break;
        case kEvSrcEngineHook72:
            OnCommand72();
            break;
        case kEvSrcLockInput:
            flags_ |= kInputLocked;
            break;
        case kEvSrcUnlockInput:
            flags_ &= ~kInputLocked;
            break;
        case kEvSrcForceAuto:
            MtA::RunState::Instance()->Push(MtA::kRunForcedAuto);
            flags_ |= kForcedAuto;
            break;
        case kEvSrcEndForcedAuto:
            MtA::RunState::Instance()->Pop(MtA::kRunForcedAuto);
            // The pop may uncover the reader's own auto mode, and then the indicator is left as it
            // is. Otherwise it is undimmed here, because ShowMessageBase skipped that step for the
            // lines shown under forced auto.
            if (!MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) autoRun->UndimIndicator();
            flags_ &= ~kForcedAuto;
            break;
        case kEvSrcStillPicture:
            MtA::PictureAtSDemo::Instance()->StartStillPicture(p2, p3);
            break;
        case kEvSrcCaptionOn:
            MtA::BGNameDrawer::Instance()->Start();
            Broadcast(6);
            break;
        case kEvSrcCaptionOff:
            MtA::BGNameDrawer::Instance()->Stop();
            if (eventFunc != nullptr) eventFunc->ClearText();
            break;
        case kEvSrcBustPreload:
            // Must receive the record inside the source's table and not a copy, because
            // BustPreload walks on from this address.
            BustPreload(&record);
            break;
        case kEvSrcSkipHeldTypes:
            flags_ |= kSkipHeldTypes;
            break;
        case kEvSrcStartVoice:
        case kEvSrcStartVoice92:
        case kEvSrcStartVoice94:
            Voice(p2, p3, true, false);
            break;
        case kEvSrcBackLogFromKeyword:
            if (p2 == 1) flags_ |= kBackLogFromKeyword;
            break;
        case kEvSrcHoldSkipVoices:
            flags_ |= kHoldSkipVoices;
            break;
        case kEvSrcReleaseSkipVoices:
            flags_ &= ~kHoldSkipVoices;
            break;
        case kEvSrcKeyLocks:
            if (p2 == 5) flags_ |= kHelpDisabled;
            if (p2 == 6) flags_ |= kFastForwardDisabled;
            if (p2 == 7) flags_ &= ~kFastForwardDisabled;
            break;
        case kEvSrcHideBackground:
            SceneBackground().ClearFlagBits(IEventFuncBase::kShown);
            break;
        case kEvSrcSkipOnEventSkip:
            if (IsEventSkipping()) SkipToStop(3);
            shown_ = 0;
            break;
        case kEvSrcClearScreen:
        case kEvSrcClearScreenAtEnd:
            ClearScreen();
            break;
        case kEvSrcStopAuto:
            if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) StopAutoRun();
            if (IsEventSkipping()) EndEventSkip();
            break;
        case kEvSrcEnd:
            shown_ = 0;
            // ClearTint tests kTintOn in flags_, so it has to run before the mask below is
            // applied.
            ClearTint();
            ResetColourFilter();
            MtA::PoolRawBustData::Instance()->ClearPool();
            flags_ &= ~kClearedAtEnd;
            StopVoices();
            return kStepEnded;
        // These kinds must be listed although nothing happens here: a kind that is missing from
        // the switch falls to the default and ends the scene.
        case kEvSrcKeptSetting18: case kEvSrcSkipKeyPause: case kEvSrcSkipStop: case kEvSrcCloseGroup:
        case kEvSrcEndProtagonistBlock: case kEvSrcWaitVoice: case kEvSrcKeyWait: case kEvSrcKeyWaitSweep:
        case kEvSrcKeyWaitPulse: case kEvSrcUnmarkedNext: case kEvSrcBustList: case kEvSrcBustListEnd:
        case kEvSrcWaitVoiceEnd: case kEvSrcKeywordList: case kEvSrcCutVoice: case kEvSrcNothing:
        case kEvSrcWaitVoiceEndFirm: case kEvSrcPass: case kEvSrcKeptSetting124:
            // Waits and markers: what they do is their wait (or a skip's walk).
            break;
        default:
            // A kind without an entry of its own (the replay list's end among them) ends the scene.
            return kStepEnded;
    }
    return kStepGoOn;
}

// Puts the scene state back to its start and opens the world-map screen. Flags are masked first
// and set afterwards, so kAutoAtSectionEnd and kSectionEnded cannot be wiped by the mask.
void CScriptEngine::SectionEnd(const EvSrcRecord& record) {
    SceneBackground().ResetScene();
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->ResetScene();
    choiceResult_ = -1;
    countdown_ = 0;
    flashFrame_ = -1;
    timerSlot_ = CPseudoTimer::kNoSlot;
    flags_ &= ~kClearedAtSectionEnd;
    MtA::RunState* run = MtA::RunState::Instance();
    // Has to be read before run->Reset(), which would lose whether the reader was in auto mode.
    if (run->IsTop(MtA::kRunAuto)) flags_ |= kAutoAtSectionEnd;
    run->Reset();
    const int32_t remembered = GetRememberedAutoSpeed();
    // The remembered speed wins when it is 1 or more; a 0 or a negative value means none is
    // remembered, and the current level of AutoRun is used.
    const int32_t level = remembered >= 1 ? remembered : MtA::AutoRun::Instance()->GetSpeedLevel();
    StartScriptWorldMap(Param(record, 3), AutoRunWaitOfLevel(level));
    flags_ |= kSectionEnded;
}

// Hands the picture to the drawer but keeps it unshown: kShown is cleared here and set again only
// by a later kEvSrcShowBackground. The message window and any tint go away with the old picture.
void CScriptEngine::ShowBackground(const HandlerBlock& block) {
    IEventFuncBase& background = SceneBackground();
    background.SetParam(block);
    background.SetActive();
    background.ClearFlagBits(IEventFuncBase::kShown);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->HideWindow();
    ClearTint();
}

// Starts a wait of 60 ticks per second asked for, so 3 gives 180. Any earlier slot is freed first
// so that waits do not pile up; timerSlot_ can be kNoSlot at that point, which Free has to accept.
// Without a timer object there is no slot and so nothing to wait for.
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

// The key is turned into a colour for the screen filter and the background, while the event
// function gets the script's value itself.
void CScriptEngine::ColourFilterOn(int32_t key, int32_t param2) {
    flags_ |= kColourFilterOn;
    const uint32_t colour = static_cast<uint32_t>(ColourOfKey(key));
    SetColourFilter(colour);
    SceneBackground().SetFilterKey(colour);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetColourKey(param2, 0);
}

// Does nothing unless a filter was switched on by ColourFilterOn. The background is not left
// without a filter colour but gets the one for key 0.
void CScriptEngine::ColourFilterOff(int32_t param2) {
    if ((flags_ & kColourFilterOn) == 0) return;
    flags_ &= ~kColourFilterOn;
    ClearColourFilter();
    SceneBackground().SetFilterKey(static_cast<uint32_t>(ColourOfKey(0)));
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetColourKey(param2, 0);
}

// Channels other than 0 and 1 are ignored, which also keeps the index into voiceStarted_ in range;
// the broadcast still goes out if asked for. A cue of 0 or more replaces what the channel plays. A
// negative cue plays and stops nothing: with clearOnNegative it resets the channel's started mark,
// so cue -1 on channel 0 sets voiceStarted_[0] to 0, and without it the old mark stays.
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

// Expects a colour without its alpha byte, which is added for the widget. White starts at frame 0
// and every other colour at frame 5. Colour and frame are recorded even when there is no widget to
// paint.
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
    // Fast forward cuts the duration to a quarter, rounded down: 10 becomes 2. Values below 4 stay
    // as they are, since dividing them would give 0. The change goes into a copy because the
    // script's record has to keep its full duration for the next time it runs.
    if (fastForward_ && duration >= 4) {
        copy.value4.number = duration / 4;
        copy.textValues &= ~(1u << 2);
    }
    background.StartAnimation(copy);
}

// Looks ahead in the script and registers the busts of coming lines for loading. Lines count only
// after a kEvSrcBustList record, and the walk ends at the list's end, at the scene's end, after
// 512 records or when the pool refuses one. It steps through neighbouring records in memory and
// does not follow groups or cases, so lines of a branch that is not taken are registered too.
void CScriptEngine::BustPreload(const EvSrcRecord* from) {
    MtA::PoolRawBustData* pool = MtA::PoolRawBustData::Instance();
    pool->ClearPool();
    bool afterList = false;
    const EvSrcRecord* r = from;
    for (int32_t i = 0; i < kBustPreloadWalk; ++i, ++r) {
        const int32_t type = EvSrcTypeOf(r);
        if (type == kEvSrcBustListEnd || type == kEvSrcEnd) break;
        if (type == kEvSrcBustList) {
            afterList = true;
        } else if (afterList && EvSrcIsLine(type)) {
            const int32_t face = Param(*r, 2);
            const int32_t position = EvSrcPositionOf(type);
            // Face numbers of 40 and above are loaded as face 0: 39 stays 39, 40 becomes 0. A
            // refusal only ends the walk; what was registered before it is still loaded below.
            if (!pool->RegisterBust(PersonIdOfLine(*r), face < 40 ? face : 0, position, Param(*r, 3))) break;
        }
    }
    pool->StartBustLoading();
}

// Each option has its own flag number in the record: options 0, 1 and 2 use parameters 2, 3 and 4.
// With choiceResult_ at -1 no answer has been given and no flag is set.
void CScriptEngine::ApplyChoice(const EvSrcRecord& record) {
    if (choiceResult_ < 0 || choiceResult_ > 2) return;
    const int32_t flag = Param(record, 2 + choiceResult_);
    if (flag >= 0 && flag <= kLastScriptGameFlag) GameFlagSet(flag);
}

void CScriptEngine::ShowMessage(const HandlerBlock& block, const EvSrcRecord& record) { ShowMessageBase(block, record); }

// The common part of showing a line and a choice. The event function gets its block before it is
// made active, so that it starts on this record and not on the one before.
void CScriptEngine::PresentLine(const HandlerBlock& block, const EvSrcRecord& record) {
    if (IEventFuncBase* eventFunc = GetEventFunc()) {
        eventFunc->SetParam(block);
        eventFunc->SetActive();
        eventFunc->ClearHiddenMark();
        eventFunc->SetVisibleMark(0);
    }
    // A line directly after kEvSrcUnmarkedNext is shown without counting its speaker as met or its
    // keywords as seen. For narration RegisterMetPerson is passed -1.
    if (previousType_ != kEvSrcUnmarkedNext) {
        RegisterMetPerson(PersonIdOfLine(record));
        MarkLineKeywordsSeen(record);
    }
}

void CScriptEngine::ShowMessageBase(const HandlerBlock& block, const EvSrcRecord& record) {
    PresentLine(block, record);
    if (IEventFuncBase* eventFunc = GetEventFunc()) eventFunc->SetInstant(fastForward_);
    HoldEventKeywordRecord(&record);

    // Under forced auto the reader's own auto-run wait, remembered speed and indicator stay
    // untouched.
    if ((flags_ & kForcedAuto) != 0) return;
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) {
        // The wait depends on the text, so it is set anew for each line and the elapsed count is
        // put back to its start. The speed is remembered for SectionEnd, which resets the run
        // state.
        autoRun->SetWaitForText(record.text);
        autoRun->SetElapsed(-1);
        SetRememberedAutoSpeed(autoRun->GetSpeedLevel());
    } else if ((flags_ & kInputLocked) == 0) {
        autoRun->UndimIndicator();
    }
}

// Sets up the options first and shows the line only if that worked, so a refused choice leaves the
// message window unchanged. The earlier answer is dropped in either case, which keeps ApplyChoice
// from acting on an old one.
bool CScriptEngine::ShowChoiceBase(const HandlerBlock& block, const EvSrcRecord& record) {
    HoldEventKeywordRecord(&record);
    TextLayoutRecord layout;
    GetTextLayout(&layout, record.text);
    layout.optionCount = record.value6;
    layout.wrap = 1;
    layout.highlightColour = kChoiceHighlightColour;
    choiceResult_ = -1;
    if (!SetupChoice(layout)) return false;
    // Auto mode must not run on past a question, so it ends once the choice is known to be up.
    if (MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) StopAutoRun();
    HandlerBlock line = block;
    // The event function is given a line's position in place of the choice kind. Only the local
    // copy is changed; the caller's block keeps the choice kind.
    if (EvSrcIsChoice(line.type)) line.type = EvSrcPositionOf(line.type);
    PresentLine(line, record);
    return true;
}

bool CScriptEngine::ShowChoice(const HandlerBlock& block, const EvSrcRecord& record) {
    return ShowChoiceBase(block, record);
}

// No background drawer means there is nothing to wait for, so that counts as ready.
bool CScriptEngine::IsBackgroundReady() {
    const IEventFuncBase* background = MtA::ExistingSDemoBGDrawer();
    return background == nullptr || background->State() == IEventFuncBase::kStateComplete;
}

// Bit i of the mask stands for place i, from 0 to 4, so a mask of 5 removes places 0 and 2. If the
// speaker is among them, the text and the auto-run indicator go too. Without a person factory the
// speaker is -1 and matches no place.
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

// One frame of the scene. It returns false while names are pending, when Prepare declines, or when
// a keyword or the help mode takes the frame; otherwise RunReadingModes decides the result.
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
        // Event 1 goes out whenever there is a record, but 2, 6 and 8 only if something is shown,
        // the kind needs constant redrawing, or the record is not the one last remembered.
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
    // CheckHelpMode is not called when CheckKeyword has already taken the frame. Either one keeps
    // RunReadingModes from running, so the auto-run display is drawn here.
    if (CheckKeyword(context) || CheckHelpMode(context, current)) {
        DrawAutoRun(context);
        return false;
    }
    return RunReadingModes(context);
}
