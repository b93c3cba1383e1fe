// Map dialogues and story demos started from event scripts: the scene request handed to the scenario executor each
// frame, the flags the message commands share, the presence fix-up of the dialogue flags, and the message box that
// SC_MSG_DIALOG_B waits on. A start runs the executor's first step and tells whether the scene still runs; the
// continuations step it on until it has ended.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"

struct ScriptContinuation;

// Message flags: bit 0 a story demo, bit 1 keeps the map cursor shown after a map dialogue.
inline constexpr uint8_t kMessageStoryDemo = 0x01;
inline constexpr uint8_t kMessageKeepCursor = 0x02;
inline constexpr int32_t kBackgroundCountdownStart = 4;

// The dialogue flags of two pilots' presence (set or cleared by whether some unit has the pilot), then scenario
// "087a"'s own rule.
void ApplyPresenceFlags();

// Map dialogue n of the current scenario; true while it runs.
bool StartMapDialogue(int32_t scene, int32_t flags);
// The pilot message record of a pilot (after the remap of pilots that share one); null when it has none.
const DeadMessageRow* FindPilotMessage(int32_t pilotId);
// Map dialogue n whose first line the speaker's record says: the pilot's name and the record's text, its value for
// the face, the pilot's key for the person; true while it runs.
bool StartDirectDialogue(int32_t scene, const DeadMessageRow& speaker, int32_t flags);
// Rewrites the scene's first line for the direct speaker in the step that started the scene.
void ApplyDirectSpeaker();
// The per-frame step of a direct speaker's dialogue: at its end the map cursor is always hidden.
bool StepDirectDialogue();
extern const ScriptContinuation kDirectDialogueWait;
// Story demo n of the current scenario (flags bit 0 added, the background countdown restarted); true while it runs.
bool StartStoryDemo(int32_t scene, int32_t flags);
// The intermission's story demos of the fixed package "500": the package opened without its automatic loads; a
// demo begun (the event skip ended, flags 1) with its first step; then a step per frame, true while it runs (at the
// end the screen fade, unless skipping, and the script fade stop).
void OpenDemoPackage500();
bool BeginPackage500Demo(int32_t scene);
bool StepPackage500Demo();
// The hint scenes of the fixed package "700": the package opened without its automatic loads for hint n (-1 for
// the weighted random hint of PickRandomHint; nothing plays when none can be chosen); then a step per frame, true
// while busy: the hint marked seen, its BGM requested, the sound manager awaited, its scene (map dialogue
// record[2], flags 1) run to its end (then the screen fade unless skipping, the map cursor, the battle-message
// override, the event skip and the script fade end), the BGM stopped and awaited.
void OpenScenePackage700(int32_t hint);
bool StepPackage700Scene();
// The per-frame steps, true while the scene runs.
bool StepMapDialogue();
bool StepStoryDemo();
// Busy while the demo runs and its background is not drawn, then for the countdown.
bool StepStoryDemoBackground();
// The story-demo background drawer's report that the background is on screen.
void SignalStoryDemoBackground();

extern const ScriptContinuation kMapDialogueWait;
extern const ScriptContinuation kStoryDemoWait;
extern const ScriptContinuation kStoryDemoBackgroundWait;

// The system message box with the text (choice kind 1); false without a text.
bool OpenScriptMessageBox(const char* text);
extern const ScriptContinuation kScriptMessageBoxWait;

struct MessageCommandView {
    uint8_t flags;
    uint8_t backgroundDrawn;
    int32_t backgroundCountdown;
    const char* scenarioId;  // the request's scenario id
    int32_t kind;
    int32_t scene;
    int32_t package700Step;
    int32_t package700Hint;
};
MessageCommandView GetMessageCommandView();

// Start-up and tests: the shared state back to its start.
void ResetMessageCommands();
