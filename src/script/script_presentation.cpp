// The event layer's presentation scenes over the movie player, the prologue screen and the scenes of other layers.
#include "script/script_presentation.h"

#include <array>
#include <cstdio>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/movie/movie_playback.h"
#include "base/sys_text_dictionary.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/text/text_style_presets.h"
#include "script/events/virtual_text.h"
#include "script/lua/lua_host.h"
#include "script/presentation_scenes.h"
#include "script/script_fades.h"
#include "ui/prologue/prologue_manager.h"
#include "data/providers/sys_text.h"

namespace {

constexpr int32_t kMovieOverlayMode = 1;
// Indexed by the scenario record's kind, which StartSubtitlePlate checks against
// kSubtitleScenarioKinds first. Kind 4 gives plate 3 and kind 9 gives plate 4; several kinds share
// plate 0.
constexpr std::array<int32_t, kSubtitleScenarioKinds> kSubtitlePlateKinds{0, 1, 2, 0, 3, 0, 0, 3, 0, 4, 0, 0};
constexpr int32_t kDateFadeFrames = 30;
constexpr int16_t kDateCloseFrames = 5;
constexpr int kDateTextGlyphSize = 40;
constexpr float kDateTextX = 640.0f;
constexpr float kDateTextY = 340.0f;
constexpr float kDateTextDepth = 0.5f;
constexpr uint32_t kDateTextColour = 0xFFFFFFFFu;
constexpr int32_t kNameEntryFinished = 2;
constexpr int32_t kNameRefused = -1;
constexpr const char* kRefusedNameText = "CX_IME_FILTERING";

// StepDateDisplay walks these in order, one step at most per frame. kDateDone is also the idle
// value, so a caption that was never started is simply not stepped.
enum DateStep : int32_t {
    kDateFadeIn = 0,
    kDateFadingIn = 1,
    kDateHold = 2,
    kDateFadeOut = 3,
    kDateFadingOut = 4,
    kDateClosing = 5,
    kDateDone = 6,
};

// One record serves all scenes, so a second start of the same scene overwrites the first. The
// member defaults are the idle state, which ResetScriptPresentation relies on.
struct PresentationState {
    int32_t movieWait = 0;
    int32_t platoonStep = 0;
    std::array<char, kDateTextSize> dateText{};
    int32_t dateStep = kDateDone;
    int16_t dateCountdown = 0;
};

PresentationState g_presentation;

constexpr uint8_t Busy(bool busy) { return busy ? kContinuationWaiting : 0; }

// A request counts from the moment it is queued until the player leaves its preparing states, so
// both a running movie and a dropped request end the wait.
bool IsMovieQueuedOrStarting() {
    const MoviePlayer& player = GetMoviePlayer();
    if (player.queued) return true;
    switch (player.movieState) {
        case MovieState::Preparing:
        case MovieState::Prepared:
        case MovieState::Ready: return true;
        default: return false;
    }
}

uint8_t PollMovieIdle(TQLuaMng*) { return Busy(!IsMovieIdle()); }
uint8_t PollMovieStarted(TQLuaMng*) { return Busy(IsMovieQueuedOrStarting()); }

uint8_t PollMovieWait(TQLuaMng*) {
    if (IsMovieIdle()) return 0;
    // The test uses the value before the decrement. StartMovieWait(3) leaves 2: the first poll
    // reads 2 and waits, the second reads 1 and ends.
    const int32_t counter = g_presentation.movieWait--;
    return Busy(counter >= 2);
}

uint8_t PollSubtitlePlate(TQLuaMng*) { return Busy(UpdateScenarioTitlePlate() != 0); }
uint8_t PollDateDisplay(TQLuaMng*) { return Busy(StepDateDisplay()); }

// The plate is closed by the same poll that finds its page finished, so the waiting command need
// not close it.
uint8_t PollMatomePlate(TQLuaMng*) {
    if (!StepLecturePage()) return kContinuationWaiting;
    CloseLecturePlate();
    return 0;
}

uint8_t PollPrologue(TQLuaMng*) { return Busy(!UpdatePrologue()); }

// Runs one step per poll: open the entry, wait for a name, and after a refusal show the message
// box and start over. An accepted name leaves the step at 1, so ResetPlatoonSetUp must come before
// the next entry or the window would be polled without being opened.
uint8_t PollPlatoonSetUp(TQLuaMng*) {
    int32_t& step = g_presentation.platoonStep;
    switch (step) {
        case 0:
            OpenPlatoonNameEntry();
            step = 1;
            break;
        case 1:
            if (PollPlatoonNameEntry() != kNameEntryFinished) break;
            if (TakePlatoonName() != kNameRefused) return 0;
            step = 2;
            break;
        case 2:
            // The box is opened in a step of its own because the following step repeats every poll
            // to draw it and ask for its state.
            OpenSaveMessageBox(GetMainSysTextDictionary().GetLine(kRefusedNameText, 0), 0, 0);
            step = 3;
            break;
        default:
            DrawSaveMessageBox();
            if (PollSaveMessageBox() != kSaveMessageBoxOpen) {
                CloseSaveMessageBox();
                // Back to step 0, so the next poll opens the name entry again; the script keeps
                // waiting meanwhile.
                step = 0;
            }
            break;
    }
    return kContinuationWaiting;
}

uint8_t PollHeroSetUp(TQLuaMng*) { return 0; }

// The countdown moves on; whether its value before was 1 or less.
bool CountDownEnded(int16_t& countdown) { return countdown-- <= 1; }

}  // namespace

