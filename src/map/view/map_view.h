// The map view: every object of a stage's 3D picture (the model sets, the lens and camera, the cell grid and its
// mesh, the highlights), created together and released together, and the frame that draws them in passes. Showing,
// hiding, the frame and the effect billboards are reached through draw2d/providers/map_loop.h.
#pragma once
#include <cstdint>

#include "map/view/map_model_sets.h"

struct Vertex2D;

namespace mapview {

// Everything CreateMapView makes beside the geometry and camera records.
struct MapViewObjects {
    bool exists = false;
    bool hidden = true;
    MapModelSet models;
    CursorModelSet cursor;
    CompassModelSet compass;
    // The distance of the compass camera: 20, and 35 for good once a window narrower than it is tall was seen.
    float compassDistance = 20.0f;
    int32_t gridVertexCount = 0;
};
MapViewObjects& GetMapViewObjects();

// The grid vertex buffer: 1024 cells x 8 vertices in the block AllocMapViewBuffer made; null without that block.
inline constexpr int32_t kGridMaxCells = 1024;
inline constexpr int32_t kGridVerticesPerCell = 8;
Vertex2D* GridVertices();

// Creates every map-view object of map m, in order: the map models, the cursor and compass models, the lens and
// camera, the cursor marker, the cell grid with its low-terrain bits, the view state, the highlights and the camera
// controller, the shown view, the unit grid, the highlights' room, the grid mesh, the mixed-terrain flag. A file or
// fixed model that cannot be read ends the program with the load-failure message.
void CreateMapView(int32_t mapNumber);
// Releases them: the camera controller, the highlights' cells, the view state, the terrain entries, the cursor
// marker, the lens and camera, the compass, the cursor and the map models, in that order. Nothing without a view.
void ReleaseMapView();
// Whether the hidden flag is set (also without a view).
bool IsMapViewHidden();
// One frame of the view in its sixteen passes (nothing without a view).
void DrawMapFrame();
// The lines of every cell's outline at its height, in the grid colour of the map file, into the grid buffer.
void BuildGridMesh();
// Draws the grid mesh as lines through the billboard transform at the origin, scale 0.5, not turned.
void DrawGrid();
// The camera's distance; -1 without a map view.
float GetMapCameraDistance();
// The pointer model (1..5) for the side byte of the squad on the cursor cell: 1 without a squad (or a side above
// 15), 2 for sides 0..3, 4 for 4..7, 5 for 8..11, 3 for 12..15.
int32_t CursorPointerModel(bool hasSquad, uint8_t side);

}  // namespace mapview
