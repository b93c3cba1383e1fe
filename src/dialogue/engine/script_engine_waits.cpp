// The script engine's wait test: each frame, whether the current command is finished, by the command's type.
// Message lines wait for their text and the player's key (or auto-advance), voices for their end (or the player's
// cut), fades, flashes and timers for their frames, a section end for the world-map screen it opened.
#include "dialogue/engine/script_engine.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "dialogue/backgrounds/screen_fades.h"
#include "dialogue/backlog/recent_lines.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/keyword_event_backup.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/widgets/widget_factory.h"
#include "data/lua/event_skip.h"

namespace {

using namespace engine_flags;

// Frames a fade stays held before its command passes (the counter passes once it falls below 0).
constexpr int32_t kFadeHoldFrames = 20;
// Clearing the screen takes this many calls of the wait test: repeatCountdown_ drops from 6 to 0,
// passes on the sixth call and is set back to 6 for the next clear.
constexpr int32_t kRepeatFrames = 6;
// Music requests of command 54 above this id pass at once.
constexpr int32_t kLastRequestedBgm = 130;

// The white flash: full for 8 frames, a 30-frame fall, 8 frames clear.
constexpr int32_t kWhiteFlashFull = 8;
constexpr int32_t kWhiteFlashFall = 30;
// Comes to 46 frames, numbered 0 to 45. The fall covers frames 8 to 37, so the clear tail is
// frames 38 to 45.
constexpr int32_t kWhiteFlashFrames = kWhiteFlashFull + kWhiteFlashFall + 8;
// Opacity lost per frame of the fall: 255 at frame 8, 247 at frame 9 and 23 at frame 37. The drop
// to 0 comes with the clear tail.
constexpr int32_t kWhiteFlashStep = 8;
// Compared with flashColour_ to choose the flash's curve. It has no alpha byte, because StepFlash
// puts the opacity into the top eight bits itself.
constexpr uint32_t kWhiteFlash = 0xFFFFFF;
// Other flashes: a fall of 51 per frame, five frames to a round, ending when the frame's round reaches 5.
constexpr int32_t kFlashRoundFrames = 5;
constexpr int32_t kFlashStep = 51;

// What a section end does once the world-map screen has closed: one row per (auto-advance at the section end,
// world-map result) pair; the first match runs.
enum class SectionEndAction : uint8_t { kNone, kStopAuto, kPushAuto };
// The skip that follows the action: kEventSkip starts the event skip and goes on to stop kind 2
// only if that skip is then running, while kSkipToStop1 goes straight to stop kind 1.
enum class SectionEndTest : uint8_t { kNone, kEventSkip, kSkipToStop1 };
struct SectionEndRow {
    bool autoOn;
    int32_t result;
    SectionEndAction action;
    SectionEndTest test;
};
// Each pairing of auto on or off with results 1 to 4 occurs once, so the order of the rows does
// not matter as they stand. A result without a row lets the section end pass with nothing done.
constexpr SectionEndRow kSectionEndRows[] = {
    {false, 3, SectionEndAction::kNone, SectionEndTest::kNone},
    {false, 4, SectionEndAction::kNone, SectionEndTest::kEventSkip},
    {true, 4, SectionEndAction::kStopAuto, SectionEndTest::kEventSkip},
    {false, 1, SectionEndAction::kNone, SectionEndTest::kNone},
    {false, 2, SectionEndAction::kNone, SectionEndTest::kSkipToStop1},
    {true, 1, SectionEndAction::kStopAuto, SectionEndTest::kNone},
    {true, 2, SectionEndAction::kStopAuto, SectionEndTest::kSkipToStop1},
    {true, 3, SectionEndAction::kPushAuto, SectionEndTest::kNone},
};


// Event 7: a line, or the wait that stands for one, is done.
void BroadcastLineDone() { rask::mt::BroadCaster::Instance()->Broadcast(7); }

bool IsVoiceChannel(int32_t channel) { return channel == 0 || channel == 1; }

}  // namespace

