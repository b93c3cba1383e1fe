// The map-weapon viewer: the area of a map weapon on a 56 x 15 grid around the unit, turning through its four
// directions every 40 frames, with the landing cells of a point weapon moving over the area every 10 frames.
#include "unitdev/weapons/weapon_list_panel.h"

#include "data/coordinator.h"
#include "draw2d/renderer2d.h"
#include "draw2d/render_state_scope.h"
#include "map/squad_battle_words.h"
#include "rules/weapons/weapon_values.h"

#include <span>

namespace {

// Draws one frame of a map weapon's preview and moves its animation on by one step. The draw call
// asks for the area cells at the current rotation, steps the counters, then paints the area, a
// point weapon's landing cells, the grid lines and the unit's icon, each over what came before.
// Rotation, landing index and both cell buffers live in the shared panel object, so they carry
// over from call to call.
constexpr int32_t kGridWidth = 56;
constexpr int32_t kGridHeight = 15;
constexpr int32_t kUnitCellX = 26;
constexpr int32_t kUnitCellY = 7;
constexpr float kCellSize = 20.0f;
constexpr float kGridLeft = 84.0f;
constexpr float kGridTop = 136.0f;
constexpr float kGridRight = 1205.0f;
constexpr float kGridBottom = 436.0f;
// One line more than there are cells, so that both outer edges are drawn: 56 + 1 here, 15 + 1 for
// the rows.
constexpr int32_t kVerticalLines = 57;
constexpr int32_t kHorizontalLines = 16;
constexpr uint32_t kLineColour = 0x80ffffffu;
constexpr uint32_t kAreaColour = 0x800000ffu;
constexpr uint32_t kImpactColour = 0x8000ffffu;
// The middle of the unit's column: 84 + 26 x 20 + 10 = 614.
constexpr float kIconX = 614.0f;
constexpr float kIconY = 280.0f;
// The unit's icon is drawn 32 pixels high: a little over one and a half cells, so the area cells around it stay seen.
constexpr float kIconHeight = 32.0f;
constexpr int32_t kRotationFrames = 40;
constexpr int32_t kImpactFrames = 10;
constexpr int32_t kVirtualScreen1280 = 2;
constexpr int32_t kAreaPoint = 2;
constexpr int32_t kAreaPointLine = 3;

void DrawCell(const MapCellXY& cell, uint32_t colour) {
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetQuadRect(quad, kGridLeft + kCellSize * cell.x, kGridTop + kCellSize * cell.y, kCellSize, kCellSize, 0.0f);
    for (Vertex2D& v : quad->vertices) v.color = colour;
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

void DrawGridLine(float x0, float y0, float x1, float y1) {
    Vertex2D* v = GetPrimitiveVertices(2);
    if (v == nullptr) return;
    v[0] = Vertex2D{x0, y0, 0.0f, 1.0f, kLineColour, 0.0f, 0.0f};
    v[1] = Vertex2D{x1, y1, 0.0f, 1.0f, kLineColour, 0.0f, 0.0f};
    DrawPrimitive2D(v, kTopologyLines, 2);
}

void StepAnimation(WeaponViewerAnimation& a, int32_t cells) {
    // The counter is raised before the test, so from 0 the turn comes on the 41st call; the
    // rotation runs 0, 1, 2, 3 and back to 0.
    if (++a.rotationFrames > kRotationFrames) {
        a.rotationFrames = 0;
        a.rotation = (a.rotation + 1) % 4;
    }
    if (++a.impactFrames > kImpactFrames) {
        a.impactFrames = 0;
        // Wraps to 0 after the last cell, and also gives 0 when the area is empty.
        a.impactCell = a.impactCell + 1 < cells ? a.impactCell + 1 : 0;
    }
}

}  // namespace

void WeaponListPanel::DrawMapWeaponArea(vela::mt::Coordinator* unit, int32_t slot) {
    WeaponListPanel& p = Get();
    const WeaponRecord* weapon = WeaponInSlot(unit, slot);
    // Leaves before the render state is saved, so there is nothing to restore, and the animation
    // stands still.
    if (weapon == nullptr) return;
    RenderStateScope scope;
    scope.Save();
    SetVirtualScreen(kVirtualScreen1280);
    SetDrawUntextured();

    const int32_t kind = weapon->mapWeaponKind;
    const int32_t shape = kind == kAreaPoint || kind == kAreaPointLine ? 0 : weapon->areaShape;
    const int32_t count = GetMapWeaponAreaCells(
        kUnitCellX, kUnitCellY, GetWeaponMinRange(unit, weapon, kWeaponSourceAll),
        GetWeaponMaxRange(unit, weapon, kWeaponSourceAll), kind, p.viewer.rotation, shape, kGridWidth, kGridHeight,
        std::span<MapCellXY>(p.areaCells));
    // Comes after the cells are collected: a new rotation shows on the next call, while a new
    // landing cell shows in this one.
    StepAnimation(p.viewer, count);
    for (int32_t i = 0; i < count; ++i) DrawCell(p.areaCells[static_cast<size_t>(i)], kAreaColour);

    if (kind == kAreaPoint && count > 0) {
        // The index may date from a larger area, as it is only wrapped when it steps; past the
        // end, the first cell is used.
        const MapCellXY& origin = p.areaCells[static_cast<size_t>(p.viewer.impactCell < count ? p.viewer.impactCell : 0)];
        // Goes into a buffer of its own, since origin still refers into areaCells.
        const int32_t impact = GetMapWeaponAreaCells(origin.x, origin.y, 0, weapon->pointRadius, kAreaPoint, 0, 0,
                                                     kGridWidth, kGridHeight, std::span<MapCellXY>(p.impactCells));
        for (int32_t i = 0; i < impact; ++i) DrawCell(p.impactCells[static_cast<size_t>(i)], kImpactColour);
    }

    for (int32_t i = 0; i < kVerticalLines; ++i) {
        const float x = kGridLeft + kCellSize * static_cast<float>(i);
        DrawGridLine(x, kGridTop, x, kGridBottom);
    }
    for (int32_t i = 0; i < kHorizontalLines; ++i) {
        const float y = kGridTop + kCellSize * static_cast<float>(i);
        DrawGridLine(kGridLeft, y, kGridRight, y);
    }
    DrawUnitIconAt(vela::mt::Coordinator::GetRobotId(unit), kIconX, kIconY, 0.0f, 0, kIconHeight, 0, 0xffffffffu);
    scope.Restore();
}
