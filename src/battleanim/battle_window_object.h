// The battle window object: the face panel, the button icons and the cut-in banner layer over the battle scene.
#pragma once
#include <cstdint>

#include "battleanim/anim_object.h"
#include "battleanim/transform_node.h"

namespace Telmar {

class ObjWindow : public LibObj::Object {
public:
    ObjWindow() { kind = LibObj::ObjKind::Window; }
    // Once per playback, before the world starts; `world` is the ObjWorld that owns the window.
    void SetUp(void* world);
    void Start(void* world) override;
    void Update() override;
    void End() override;
    // Clears the speaker caption's texts.
    void ClearSpeakerCaption();

    const TransformNode* parentNode = nullptr;
};

}  // namespace Telmar
