/*
 * Draws a soft quad under a robot and fades it with the robot's state. Start reads width, height
 * and depth once, so they must be set before it; later changes to them do not reach the quad. Each
 * Update looks the robot up again by the identity's team and slot, works out an alpha, composes
 * the node under parentNode and queues the quad with the sprite layer.
 */
#include "battleanim/scene/shadow_object.h"

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/scene/robot_object.h"
#include "battleanim/drawing/sprite_layer.h"

namespace Telmar {
namespace {

constexpr uint8_t kShadowTexture = 18;
constexpr uint8_t kShadowBlend = 3;
constexpr uint16_t kCommonTextureSet = 11;
constexpr int kShadowFadeFrames = 5;
constexpr float kFinishFadeFrames = 30.0f;

// Size / 128 the way the shadow's quad takes it: the size x 32 as a signed 16-bit number, over 4096.
float ShadowScale(int16_t size) {
    // 50 gives 1600 / 4096 = 0.390625; a size of 1024 or more no longer fits the 16-bit product
    // and changes sign.
    return static_cast<float>(static_cast<int16_t>(size * 32)) * (1.0f / 4096.0f);
}

// A running destruction wins over a shake. This also counts the robot's finishTimer down, so it
// must run only once per frame.
float FadeFactor(ObjRobot& robot) {
    if (robot.finishTimer >= 0) {
        if (robot.finishTimer > 0) robot.finishTimer -= BattleFrameAdvance();
        return static_cast<float>(robot.finishTimer) / kFinishFadeFrames;
    }
    const int c = robot.shakeCounter;
    if (c == 0) return 1.0f;
    // With shakeTotal 20, counter 18 gives elapsed 2 and factor 0.6, the middle of the shake gives
    // 0, and counter 2 gives 0.6 again.
    const auto elapsed = static_cast<uint8_t>(robot.shakeTotal - c);
    if (elapsed <= kShadowFadeFrames) return static_cast<float>(kShadowFadeFrames - elapsed) * 0.2f;
    if (c <= kShadowFadeFrames) return static_cast<float>(kShadowFadeFrames - c) * 0.2f;
    return 0.0f;
}

}  // namespace

void ObjShadow::Start(void* owner) {
    sprite.scaleX = ShadowScale(width);
    sprite.scaleY = ShadowScale(height);
    sprite.rotation = 0.0f;
    sprite.x = sprite.y = 0;
    sprite.z = depth;
    sprite.drawType = 1;
    sprite.colour = {255, 255, 255, 255};
    sprite.flags = 0;
    sprite.rectA = {0, 0, 256, 256};
    sprite.rectB = {-256, -256, 256, 256};
    sprite.bytes4 = {kShadowBlend, 0, 0, kShadowTexture};
    sprite.flags2 = 0;
    sprite.colour2 = {255, 255, 255, 255};
    sprite.colour3 = {255, 255, 255, 255};
    sprite.extra = 0;
    sprite.textureSet = kCommonTextureSet;
    data = owner;
}

void ObjShadow::Update() {
    if (!ViewedBackgroundFlag()) return;
    ObjRobot* robot = FindBattleRobot(identity[3], identity[0]);
    if (robot == nullptr) return;
    const float f = FadeFactor(*robot);
    // Full strength is alpha 128, not 255; factor 0.6 gives 76. NodeFromValues below carries it
    // into the node's colour multipliers.
    sprite.colour[3] = static_cast<uint8_t>(static_cast<int>(f * 128.0f));
    AnimKeyValues values;
    values.scaleX = sprite.scaleX;
    values.scaleY = sprite.scaleY;
    values.rotation = sprite.rotation;
    values.x = sprite.x;
    values.y = sprite.y;
    values.z = sprite.z;
    values.colour = sprite.colour;
    NodeFromValues(node, values);
    ComposeNode(node, parentNode);
    GetSpriteLayer().AddSprite(node, sprite);
}

void ObjShadow::End() { data = nullptr; }

}  // namespace Telmar