const ScriptContinuation kMovieIdleWait{PollMovieIdle};
const ScriptContinuation kMovieStartedWait{PollMovieStarted};
const ScriptContinuation kMovieWait{PollMovieWait};
const ScriptContinuation kSubtitlePlateWait{PollSubtitlePlate};
const ScriptContinuation kDateDisplayWait{PollDateDisplay};
const ScriptContinuation kMatomePlateWait{PollMatomePlate};
const ScriptContinuation kPrologueWait{PollPrologue};
const ScriptContinuation kPlatoonSetUpWait{PollPlatoonSetUp};
const ScriptContinuation kHeroSetUpWait{PollHeroSetUp};

bool StartScriptMovie(int32_t kind) {
    if (kind < 0 || kind >= kScriptMovieCount) return false;
    PlayMovie(kFirstScriptMovie + kind, 0.0f, kMovieOverlayMode);
    return true;
}

// The start uses up one count itself. With 2 frames it leaves 1 and asks for a wait that the first
// poll ends; with 1 frame no wait is asked for.
bool StartMovieWait(int32_t frames) {
    g_presentation.movieWait = frames;
    if (IsMovieIdle()) return false;
    --g_presentation.movieWait;
    return frames >= 2;
}

bool StartSubtitlePlate() {
    const ScenarioRecord* record = GetScenarioRecord(-2);
    if (!IsScenarioRecordValid(record)) return false;
    if (record->kind >= kSubtitleScenarioKinds) return false;
    StartScenarioTitlePlate(record->valueA - 1, -1, static_cast<uint16_t>(record->number),
                            kSubtitlePlateKinds[record->kind]);
    // The fade is stopped only after the plate has been started; the early returns leave a running
    // fade as it is.
    StopScriptFade();
    return true;
}

namespace {

// The current scenario's date text; empty when the record is not valid or has none.
const char* CurrentDateText() {
    // The date text is read from the record's rule field. The result is never null, so callers can
    // look at its first character directly.
    const ScenarioRecord* record = FindScenarioRecord("_now_");
    return IsScenarioRecordValid(record) && record->rule != nullptr ? record->rule : "";
}

}  // namespace

// The text is copied, so the caption no longer depends on the record; anything beyond 63
// characters is cut. The fade itself begins with the first StepDateDisplay, and an empty text
// leaves the earlier state untouched.
bool StartDateDisplay() {
    const char* text = CurrentDateText();
    if (text[0] == '\0') return false;
    std::snprintf(g_presentation.dateText.data(), g_presentation.dateText.size(), "%s", text);
    g_presentation.dateStep = kDateFadeIn;
    return true;
}

bool StepDateDisplay() {
    int32_t& step = g_presentation.dateStep;
    if (step == kDateDone) return false;
    InputManager& input = GetInputManager();
    // Cancel is tested before the step, so it works in every phase, and it stops the fade that may
    // be under way.
    if (input.IsTriggered(kActionCancel)) {
        StopScriptFade();
        step = kDateDone;
        return false;
    }
    const bool ok = input.IsTriggered(kActionOk);
    switch (step) {
        case kDateFadeIn:
            StartScriptFade(kScriptFadeBlack, kScriptFadeClear, kDateFadeFrames, false);
            step = kDateFadingIn;
            break;
        case kDateFadingIn:
            if (!IsScriptFadeRunning()) {
                g_presentation.dateCountdown = kDateHoldFrames;
                step = kDateHold;
            }
            break;
        case kDateHold:
            // The countdown is tested before Ok so that it moves on in each hold frame. Starting
            // from 300, the 300th call reads 1 and ends the hold.
            if (CountDownEnded(g_presentation.dateCountdown) || ok) step = kDateFadeOut;
            break;
        case kDateFadeOut:
            StartScriptFade(kScriptFadeClear, kScriptFadeBlack, kDateFadeFrames, true);
            step = kDateFadingOut;
            break;
        case kDateFadingOut:
            if (!IsScriptFadeRunning()) {
                g_presentation.dateCountdown = kDateCloseFrames;
                step = kDateClosing;
            }
            break;
        // The closing frames return before the drawing below, so the text is gone by then. The
        // frame that reaches kDateDone still gives true; the next call gives false.
        default:
            if (CountDownEnded(g_presentation.dateCountdown)) {
                StopScriptFade();
                step = kDateDone;
            }
            return true;
    }
    ResetTextStyleWithSize(kDateTextGlyphSize, 0);
    DrawVirtualTextCentered(g_presentation.dateText.data(), kDateTextX, kDateTextY, kDateTextDepth, kDateTextColour, 0);
    return true;
}

// The text pointer leads into the shared record, so a later start or reset changes what it shows.
DateDisplayView GetDateDisplayView() {
    return {g_presentation.dateStep, g_presentation.dateCountdown, g_presentation.dateText.data()};
}

void ResetDateDisplay() {
    std::snprintf(g_presentation.dateText.data(), g_presentation.dateText.size(), "%s", CurrentDateText());
    g_presentation.dateStep = kDateDone;
    g_presentation.dateCountdown = 0;
}

bool OpenMatomePlate(int32_t page) {
    if (page < 0 || page >= kMatomePageCount) return false;
    OpenLecturePage(page, 0);
    return true;
}

bool StartScriptPrologue(int32_t prologue) {
    OpenPrologue(prologue);
    return true;
}

void ResetPlatoonSetUp() { g_presentation.platoonStep = 0; }
int32_t GetPlatoonSetUpStep() { return g_presentation.platoonStep; }

void SetUpHero() {}
bool StartTerritoryMap() { return false; }

// Only the stored state goes back; a movie, fade or window already open is not closed here.
void ResetScriptPresentation() { g_presentation = {}; }
