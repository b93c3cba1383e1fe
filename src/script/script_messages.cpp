// The message scenes of the event layer over the data layer's scenario executor.
#include "script/script_messages.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/hints/hint_pick.h"
#include "data/hints/hint_table.h"
#include "data/master/runtime_build.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/stage_package_cache.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "map/map_camera.h"
#include "rules/roster/unit_finders.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_messages.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/presentation_scenes.h"
#include "script/script_fades.h"
#include "script/script_music.h"
#include "app/files/stage_package.h"

namespace {

// Turns scene requests from scripts into one shared request with which the scenario executor is
// stepped until it reports the end. A start fills in the scenario id, kind and scene number, sets
// the message flags and runs the first step; the continuations then call the matching step
// function at each poll. Since the scenes share g_messages, a new start replaces the request of
// the one before. The story demos and hints of the intermission name a fixed package instead of
// the current scenario, and hints add a small state machine for their music. The message box
// shares the state but does not use the executor.
constexpr int32_t kRequestMode = 2;
constexpr int32_t kKindMapDialogue = 1;
constexpr int32_t kKindStoryDemo = 2;
constexpr int kDialogueScreen = 2;  // 1280 x 720
constexpr int32_t kMessageBoxChoiceKind = 1;
// The longest scenario id, without a terminator; the buffer for the id is one larger to hold it.
constexpr int32_t kScenarioIdSize = 8;
constexpr int32_t kMessageBoxTextSize = 256;
// The fixed package of the intermission's story demos.
constexpr const char* kDemoPackage = "500";
// The fixed package of the hint scenes.
constexpr const char* kHintPackage = "700";
// The hint number that asks for a random hint.
constexpr int32_t kAnyHint = -1;
constexpr int32_t kBgmStopFade = 0;

// The steps of a hint scene.
enum Package700Step : int32_t {
    kHintMarkSeen,
    kHintPlayBgm,
    kHintAwaitSound,
    kHintStartScene,
    kHintRunScene,
    kHintStopBgm,
    // The default case of StepPackage700Scene handles this last step, which has no successor: the
    // step stays here until another hint is opened or the state is reset.
    kHintAwaitBgmStop,
};

// A pilot's presence sets one flag and clears the other; its absence the reverse.
struct PresenceRow {
    int32_t pilotId;
    int32_t setWhenPresent;
    int32_t clearWhenPresent;
};
// The row with pilot -1 ends the table. By the first row, flag 13 is set and 12 cleared while its
// pilot is found, and the other way round when it is not.
constexpr std::array<PresenceRow, 3> kPresenceRows{{
    {static_cast<int32_t>(0x99D00317u), 13, 12},
    {static_cast<int32_t>(0x88E0030Au), 11, 10},
    {-1, 0, 0},
}};
// In that one scenario, with neither pilot on the map, the first row's flags are turned round.
constexpr std::string_view kPresenceScenario = "087a";
constexpr std::array<int32_t, 2> kPresenceScenarioPilots{static_cast<int32_t>(0x99D00116u),
                                                         static_cast<int32_t>(0x99D00317u)};
constexpr int32_t kPresenceScenarioSet = 12;
constexpr int32_t kPresenceScenarioClear = 13;

// Pilots that share another pilot's message record: {from, to}, ended by -1.
struct PilotMessageRemap {
    int32_t from;
    int32_t to;
};
// With only the end marker in it, the table changes no pilot id, and FindPilotMessage looks for
// the id it was given.
constexpr std::array<PilotMessageRemap, 1> kPilotMessageRemaps{{{-1, -1}}};

// A direct speaker's line is left out of the map dialogue's recent lines.
constexpr int32_t kDirectSpeakerKind = -123;
// Bit of a record's textValues that goes with value4 holding a text pointer; it is set together
// with that pointer.
constexpr uint32_t kValue4IsText = 1u << 2;
constexpr int32_t kDirectTextSize = 256;

struct DirectSpeaker {
    int32_t pilotId = -1;
    int32_t value = 0;
    const char* text = nullptr;
    int32_t scene = 0;
    uint8_t set = 0;
    // Holds the composed line itself. The scene's record points into this buffer, so it must stay
    // in place and unchanged while the scene may still read it.
    std::array<char, kDirectTextSize> line{};
};

struct MessageCommandState {
    uint8_t flags = 0;
    uint8_t backgroundDrawn = 0;
    int32_t backgroundCountdown = kBackgroundCountdownStart;
    // The request's scriptName points into this array, so the id stays readable for as long as the
    // request is stepped.
    std::array<char, kScenarioIdSize + 1> scenarioId{};
    rask::mt::ScenarioRequest request{};
    std::array<char, kMessageBoxTextSize> boxText{};
    DirectSpeaker direct{};
    int32_t package700Step = kHintMarkSeen;
    int32_t package700Hint = -1;
};

MessageCommandState g_messages;

constexpr uint8_t WhileRunning(bool running) { return running ? kContinuationWaiting : 0; }

std::string_view CurrentScenarioId() {
    const char* field = GetGameProgress().currentScenario;
    // The field may use all eight characters without a terminator, so its length is measured with
    // that limit.
    return {field, strnlen(field, kScenarioIdSize)};
}

void SetRequestFor(std::string_view id, int32_t kind, int32_t scene) {
    // Filling with zeros first supplies the terminator and removes the rest of a longer id: "500"
    // after "087a" leaves no "a" behind. The id must not be longer than eight characters, which
    // CurrentScenarioId and the two package names keep to.
    g_messages.scenarioId.fill('\0');
    std::memcpy(g_messages.scenarioId.data(), id.data(), id.size());
    g_messages.request = {g_messages.scenarioId.data(), kRequestMode, kind, scene};
}

void SetRequest(int32_t kind, int32_t scene) { SetRequestFor(CurrentScenarioId(), kind, scene); }

void RestartBackgroundWait() {
    g_messages.backgroundDrawn = 0;
    g_messages.backgroundCountdown = kBackgroundCountdownStart;
}

// Once the scene has ended the request is dropped, and a wait without a scene does not step the executor: stepping
// it again with the ended request would start the same scene once more, and with no request it would be left in
// its end state, which would swallow the first step of the next scene.
bool StepExecutor() {
    if (g_messages.request.scriptName == nullptr) return false;
    if (rask::mt::ScenarioExecutor::Instance()->Step(g_messages.request)) return true;
    g_messages.request.scriptName = nullptr;
    return false;
}

void ClearFadeUnlessSkipping() {
    if (!IsEventSkipping()) StopScreenFade();
}

// The common tail of every start: the fix-up, the dialogue screen and the executor's first step.
bool RunFirstStep() {
    // The presence flags are brought up to date before the executor's first step, so that the
    // scene starts with flags that match the units of this moment.
    ApplyPresenceFlags();
    SetVirtualScreen(kDialogueScreen);
    if (StepExecutor()) return true;
    ClearFadeUnlessSkipping();
    return false;
}

void SetFlag(int32_t n, bool set) {
    if (set) {
        GameFlagSet(n);
    } else {
        GameFlagClear(n);
    }
}

uint8_t PollMapDialogue(TQLuaMng*) { return WhileRunning(StepMapDialogue()); }
uint8_t PollDirectDialogue(TQLuaMng*) { return WhileRunning(StepDirectDialogue()); }
uint8_t PollStoryDemo(TQLuaMng*) { return WhileRunning(StepStoryDemo()); }
uint8_t PollStoryDemoBackground(TQLuaMng*) { return WhileRunning(StepStoryDemoBackground()); }

uint8_t PollScriptMessageBox(TQLuaMng*) {
    // The box is drawn on each poll before its state is asked for, so it is on screen for as long
    // as the wait lasts, and it is closed in the poll that finds it answered.
    DrawSaveMessageBox();
    if (PollSaveMessageBox() == kSaveMessageBoxOpen) return kContinuationWaiting;
    CloseSaveMessageBox();
    return 0;
}

}  // namespace