// Picks the wait by the current record's type; with no current record there is nothing to wait
// for. Several cases count down, start a voice or draw as they test, so this is a step of the
// frame and not a pure query: a second call in one frame would shorten the counted waits.
bool CScriptEngine::WaitTest(const vela::mt::PersonDrawContext* context) {
    const EvSrcRecord* current = source_->Current();
    if (current == nullptr) return true;
    // Sampled once here so that the helpers called below agree on fast-forward for the whole
    // frame. The global copy is refreshed at the same time.
    waitFastForward_ = IsFastForward() && MtA::IsKeyAllowed(28);
    MtA::GlobalStuff::Instance()->SetFastForward(waitFastForward_ ? 1 : 0);
    // Recomputed from the current record on each test. When that record is left, the flag still
    // tells the next line that it follows one of this type, which PresentLine depends on.
    SetFlag(kAfter82, EvSrcTypeOf(current) == kEvSrcUnmarkedNext);

    const EvSrcRecord& record = *current;
    const int32_t type = EvSrcTypeOf(current);
    const int32_t p3 = EvSrcParam(record, 3);
    if (EvSrcIsLine(type)) return WaitMessage(record, type);
    // A choice is left only once choiceResult_ is no longer -1. Completed text merely clears
    // shown_ and does not end the wait.
    if (EvSrcIsChoice(type)) {
        if (IEventFuncBase* eventFunc = GetEventFunc();
            eventFunc != nullptr && eventFunc->State() == IEventFuncBase::kStateComplete) {
            shown_ = 0;
        }
        return choiceResult_ != -1;
    }
    switch (type) {
        case kEvSrcSectionEnd:
            return WaitSectionEnd();
        case kEvSrcBackground: {
            // Without an existing drawer there is no background to finish, so the command passes
            // at once.
            const IEventFuncBase* background = MtA::ExistingSDemoBGDrawer();
            return background == nullptr || background->State() == IEventFuncBase::kStateComplete;
        }
        case kEvSrcShowBackground:
            return IsBackgroundReady();
        case kEvSrcFadeOutBlack: case kEvSrcFadeOutWhite: case kEvSrcFadeOutRed:
            return WaitFadeHeld();
        case kEvSrcFadeInBlack: case kEvSrcFadeInWhite: case kEvSrcFadeInRed:
            if (!IsFadeDone()) return false;
            shown_ = 0;
            return true;
        case kEvSrcTimerWait:
            return WaitTimer(true);
        case kEvSrcTimerWaitFirm:
            return WaitTimer(false);
        case kEvSrcEngineHook33: case kEvSrcEngineHook34: case kEvSrcEngineHook35:
            BroadcastLineDone();
            return true;
        case kEvSrcNameEntry:
            return !Has(kNamesPending);
        case kEvSrcMusic:
            return WaitBgm(record);
        case kEvSrcVoice:
            return WaitVoice(record);
        case kEvSrcStopMusic: {
            // The counter lives in four bits of flags_, so it is taken out, lowered and put back
            // without touching the other bits. From 3 it goes to 2, 1 and 0, passing on the third
            // call; a counter of 0 stays there and passes at once.
            int32_t counter = static_cast<int32_t>((flags_ & kMusicStopMask) >> kMusicStopShift);
            if (counter > 0) --counter;
            flags_ = (flags_ & ~kMusicStopMask) | (static_cast<uint32_t>(counter) << kMusicStopShift);
            return counter == 0;
        }
        case kEvSrcVoiceToEnd: case kEvSrcWaitVoice:
            return WaitVoiceCut(record, type);
        case kEvSrcKeyWait: case kEvSrcKeyWaitSweep: case kEvSrcKeyWaitPulse: {
            const bool pass = Has(kInputLocked) || waitFastForward_ || source_->IsReplaying() ||
                              (IsAdvanceKey() && MtA::IsKeyAllowed(2)) || IsAutoAdvanceDue();
            // The backed-up keyword event is dropped only when the wait is really left, whichever
            // of the conditions ended it.
            if (pass) ns_Mt::CBackupKeywordEvent::Instance()->Clear();
            return pass;
        }
        case kEvSrcCountdown:
            // Lowered before the test, so a countdown of 1, 0 or less passes on the first call and
            // a countdown of 5 on the fifth.
            --countdown_;
            return countdown_ <= 0;
        case kEvSrcFlashWhite: case kEvSrcFlashDark: case kEvSrcFlashRed:
            return StepFlash(context);
        case kEvSrcEngineHook72:
            return WaitCommand72();
        case kEvSrcStillPicture: {
            MtA::PictureAtSDemo* picture = MtA::PictureAtSDemo::Instance();
            // A result of 2 means the picture still needs frames. Any other result ends the wait,
            // and the picture is cleared before the next command runs.
            if (picture->StepStillPicture() == 2) return false;
            picture->ClearStillPicture();
            return true;
        }
        case kEvSrcBustPreload:
            return MtA::PoolRawBustData::Instance()->StepBustLoading();
        case kEvSrcStartVoice: case kEvSrcStartVoice92: case kEvSrcStartVoice94: case kEvSrcStartVoiceRedraw:
            return WaitVoiceRestart(record);
        case kEvSrcWaitVoiceEnd: case kEvSrcWaitVoiceEndFirm:
            return !IsVoicePlaying(p3);
        case kEvSrcKeywordList:
            if (!IsVoicePlaying(p3)) return true;
            // The voice normally plays to its end. It can be cut only with the keyword back log
            // flag set, the run state empty, the scene free for reading and the start action held.
            if (Has(kBackLogFromKeyword) && MtA::RunState::Instance()->IsEmpty() && IsReadingFree() &&
                GetInputManager().IsHeld(kActionStart)) {
                StopVoiceIfPlaying(p3);
                return true;
            }
            return false;
        case kEvSrcCutVoice:
            StopVoiceIfPlaying(p3);
            return true;
        case kEvSrcClearScreen: case kEvSrcClearScreenAtEnd:
            if (--repeatCountdown_ > 0) return false;
            repeatCountdown_ = kRepeatFrames;
            return true;
        case kEvSrcEnd:
            // Forgets the last seen record at the end of the scene, since records belong to scene
            // data that a later load frees or replaces.
            lastSeen_ = nullptr;
            return true;
        default:
            return true;
    }
}

