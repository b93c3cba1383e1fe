// The numbered placement markers over the sortie slots' cells, each drawn frame while they are shown.
#include "app/settings/sortie_markers.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/map_geometry.h"
#include "map/map_pieces.h"
#include "map/overlays/status_icon_draw.h"

namespace {

constexpr int kMarkerImage = 0;  // of sheet A
constexpr int32_t kMarkersPerColumn = 10;
constexpr float kMarkerScale = 0.5f / 130.0f;
constexpr float kMarkerPush = 0.4f;
constexpr BillboardIconQuad kMarkerQuad{-96.0f, 96.0f, 0.0f, 176.0f};

// By kind: 0 a free slot, pulsing with the shared alpha; 1 the squad under the cursor; 2 the held unit's squad; any
// other kind white.
constexpr uint8_t kMarkerColours[3][3] = {{240, 248, 144}, {240, 96, 120}, {128, 128, 128}};

void MarkerColour(uint8_t kind, int32_t alpha, uint8_t (&rgba)[4]) {
    const bool known = kind < 3;
    for (int i = 0; i < 3; ++i) rgba[i] = known ? kMarkerColours[kind][i] : 255;
    rgba[3] = kind == 0 ? static_cast<uint8_t>(alpha) : 255;
}

}  // namespace

void DrawPlacementMarkers() {
    if (!GetSortieMarkerState().enabled) return;
    const int32_t alpha = StepSortieMarkerAlpha();
    const SortieMarkerEntry* list = GetSortieMarkerState().list;
    if (list == nullptr) return;
    SetDrawTextured();
    SetTexture2D(GetStatusIconSheet(0), kMarkerImage);
    // The free slots' pulsing alpha blends over the map.
    const int previousOperation = GetColorOperation2D();
    SetColorOperation2D(kBlendByAlpha);
    // Only the first thirty positions have a number on the marker image.
    for (int32_t n = 0; n < kSortieMarkerPositions && list[n].x != kSortieMarkerListEnd; ++n) {
        float x = 0, height = 0, z = 0;
        GetMapCellWorldPosition(list[n].x, list[n].y, x, height, z);
        SetBillboardTransform(x, height, z, kMarkerScale, kMarkerPush, false);
        uint8_t rgba[4];
        MarkerColour(list[n].kind, alpha, rgba);
        DrawBillboardIcon(kMarkerQuad, kStatusIconWidth * (n / kMarkersPerColumn),
                          kStatusIconHeight * (n % kMarkersPerColumn), rgba);
    }
    SetColorOperation2D(previousOperation);
}
