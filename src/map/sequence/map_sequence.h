// The map sequence: the state machine of a stage's play that the map loop steps once a frame (map_loop.h). It takes
// the stage through the player, ally and enemy phases, lets computer-controlled squads act one by one, hands battles
// to the battle animation or the simplified battle display, runs the results and the event checks, scans the
// automatic motions after every action and changes the turn.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct TagMapState;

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

// Acting sides.
inline constexpr uint8_t kActingPlayer = 0;
inline constexpr uint8_t kActingAlly = 1;
inline constexpr uint8_t kActingEnemy = 2;

// Map effects of the sequence.
inline constexpr int kEffectPlayerBanner = 87;
inline constexpr int kEffectEnemyBanner = 88;
inline constexpr int kEffectLineMarker = 50;
inline constexpr int kEffectFocus = 43;
inline constexpr int32_t kLineMarkerCount = 17;

struct MapCellPosition {
    int16_t x = 0;
    int16_t y = 0;
};

struct MapSequenceContext {
    int32_t state = 0;
    int32_t continueTo = 0;
    uint8_t actingSide = 0;
    int32_t frameCounter = 0;
    rask::mt::TagDun* actingTag = nullptr;
    vela::mt::Coordinator* actingUnit = nullptr;
    TagMapState* actingMapState = nullptr;
    rask::mt::TagDun* targetUnit = nullptr;
    TagMapState* targetMapState = nullptr;
    MapCellPosition moveDestination;
    int32_t bannerEffect = -1;
    float lineProgress = 0.0f;
    int32_t firstLineEffect = -1;
    uint8_t rebuildDefenceWindow = 0;
    int32_t focusStep = 6;
    int16_t focusDelay = 0;
    MapCellPosition focusCell;
    MapCellPosition savedCursorCell;
};

MapSequenceContext& GetMapSequenceContext();

// One step of the map sequence; the map loop calls it while the event layer is not busy.
void MapSequence();
int32_t GetMapSequenceState();
// Whether the map sequence runs the defeat sequence after a battle (states 16 and 53), during which the event
// layer's skip input and the squads' battle counters behave as during an event.
bool IsMapDefeatSequenceRunning();

// The phase changes of the script command that changes the phase (it first sets the acting side to the side whose
// phase ends): the next turn's player phase, the ally phase, the enemy phase.
void EnterNextTurn();
void EnterAllyPhase();
void EnterEnemyPhase();

// The spirit command path of the defence window: while the state is 23, when a unit with an available motion takes
// part in the battle being prepared, the defence window is rebuilt.
void RequestDefenceWindowRebuild();
// Empties the range highlight and the outline and target highlight (highlights 0 and 4).
void ClearTargetHighlights();
// The route speed of the unit-move option: 16, 32 or 64 for option values 0, 1, 2.
int32_t GetUnitMoveSpeed();