// Works in two stages: until the event function reports the text complete the line holds, and
// after that the code below runs again on each frame the line stays, so its broadcast and
// indicator calls repeat. Without an event function the line passes.
bool CScriptEngine::WaitMessage(const EvSrcRecord& record, int32_t type) {
    IEventFuncBase* eventFunc = GetEventFunc();
    if (eventFunc == nullptr) return true;
    if (eventFunc->State() != IEventFuncBase::kStateComplete) {
        // A line at a position the scene has no window for (a map dialogue's 3 and 4) is never drawn, so it would
        // never complete: it passes instead of holding the scene for good.
        return !eventFunc->IsValidPosition(MakeHandlerBlock(record, 0, eventFunc)) &&
               !eventFunc->IsValidPosition(eventFunc->StoredBlock());
    }

    // An unlogged line announces itself as done only when the recent lines are not empty; other
    // lines do so regardless.
    if (record.value6 != kUnloggedLine || vela::mt::FirstRecentLine() != nullptr) BroadcastLineDone();
    shown_ = 0;
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    const MtA::RunState* run = MtA::RunState::Instance();
    // Forced auto counts only while it is on top of the run state with ordinary auto also present
    // in it.
    const bool forcedAuto = run->IsTop(MtA::kRunForcedAuto) && run->Contains(MtA::kRunAuto);
    if (run->IsTop(MtA::kRunAuto) || forcedAuto) {
        // A quick line directly before a voice that plays to its end gets the pulse too, which is
        // why the next record is peeked at without moving the stream.
        const bool quickBeforeVoice = EvSrcIsQuickLine(type) && EvSrcTypeOf(source_->PeekNext()) == kEvSrcVoiceToEnd;
        if (forcedAuto || quickBeforeVoice) {
            autoRun->StartIndicatorPulse();
        } else {
            autoRun->StartIndicatorSweep();
        }
    }
    // While the back log is in the run state, auto-advance must not be resumed behind it.
    if (!run->Contains(MtA::kRunBackLog)) autoRun->Resume();
    autoRun->ShowIndicator();
    // Quick lines move on as soon as their text is complete.
    if (EvSrcIsQuickLine(type)) return true;

    const bool waitsForKey = (eventFunc->Flags() & IEventFuncBase::kWaitsForKey) != 0;
    // Replaying passes whatever the line's flags. Fast-forward needs either a line that waits for
    // a key or a caption on screen.
    bool pass = (waitFastForward_ && (waitsForKey || MtA::BGNameDrawer::IsCaptionShown())) || source_->IsReplaying();
    if (!pass && waitsForKey) {
        if (IsAdvanceKey() && MtA::IsKeyAllowed(1)) {
            pass = true;
        } else {
            // Reached when no permitted advance key came this frame; the flag stays set until
            // ClearAwait or another writer of the flags removes it.
            flags_ |= kAwait;
        }
    }
    if (pass) {
        // Leaving by key, fast-forward or replay gives auto-advance the chance to be turned off by
        // its keys. The auto-advance exit below skips this call and so leaves the mode running.
        StopAutoOnKey();
        return true;
    }
    return IsAutoAdvanceDue() && waitsForKey;
}

