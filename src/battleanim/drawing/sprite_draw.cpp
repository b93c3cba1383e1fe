// The sprite's four draw paths: untextured or textured, with one colour or a colour per vertex. Each is one quad
// whose corners the owner's world matrix places in the 1920 x 1080 screen, at the depth the sprite layer gives its
// bucket, submitted through the 2D layer.
#include <array>
#include <cstring>

#include "battleanim/drawing/sprite.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/drawing/texture_banks.h"
#include "battleanim/scene/transform_node.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

namespace {

constexpr uint32_t kAlwaysPass = 0x80;
constexpr uint32_t kUntextured = 0x4000;
constexpr uint32_t kVertexColours = 0x8000;
constexpr uint32_t kFanOrder = 0x10000;
constexpr uint32_t kOffScreenSource = 0x400000;
constexpr uint32_t kOutline = 0x40000000;
// The blend byte is shared: its low four bits pick the blend preset, its high four choose between
// colour2 and colour3.
constexpr uint8_t kBlendWholeQuadColour3 = 0x10;
constexpr int kCompareGreaterOrEqual = 5;
constexpr int kCompareAlways = 6;
constexpr int kCullOffWithBias = 0;
// The design space an off-screen source rectangle is given in.
constexpr float kSourceWidth = 640.0f;
constexpr float kSourceHeight = 360.0f;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr uint8_t kOutlineGrey = 96;

// The quad's corners as indexes into (x0, y0, x1, y1): strip order, or fan order around the other diagonal.
using CornerOrder = std::array<std::array<size_t, 2>, 4>;
// Strip order splits the quad along the (x1, y0)-(x0, y1) diagonal, fan order along (x0, y0)-(x1,
// y1). That changes how four different vertex colours blend across it.
constexpr CornerOrder kStripCorners{{{0, 1}, {2, 1}, {0, 3}, {2, 3}}};
constexpr CornerOrder kFanCorners{{{0, 1}, {2, 1}, {2, 3}, {0, 3}}};

// Packs by memory order, so r is the first byte of the vertex colour whatever the machine's byte
// order.
uint32_t PackBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const std::array<uint8_t, 4> bytes{r, g, b, a};
    uint32_t packed = 0;
    std::memcpy(&packed, bytes.data(), sizeof packed);
    return packed;
}

// Rounds down: 255 at 0.5 gives 127. The product must stay within 0 to 255, because converting a
// float outside the byte's range is undefined.
uint8_t ScaleChannel(uint8_t channel, float multiplier) {
    return static_cast<uint8_t>(static_cast<float>(channel) * multiplier);
}

}  // namespace

// The untextured bit is tested first, so such a sprite needs no texture set and its group index is
// never looked up.
void LibGpu::Sprite::Draw(const TransformNode& owner) {
    const bool perVertex = (flags2 & kVertexColours) != 0;
    if ((flags2 & kUntextured) != 0) {
        SetGLibFragmentFlagB(0);
        SetGLibFragmentFlagA(0);
        if (perVertex) DrawGradient(owner);
        else DrawFlat(owner);
        return;
    }
    SetGLibFragmentFlagB(1);
    if (perVertex) DrawTexturedGradient(owner, textureSet);
    else DrawTextured(owner, textureSet);
}

void LibGpu::Sprite::DrawFlat(const TransformNode& owner) { DrawQuad(owner, nullptr, false); }

void LibGpu::Sprite::DrawGradient(const TransformNode& owner) { DrawQuad(owner, nullptr, true); }

// The group is looked up even for a sprite that reads an off-screen target, so that sprite too
// needs a valid set and group index to be drawn.
void LibGpu::Sprite::DrawTextured(const TransformNode& owner, uint16_t set) {
    if (TextureGroup* group = FindGroup(set); group != nullptr) DrawQuad(owner, group, false);
}

void LibGpu::Sprite::DrawTexturedGradient(const TransformNode& owner, uint16_t set) {
    if (TextureGroup* group = FindGroup(set); group != nullptr) DrawQuad(owner, group, true);
}

// Valid group indexes run from 0 to count - 1; an absent set, a set without groups or an index
// beyond them gives null, which the textured paths take as nothing to draw.
TextureGroup* LibGpu::Sprite::FindGroup(uint16_t set) const {
    const BattleTextureSet* bank = GetTextureBank(set);
    if (bank == nullptr || bank->groups == nullptr || bytes4[2] >= bank->count) return nullptr;
    return &bank->groups[bytes4[2]];
}

// Call this once per quad: NextDepth moves the layer's running depth on each time. Bucket 128
// starts at -0.5, and an extra of 64 adds 0.25 for -0.25. The offset goes into this result only,
// not into the running depth.
float LibGpu::Sprite::ComputeDepth() const {
    float depth = GetSpriteLayer().NextDepth(depthBucket);
    if (extra != 0) depth += static_cast<float>(extra) / 256.0f;
    return depth;
}

void LibGpu::Sprite::SetFlatColour(Quad2D& quad, const TransformNode& owner) const {
    const auto& c = (bytes4[0] & kBlendWholeQuadColour3) != 0 ? colour3 : colour2;
    const auto& m = owner.c;
    quad.SetColorF(c[0] / 255.0f * m[0], c[1] / 255.0f * m[1], c[2] / 255.0f * m[2], c[3] / 255.0f * m[3]);
}

