// The phase start and the per-squad map effect sequences: every squad runs a small step machine of its own (the map
// effect step of its map state, 0 idle), stepped once a frame by the map loop. It moves the squad along its route or
// point list, plays warps, layer changes, appearances, removals and shots down, shakes the squad and fades the
// end-of-action and combo marks above it. The map sequence and the windows start a step and wait for it to be 0.
#pragma once
#include <cstdint>

struct TagMapState;
struct RobotGroupRecord;
namespace rask::mt {
class TagDun;
}

// Steps started from outside the step machine.
inline constexpr int32_t kMapEffectRouteMove = 2;
inline constexpr int32_t kMapEffectPointWalk = 3;
inline constexpr int32_t kMapEffectPointWalkOffset = 4;
inline constexpr int32_t kMapEffectWarp = 5;
inline constexpr int32_t kMapEffectRemoval = 11;
inline constexpr int32_t kMapEffectRemovalB = 14;
inline constexpr int32_t kMapEffectShotDown = 16;
inline constexpr int32_t kMapEffectShotDownB = 19;
inline constexpr int32_t kMapEffectAppearance = 21;
inline constexpr int32_t kMapEffectShake = 48;
inline constexpr int32_t kMapEffectShakeB = 49;
inline constexpr int32_t kMapEffectActionEndMark = 50;
inline constexpr int32_t kMapEffectComboMark = 52;
inline constexpr int32_t kMapEffectInstantMove = 54;

// The steps that play the squad's movement job (its route or point list). A save image holds no job, so a loaded
// squad never resumes one of them.
constexpr bool IsMovingMapEffectStep(int32_t step) {
    return step == kMapEffectRouteMove || step == kMapEffectPointWalk || step == kMapEffectPointWalkOffset;
}

// StartUnitMoveEx's kinds and flags.
inline constexpr int32_t kUnitMoveRoute = 0;
inline constexpr int32_t kUnitMoveWarp = 2;
inline constexpr int32_t kUnitMoveWarpSlow = 3;
inline constexpr uint32_t kUnitMoveCameraFollows = 0x1;
inline constexpr uint32_t kUnitMoveTurboSkip = 0x2;
inline constexpr uint32_t kUnitMoveRouteKeepsFacing = 0x4;
inline constexpr uint32_t kUnitMoveKeepFacing = 0x8;

// The phase start of a side (0 player, 1 friendly, 2 enemy): every squad gets one action, then the squads of the
// side's groups (for sides 1 and 2 only the computer-controlled ones) get their action count.
void PhaseStart(int32_t side);
// One frame of the map effect sequence of every squad whose slot-0 unit has a robot.
void UpdateUnitMapEffects();
// One step of a squad's sequence, with the group record of its shown unit (may be null).
void UnitMapEffectStep(rask::mt::TagDun* tag, TagMapState& state, RobotGroupRecord* groupRecord);
void SetMapEffectStep(rask::mt::TagDun* tag, int32_t step);
// 0 for null.
int32_t GetMapEffectStep(const rask::mt::TagDun* tag);
// The squads of the all-tags list whose step is not 0.
int32_t CountUnitsInMapEffect();

// Moves the squad to the cell: warpKind 0 or 1 along a route, 2 a warp, 3 the slow warp; turboSkip lets the held
// "Enemy_Move_Turbo" put it there at once; keepFacing keeps its facing along the route.
void StartUnitMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t cameraFollows,
                   int32_t turboSkip, int32_t warpKind, int32_t keepFacing);
// The same with a move kind (kUnitMove...) and flags (kUnitMove... bits).
void StartUnitMoveEx(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t kind, uint32_t flags);
// The squad's map state of the last move started.
TagMapState* GetLastMovedMapState();
// Releases the squad's route.
void ReleaseTagRoute(rask::mt::TagDun* tag);

// Draws the end-of-action or combo mark of steps 51 and 53 above the squad (nothing in other steps).
void DrawActionEndMark(const TagMapState& state);

// The shared values of the sequence (warp variant, instant-move countdown, last moved squad, mark fade) back to
// their start.
void ResetMapEffects();
