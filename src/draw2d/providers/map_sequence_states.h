// The map sequence's state names, for the map sequence (map/sequence/map_sequence.h) and for the windows and the
// main sequence that move it to another state through SetMapSequenceState (map_loop.h).
#pragma once
#include <cstdint>

// The map sequence's states. The numbers are kept in the event view record of a save; the computer sides' states
// from 45 on mirror the player's. Numbers not named here (5, 8 to 10, 25, 32, 35 to 37, 41, 46 to 49, 54) do nothing.
enum : int32_t {
    kMapSeqStageStart = 0,              // turn 0, the player phase, the map-start check
    kMapSeqPhaseStartMotions = 1,       // the phase-start motions, then their wait
    kMapSeqCentreOnPlayer = 2,          // centred on the first player squad
    kMapSeqPlayerPhaseStart = 3,
    kMapSeqPlayerBanner = 4,            // the banner played out, the player-phase-start check
    kMapSeqPlayerControlEntry = 6,      // the map windows reset, the cursor shown, then player control
    kMapSeqPlayerControl = 7,
    kMapSeqResume = 11,                 // on to the continue-to state
    kMapSeqBattleHandOver = 12,         // the battle animation takes over
    kMapSeqEasyBattle = 13,             // the simplified battle display
    kMapSeqMapWeapon = 14,              // a map weapon's sequence
    kMapSeqResults = 15,                // the battle's results applied, the after-battle check
    kMapSeqShotDown = 16,               // the shot-down sequence
    kMapSeqAfterCommand = 17,           // result notices after a command
    kMapSeqResultWindows = 18,          // result notices; the target's command menu when it may act
    kMapSeqResultPages = 19,            // the result pages
    kMapSeqResultFocus = 20,            // the post-battle focus
    kMapSeqPlayerActionEnd = 21,        // the action-end check of the squad whose action ended
    kMapSeqRefreshFlags = 22,           // the squads' flags refreshed
    kMapSeqMotionScan = 23,             // the scan for automatic motions
    kMapSeqAwaitMotions = 24,           // their wait; a new motion scans again
    kMapSeqEnemyPhaseStart = 26,        // the enemy banner started
    kMapSeqEnemyBanner = 27,            // the banner played out, the enemy-phase-start check
    kMapSeqEnemyPreparation = 28,       // the computer squads' preparation, left out while a BGM request is served
    kMapSeqComputerPhaseStart = 29,     // the phase of a computer side begins
    kMapSeqNextUnit = 30,               // the next computer squad, or the phase ends
    kMapSeqComputerThink = 31,          // the squad thinks
    kMapSeqComputerPlan = 33,           // its plan awaited
    kMapSeqNextUnitDelay = 34,          // a few frames, then the next squad
    kMapSeqComputerMove = 38,           // the squad moves
    kMapSeqComputerMoveWait = 39,       // its move awaited
    kMapSeqLineStart = 40,              // the line to the target starts
    kMapSeqLineMarkers = 42,            // the line's markers placed
    kMapSeqDefenceWindowOpen = 43,      // the defence window opens
    kMapSeqDefenceWindow = 44,          // the defence window runs
    kMapSeqComputerBattleHandOver = 45,
    kMapSeqComputerEasyBattle = 50,
    kMapSeqComputerMapWeapon = 51,
    kMapSeqComputerResults = 52,
    kMapSeqComputerShotDown = 53,
    kMapSeqComputerResultWindows = 55,
    kMapSeqComputerResultPages = 56,
    kMapSeqComputerResultFocus = 57,
    kMapSeqComputerActionEnd = 58,      // a few frames, then the AI ends its thought
    kMapSeqComputerActionEndCheck = 59, // the action-end check of the acting squad
    kMapSeqComputerRefreshFlags = 60,   // the squads' flags refreshed
    kMapSeqAllyPhaseMotions = 61,       // the computer phase's start motions
    kMapSeqComputerMotionScan = 62,     // the scan for automatic motions
    kMapSeqComputerAwaitMotions = 63,   // their wait; a new motion scans again
    // SetMapSequenceState's continue-to value that keeps the current one.
    kMapSeqKeepContinue = 64,
};
