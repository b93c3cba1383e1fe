// The main sequence: the game's top-level state machine. One state number, stepped once a frame by MainSequence:
// the state's step runs, then a fixed list of per-frame services (UI tasks, executors, effect loader, intermission
// resources, screen fade, achievement stats, event layer, soft-reset trigger, output scale, sound, file loads,
// movies, the registry's release-all).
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
// One frame with the elapsed time in seconds.
void MainSequence(double elapsedSeconds);
// The first call of every frame: text style, 2D layer state and the frame's viewport sub-index.
void ResetFrame2DState();

// Back to the state at process start (kSeqShowWindow, logo replay off, demo battle 0, no quit dialog).
void ResetMainSequence();

// The demo battle the next attract-mode demo plays (0..2).
int GetDemoBattleIndex();
// The 2D output scale of this frame: 1.0 while the override is set, else the display scale.
void SetOutputScaleOverride(bool on);
float GetOutputScale2D();
// Ends the 2D frame: the 2D library composes it at scale 1.0 while the override is set, else at the display scale,
// then lays the aspect bars over it. The frame end (EndFrame) calls it before presenting.
void EndFrame2DScaled();
