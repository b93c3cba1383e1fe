// The ground shadow under a robot: one soft quad placed under its parent node. Free while its data word is null.
#pragma once
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"
#include "battleanim/drawing/sprite.h"
#include "battleanim/scene/transform_node.h"

namespace Telmar {

class ObjShadow : public LibObj::Object {
public:
    ObjShadow() { kind = LibObj::ObjKind::Shadow; }
    // `owner` is the robot or the animation layer object that takes the shadow.
    void Start(void* owner) override;
    void Update() override;
    void End() override;

    TransformNode node;
    LibGpu::Sprite sprite;
    const TransformNode* parentNode = nullptr;
    LayerIdentity identity{};
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
};

}  // namespace Telmar
