// The battle scene object: casts the act's units into robot slots, runs its own step program for each act and
// queues the scene's drawables every frame.
#pragma once
#include <cstdint>

#include "battleanim/anim_object.h"
#include "battleanim/transform_node.h"

namespace Telmar {

class ObjScene : public LibObj::Object {
public:
    ObjScene() { kind = LibObj::ObjKind::Scene; }
    void SetUp(int sceneIndex);
    void BindToStage(int cameraMode);
    // `world` is the ObjWorld that owns the scene.
    void Start(void* world) override;
    void Update() override;
    void End() override;
    // Registers the scene's drawables in the sprite layer.
    void QueueDrawables();
    // Hands the face positions to the screen texts.
    void PlaceFacesForCaptions();
    // One frame of the scene's quote state.
    void AdvanceQuoteState();

    const TransformNode* parentNode = nullptr;
    int32_t sceneIndex = 0;
    int8_t cameraMode = -1;
};

}  // namespace Telmar