const ScriptContinuation kMapDialogueWait{PollMapDialogue};
const ScriptContinuation kDirectDialogueWait{PollDirectDialogue};
const ScriptContinuation kStoryDemoWait{PollStoryDemo};
const ScriptContinuation kStoryDemoBackgroundWait{PollStoryDemoBackground};
const ScriptContinuation kScriptMessageBoxWait{PollScriptMessageBox};

void ApplyPresenceFlags() {
    for (const PresenceRow& row : kPresenceRows) {
        if (row.pilotId == -1) break;
        const bool present = FindCoordinatorByPilotId(row.pilotId) != nullptr;
        SetFlag(row.setWhenPresent, present);
        SetFlag(row.clearWhenPresent, !present);
    }
    if (CurrentScenarioId() != kPresenceScenario) return;
    for (const int32_t pilot : kPresenceScenarioPilots) {
        // One of the two pilots on the map is enough to keep the flags as the table left them. The
        // table uses a different lookup, so a pilot it found may still be missing here, and then
        // flag 13 gives way to 12.
        if (FindUnitByPilotIdOnMap(pilot, true) != nullptr) return;
    }
    GameFlagSet(kPresenceScenarioSet);
    GameFlagClear(kPresenceScenarioClear);
}

bool StartMapDialogue(int32_t scene, int32_t flags) {
    SetRequest(kKindMapDialogue, scene);
    g_messages.flags = static_cast<uint8_t>(flags);
    return RunFirstStep();
}

