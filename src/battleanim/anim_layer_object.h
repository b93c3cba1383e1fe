// The animation layer object: plays one animation set of a loaded resource as a list of layers taken from the
// layer pool. It is free while it holds no resource.
#pragma once
#include <cstdint>

#include "battleanim/anim_layer.h"
#include "battleanim/anim_object.h"

struct AnimResource;

namespace Telmar {

class ObjAnm : public LibObj::Container<AnmLayer> {
public:
    ObjAnm() { kind = LibObj::ObjKind::Anm; }
    void Start(void* startData) override;
    void Update() override;
    void End() override;

    bool IsFree() const { return resource == nullptr; }

    const TransformNode* parentTransform = nullptr;
    uint8_t resourceKind = 0;
    uint8_t resourceIndex = 0;
    uint8_t textureSet = 0;
    const AnimResource* resource = nullptr;
    const uint8_t* clip = nullptr;
    uint16_t time = 0;
    const uint8_t* sequenceEntry = nullptr;
    const uint8_t* clipRef = nullptr;
    uint8_t sequenceNumber = 0;
    uint8_t clipRefPosition = 0;
    uint8_t remainingPlays = 0;
    uint8_t clipNumber = 0;
    uint8_t mute = 0;
    uint8_t skipFrames = 0;
    int32_t status = 0;  // 0 playing, 1 the sequence reached its end and goes on, 2 ended
    uint8_t playCount = 0;
    AnimTrackPlayer player;
};

}  // namespace Telmar