// Steps the world-map screen each frame and holds the section end while it runs. Its closing
// result, paired with the saved auto setting, then selects a row of kSectionEndRows.
bool CScriptEngine::WaitSectionEnd() {
    const int32_t result = StepScriptWorldMap();
    if (result == kWorldMapRunning) return false;
    // Must be read before the next statement clears the bit, or the rows for auto-advance would
    // never match.
    const bool autoOn = Has(kAutoAtSectionEnd);
    flags_ &= ~(kSectionEnded | kAutoAtSectionEnd);
    // With auto on and result 4, for example, the third row matches: auto-advance is stopped, the
    // event skip is started and, if it is running, the stream skips to stop kind 2.
    for (const SectionEndRow& row : kSectionEndRows) {
        if (row.autoOn != autoOn || row.result != result) continue;
        if (row.action == SectionEndAction::kStopAuto) StopAutoRun();
        if (row.action == SectionEndAction::kPushAuto) MtA::RunState::Instance()->Push(MtA::kRunAuto);
        if (row.test == SectionEndTest::kEventSkip) {
            StartEventSkip();
            longSkipPending_ = 0;
            if (IsEventSkipping()) SkipToStop(2);
        } else if (row.test == SectionEndTest::kSkipToStop1) {
            SkipToStop(1);
        }
        break;
    }
    return true;
}

bool CScriptEngine::WaitFadeHeld() {
    if (!IsFadeHeld()) return false;
    // Counts only frames on which the fade is held. Starting from 20, twenty calls return false
    // and the twenty-first reaches -1, passes and restores 20.
    if (--waitCounter_ >= 0) return false;
    waitCounter_ = kFadeHoldFrames;
    return true;
}

// The firm wait passes false here, so fast-forward cannot shorten it. With no timer object or no
// slot the command passes.
bool CScriptEngine::WaitTimer(bool allowFastForward) {
    CPseudoTimer* timer = CPseudoTimer::Instance();
    if (timer == nullptr || timerSlot_ == CPseudoTimer::kNoSlot) return true;
    const int32_t state = timer->State(timerSlot_);
    if (state == CPseudoTimer::kOutOfRange) {
        // An out-of-range slot is only forgotten, not freed.
        timerSlot_ = CPseudoTimer::kNoSlot;
        return true;
    }
    if (state == CPseudoTimer::kElapsed || (allowFastForward && waitFastForward_)) {
        // The slot is given back and then forgotten, so a later wait cannot test or free a slot
        // that may have been handed out again.
        timer->Free(timerSlot_);
        timerSlot_ = CPseudoTimer::kNoSlot;
        return true;
    }
    return false;
}

bool CScriptEngine::WaitBgm(const EvSrcRecord& record) {
    // Once a request has been accepted, later frames no longer repeat it and wait until the music
    // is playing. The requesting frame itself always holds.
    if (Has(kBgmRequested)) return IsBgmPlaying();
    const int32_t id = EvSrcParam(record, 2);
    if (id > kLastRequestedBgm) return true;
    SetFlag(kBgmRequested, id >= 0 && RequestBgmChecked(id, 0));
    return false;
}

