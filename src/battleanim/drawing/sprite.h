// The drawables of the battle screen: the base every drawable shares and the sprite record. Their fields are the
// leading fields of AnimKeyValues, so an animation layer copies its interpolated values straight into its drawable.
#pragma once
#include <array>
#include <cstdint>

struct Quad2D;
struct TextureGroup;
struct TransformNode;
struct Vertex2D;

namespace LibGpu {

class Basis {
public:
    virtual ~Basis() = default;
    // Draws the drawable placed by its owner's node.
    virtual void Draw(const TransformNode& owner) = 0;

    // Sets the own z and makes the colour opaque white.
    void SetDepth(int16_t depth);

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
    // One quad through the path its flags choose: untextured or textured, one colour or a colour per vertex.
    void Draw(const TransformNode& owner) override;
    // Scale 1, no rotation, at the origin, draw type 1, white, no flags, texture set 0; the rectangles are kept.
    void Reset();

    // The four paths. The textured ones take their group from texture set `set` and draw nothing when the set has
    // no group at the sprite's group index.
    void DrawFlat(const TransformNode& owner);
    void DrawGradient(const TransformNode& owner);
    void DrawTextured(const TransformNode& owner, uint16_t set);
    void DrawTexturedGradient(const TransformNode& owner, uint16_t set);
    // The depth of this sprite's quad: the sprite layer's depth for its bucket plus its own offset.
    float ComputeDepth() const;
    // colour3 with blend bit 4, else colour2, times the owner's multipliers, in all four vertices.
    void SetFlatColour(Quad2D& quad, const TransformNode& owner) const;
    // Vertex i (in corner order) colour3 with blend bit 4 + i, else colour2, times the owner's multipliers.
    void SetVertexColours(Quad2D& quad, const TransformNode& owner) const;
    // Binds the texture (or the off-screen target) and gives the corners their coordinates.
    void SetTextureCoords(Quad2D& quad, TextureGroup* group, bool fan) const;
    // Four grey lines around the rectangle between the first and the last vertex, at the first vertex's depth.
    static void DrawQuadOutline(const Vertex2D* vertices);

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

private:
    TextureGroup* FindGroup(uint16_t set) const;
    void DrawQuad(const TransformNode& owner, TextureGroup* group, bool perVertex);
};

}  // namespace LibGpu