bool StartDirectDialogue(int32_t scene, const DeadMessageRow& speaker, int32_t flags) {
    // The speaker is stored before the start because ApplyDirectSpeaker reads it from the shared
    // state, both here and at each later step. A scene that ends in its first step returns without
    // having its line rewritten.
    g_messages.direct.pilotId = speaker.key;
    g_messages.direct.value = speaker.value16;
    g_messages.direct.text = MasterText(speaker.text);
    g_messages.direct.scene = scene;
    g_messages.direct.set = 0;
    if (!StartMapDialogue(scene, flags)) return false;
    ApplyDirectSpeaker();
    return true;
}

void ApplyDirectSpeaker() {
    // Before the executor reports a started scene there is no line to rewrite, so calling this at
    // every step does no harm to the record.
    if (!rask::mt::ScenarioExecutor::Instance()->HasStarted()) return;
    // The published stream is the Lua set-up's own array, which the scene reads after this step.
    auto* record = const_cast<vela::mt::ScriptCommandRecord*>(FindFirstDlgEvMessage(g_messages.direct.scene));
    if (record == nullptr) return;
    DirectSpeaker& direct = g_messages.direct;
    const char* name = GetPilotNameById(direct.pilotId);
    // Name and text are joined by a line break and cut to 255 characters. A missing name leaves an
    // empty first line, and a missing text leaves the name with the break after it.
    std::snprintf(direct.line.data(), direct.line.size(), "%s\n%s", name != nullptr ? name : "",
                  direct.text != nullptr ? direct.text : "");
    record->text = direct.line.data();
    record->value2.number = direct.value;
    record->value6 = kDirectSpeakerKind;
    record->value4.text = GetPilotText24ById(direct.pilotId);
    record->textValues |= kValue4IsText;
    direct.set = 1;
}

bool StepDirectDialogue() {
    // Runs ahead of the executor's step so that the rewritten line is in place when the scene goes
    // on to read it.
    ApplyDirectSpeaker();
    SetVirtualScreen(kDialogueScreen);
    if (StepExecutor()) return true;
    ClearFadeUnlessSkipping();
    // The flag kMessageKeepCursor is not looked at here, unlike in StepMapDialogue.
    SetMapCursorVisible(false);
    return false;
}

const DeadMessageRow* FindPilotMessage(int32_t pilotId) {
    for (const PilotMessageRemap& remap : kPilotMessageRemaps) {
        if (remap.from == -1) break;
        if (remap.from == pilotId) {
            pilotId = remap.to;
            break;
        }
    }
    DeadMessageRow* begin = nullptr;
    DeadMessageRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetDeadMessageTable(begin, end)) return nullptr;
    // The first row with the pilot's key wins, so of two rows with one key the later is not
    // reached.
    for (const DeadMessageRow* row = begin; row != end; ++row) {
        if (row->key == pilotId) return row;
    }
    return nullptr;
}

bool StartStoryDemo(int32_t scene, int32_t flags) {
    SetRequest(kKindStoryDemo, scene);
    // The demo bit is added to the caller's flags: 2 becomes 3, so the cursor flag is kept.
    g_messages.flags = static_cast<uint8_t>(flags | kMessageStoryDemo);
    RestartBackgroundWait();
    return RunFirstStep();
}

void OpenDemoPackage500() { GetStagePackage(GetStagePackageCache(), kDemoPackage); }

bool BeginPackage500Demo(int32_t scene) {
    // The skip is ended first, so one left over from earlier does not run through the new demo.
    // The start does not go through RunFirstStep and leaves the virtual screen as it is.
    EndEventSkip();
    SetRequestFor(kDemoPackage, kKindStoryDemo, scene);
    g_messages.flags = kMessageStoryDemo;
    RestartBackgroundWait();
    ApplyPresenceFlags();
    return StepExecutor();
}

bool StepPackage500Demo() {
    if (StepExecutor()) return true;
    ClearFadeUnlessSkipping();
    // StopScriptFade stops the same screen fade without asking about the skip, so the fade is gone
    // after the demo even when events are being skipped.
    StopScriptFade();
    return false;
}

