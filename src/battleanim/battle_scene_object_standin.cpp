// Stand-in: the battle scene casts nobody, queues nothing and has no quotes; it is started from its start to its end.
#include "battleanim/battle_scene_object.h"

void Telmar::ObjScene::SetUp(int index) {
    sceneIndex = index;
    data = nullptr;
}

void Telmar::ObjScene::BindToStage(int mode) { cameraMode = static_cast<int8_t>(mode); }

void Telmar::ObjScene::Start(void* world) { data = world; }

void Telmar::ObjScene::Update() {}

void Telmar::ObjScene::End() { data = nullptr; }

void Telmar::ObjScene::QueueDrawables() {}

void Telmar::ObjScene::PlaceFacesForCaptions() {}

void Telmar::ObjScene::AdvanceQuoteState() {}
