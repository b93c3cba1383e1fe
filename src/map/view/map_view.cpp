// The map view's lifecycle, its grid mesh and buffer, showing and hiding, and the frame's passes.
#include "map/view/map_view.h"

#include <algorithm>
#include <cstddef>

#include "app/movie/movie_playback.h"
#include "app/settings/map_services.h"
#include "base/memory.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "draw2d/context2d.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "graphics/core/render_state.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/cursor_marker.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_pieces.h"
#include "map/map_resources.h"

namespace mapview {

namespace {

static_assert(kMapViewBufferSize == std::size_t{kGridMaxCells} * kGridVerticesPerCell * sizeof(Vertex2D));

// Depth compare codes of the graphics core's table, and the 2D layer's primitive depth modes.
constexpr int32_t kCompareLessEqual = 3;
constexpr int32_t kCompareAlways = 7;
constexpr int kPrimitiveDepthAlwaysWrite = 0;
constexpr int kPrimitiveDepthTestWrite = 1;
constexpr int kPrimitiveDepthTestOnly = 2;
constexpr int kEffectGroupFast = 11;
constexpr uint16_t kHighlightRoom[kMapHighlightCount] = {1024, 128, 64, 8, 128};
constexpr float kCompassAspectLimit = 1.7777778f;
constexpr float kCompassNarrowDistance = 35.0f;
constexpr uint32_t kSideBarBit = 1u;
constexpr int32_t kMeshTriangleList = 2;

Vertex2D* g_gridBuffer = nullptr;

Matrix4 ToMatrix4(const MapMatrix& m) {
    Matrix4 out{};
    std::copy(std::begin(m.m), std::end(m.m), out.begin());
    return out;
}

void SetHidden(bool hidden) {
    GetMapViewObjects().hidden = hidden;
    const uint32_t flags = GetAspectBarFlags();
    SetAspectBarFlags(hidden ? flags | kSideBarBit : flags & ~kSideBarBit);
}

// The lens's projection and the camera's view, to the model renderer.
void GiveCameraToRenderer(const MapProjection& projection) {
    SetMapProjectionMatrix(ToMatrix4(BuildMapProjectionMatrix(projection)));
    SetMapViewMatrix(ToMatrix4(BuildMapViewMatrix(projection.camera.pose)));
}

uint32_t PackGridColour(const int32_t (&rgba)[4]) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        const float channel = std::clamp(static_cast<float>(rgba[i]) / 255.0f, 0.0f, 1.0f);
        packed |= static_cast<uint32_t>(channel * 255.0f) << (8 * i);
    }
    return packed;
}

// Model drawing binds programs, textures, constants and states through the graphics context behind the 2D layer's
// back: after a model pass the layer forgets what it gave and selects its default programs again, so that its next
// draw binds everything it needs.
void HandBackTo2DLayer() {
    draw2d::ForgetGivenState();
    ResetShaders2D();
}

// The pointer follows the squad on the cursor's cell: the camera's cell while a camera exists (the phase context
// keeps its own only without one).
void DrawCursor(MapViewObjects& view) {
    DrawCursorModel(view.cursor, 0);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    const rask::mt::TagDun* squad = GetUnitGridTag(x, y);
    const uint8_t side = squad != nullptr ? squad->State().side : 0;
    DrawCursorModel(view.cursor, CursorPointerModel(squad != nullptr, side));
}

void DrawCompass(MapViewObjects& view, MapProjection& projection) {
    const float yaw = GetNormalizedYaw();
    MapCamera& camera = projection.camera;
    camera.Save();
    const float a = std::min(projection.aspect, kCompassAspectLimit);
    if (a >= 1.0f) {
        camera.pose.lookAtX = -0.815625f * a;
        camera.pose.lookAtY = -0.50625f * a;
    } else {
        camera.pose.lookAtX = -1.25f * a;
        camera.pose.lookAtY = -0.815625f * a;
        view.compassDistance = kCompassNarrowDistance;
    }
    camera.pose.lookAtZ = 0.0f;
    camera.pose.distance = view.compassDistance;
    camera.SetPitchDegrees(30.0f);
    camera.SetYawDegrees(0.0f);
    GiveCameraToRenderer(projection);
    DrawCompassModel(view.compass, 0, yaw);
    DrawCompassModel(view.compass, 1, yaw);
    camera.Restore();
    SetMapViewMatrix(ToMatrix4(BuildMapViewMatrix(camera.pose)));
}

}  // namespace

MapViewObjects& GetMapViewObjects() {
    static MapViewObjects objects;
    return objects;
}

Vertex2D* GridVertices() { return g_gridBuffer; }

int32_t CursorPointerModel(bool hasSquad, uint8_t side) {
    if (!hasSquad || side > 15) return 1;
    if (side <= 3) return 2;
    if (side <= 7) return 4;
    if (side <= 11) return 5;
    return 3;
}

