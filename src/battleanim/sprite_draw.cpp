// The sprite's four draw paths: untextured or textured, with one colour or a colour per vertex. Each is one quad
// whose corners the owner's world matrix places in the 1920 x 1080 screen, at the depth the sprite layer gives its
// bucket, submitted through the 2D layer.
#include <array>
#include <cstring>

#include "battleanim/sprite.h"
#include "battleanim/sprite_layer.h"
#include "battleanim/texture_banks.h"
#include "battleanim/transform_node.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

namespace {

constexpr uint32_t kAlwaysPass = 0x80;
constexpr uint32_t kUntextured = 0x4000;
constexpr uint32_t kVertexColours = 0x8000;
constexpr uint32_t kFanOrder = 0x10000;
constexpr uint32_t kOffScreenSource = 0x400000;
constexpr uint32_t kOutline = 0x40000000;
constexpr uint8_t kBlendWholeQuadColour3 = 0x10;
constexpr int kCompareGreaterOrEqual = 5;
constexpr int kCompareAlways = 6;
constexpr int kCullOffWithBias = 0;
constexpr int kOffScreenTargets = 4;
// The design space an off-screen source rectangle is given in.
constexpr float kSourceWidth = 640.0f;
constexpr float kSourceHeight = 360.0f;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr uint8_t kOutlineGrey = 96;

// The quad's corners as indexes into (x0, y0, x1, y1): strip order, or fan order around the other diagonal.
constexpr std::array<std::array<int, 2>, 4> kStripCorners{{{0, 1}, {2, 1}, {0, 3}, {2, 3}}};
constexpr std::array<std::array<int, 2>, 4> kFanCorners{{{0, 1}, {2, 1}, {2, 3}, {0, 3}}};

// Copying the bytes keeps them in memory as r, g, b, a whatever the byte order of the machine.
uint32_t PackBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const std::array<uint8_t, 4> bytes{r, g, b, a};
    uint32_t packed = 0;
    std::memcpy(&packed, bytes.data(), sizeof packed);
    return packed;
}

// The fraction is cut off, so 255 at multiplier 0.5 gives 127.
uint8_t ScaleChannel(uint8_t channel, float multiplier) { return static_cast<uint8_t>(static_cast<float>(channel) * multiplier); }

}  // namespace

