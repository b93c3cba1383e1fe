// A robot of the battle scene: one unit's model, loaded from the robot archive, standing or walking across the stage
// under its own node, with its ground shadow, and showing the values that unit layers of other animations copy into
// it. A state byte picks one of ten step functions each frame; the world and the scene set the state.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"
#include "battleanim/resources/battle_loaders.h"
#include "battleanim/scene/key_frames.h"
#include "battleanim/scene/transform_node.h"

namespace Telmar {

class ObjAnm;

// Robot states.
inline constexpr uint8_t kRobotStartLoad = 2;
inline constexpr uint8_t kRobotFinishLoad = 3;
inline constexpr uint8_t kRobotIdle = 6;
inline constexpr uint8_t kRobotMoving = 7;
inline constexpr uint8_t kRobotRelease = 8;
inline constexpr uint8_t kRobotStartStanding = 9;
inline constexpr int kRobotStates = 10;

// Speed per frame and braking distance of each of the 15 walk speeds.
struct RobotSpeed {
    int32_t speed;
    int32_t braking;
};
inline constexpr std::array<RobotSpeed, 15> kRobotSpeeds{{{2, 2},
                                                          {4, 6},
                                                          {6, 12},
                                                          {8, 20},
                                                          {10, 30},
                                                          {12, 42},
                                                          {14, 56},
                                                          {16, 72},
                                                          {18, 90},
                                                          {20, 110},
                                                          {22, 132},
                                                          {24, 156},
                                                          {26, 182},
                                                          {28, 210},
                                                          {30, 240}}};

// Where robots stand: x (entry 0 takes the robot's base x), y and z offsets, scale.
struct RobotPlace {
    float x;
    int16_t y;
    int16_t z;
    float scale;
};
inline constexpr std::array<RobotPlace, 6> kRobotPlaces{{{0.0f, 80, 0, 1.0f},
                                                         {128.0f, 80, 0, 1.0f},
                                                         {-64.0f, 64, -5, 0.95f},
                                                         {-96.0f, 96, 25, 1.05f},
                                                         {128.0f, 80, -5, 1.0f},
                                                         {-64.0f, 64, -10, 0.95f}}};

struct RobotMoveOptions {
    uint8_t startFast = 0;
    uint8_t keepSpeed = 0;
    uint8_t noTurnAnimation = 0;
    uint8_t speedIndex = 0;  // 0..14
    uint8_t moveRequested = 0;
    int8_t speedStep = 0;  // +1, 0 or -1
    uint8_t arriveAtOnce = 0;
    uint8_t noStopAnimation = 0;
};

class ObjRobot : public LibObj::Object {
public:
    ObjRobot() { kind = LibObj::ObjKind::Robot; }
    // Prepares the robot of slot `slot` (negative: none) of team `team` for a playback: state 0, no start data, no
    // unit; both layers take the team and slot.
    void Init(int team, int slot);
    // Binds the robot to the battle stage: it stands under the stage's base node, which takes `cameraMode`. The
    // base node is neither mirrored for the acting side nor moved by camera tracks.
    void BindToStage(int cameraMode);
    void Start(void* startData) override;
    void Update() override;
    void End() override;

    // The robot's current animation (null when none).
    ObjAnm* Animation() const;
    int Team() const { return animLayer.identity[3]; }
    int Slot() const { return animLayer.identity[0]; }

    TransformNode node;
    const TransformNode* stageNode = nullptr;  // the stage's base node the robot stands under
    int8_t cameraMode = -1;                    // -1 while not bound to the stage
    AnmLayer animLayer;                        // owns the current animation
    AnmLayer shadowLayer;                      // its identity goes to the shadow; its child is the shadow
    const void* unit = nullptr;
    BattleArchiveLoader loader;
    int32_t finishTimer = -1;  // frames of a running destruction, -1 when off
    int8_t presence = 0;       // negative when no robot stands here
    uint8_t alwaysMove = 0;
    uint8_t startOnLoad = 0;
    AnimKeyValues displayed;  // what unit layers copied into the robot this frame
    AnimKeyValues base;
    AnimKeyValues target;
    AnimKeyValues move;
    float baseX = 256.0f;
    float progress = 0.0f;
    float distance = 0.0f;
    RobotMoveOptions options;
    uint8_t packageFlag = 0;
    const int16_t* packageEntry = nullptr;  // null: entry -1
    uint8_t shakeCounter = 0;
    uint8_t shakeTotal = 0;
    uint8_t shakeRamp = 0;
    int16_t shadowWidth = 50;
    int16_t shadowHeight = 30;
};

using RobotStep = void (*)(ObjRobot& robot);

// Clears the unit, the shake counter and ramp; finish timer off.
void ResetRobotFrame(ObjRobot& robot);
// Places the base values (or, for the target form, the move target values) at entry `index` of the robot places;
// `sign` -1 mirrors the robot, the target form negating it once more when `flip` is set.
void PlaceRobot(ObjRobot& robot, int index, int sign);
void PlaceRobotTarget(ObjRobot& robot, int index, int sign, bool flip);
// The walk back home (entry 0) unless the robot only idles (no always-move flag, or no robot here).
void StartRobotMove(ObjRobot& robot, int sign);
void SetRobotMove(ObjRobot& robot, bool startFast, bool keepSpeed, bool noTurnAnimation, bool arriveAtOnce,
                  bool noStopAnimation);
// Starts the standing animation (sequence 1, endless) and takes a shadow; nothing when no animation object is free.
void StartRobotStanding(ObjRobot& robot);
// One frame of the walk, the node, the animation and the shadow; called by the battle scene.
void UpdateRobotFrame(ObjRobot& robot);
// The robot at (team, slot) of the current playback's world, or null.
ObjRobot* FindBattleRobot(int team, int slot);

}  // namespace Telmar
