/*
 * Draws map icons as textured 2D quads. A table index resolves to a robot id, the id to an icon
 * row, and DrawMapIconRow places and draws that row. A failed lookup travels down as -1, which
 * ends there with nothing drawn.
 */
#include "map/pieces/map_icon_draw.h"

#include <span>
#include <utility>

#include "data/master/event_id_tables.h"
#include "data/master/master_lookups.h"
#include "data/records/master_rows.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "map/map_icons.h"
#include "map/pieces/map_piece_data.h"

namespace {

constexpr float kIconTexels = kMapIconNaturalHeight;

}  // namespace

void DrawMapIconRow(int32_t row, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                    int32_t noClassScale, int32_t markedStyle, uint32_t color) {
    const MapIconRecord* record = GetMapIconRecord(row);
    // This call also asks for the icon's texture to be made, so an icon can be missing for some
    // frames and appear once its cell is ready, provided it keeps being drawn.
    const IconSheetTexture sheet = GetLoadedIconTexture(row, markedStyle != 0);
    if (record == nullptr || sheet.group == nullptr) return;
    const IconRowSplit split = SplitIconRow(row);
    const bool large = record->large != 0;
    float s = scale / kIconTexels;
    // The offset is scaled by the final s, so it follows the icon's size. With scale 64 and size
    // class 10, s is 0.5 * 1.5 = 0.75: the icon is 96 high and an offset of 8 moves it by 6.
    if (noClassScale == 0) {
        s *= IconSizeClassScale(record->sizeClass);
        x += static_cast<float>(record->offsetX) * s;
        y += static_cast<float>(record->offsetY) * s;
    }
    const float height = kIconTexels * s;
    const float width = (large ? 2.0f : 1.0f) * height;
    float left = x;
    float top = y;
    if (alignment == kIconAlignBottomCentre) {
        left = x - width * 0.5f;
        top = y - height;
    } else if (alignment == kIconAlignCentre) {
        left = x - width * 0.5f;
        top = y - height * 0.5f;
    }
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetDrawTextured();
    SetTexture2D(sheet.group, sheet.index);
    SetQuadRect(quad, left, top, width, height, depth);
    // The mask wraps the frame into 0..3, so frame 5 draws as 1.
    const IconFrameRect rect = GetIconFrameRect(split.rowInSheet, frame & 3, large);
    // The rectangle is in whole-sheet texels, while the texture may hold one cell. For row 10,
    // frame 1 of a small icon, u 1152 less the cell's left 1024 gives 128.
    quad->SetUvRect(static_cast<float>(rect.u - sheet.left), static_cast<float>(rect.v - sheet.top),
                    static_cast<float>(rect.width), static_cast<float>(rect.height));
    if (rect.mirrored) {
        // Swapping u within each pair flips the image while the corners stay put; it has to follow
        // SetUvRect, which sets these values.
        std::swap(quad->vertices[0].u, quad->vertices[1].u);
        std::swap(quad->vertices[2].u, quad->vertices[3].u);
    }
    for (Vertex2D& v : quad->vertices) v.color = color;
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

int32_t GetRobotIconRow(int32_t robotId) {
    const RobotDefinition* definition = FindRobotMasterRecord(robotId);
    return definition != nullptr ? definition->mapIconKey : -1;
}

void DrawUnitMapIcon(int32_t robotId, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                     int32_t noClassScale, int32_t markedStyle, uint32_t color) {
    DrawMapIconRow(GetRobotIconRow(robotId), x, y, depth, frame, alignment, scale, noClassScale, markedStyle, color);
}

void DrawTableUnitMapIcon(int32_t index, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                          int32_t noClassScale, int32_t markedStyle, uint32_t color) {
    // The event layer's table of 925 ids (its pilot index table), read as robot ids.
    const std::span<const int32_t> ids = GetPilotIndexTable();
    const auto at = static_cast<size_t>(index);
    const int32_t robotId = index >= 0 && at < ids.size() ? ids[at] : -1;
    DrawUnitMapIcon(robotId, x, y, depth, frame, alignment, scale, noClassScale, markedStyle, color);
}
