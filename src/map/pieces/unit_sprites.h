// The squads' pieces on the map: the sprite list rebuilt every drawn frame from the squads in play (at most 307),
// the ground shadows in two passes, the camera-facing sprites, and the hand-over of the list to the status icons.
// The passes themselves are map/map_pieces.h's, called by the map view's frame.
#pragma once
#include <cstdint>
#include <span>

#include "map/overlays/status_icon_words.h"

struct TagMapState;
struct TextureGroup;
namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kMaxUnitSprites = 307;

// Piece-display options of the map settings.
inline constexpr int32_t kPieceDisplayNormal = 0;
inline constexpr int32_t kPieceDisplayBySide = 1;
inline constexpr int32_t kPieceDisplayByZoom = 2;

struct MapSpriteRecord {
    int32_t iconRow = 0;
    int32_t facing = 0;             // 0..3
    float x = 0, height = 0, z = 0; // display position: map pixel x, world height, map pixel y
    float heightOffset = 0;         // world units
    int16_t depthValue = 0;         // pushes the sprite towards the camera by hundredths
    bool marked = false;            // drawn from the marked sheets
    uint32_t colour = 0xFFFFFFFFu;  // bytes R, G, B, A
    StatusIconWords words;
    rask::mt::TagDun* tag = nullptr;  // null for an enemy piece
    bool near = false;
};

// The frame's records (valid until the next build).
std::span<const MapSpriteRecord> GetUnitSpriteList();

struct PieceLook {
    bool marked = false;
    uint32_t colour = 0xFFFFFFFFu;
};
// The marked style and colour of a squad's piece by the piece-display option, the camera zoom (16.16), the squad's
// selectable mark and its side.
PieceLook ChoosePieceLook(int32_t option, int32_t zoom, bool mark, uint8_t side);

// The facing frame (0..3) of a piece facing `facing` under camera quadrant `quadrant`.
int32_t SpriteFacingFrame(int32_t facing, int32_t quadrant);

// Draws one record as a camera-facing sprite of sprite pass 1.
void DrawUnitSprite(const MapSpriteRecord& record);
