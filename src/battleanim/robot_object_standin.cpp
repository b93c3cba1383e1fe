// Stand-in: no robot models or poses exist yet. A robot keeps its team and slot, is bound to the stage and counts as
// started from its start to its end; its update does nothing.
#include "battleanim/robot_object.h"

void Telmar::ObjRobot::Init(int teamIndex, int slotIndex) {
    team = static_cast<int8_t>(teamIndex);
    slot = static_cast<int8_t>(slotIndex);
    cameraMode = -1;
    state = 0;
    data = nullptr;
}

void Telmar::ObjRobot::BindToStage(int mode) { cameraMode = static_cast<int8_t>(mode); }

void Telmar::ObjRobot::Start(void* startData) { data = startData; }

void Telmar::ObjRobot::Update() {}

void Telmar::ObjRobot::End() { data = nullptr; }
