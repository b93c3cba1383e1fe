/*
 * Loads a battle robot's archive, places the robot on its team's side, walks it to a target and
 * keeps its animation and shadow with it. Update runs the step of the current state, while
 * UpdateRobotFrame does the movement and updates the node, animation and shadow. The base is the
 * resting place and the start of a walk, the target is its end, and move holds the placement last
 * put into the node. A walk needs a target, a request in the options and the moving state; on
 * arrival the target becomes the base.
 */
#include "battleanim/scene/robot_object.h"

#include <algorithm>
#include <cmath>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_pool_services.h"
#include "battleanim/resources/battle_pools.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/scene/shadow_object.h"
#include "battleanim/drawing/sprite_layer.h"

namespace Telmar {
namespace {

constexpr const char* kRobotArchive = "DATA\\BTLC\\RB00.cpk";
constexpr const char* kRobotTextures = "DATA\\BTLC\\RB00_PC.cpk";
constexpr uint8_t kStandingSequence = 1;
constexpr float kLongMove = 240.0f;
constexpr float kArrived = 0.01f;

int TeamSign(int team) { return team == 1 ? -1 : 1; }

void EndAnimationAndShadow(ObjRobot& robot) {
    if (robot.animLayer.child != nullptr) robot.animLayer.child->End();
    robot.animLayer.child = nullptr;
    if (robot.shadowLayer.child != nullptr) robot.shadowLayer.child->End();
    robot.shadowLayer.child = nullptr;
}

// Starts sequence `sequence` of the robot's own animation set, endless, under the robot's node. False when no
// animation object is free.
bool StartRobotAnimation(ObjRobot& robot, uint8_t sequence, uint8_t mute) {
    // The layer's child is overwritten below, so a running animation has to be ended first, as
    // StepWalk does.
    BtlSystem& system = GetBtlSystem();
    ObjAnm* animation = FindFreeObjAnm(system);
    if (animation == nullptr) return false;
    animation->resourceKind = static_cast<uint8_t>(robot.Team());
    animation->resourceIndex = static_cast<uint8_t>(robot.Slot());
    animation->sequenceNumber = sequence;
    animation->mute = mute;
    animation->skipFrames = 0;
    animation->playCount = 255;
    animation->layerPool = &system.layerList;
    robot.animLayer.identity[5] = static_cast<uint8_t>(robot.Team());
    animation->Start(&robot);
    // Start can leave the object free. It is then not attached although the result is true, so
    // true does not promise that Animation() is non-null.
    if (animation->IsFree()) {
        animation->data = nullptr;
        return true;
    }
    AttachClip(*animation, &robot.animLayer, &robot.node);
    robot.animLayer.child = animation;
    return true;
}

// Place 0 takes its x from the robot's own baseX, the others from the table. With baseX 256 and
// sign -1, x becomes -256 and scaleX turns negative, so the robot is mirrored along with its
// position.
void PlaceValues(const ObjRobot& robot, AnimKeyValues& values, int index, int sign) {
    const RobotPlace& place = kRobotPlaces[static_cast<std::size_t>(std::clamp(index, 0, 5))];
    // The additions and multiplications below rely on this reset; without it, repeated placing
    // would accumulate.
    ResetKeyValues(values);
    const float x = index == 0 ? robot.baseX : place.x;
    values.y = static_cast<int16_t>(values.y + place.y);
    values.z = static_cast<int16_t>(values.z + place.z);
    values.scaleX *= place.scale;
    values.scaleY *= place.scale;
    values.x = static_cast<int16_t>(static_cast<int>(x) * sign);
    values.scaleX *= static_cast<float>(sign);
}

void StartLoad(ObjRobot& robot) {
    const int32_t entry = robot.packageEntry != nullptr ? *robot.packageEntry : -1;
    // Without a package entry, -1 is passed. The last number is team times 3 plus slot, so team 1,
    // slot 2 gives 5.
    LoadBattleArchive(robot.loader, kRobotArchive, kRobotTextures, entry,
                      static_cast<uint8_t>(robot.Team() * 3 + robot.Slot()));
    robot.state = kRobotFinishLoad;
}

void FinishLoad(ObjRobot& robot) {
    // Tried again at each Update until both polls return false; the textures are not polled while
    // the archive poll still returns true.
    if (PollBattleArchive(robot.loader) || PollBattleTextures(robot.loader)) return;
    const BattleArchiveLoader& loader = robot.loader;
    // Byte 3 tells whether the header's sizes are used. Byte 7 counts in units of 8, so 32 gives
    // 256, the same as the default.
    if (PackageHeaderByte(loader, 3) != 0) {
        robot.shadowWidth = PackageHeaderByte(loader, 4);
        robot.shadowHeight = PackageHeaderByte(loader, 5);
        robot.baseX = static_cast<float>(PackageHeaderByte(loader, 7) * 8);
        robot.packageFlag = PackageHeaderByte(loader, 6) & 1;
    } else {
        robot.shadowWidth = 50;
        robot.shadowHeight = 30;
        robot.baseX = 256.0f;
        robot.packageFlag = 0;
    }
    if ((PackageHeaderByte(loader, 0) & 1) != 0 && !loader.sets[0].empty()) {
        AnimResourceTable& table = GetSpriteLayer().resources;
        // Same formula as in StartLoad; the two have to change together.
        const auto bank = static_cast<uint8_t>(robot.Team() * 3 + robot.Slot());
        MapAnimResource(table, robot.Team(), robot.Slot(), RegisterAnimResource(table, loader.sets[0], bank));
    }
    // Has to follow the header values, because place 0 uses baseX.
    PlaceValues(robot, robot.base, 0, TeamSign(robot.Team()));
    robot.move = robot.base;
    if (robot.startOnLoad != 0) StartRobotStanding(robot);
    robot.state = kRobotIdle;
}

void Nothing(ObjRobot&) {}

// UpdateRobotFrame does nothing without an animation, so the walk could never arrive; going idle
// ends it.
void Moving(ObjRobot& robot) {
    if (robot.Animation() == nullptr) robot.state = kRobotIdle;
}

// The loaded archive and its registered set stay until ObjRobot::End.
void Release(ObjRobot& robot) {
    EndAnimationAndShadow(robot);
    robot.state = 0;
}

void StartStanding(ObjRobot& robot) {
    if (robot.Animation() == nullptr) StartRobotStanding(robot);
    robot.state = kRobotIdle;
}

// Indexed by state number, so the order matters: 2 starts loading, 3 finishes it, 7 moves, 8
// releases and 9 starts standing.
constexpr std::array<RobotStep, kRobotStates> kRobotSteps{&Nothing, &Nothing, &StartLoad, &FinishLoad, &Nothing,
                                                          &Nothing, &Nothing, &Moving,    &Release,    &StartStanding};

// One frame of the walk; the walk sequence it chose this frame, or -1.
int StepWalk(ObjRobot& robot) {
    RobotMoveOptions& o = robot.options;
    int walk = -1;
    // A request is consumed once; later frames only add progress along the distance measured here,
    // which ignores z.
    if (o.moveRequested != 0) {
        const float dx = static_cast<float>(robot.target.x - robot.base.x);
        const float dy = static_cast<float>(robot.target.y - robot.base.y);
        robot.progress = 0.0f;
        robot.distance = std::sqrt(dx * dx + dy * dy);
        o.speedIndex = o.startFast != 0 ? 14 : 0;
        o.speedStep = 1;
        o.moveRequested = 0;
        // The sequence depends on whether dx has the sign of scaleX: dx = 300 with a negative
        // scaleX gives 2. Moves of 240 units or less keep the current animation.
        if (robot.distance > kLongMove && o.noTurnAnimation == 0) walk = dx * robot.base.scaleX >= 0.0f ? 4 : 2;
    }
    const int advance = BattleFrameAdvance();
    if (advance != 0) robot.progress += static_cast<float>(kRobotSpeeds[o.speedIndex].speed);
    const float remaining = robot.distance - robot.progress;
    if (o.arriveAtOnce == 0 && remaining >= kArrived) {
        // Entered once per move, since speedStep leaves 1 here. The speed index then falls by one
        // per advancing frame, or stays where it is with keepSpeed.
        if (o.speedStep == 1 && remaining < static_cast<float>(kRobotSpeeds[o.speedIndex].braking)) {
            o.speedStep = o.keepSpeed != 0 ? 0 : -1;
            if (o.noStopAnimation == 0) {
                const ObjAnm* animation = robot.Animation();
                // A sequence chosen this frame is not playing yet, so it takes precedence over the
                // running one.
                const int current = walk >= 0 ? walk : animation != nullptr ? animation->sequenceNumber : -1;
                if (current == 2) walk = 3;
                else if (current == 4) walk = 5;
            }
        }
        ObjAnm* animation = robot.Animation();
        if (walk >= 0 && (animation == nullptr || walk != animation->sequenceNumber)) {
            if (animation != nullptr) animation->End();
            robot.animLayer.child = nullptr;
            StartRobotAnimation(robot, static_cast<uint8_t>(walk), 1);
        }
    } else {
        // Arrival takes the target itself, so an overshoot of the last step is not shown, and the
        // idle state makes UpdateRobotFrame use the new base in the same frame.
        robot.progress = robot.distance;
        robot.state = kRobotIdle;
        robot.base = robot.target;
    }
    if (advance != 0) o.speedIndex = static_cast<uint8_t>(std::clamp(o.speedIndex + o.speedStep, 0, 14));
    return walk;
}

int16_t LerpMove(int16_t from, int16_t to, float f) {
    return static_cast<int16_t>(static_cast<int>(static_cast<float>(to - from) * f + static_cast<float>(from)));
}

}  // namespace

ObjAnm* ObjRobot::Animation() const { return static_cast<ObjAnm*>(animLayer.child); }

void ObjRobot::Init(int team, int slot) {
    state = 0;
    data = nullptr;
    for (AnmLayer* layer : {&animLayer, &shadowLayer}) {
        layer->identity[3] = static_cast<uint8_t>(team);
        // A negative slot leaves the slot byte as it was.
        if (slot >= 0) layer->identity[0] = static_cast<uint8_t>(slot);
    }
    unit = nullptr;
    cameraMode = -1;
}

void ObjRobot::BindToStage(int mode) {
    cameraMode = static_cast<int8_t>(mode);
    BattleStage& stage = GetBtlSystem().stage;
    // The stage keeps the low two bits, so mode 5 becomes 1 there while the robot keeps 5.
    stage.cameraMode = static_cast<uint8_t>(mode & 3);
    stageNode = &stage.base;
}

// Forgets the children without ending them. It also clears packageEntry, so an entry has to be set
// between Start and the StartLoad step.
void ObjRobot::Start(void* startData) {
    data = startData;
    animLayer.parent = nullptr;
    animLayer.child = nullptr;
    shadowLayer.parent = nullptr;
    shadowLayer.child = nullptr;
    packageEntry = nullptr;
    finishTimer = -1;
}

void ObjRobot::Update() {
    if (state < kRobotStates) kRobotSteps[state](*this);
}

void ObjRobot::End() {
    EndAnimationAndShadow(*this);
    // The registered set lies in the loader's bytes: it is unmapped before they are freed.
    if (loader.data != nullptr) ReleaseAnimResource(GetSpriteLayer().resources, Team(), Slot());
    ResetLoader(loader);
    data = nullptr;
}

void ResetRobotFrame(ObjRobot& robot) {
    robot.unit = nullptr;
    robot.shakeCounter = 0;
    robot.shakeRamp = 0;
    robot.finishTimer = -1;
}

// The node follows at the next UpdateRobotFrame. During a walk this shifts the starting point
// without measuring the distance again.
void PlaceRobot(ObjRobot& robot, int index, int sign) { PlaceValues(robot, robot.base, index, sign); }

void PlaceRobotTarget(ObjRobot& robot, int index, int sign, bool flip) {
    PlaceValues(robot, robot.target, index, flip ? -sign : sign);
}

// A robot whose presence is 0 or more stays put unless alwaysMove is set.
void StartRobotMove(ObjRobot& robot, int sign) {
    if (robot.alwaysMove == 0 && robot.presence >= 0) {
        robot.state = kRobotIdle;
        return;
    }
    PlaceRobotTarget(robot, 0, sign, false);
    robot.options = RobotMoveOptions{};
    robot.options.keepSpeed = 1;
    robot.options.noStopAnimation = 1;
    robot.options.moveRequested = 1;
    robot.state = kRobotMoving;
}

// Sets neither target nor state: StepWalk takes up the request only once the robot is in the
// moving state.
void SetRobotMove(ObjRobot& robot, bool startFast, bool keepSpeed, bool noTurnAnimation, bool arriveAtOnce,
                  bool noStopAnimation) {
    robot.options.startFast = startFast ? 1 : 0;
    robot.options.keepSpeed = keepSpeed ? 1 : 0;
    robot.options.noTurnAnimation = noTurnAnimation ? 1 : 0;
    robot.options.arriveAtOnce = arriveAtOnce ? 1 : 0;
    robot.options.noStopAnimation = noStopAnimation ? 1 : 0;
    robot.options.moveRequested = 1;
}

void StartRobotStanding(ObjRobot& robot) {
    if (!StartRobotAnimation(robot, kStandingSequence, 0)) return;
    ObjShadow* shadow = FindFreeShadow(GetBtlSystem());
    if (shadow == nullptr) return;
    // Stored sizes are doubled: the defaults 50 and 30 give a shadow of 100 by 60.
    shadow->width = static_cast<int16_t>(robot.shadowWidth * 2);
    shadow->height = static_cast<int16_t>(robot.shadowHeight * 2);
    shadow->depth = -32;
    shadow->Start(&robot);
    shadow->parentNode = &robot.node;
    shadow->identity = robot.shadowLayer.identity;
    robot.shadowLayer.child = shadow;
}

void UpdateRobotFrame(ObjRobot& robot) {
    if (robot.Animation() == nullptr || robot.state == kRobotRelease) return;
    if (robot.state == kRobotMoving) StepWalk(robot);
    // Tested again because StepWalk may just have arrived and gone idle.
    if (robot.state == kRobotMoving) {
        const float f = robot.distance > 0.0f ? robot.progress / robot.distance : 1.0f;
        robot.move.x = LerpMove(robot.base.x, robot.target.x, f);
        robot.move.y = LerpMove(robot.base.y, robot.target.y, f);
        robot.move.z = LerpMove(robot.base.z, robot.target.z, f);
        robot.move.scaleX = (robot.target.scaleX - robot.base.scaleX) * f + robot.base.scaleX;
        robot.move.scaleY = (robot.target.scaleY - robot.base.scaleY) * f + robot.base.scaleY;
        NodeFromValues(robot.node, robot.move);
    } else {
        NodeFromValues(robot.node, robot.base);
        robot.move = robot.base;
    }
    // Composed before the updates below, because the animation and the shadow both hang under this
    // node.
    ComposeNode(robot.node, robot.stageNode);
    // Fetched again, since StepWalk may have replaced the animation or failed to start a new one.
    if (ObjAnm* animation = robot.Animation()) {
        animation->Update();
        if (animation->status == 2) {
            animation->End();
            robot.animLayer.child = nullptr;
        }
    }
    if (robot.shadowLayer.child != nullptr) robot.shadowLayer.child->Update();
}

ObjRobot* FindBattleRobot(int team, int slot) {
    ObjWorld* world = GetBattleWorld();
    // Callers have to expect null, both without a battle world and for a team or slot out of
    // range.
    if (world == nullptr || team < 0 || team > 1 || slot < 0 || slot >= kTeamSlots) return nullptr;
    return &world->teams[static_cast<std::size_t>(team)].slots[static_cast<std::size_t>(slot)].robot;
}

}  // namespace Telmar

// The walk's speed table is a constant (kRobotSpeeds): a new battle finds it as the last one left it.
void ResetRobotMoveTable() {}