void CreateMapView(int32_t mapNumber) {
    MapViewObjects& view = GetMapViewObjects();
    if (view.exists) ReleaseMapView();
    BindModelRenderer();
    // The model layer draws its meshes as triangle lists from here on.
    sce::SampleUtil::Graphics::SetMeshPrimitiveType(kMeshTriangleList);
    ResetMapModelSet(view.models, mapNumber);
    LoadMapModels(view.models, mapNumber);
    LoadCursorModels(view.cursor, mapNumber);
    LoadCompassModels(view.compass, mapNumber);
    // The status-icon sheets, first needed here: loaded with the view so the map's first frame finds them.
    LoadLanguageImages();
    CreateMapProjection(mapNumber);
    MapPhaseContext& context = GetMapPhaseContext();
    context.cursorMarker = CursorMarker{};
    context.cursorMarker.mapNumber = mapNumber;
    InitCursorMarker();
    LoadMapCellGrid(mapNumber);
    RefreshLowTerrainBits();
    MapViewState& viewState = CreateMapViewState();
    for (MapAreaHighlight& highlight : context.highlights) highlight.Reset(0);
    CreateMapCamera(viewState);
    view.exists = true;
    SetHidden(false);
    context.unitGridStride = static_cast<uint16_t>(std::clamp(view.models.width, 0, kMapMaxWidth));
    context.unitGrid.fill(nullptr);
    MarkUnitGridOutOfDate();
    for (std::size_t i = 0; i < context.highlights.size(); ++i) context.highlights[i].Allocate(kHighlightRoom[i]);
    BuildGridMesh();
    // The mixed-terrain flag was computed over every cell when the cell grid was filled.
}

void ReleaseMapView() {
    MapViewObjects& view = GetMapViewObjects();
    if (!view.exists) return;
    MapPhaseContext& context = GetMapPhaseContext();
    ReleaseMapCamera();
    for (MapAreaHighlight& highlight : context.highlights) highlight.FreeCells();
    ReleaseMapViewState();
    context.terrainEntries.clear();
    context.cursorMarker = CursorMarker{};
    ReleaseMapProjection();
    ReleaseFixedModelSet(view.compass);
    ReleaseFixedModelSet(view.cursor);
    ReleaseMapModelSet(view.models);
    UnbindModelRenderer();
    view.exists = false;
    view.gridVertexCount = 0;
}

bool IsMapViewHidden() { return GetMapViewObjects().hidden; }

void BuildGridMesh() {
    MapViewObjects& view = GetMapViewObjects();
    view.gridVertexCount = 0;
    if (g_gridBuffer == nullptr) return;
    const uint32_t colour = PackGridColour(view.models.file.image.gridColour);
    // The map file's size is not trusted: the mesh holds at most the buffer's 1024 cells.
    const int32_t width = std::clamp(view.models.width, 0, kMapMaxWidth);
    const int32_t height = std::clamp(view.models.height, 0, kMapMaxHeight);
    Vertex2D* v = g_gridBuffer;
    int32_t cells = 0;
    for (int32_t y = 0; y < height && cells < kGridMaxCells; ++y) {
        for (int32_t x = 0; x < width && cells < kGridMaxCells; ++x, ++cells) {
            const float level = 2.0f * GetCellHeight(x, y) + 0.005f;
            const float x0 = static_cast<float>(x) - 0.5f;
            const float x1 = static_cast<float>(x) + 0.5f;
            const float z0 = static_cast<float>(y) - 0.5f;
            const float z1 = static_cast<float>(y) + 0.5f;
            const float edges[4][4] = {{x0, z0, x1, z0}, {x0, z1, x1, z1}, {x0, z0, x0, z1}, {x1, z0, x1, z1}};
            for (const auto& edge : edges) {
                *v++ = Vertex2D{edge[0], level, edge[1], 1.0f, colour, 0.0f, 0.0f};
                *v++ = Vertex2D{edge[2], level, edge[3], 1.0f, colour, 0.0f, 0.0f};
            }
        }
    }
    view.gridVertexCount = cells * kGridVerticesPerCell;
}

void DrawGrid() {
    const MapViewObjects& view = GetMapViewObjects();
    if (g_gridBuffer == nullptr || view.gridVertexCount == 0) return;
    SetBillboardTransform(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, true);
    SetPrimitiveTransform(true, false, GetBillboardMatrix());
    SetDrawUntextured();
    // The primitive path copies the vertices into the frame's batch; the mesh itself stays as built.
    DrawPrimitive2D(g_gridBuffer, kTopologyLines, view.gridVertexCount);
    SetPrimitiveTransform(false, false, nullptr);
}

float GetMapCameraDistance() {
    const MapProjection* projection = GetMapProjection();
    return projection != nullptr && GetMapViewObjects().exists ? projection->camera.pose.distance : -1.0f;
}