// Checks the texture choice first, then takes a depth, sets the 2D state, fills four vertices and
// submits them. A sprite that names no usable texture leaves before NextDepth is called, so it
// takes no depth from its bucket.
void LibGpu::Sprite::Draw(const TransformNode& owner) {
    const bool textured = (flags2 & kUntextured) == 0;
    const bool perVertex = (flags2 & kVertexColours) != 0;
    // Fan order counts only together with colours per vertex; without them the flag is ignored and
    // the strip is used.
    const bool fan = perVertex && (flags2 & kFanOrder) != 0;
    const bool offScreen = textured && (flags2 & kOffScreenSource) != 0;

    TextureGroup* group = nullptr;
    if (textured) {
        SetGLibFragmentFlagB(1);
        const BattleTextureSet* set = GetTextureBank(textureSet);
        if (set == nullptr || set->groups == nullptr || bytes4[2] >= set->count) return;
        group = &set->groups[bytes4[2]];
        // A target number outside the four off-screen targets names no picture.
        if (offScreen && bytes4[3] >= kOffScreenTargets) return;
    } else {
        SetGLibFragmentFlagB(0);
        SetGLibFragmentFlagA(0);
    }

    const auto& order = fan ? kFanCorners : kStripCorners;
    std::array<float, 4> rect{};
    std::array<float, 4> source{};
    for (size_t i = 0; i < 4; ++i) {
        rect[i] = static_cast<float>(rectB[i]);
        source[i] = static_cast<float>(rectA[i]);
    }

    float depth = GetSpriteLayer().NextDepth(depthBucket);
    // The offset is a fraction of one depth unit: extra 128 adds 0.5.
    if (extra != 0) depth += static_cast<float>(extra) / 256.0f;

    SetDepthMode2D(kCullOffWithBias, (flags2 & kAlwaysPass) != 0 ? kCompareAlways : kCompareGreaterOrEqual, 1);
    // bytes4[0] holds two things: the low four bits are the blend preset, the high four choose
    // between colour2 and colour3 below.
    SetBlendPreset2D(bytes4[0] & 15);
    Quad2D* quad = GetPrimitiveBuffer(4);
    // Without a free primitive the sprite is dropped for this frame; the depth and blend state set
    // above stay set.
    if (quad == nullptr) return;
    Vertex2D* v = quad->vertices;

    const auto& m = owner.c;
    if (perVertex) {
        for (int i = 0; i < 4; ++i) {
            // Bit 4 + i gives vertex i colour3. For 0xA1, bits 5 and 7 are set, so vertices 1 and
            // 3, the right side in strip order, take colour3 and the left side colour2.
            const auto& c = (bytes4[0] & (0x10 << i)) != 0 ? colour3 : colour2;
            v[i].color = PackBytes(ScaleChannel(c[0], m[0]), ScaleChannel(c[1], m[1]), ScaleChannel(c[2], m[2]), ScaleChannel(c[3], m[3]));
        }
    } else {
        // A single-coloured quad looks at bit 4 alone; bits 5 to 7 have no effect here.
        const auto& c = (bytes4[0] & kBlendWholeQuadColour3) != 0 ? colour3 : colour2;
        quad->SetColorF(c[0] / 255.0f * m[0], c[1] / 255.0f * m[1], c[2] / 255.0f * m[2], c[3] / 255.0f * m[3]);
    }

    if (textured) {
        float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
        float width = 1.0f, height = 1.0f;
        if (offScreen) {
            GetGLib()->BindOffScreenTexture(bytes4[3], 1);
            // The target's picture may fill only part of its texture, so the source rectangle is
            // mapped into this UV window.
            GetViewportUvRect(bytes4[3], left, top, right, bottom);
        } else {
            int32_t w = 1, h = 1;
            TextureGroup::GetSize(group, bytes4[3], w, h);
            SetTexture2D(group, bytes4[3]);
            width = static_cast<float>(w);
            height = static_cast<float>(h);
        }
        for (int i = 0; i < 4; ++i) {
            const float sx = source[static_cast<size_t>(order[i][0])];
            const float sy = source[static_cast<size_t>(order[i][1])];
            // Off screen, sx 320 of 640 lands halfway between left and right. For a texture group,
            // sx is in texels: 32 in a texture 256 wide gives 0.125.
            v[i].u = offScreen ? left + (right - left) * sx / kSourceWidth : sx / width;
            v[i].v = offScreen ? top + (bottom - top) * sy / kSourceHeight : sy / height;
        }
    }

    const auto& w = owner.w;
    for (int i = 0; i < 4; ++i) {
        const float x = rect[static_cast<size_t>(order[i][0])];
        const float y = rect[static_cast<size_t>(order[i][1])];
        // Row vector times matrix with z taken as 0; the owner's z is not read, since depth comes
        // from the bucket and the extra offset alone.
        const float px = x * w[0] + y * w[4] + w[12];
        const float py = x * w[1] + y * w[5] + w[13];
        // Screen units to the range -1 to 1: x 0, 960 and 1920 become -1, 0 and 1.
        v[i].x = px * 2.0f / kScreenWidth - 1.0f;
        v[i].y = py * 2.0f / kScreenHeight - 1.0f;
        v[i].z = depth;
    }

    SetScreenFitMode(1);
    SelectFragmentShaderByMode(nullptr, false, false);
    SelectShaderPreset(bytes4[1], params.data());
    // The topology has to match the corner order chosen above; a strip drawn from fan corners
    // would cross itself.
    DrawVertices2D(fan ? kTopologyTriangleFan : kTopologyTriangleStrip, v, 4);

    // In strip order vertices 0 and 3 are opposite corners, enough for four axis-aligned edges,
    // drawn at the quad's own depth.
    if (!textured && (flags2 & kOutline) != 0) {
        const float x0 = v[0].x, y0 = v[0].y, x1 = v[3].x, y1 = v[3].y;
        const std::array<std::array<float, 4>, 4> edges{{{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}}};
        for (const auto& e : edges)
            DrawLine2D(e[0], e[1], e[2], e[3], kOutlineGrey, kOutlineGrey, kOutlineGrey, 255, 0, 0, 0, 0, -1, v[0].z);
    }
}
