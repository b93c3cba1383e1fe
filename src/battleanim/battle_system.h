// The one static block of battle animation that lives for the whole process: the object pools and the sprite and
// layer records the animation layer objects use, with their free lists, and the act entries.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/anim_layer.h"
#include "battleanim/battle_act.h"
#include "battleanim/anim_layer_object.h"
#include "battleanim/pool_list.h"
#include "battleanim/shadow_object.h"
#include "battleanim/sprite.h"

inline constexpr uint32_t kShadowPoolSize = 9;
inline constexpr uint32_t kObjAnmPoolSize = 32;

struct BtlSystem {
    std::array<Telmar::ObjShadow, kShadowPoolSize> shadows;
    std::array<Telmar::ObjAnm, kObjAnmPoolSize> anims;
    std::array<LibGpu::Sprite, kBattlePoolSize> sprites;
    std::array<Telmar::AnmLayer, kBattlePoolSize> layers;
    PoolList<LibGpu::Sprite> spriteList;
    PoolList<Telmar::AnmLayer> layerList;
    BtlActList actList;
    uint8_t presentationFrozen = 0;
};

BtlSystem& GetBtlSystem();