void DrawMapFrame() {
    MapViewObjects& view = GetMapViewObjects();
    MapProjection* projection = GetMapProjection();
    if (!view.exists || projection == nullptr) return;
    MapPhaseContext& context = GetMapPhaseContext();
    // 1, 2: the animation steps, then the cursor models at the marker.
    StepMapModels(view.models);
    StepFixedModels(view.cursor);
    StepFixedModels(view.compass);
    const CursorMarker& marker = GetCursorMarker();
    SetCursorModelPosition(view.cursor, 0, marker.cellX, marker.cellHeight, marker.cellZ);
    for (int32_t n = 1; n < static_cast<int32_t>(kCursorModelCount); ++n) {
        SetCursorModelPosition(view.cursor, n, marker.exactX, marker.current, marker.exactZ);
    }
    // 3, 4: this frame's matrices; a cleared depth buffer.
    ClearFrameMatrixCache();
    GiveCameraToRenderer(*projection);
    draw2d::SetDepth(true, true, kCompareLessEqual);
    draw2d::ClearDepthStencil(1.0f, 0);
    // 5, 6: the map's solid models, then the grid.
    DrawMapModels(view.models, 0);
    DrawMapModels(view.models, 2);
    HandBackTo2DLayer();
    if (GetMapGridOption() == 1) {
        SetDrawPassWord(kPrimitiveDepthTestOnly);
        DrawGrid();
        SetDrawPassWord(kPrimitiveDepthTestWrite);
    }
    // 7, 8: the squads' sprites, then the highlights (tested, not written).
    BuildUnitSpriteList();
    DrawUnitShadows(kShadowPassBeforeSprites);
    DrawUnitSprites();
    const int previousDepthMode = GetMapRenderPass();
    SetDrawPassWord(kPrimitiveDepthTestOnly);
    for (MapAreaHighlight& highlight : context.highlights) highlight.Draw();
    SetDrawPassWord(previousDepthMode);
    // 9, 10: the cursor.
    draw2d::SetDepth(true, true, kCompareLessEqual);
    if (const MapCameraCtrl* camera = GetMapCamera(); camera != nullptr && camera->cursorShown != 0) DrawCursor(view);
    // 11, 12: the see-through models without depth writes, the second shadow pass.
    draw2d::SetDepth(true, false, kCompareLessEqual);
    DrawMapModels(view.models, 1);
    HandBackTo2DLayer();
    draw2d::SetDepth(true, true, kCompareLessEqual);
    DrawUnitShadows(kShadowPassAfterModels);
    ResetShaders2D();
    SetDrawPassWord(kPrimitiveDepthTestWrite);
    // 13, 14: placement markers and status icons.
    if (!view.hidden) DrawPlacementMarkers();
    SetDrawPassWord(kPrimitiveDepthTestWrite);
    DrawSquadStatusIcons();
    // 15: the compass under a camera of its own.
    DrawCompass(view, *projection);
    // 16: the fast effects over the scene, then the movie layer.
    HandBackTo2DLayer();
    SetDrawPassWord(kPrimitiveDepthTestOnly);
    UpdateEffectSlots(kEffectGroupFast);
    SetDepthCompare2D(kCompareAlways, 1);
    SetDrawPassWord(kPrimitiveDepthAlwaysWrite);
    DrawMovie();
}

}  // namespace mapview

// ---- the map loop's view services -------------------------------------------------------------------------------

void ShowMapView() { mapview::SetHidden(false); }
void HideMapView() { mapview::SetHidden(true); }
bool HasMapView() { return mapview::GetMapViewObjects().exists; }

void DrawMapView() {
    if (!mapview::IsMapViewHidden()) mapview::DrawMapFrame();
}

void UpdateMapCamera() {
    if (mapview::IsMapViewHidden()) return;
    if (MapCameraCtrl* camera = GetMapCamera()) camera->Update();
}

void* AllocMapViewBuffer() {
    void* block = AlignedAlloc16(kMapViewBufferSize);
    if (mapview::g_gridBuffer == nullptr) mapview::g_gridBuffer = static_cast<Vertex2D*>(block);
    return block;
}

void FreeMapViewBuffer(void* buffer) {
    if (buffer != nullptr && buffer == mapview::g_gridBuffer) {
        mapview::g_gridBuffer = nullptr;
        mapview::GetMapViewObjects().gridVertexCount = 0;
    }
    AlignedFree(buffer);
}

// ---- effect billboards ------------------------------------------------------------------------------------------

void SetMapSpriteReferenceSize(float width, float height) { SetProjectionScreen(width, height); }

void BuildMapBillboard(float x, float y, float z, float scale, float depthOffset) {
    SetBillboardTransform(x, y, z, scale, depthOffset, false);
}

void PlaceMapBillboardCorner(float x, float y, float z, float& outX, float& outY, float& outZ) {
    const BillboardPoint point = ProjectBillboardPoint(x, y, z);
    outX = point.x;
    outY = point.y;
    outZ = point.depth;
}

void GetMapUnitEffectOrigin(const TagMapState& unit, float& x, float& y, float& z) {
    rask::mt::GetMapStateWorldPosition(unit, x, y, z);
}

float GetMapZoomFactor() {
    // The camera's zoom as a fraction of the closest (1 without a view): effects placed without the sprite pass
    // shrink as the camera draws back.
    const MapViewState* state = GetMapViewState();
    return state != nullptr && mapview::GetMapViewObjects().exists ? state->zoomFraction : 1.0f;
}