void OpenScenePackage700(int32_t hint) {
    g_messages.package700Hint = hint == kAnyHint ? PickRandomHint() : hint;
    GetStagePackage(GetStagePackageCache(), kHintPackage);
    g_messages.package700Step = kHintMarkSeen;
}

bool StepPackage700Scene() {
    // The record is looked up at each call; a hint number without one ends the scene at once,
    // whatever step it had reached.
    const HintRecord* hint = GetHintRecord(g_messages.package700Hint);
    if (hint == nullptr) return false;
    switch (g_messages.package700Step) {
    case kHintMarkSeen:
        SetProgressBit160(g_messages.package700Hint);
        g_messages.package700Step = kHintPlayBgm;
        return true;
    case kHintPlayBgm:
        PlaySceneBgm(hint->bgmId);
        g_messages.package700Step = kHintAwaitSound;
        return true;
    case kHintAwaitSound:
        // Even when the sound manager is idle this poll reports busy; the scene starts with the
        // next one.
        if (GetSoundManager().IsSoundIdle() != 0) g_messages.package700Step = kHintStartScene;
        return true;
    case kHintStartScene:
        SetRequestFor(kHintPackage, kKindMapDialogue, hint->hintId);
        g_messages.flags = kMessageStoryDemo;
        ApplyPresenceFlags();
        // The result can be ignored: if the scene ends in this very step, StepExecutor has dropped
        // the request, so the next poll gets false from it and does the clean-up there.
        StepExecutor();
        g_messages.package700Step = kHintRunScene;
        return true;
    case kHintRunScene:
        if (StepExecutor()) return true;
        ClearFadeUnlessSkipping();
        SetMapCursorVisible(false);
        ClearBattleMessageOverride();
        // The skip ends only after ClearFadeUnlessSkipping has asked about it; the other order
        // would change what that call sees.
        EndEventSkip();
        StopScriptFade();
        g_messages.package700Step = kHintStopBgm;
        return true;
    case kHintStopBgm:
        GetSoundManager().StopBgm(kBgmStopFade);
        g_messages.package700Step = kHintAwaitBgmStop;
        return true;
    default:
        return GetSoundManager().IsBgmStopped() == 0;
    }
}

bool StepMapDialogue() {
    SetVirtualScreen(kDialogueScreen);
    if (StepExecutor()) return true;
    ClearFadeUnlessSkipping();
    if ((g_messages.flags & kMessageKeepCursor) == 0) SetMapCursorVisible(false);
    ClearBattleMessageOverride();
    return false;
}

bool StepStoryDemo() {
    if (StepExecutor()) return true;
    ClearFadeUnlessSkipping();
    return false;
}

bool StepStoryDemoBackground() {
    // The end of the scene ends the wait even when the background was never reported as drawn.
    if (!StepExecutor()) {
        ClearFadeUnlessSkipping();
        return false;
    }
    if (g_messages.backgroundDrawn == 0) return true;
    if (IsEventSkipping()) {
        // A skip ends the wait in this poll. Otherwise the countdown from 4 gives 3, 2 and 1,
        // which are busy, and 0 on the fourth poll, which ends it. The demo's request stays, so
        // StepStoryDemo can carry the scene on.
        g_messages.backgroundCountdown = -1;
    } else {
        --g_messages.backgroundCountdown;
    }
    return g_messages.backgroundCountdown > 0;
}

void SignalStoryDemoBackground() { g_messages.backgroundDrawn = 1; }

bool OpenScriptMessageBox(const char* text) {
    if (text == nullptr) return false;
    // One byte is kept for the terminator, so a longer text is cut to 255 characters. The box is
    // given the copy, and the caller's string need not outlive this call.
    const size_t length = strnlen(text, kMessageBoxTextSize - 1);
    std::memcpy(g_messages.boxText.data(), text, length);
    g_messages.boxText[length] = '\0';
    OpenSaveMessageBox(g_messages.boxText.data(), kMessageBoxChoiceKind, 0);
    return true;
}

MessageCommandView GetMessageCommandView() {
    // The scenario id is a pointer into the shared state, not a copy: it is null once a scene has
    // ended, and a later start changes the characters behind it.
    return {g_messages.flags,         g_messages.backgroundDrawn, g_messages.backgroundCountdown,
            g_messages.request.scriptName, g_messages.request.kind, g_messages.request.number,
            g_messages.package700Step,  g_messages.package700Hint};
}

void ResetMessageCommands() { g_messages = MessageCommandState{}; }