// The first call starts the voice and later calls wait on it, with voiceStarted_ telling the two
// apart. An invalid channel passes before it can be used as an index.
bool CScriptEngine::WaitVoice(const EvSrcRecord& record) {
    const int32_t cue = EvSrcParam(record, 2);
    const int32_t channel = EvSrcParam(record, 3);
    if (!IsVoiceChannel(channel)) return true;
    const auto index = static_cast<std::size_t>(channel);
    if (voiceStarted_[index] == 0) {
        if (cue >= 0) {
            StopVoiceIfPlaying(channel);
            voiceStarted_[index] = PlayVoice(cue, channel, 0) ? 1 : 0;
        }
        // A voice that cannot start has nothing to wait for.
        return cue < 0 || voiceStarted_[index] == 0;
    }
    const bool playing = IsVoicePlaying(channel);
    if (playing && !Has(kInputLocked) && !source_->IsReplaying() && IsReadingFree() &&
        (GetInputManager().IsHeld(kActionSkipStream) || ency_calls::IsOkOrClickTriggered())) {
        StopVoiceIfPlaying(channel);
        return true;
    }
    // With parameter 4 equal to 1 the command waits for the voice to begin playing; with any other
    // value it waits for it to stop.
    return EvSrcParam(record, 4) == 1 ? playing : !playing;
}

// Both types pass when the channel is silent, but they listen to different keys for the cut. Only
// kEvSrcWaitVoice stands for a line, so it alone broadcasts event 7, on the natural end and on the
// cut alike.
bool CScriptEngine::WaitVoiceCut(const EvSrcRecord& record, int32_t type) {
    const int32_t channel = EvSrcParam(record, 3);
    if (!IsVoicePlaying(channel)) {
        if (type == kEvSrcWaitVoice) BroadcastLineDone();
        return true;
    }
    bool cut = waitFastForward_;
    if (type == kEvSrcVoiceToEnd) {
        cut = cut || ((ency_calls::IsSkipStreamHeld() || ency_calls::IsOkOrClickTriggered()) && MtA::IsKeyAllowed(30));
    } else {
        cut = cut || (GetInputManager().IsTriggered(kActionStart) && MtA::IsKeyAllowed(30)) ||
              ency_calls::IsOkOrClickTriggered();
    }
    if (!cut) return false;
    StopVoiceIfPlaying(channel);
    if (type == kEvSrcWaitVoice) BroadcastLineDone();
    return true;
}

bool CScriptEngine::WaitVoiceRestart(const EvSrcRecord& record) {
    const int32_t channel = EvSrcParam(record, 3);
    if (!IsVoiceChannel(channel)) return true;
    const auto index = static_cast<std::size_t>(channel);
    // The started mark decides, not whether the voice is still playing, so a long voice does not
    // hold the scene here.
    if (voiceStarted_[index] != 0) return true;
    Voice(EvSrcParam(record, 2), channel, true, false);
    // A started voice is waited for one frame; one that cannot start has nothing to wait for.
    return voiceStarted_[index] == 0;
}

// Draws one frame of the flash and returns true on its last frame, which is still drawn. A
// negative flashFrame_ means no flash is running and passes without drawing.
bool CScriptEngine::StepFlash(const vela::mt::PersonDrawContext*) {
    if (flashFrame_ < 0) return true;
    const int32_t f = flashFrame_;
    int32_t opacity = 0;
    bool ends = false;
    if (flashColour_ == kWhiteFlash) {
        if (f < kWhiteFlashFull) {
            opacity = 255;
        } else if (f < kWhiteFlashFull + kWhiteFlashFall) {
            opacity = 255 - ((f - kWhiteFlashFull) % kWhiteFlashFall) * kWhiteFlashStep;
        }
        ends = f + 1 >= kWhiteFlashFrames;
    } else {
        // Each round goes 255, 204, 153, 102, 51 and then jumps back to 255. The end comes at
        // frame 24, where 25 / 5 reaches 5, so the flash pulses five times.
        opacity = 255 - kFlashStep * (f % kFlashRoundFrames);
        ends = (f + 1) / kFlashRoundFrames >= kFlashRoundFrames;
    }
    if (vela::mt::Widget* widget = GetFlashWidget()) {
        // The opacity fills the top byte and the colour the lower three: 255 with white gives
        // 0xFFFFFFFF. A flashColour_ with bits in its top byte would spoil the fade.
        const uint32_t colour = (static_cast<uint32_t>(opacity) << 24) | flashColour_;
        widget->SetColour(0, colour);
        widget->SetColour(1, colour);
        widget->DrawFlat();
    }
    // Advances even when there is no widget to draw, so a missing widget cannot hold the scene.
    flashFrame_ = ends ? -1 : f + 1;
    return ends;
}
