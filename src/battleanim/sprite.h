// The drawables of the battle screen: the base every drawable shares and the sprite record. Their fields are the
// leading fields of AnimKeyValues, so an animation layer copies its interpolated values straight into its drawable.
#pragma once
#include <array>
#include <cstdint>

struct TransformNode;

namespace LibGpu {

class Basis {
public:
    virtual ~Basis() = default;
    // Draws the drawable placed by its owner's node.
    virtual void Draw(const TransformNode& owner) = 0;

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;  // radians
    uint32_t carried = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int16_t drawType = 1;  // 1 sprite, 2 background zone, 4 face, 6 blur, 7 render-target switch, 8 movie
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
    uint32_t flags = 0;
};

class Sprite : public Basis {
public:
    void Draw(const TransformNode& owner) override;
    // Scale 1, no rotation, at the origin, draw type 1, white, no flags, texture set 0; the rectangles are kept.
    void Reset();

    std::array<uint16_t, 4> rectA{};  // source rectangle
    std::array<int16_t, 4> rectB{};   // quad corners in the owner's units
    std::array<uint8_t, 4> bytes4{};  // blend byte, shader preset, group index, texture index or target number
    uint32_t flags2 = 0;
    std::array<uint8_t, 4> colour2{255, 255, 255, 255};
    std::array<uint8_t, 4> colour3{255, 255, 255, 255};
    std::array<float, 4> params{};
    int16_t extra = 0;  // depth offset in 1/256
    uint16_t textureSet = 0;
    uint16_t depthBucket = 0;
};

}  // namespace LibGpu
