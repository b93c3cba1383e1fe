// The one static block of battle animation that lives for the whole process: the object pools and the sprite and
// layer records the animation layer objects use, with their free lists, the playback flags, the default transform
// nodes, the act entries and the sides of the playback.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/playback/battle_act.h"
#include "battleanim/scene/battle_stage.h"
#include "battleanim/scene/default_nodes.h"
#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/playback/playback_flags.h"
#include "battleanim/resources/pool_list.h"
#include "battleanim/scene/shadow_object.h"
#include "battleanim/drawing/sprite.h"

inline constexpr uint32_t kShadowPoolSize = 9;
inline constexpr uint32_t kObjAnmPoolSize = 32;
inline constexpr uint32_t kRobotModelSlots = 3;

// Which unit of which team a robot model slot was loaded for; -1 and -1 while the slot is unowned.
struct RobotModelSlotOwner {
    int32_t unit = -1;
    int32_t team = -1;
};

struct BtlSystem {
    std::array<Telmar::ObjShadow, kShadowPoolSize> shadows;
    std::array<Telmar::ObjAnm, kObjAnmPoolSize> anims;
    std::array<LibGpu::Sprite, kBattlePoolSize> sprites;
    std::array<Telmar::AnmLayer, kBattlePoolSize> layers;
    PoolList<LibGpu::Sprite> spriteList;
    PoolList<Telmar::AnmLayer> layerList;
    PlaybackFlags flags;
    DefaultNodes defaultNodes;
    BtlActList actList;
    BattleStage stage;
    // The sides of the playback (0 or 1 each).
    uint8_t previousSide = 0;
    uint8_t currentSide = 0;
    uint8_t attackerSide = 0;
    uint8_t defenderSide = 0;
    uint8_t targetView = 0;      // 1 while the view is turned to the defenders
    uint8_t backgroundCode = 0;  // 0..3
    uint8_t presentationFrozen = 0;
    std::array<RobotModelSlotOwner, kRobotModelSlots> modelSlotOwners{};
    uint8_t resourceSide = 0;  // whose animation resources the layers read
    uint8_t viewedSide = 0;    // the side whose background the camera shows (stage event 8)
};

BtlSystem& GetBtlSystem();
// The scene camera's base node: what the stage's nodes and the hit nodes start from each frame.
inline const TransformNode& SceneCameraBase() { return GetBtlSystem().defaultNodes.identity; }
