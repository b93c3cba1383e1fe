// One layer of an animation clip and the identity a layer passes on to the layers and animations it starts.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/key_frames.h"
#include "battleanim/drawing/sprite.h"
#include "battleanim/scene/transform_node.h"

namespace Telmar {

namespace LibObj {
class Object;
}

// Bytes: 0 slot (robot position 0..2), 1 member, 2 block, 3 team, 4 is target, 5 resource kind of the last start
// event, 6 mute, 7 unused.
using LayerIdentity = std::array<uint8_t, 8>;

struct AnmLayer {
    TransformNode node;
    uint8_t kind8StartDone = 0;
    uint32_t condition = 0;  // 0 none, 1 only while the viewed side's background flag is set, 2 only while clear
    AnmLayer* parent = nullptr;
    LayerIdentity identity{};
    LibObj::Object* child = nullptr;  // the animation its events started, or the shadow of a shadow layer
    AnimTrackPlayer player;
    AnimKeyValues values;
    uint8_t waitCount = 0;
    LibGpu::Sprite sprite;  // what a sprite layer queues: its values of the frame
};

}  // namespace Telmar
