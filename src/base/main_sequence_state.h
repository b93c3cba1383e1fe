// The main sequence's state names and its setter, for every subsystem that moves the game to another state. The
// state machine itself (app/flow/main_sequence.h) steps the state once a frame and calls the subsystems; the state
// and the setter live there.
//
// The state changes only through SetMainSequence, which traces every change and, while the system-error hold
// stands, refuses every state but the soft reset.
#pragma once
#include <cstdint>

// The states, grouped by phase. The numbers are the states' identities (the trace prints them) and never change.
// Any other number has no step: a frame in it runs only the services.
enum MainSeq : uint32_t {
    // Boot: window, user-music scan, platform check, boot save-data check, language choice, boot logos.
    kSeqShowWindow = 0,
    kSeqMusicScanWait = 1,
    kSeqBootSaveCheckReset = 2,
    kSeqBootSaveCheck = 3,
    kSeqBootSystemMessage = 4,
    kSeqLanguageStart = 7,
    kSeqLanguageChoice = 8,
    kSeqPlatformCheck = 13,
    kSeqBootLogoStart = 28,
    kSeqBootLogo = 29,
    // The slot descriptions are read (35), then polled (34) on the way to the title.
    kSeqSlotListWait = 34,
    kSeqSlotListRead = 35,
    // Title and what its menu opens.
    kSeqTitleLanguageStart = 9,
    kSeqTitleLanguageChoice = 10,
    kSeqContinueStart = 18,
    kSeqContinue = 19,
    kSeqTitleLoadStart = 23,
    kSeqTitleLoad = 24,
    kSeqTitle = 37,
    kSeqQuitConfirm = 78,
    kSeqTitleSystemOpen = 79,
    kSeqTitleSystem = 80,
    // New game: mode selection, protagonist entry, the first scenario (or scenario "600").
    kSeqFirstScenarioStart = 43,
    kSeqFirstScenarioLoad = 44,
    kSeqNextPlaythroughPrepare = 45,
    kSeqNextPlaythrough = 46,
    kSeqScenario600Start = 47,
    kSeqScenario600Load = 48,
    kSeqModeSelectionOpen = 54,
    kSeqModeSelection = 55,
    kSeqProtagonistEntryCreate = 56,
    kSeqProtagonistEntry = 57,
    // Scenarios: loads, the map loop, the intermission between scenarios.
    kSeqClearDataPromptStart = 21,
    kSeqClearDataPrompt = 22,
    kSeqNextScenarioStart = 49,
    kSeqNextScenarioLoad = 50,
    kSeqEnterGame = 51,
    kSeqSameScenarioStart = 52,
    kSeqSameScenarioLoad = 53,
    kSeqMapLoop = 58,
    kSeqBonusCheckReset = 62,
    kSeqBonusCheck = 63,
    kSeqIntermissionPrepare = 64,
    kSeqIntermissionWait = 65,
    kSeqTopScene = 66,
    kSeqInterruptionStart = 67,
    kSeqInterruption = 68,
    // Battle animation (from the map) and demo battles (from the title).
    kSeqBattleAnimRequest = 69,
    kSeqBattleAnimCreate = 70,
    kSeqBattleAnim = 71,
    kSeqDemoBattleRequest = 72,
    kSeqDemoBattleStart = 73,
    kSeqDemoBattle = 74,
    kSeqBattleAnimEnding = 75,
    kSeqDemoBattleEnding = 76,
    // Reset: the soft reset, the apply of a loaded stage image, the system-error hold.
    kSeqSoftReset = 11,
    kSeqImageApply = 27,
    kSeqSystemErrorHold = 77,
};

MainSeq GetMainSequence();
// 0, or -1 when refused (in the system-error hold only the soft reset is accepted).
int SetMainSequence(MainSeq state);
// Writes the state as it is, without the setter's trace or the hold's refusal: the map sequence's hand-over of a
// battle to the battle animation.
void WriteMainSequenceState(MainSeq state);
