// Drawing an area highlight: a coloured quad over each listed cell at its height, through the billboard transform.
#include "draw2d/renderer2d.h"
#include "map/camera/map_camera_matrices.h"
#include "data/onmap/map_grid.h"

// hideOnce suppresses a single call: it is cleared at the end on each path, so the next Draw shows
// the area again.
void MapAreaHighlight::Draw() {
    if (length_ > 0 && hideOnce == 0) {
        const uint32_t colour = CurrentColour();
        // Two separate triangles a cell, so six vertices each; when no vertex space is given,
        // nothing is drawn.
        Vertex2D* v = GetPrimitiveVertices(6 * length_);
        if (v != nullptr) {
            SetBillboardTransform(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, true);
            SetPrimitiveTransform(true, false, GetBillboardMatrix());
            SetDrawUntextured();
            const MapGrid& grid = GetMapGrid();
            for (const MapHighlightCell& cell : Cells()) {
                const MapCell* mapCell = grid.At(cell.x, cell.y);
                const float h = mapCell != nullptr ? static_cast<float>(mapCell->height) * 0.25f : 0.0f;
                // A cell of height 8 gives h = 2 and level 4.02; without a map cell the quad lies
                // at 0.02.
                const float level = 2.0f * h + 0.02f;
                const float x0 = static_cast<float>(cell.x) - 0.5f;
                const float x1 = static_cast<float>(cell.x) + 0.5f;
                const float z0 = static_cast<float>(cell.y) - 0.5f;
                const float z1 = static_cast<float>(cell.y) + 0.5f;
                const float corners[6][2] = {{x0, z0}, {x1, z0}, {x0, z1}, {x1, z0}, {x1, z1}, {x0, z1}};
                for (const auto& corner : corners) *v++ = Vertex2D{corner[0], level, corner[1], 1.0f, colour, 0, 0};
            }
            // The loop has moved v past the last vertex, so it is stepped back to the start. This
            // needs Cells() to yield exactly length_ cells.
            DrawPrimitive2D(v - 6 * length_, kTopologyTriangles, 6 * length_);
            SetPrimitiveTransform(false, false, nullptr);
        }
    }
    hideOnce = 0;
}
