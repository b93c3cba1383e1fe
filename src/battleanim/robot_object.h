// A robot of the battle scene: one unit's model, placed and posed by its animations. The world holds three per team.
#pragma once
#include <cstdint>

#include "battleanim/anim_object.h"
#include "battleanim/transform_node.h"

namespace Telmar {

class ObjRobot : public LibObj::Object {
public:
    ObjRobot() { kind = LibObj::ObjKind::Robot; }
    // Prepares the robot of slot `slot` of team `team` for a playback.
    void Init(int team, int slot);
    // Binds the robot to the battle stage's camera in `cameraMode`.
    void BindToStage(int cameraMode);
    void Start(void* startData) override;
    void Update() override;
    void End() override;

    TransformNode node;
    int8_t team = 0;
    int8_t slot = 0;
    int8_t cameraMode = -1;  // -1 while not bound to the stage
};

}  // namespace Telmar