// With a blend byte of 0x91, bits 4 and 7 are set: vertices 0 and 3 take colour3, 1 and 2 take
// colour2, and the blend preset is 1.
void LibGpu::Sprite::SetVertexColours(Quad2D& quad, const TransformNode& owner) const {
    const auto& m = owner.c;
    for (uint32_t i = 0; i < 4; ++i) {
        const auto& c = (bytes4[0] & (0x10u << i)) != 0 ? colour3 : colour2;
        quad.vertices[i].color = PackBytes(ScaleChannel(c[0], m[0]), ScaleChannel(c[1], m[1]),
                                           ScaleChannel(c[2], m[2]), ScaleChannel(c[3], m[3]));
    }
}

// Must be given the same fan choice as the positions in DrawQuad, or the picture's corners land on
// the wrong vertices. The group is used only when the source is not an off-screen target.
void LibGpu::Sprite::SetTextureCoords(Quad2D& quad, TextureGroup* group, bool fan) const {
    const bool offScreen = (flags2 & kOffScreenSource) != 0;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    float width = 1.0f, height = 1.0f;
    if (offScreen) {
        GetGLib()->BindOffScreenTexture(bytes4[3], 1);
        GetViewportUvRect(bytes4[3], left, top, right, bottom);
    } else {
        int32_t w = 1, h = 1;
        TextureGroup::GetSize(group, bytes4[3], w, h);
        SetTexture2D(group, bytes4[3]);
        width = static_cast<float>(w);
        height = static_cast<float>(h);
    }
    const CornerOrder& order = fan ? kFanCorners : kStripCorners;
    for (size_t i = 0; i < 4; ++i) {
        const float sx = static_cast<float>(rectA[order[i][0]]);
        const float sy = static_cast<float>(rectA[order[i][1]]);
        // An off-screen source is scaled into the target's viewport part of its texture: sx 320 of
        // 640 lands halfway between left and right. Otherwise rectA is in texels and is divided by
        // the texture size.
        quad.vertices[i].u = offScreen ? left + (right - left) * sx / kSourceWidth : sx / width;
        quad.vertices[i].v = offScreen ? top + (bottom - top) * sy / kSourceHeight : sy / height;
    }
}

void LibGpu::Sprite::DrawQuadOutline(const Vertex2D* v) {
    const float x0 = v[0].x, y0 = v[0].y, x1 = v[3].x, y1 = v[3].y;
    const std::array<std::array<float, 4>, 4> edges{{{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}}};
    for (const auto& e : edges)
        DrawLine2D(e[0], e[1], e[2], e[3], kOutlineGrey, kOutlineGrey, kOutlineGrey, 255, 0, 0, 0, 0, -1, v[0].z);
}

// All four paths end here, and a null group means untextured. Fan order counts only with vertex
// colours; with one colour for the whole quad the choice of diagonal makes no difference.
void LibGpu::Sprite::DrawQuad(const TransformNode& owner, TextureGroup* group, bool perVertex) {
    const bool textured = group != nullptr;
    const bool fan = perVertex && (flags2 & kFanOrder) != 0;
    // A target number outside the four off-screen targets names no picture.
    if (textured && (flags2 & kOffScreenSource) != 0 && bytes4[3] >= kOffScreenTargets) return;
    // Taken after the target check, so a sprite rejected there uses up no depth step, whereas one
    // that gets no buffer below does.
    const float depth = ComputeDepth();
    SetDepthMode2D(kCullOffWithBias, (flags2 & kAlwaysPass) != 0 ? kCompareAlways : kCompareGreaterOrEqual, 1);
    // Masks off the colour-choice bits, which share this byte.
    SetBlendPreset2D(bytes4[0] & 15);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;

    if (perVertex) SetVertexColours(*quad, owner);
    else SetFlatColour(*quad, owner);
    if (textured) SetTextureCoords(*quad, group, fan);

    const CornerOrder& order = fan ? kFanCorners : kStripCorners;
    const auto& w = owner.w;
    for (size_t i = 0; i < 4; ++i) {
        const float x = static_cast<float>(rectB[order[i][0]]);
        const float y = static_cast<float>(rectB[order[i][1]]);
        Vertex2D& v = quad->vertices[i];
        // The world matrix turns, scales and moves the corner, then 0..1920 becomes -1..1: a world
        // x of 960 gives 960 * 2 / 1920 - 1 = 0.
        v.x = (x * w[0] + y * w[4] + w[12]) * 2.0f / kScreenWidth - 1.0f;
        v.y = (x * w[1] + y * w[5] + w[13]) * 2.0f / kScreenHeight - 1.0f;
        v.z = depth;
    }

    SetScreenFitMode(1);
    SelectFragmentShaderByMode(nullptr, false, false);
    SelectShaderPreset(bytes4[1], params.data());
    DrawVertices2D(fan ? kTopologyTriangleFan : kTopologyTriangleStrip, quad->vertices, 4);
    // Comes after the corners are placed, because the outline reads its positions and depth from
    // the finished vertices.
    if (!textured && (flags2 & kOutline) != 0) DrawQuadOutline(quad->vertices);
}
