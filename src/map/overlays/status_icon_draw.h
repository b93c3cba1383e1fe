// Drawing the status icons over the squads' pieces: two icon sheets from the language image pack (sheet A image 5,
// sheet B image 6, each a set of images holding a column of 192 x 160 icons), one squad's icons through a billboard
// turned to the camera, and the pass over the frame's sprite records with the 2D layer's depth bias pulled towards
// the camera so the icons never fight the sprites for depth.
#pragma once
#include <cstdint>
#include <span>

#include "map/overlays/status_icon_words.h"

struct TagMapState;
struct TextureGroup;

inline constexpr int32_t kStatusIconWidth = 192;
inline constexpr int32_t kStatusIconHeight = 160;

// Sheet 0 (A) or 1 (B); null for any other.
TextureGroup* GetStatusIconSheet(int32_t sheet);
// The mark texture group (language image 7, loaded by the first call; a language change releases it with the
// sheets and the next call loads the new language's): texture 2 the end-of-action mark, texture 6 a column of combo
// digits.
TextureGroup* GetMarkTextureGroup();

// What the icon pass reads of one sprite record.
struct StatusIconSprite {
    float x = 0, z = 0;           // world x and z of the squad's display position
    float height = 0;             // world height under it
    int16_t heightValue = 0;      // the map state's 16-bit height value
    int32_t mapEffectStep = 0;
    const TagMapState* mapState = nullptr;  // the squad's map state, for its end-of-action mark
    StatusIconWords words;
};

// A quad in billboard units (y upward) under the current billboard transform, showing the 192 x 160 icon at texel
// (u, v) of the bound sheet image in the colour.
struct BillboardIconQuad {
    float left, right, foot, top;
};
void DrawBillboardIcon(const BillboardIconQuad& quad, int32_t u, int32_t v, const uint8_t (&rgba)[4]);
// One icon of the bound sheet image: the quad (-0.5, 0) to (0.5, 0.975) in billboard units showing the icon of
// `row`, white (grey: 128) with the alpha.
void DrawStatusIcon(int32_t alpha, bool grey, int32_t row);
// The icons of the program-wide words at a squad's position; in the map-effect step that shows the end-of-action
// mark, that mark after them (when the squad's map state is given).
void DrawSquadStatusIcons(float x, float height, float z, int16_t heightValue, int32_t mapEffectStep,
                          const TagMapState* mapState);
// Every record's icons; nothing (not even a state change) without records.
void DrawStatusIconPass(std::span<const StatusIconSprite> sprites);
