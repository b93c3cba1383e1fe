// The background zone's draw: every layer of the viewed side's background is walked row by row and column by column
// from its scroll offsets across the visible bounds, each reached cell drawn as one textured quad at the far plane;
// then the layer scrolls.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "battleanim/resources/battle_archives.h"
#include "battleanim/scene/battle_stage.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/texture_banks.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"

namespace {

constexpr float kHalfScreenWidth = 960.0f;
constexpr float kHalfScreenHeight = 540.0f;
// Bucket 0 of the sprite layer starts at this same depth (0 / 256 - 1).
constexpr float kFarPlane = -1.0f;
// This bit gates the four side bits below: edges 0x09 insets the left side, while 0x08 alone does
// nothing.
constexpr uint8_t kInsetsOn = 0x01;
constexpr uint8_t kInsetTop = 0x02;
constexpr uint8_t kInsetBottom = 0x04;
constexpr uint8_t kInsetLeft = 0x08;
constexpr uint8_t kInsetRight = 0x10;

// Copies the bytes instead of casting the pointer, since a field in a raw byte table may be
// unaligned for T.
template <class T>
T Read(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

struct LayerHeader {
    int16_t x0, y0;
    float speedX, speedX2, speedY;
    int32_t cellWidth, cellHeight, columns, rows;
    uint8_t blend, edges, group;
    std::array<uint8_t, 4> colour;
};

// Decodes one layer header by fixed byte offsets, the furthest being 34, so h needs at least 35
// readable bytes. Cell sizes are unsigned 16-bit, columns and rows single bytes, so a layer has at
// most 255 of each.
LayerHeader ReadHeader(const uint8_t* h) {
    return LayerHeader{Read<int16_t>(h),     Read<int16_t>(h + 2),  Read<float>(h + 4),  Read<float>(h + 12),
                       Read<float>(h + 16),  Read<uint16_t>(h + 20), Read<uint16_t>(h + 22), h[24],
                       h[25],                h[26],                 h[27],               h[34],
                       {h[28], h[29], h[30], h[31]}};
}

}  // namespace

// Cuts one full turn of a wrapping axis into spans, starting inside the cell the offset falls in,
// and returns how many were written. With 4 cells of 100 and offset 130, the spans are cell 1 from
// sub 30 (size 70, position 0), cells 2, 3 and 0 whole at 70, 170 and 270, then the first 30 of
// cell 1 at 370. The split cell thus appears twice, and the sizes add up to 400.
int WalkZoneAxis(int32_t offset, int32_t count, int32_t cell, int32_t visibleMin, int32_t visibleMax,
                 std::array<ZoneSpan, kMaxZoneSpans>& out) {
    const int32_t total = count * cell;
    if (count <= 0 || cell <= 0) return 0;
    // The second modulo brings a negative offset into range: -30 with a total of 400 becomes 370.
    const int32_t start = ((offset % total) + total) % total;
    int32_t index = start / cell;
    const int32_t firstSub = start % cell;
    int n = 0;
    for (int32_t drawn = 0; drawn < total && n < kMaxZoneSpans;) {
        const bool first = drawn == 0;
        int32_t size = first ? cell - firstSub : cell;
        // Only the closing piece of the turn can overrun the total; it gets the part of the
        // starting cell that the first span left out.
        if (!first && drawn + cell > total) size = firstSub;
        if (drawn > visibleMax) break;
        // Spans ending before visibleMin are walked but not stored, so index and position stay
        // right for the ones that follow.
        if (drawn + size >= visibleMin) out[static_cast<size_t>(n++)] = ZoneSpan{index, first ? firstSub : 0, size, drawn};
        drawn += size;
        index = (index + 1) % count;
    }
    return n;
}

// Moves a layer's offsets by one step. Both directions scale with view.mode, so mode 0 holds the
// layer still; signB also turns the whole horizontal step.
void ScrollZoneLayer(std::array<float, 2>& scroll, const StageView& view, float speedX, float speedX2, float speedY,
                     float totalWidth) {
    const float mode = static_cast<float>(view.mode);
    scroll[0] += (view.scale[0] * speedX + view.signA * speedX2) * mode * view.signB;
    scroll[1] += mode * speedY;
    // Takes off one width at most: at width 400, 405 becomes 5. The vertical offset is not wrapped
    // here; WalkZoneAxis reduces it with its modulo.
    if (scroll[0] > totalWidth) scroll[0] -= totalWidth;
    else if (scroll[0] < -totalWidth) scroll[0] += totalWidth;
}

// Leaves z and colour as they are; SetDepth is what sets those two.
void LibGpu::BgZone::Reset(StageView* stageView) {
    drawType = 2;
    view = stageView;
    scaleX = 1.0f;
    scaleY = 1.0f;
    rotation = 0.0f;
    x = 0;
    y = 0;
    flags = 0;
    word = 0;
}

// Needs a view with a loaded team background, else it draws and scrolls nothing. The scroll
// offsets live in the view, so they carry over from one draw to the next.
void LibGpu::BgZone::Draw(const TransformNode& owner) {
    if (view == nullptr || view->teamBackground == nullptr || view->teamBackground->data == nullptr) return;
    const BackgroundTable& background = *view->teamBackground;
    const BattleTextureSet* set = GetTextureBank(static_cast<uint16_t>(view->backgroundNumber));
    const auto& w = owner.w;
    SetGLibFragmentFlagB(1);
    std::array<ZoneSpan, kMaxZoneSpans> rows{};
    std::array<ZoneSpan, kMaxZoneSpans> columns{};
    const int layers = std::min<int>(background.partCount, kZoneLayers);
    for (int l = 0; l < layers; ++l) {
        const LayerHeader h = ReadHeader(background.headers[static_cast<size_t>(l)]);
        const uint8_t* cells = background.cells[static_cast<size_t>(l)];
        std::array<float, 2>& scroll = view->scroll[static_cast<size_t>(l)];
        std::array<uint8_t, 4> c{};
        // Integer product of layer and zone colour, rounded down: 200 with 128 gives 100, and 255
        // leaves the other factor unchanged.
        for (size_t i = 0; i < 4; ++i) c[i] = static_cast<uint8_t>(h.colour[i] * colour[i] / 255);
        const uint32_t packed = Read<uint32_t>(c.data());

        // Span positions count from the layer's origin, so the visible bounds are shifted by y0
        // here and by x0 below before they are compared.
        const int rowCount = WalkZoneAxis(static_cast<int32_t>(scroll[1]), h.rows, h.cellHeight,
                                          view->minY - h.y0, view->maxY - h.y0, rows);
        const int columnCount = WalkZoneAxis(static_cast<int32_t>(scroll[0]), h.columns, h.cellWidth,
                                             view->minX - h.x0, view->maxX - h.x0, columns);
        for (int r = 0; r < rowCount; ++r) {
            const ZoneSpan& row = rows[static_cast<size_t>(r)];
            for (int k = 0; k < columnCount; ++k) {
                const ZoneSpan& column = columns[static_cast<size_t>(k)];
                // Cells are 8-byte records stored row by row: texel x and y as 16-bit values, the
                // texture index at byte 4, and at byte 6 a mark that skips the cell when it is not
                // 0.
                const uint8_t* cell = cells + 8u * static_cast<uint32_t>(row.index * h.columns + column.index);
                if (cell[6] != 0) continue;
                // A missing texture group stops the whole zone for this frame, scrolling included.
                if (set == nullptr || set->groups == nullptr || h.group >= set->count) return;
                TextureGroup* group = &set->groups[h.group];
                float left = static_cast<float>(Read<int16_t>(cell) + column.sub);
                float top = static_cast<float>(Read<int16_t>(cell + 2) + row.sub);
                float right = left + static_cast<float>(column.size);
                float bottom = top + static_cast<float>(row.size);
                // The insets move only the texture coordinates, by one texel a side; the quad
                // keeps its size.
                if ((h.edges & kInsetsOn) != 0) {
                    if ((h.edges & kInsetLeft) != 0) left += 1.0f;
                    if ((h.edges & kInsetTop) != 0) top += 1.0f;
                    if ((h.edges & kInsetBottom) != 0) bottom -= 1.0f;
                    if ((h.edges & kInsetRight) != 0) right -= 1.0f;
                }
                SetBlendPreset2D(h.blend);
                SetTexture2D(group, cell[4]);
                int32_t tw = 1, th = 1;
                TextureGroup::GetSize(group, cell[4], tw, th);
                Quad2D* quad = GetPrimitiveBuffer(4);
                // Running out of primitive buffer also ends the zone at once, so this layer and
                // the later ones do not scroll in this draw.
                if (quad == nullptr) return;
                const float lx0 = static_cast<float>(h.x0 + column.position);
                const float ly0 = static_cast<float>(h.y0 + row.position);
                const std::array<std::array<float, 4>, 4> corners{{
                    {lx0, ly0, left, top},
                    {lx0 + static_cast<float>(column.size), ly0, right, top},
                    {lx0, ly0 + static_cast<float>(row.size), left, bottom},
                    {lx0 + static_cast<float>(column.size), ly0 + static_cast<float>(row.size), right, bottom},
                }};
                for (size_t i = 0; i < 4; ++i) {
                    const auto& p = corners[i];
                    Vertex2D& v = quad->vertices[i];
                    // Maps 0..1920 and 0..1080 to -1..1: a world x of 1440 gives 1440 / 960 - 1 =
                    // 0.5.
                    v.x = (p[0] * w[0] + p[1] * w[4] + w[12]) / kHalfScreenWidth - 1.0f;
                    v.y = (p[0] * w[1] + p[1] * w[5] + w[13]) / kHalfScreenHeight - 1.0f;
                    v.z = kFarPlane;
                    v.color = packed;
                    // The lower limit of 1 keeps a texture reported with size 0 from causing a
                    // division by zero.
                    v.u = p[2] / static_cast<float>(std::max(tw, 1));
                    v.v = p[3] / static_cast<float>(std::max(th, 1));
                }
                SelectFragmentShaderByMode(nullptr, false, false);
                SetScreenFitMode(1);
                DrawVertices2D(kTopologyTriangleStrip, quad->vertices, 4);
            }
        }
        // Scrolls after drawing, so this draw used the offsets from before the step; a nonzero
        // resetByte holds them.
        if (view->resetByte == 0)
            ScrollZoneLayer(scroll, *view, h.speedX, h.speedX2, h.speedY, static_cast<float>(h.columns * h.cellWidth));
    }
}
