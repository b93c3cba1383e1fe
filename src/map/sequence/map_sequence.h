// The map sequence: the state machine of a stage's play that the map loop steps once a frame (map_loop.h). It takes
// the stage through the player, ally and enemy phases, lets computer-controlled squads act one by one, hands battles
// to the battle animation or the simplified battle display, runs the results and the event checks, scans the
// automatic motions after every action and changes the turn.
#pragma once
#include <cstdint>

#include "draw2d/providers/map_sequence_states.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct TagMapState;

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
