#include "map/overlays/status_icon_draw.h"

#include "draw2d/providers/boot_logo.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_resources.h"
#include "map/overlays/colour_cycle.h"
#include "data/providers/unit_map_effects.h"

namespace {

constexpr int kSheetAImage = 5;
constexpr int kSheetBImage = 6;
constexpr int kMarkImage = 7;
// Images within the sheets.
constexpr int kSheetBSupportCount = 0;
constexpr int kSheetBState = 1;
constexpr int kSheetATargeting = 2;
constexpr int kSheetAMode = 3;
constexpr int kSheetABattleCount = 8;

constexpr float kIconScale = 0.6f;
constexpr float kIconPush = 0.39f;
constexpr float kIconTop = 0.975f;
constexpr uint8_t kGrey = 128;
// The icons' depth bias: just in front of the sprites they stand on.
constexpr float kIconDepthBias = -0.0001f;
constexpr float kIconDepthBiasClamp = -0.00005f;
constexpr int kVirtualScreen1920 = 4;

TextureGroup g_sheetA;
TextureGroup g_sheetB;
TextureGroup g_marks;

// Kept for the program's life: the resets' release of every registered group must not take them.
void LoadUnregistered(int image, TextureGroup& group) {
    SetTextureRegistrationOff();
    LoadLanguageTexture(image, &group);
    SetTextureRegistrationOn();
}

void LoadSheets() {
    LoadUnregistered(kSheetAImage, g_sheetA);
    LoadUnregistered(kSheetBImage, g_sheetB);
}

bool SheetsHeld() { return g_sheetA.textures != nullptr && g_sheetB.textures != nullptr; }

void DrawSheetIcon(TextureGroup& sheet, int image, int32_t alpha, bool grey, int32_t row) {
    SetTexture2D(&sheet, image);
    DrawStatusIcon(alpha, grey, row);
}

}  // namespace

void LoadLanguageImages() {
    if (!SheetsHeld()) LoadSheets();
}

void ReloadLanguageImages() {
    const bool held = SheetsHeld();
    ReleaseTextureGroup(&g_sheetA);
    ReleaseTextureGroup(&g_sheetB);
    // The marks follow the language the next time the map asks for them.
    ReleaseTextureGroup(&g_marks);
    // Sheets not held yet load in the new language with the first map view.
    if (held) LoadSheets();
}

TextureGroup* GetStatusIconSheet(int32_t sheet) {
    if (sheet == 0) return &g_sheetA;
    if (sheet == 1) return &g_sheetB;
    return nullptr;
}

TextureGroup* GetMarkTextureGroup() {
    // Only a map's end-of-action and combo marks read it: loaded when the first is drawn, not at start-up.
    if (g_marks.textures == nullptr) LoadUnregistered(kMarkImage, g_marks);
    return &g_marks;
}

void DrawBillboardIcon(const BillboardIconQuad& quad, int32_t u, int32_t v, const uint8_t (&rgba)[4]) {
    Quad2D* q = GetPrimitiveBuffer(4);
    if (q == nullptr) return;
    // Strip order, billboard y upward: the top edge first.
    const float corners[4][2] = {
        {quad.left, quad.top}, {quad.right, quad.top}, {quad.left, quad.foot}, {quad.right, quad.foot}};
    for (int k = 0; k < 4; ++k) q->vertices[k] = Vertex2D{corners[k][0], corners[k][1], 0.0f, 1.0f, 0, 0, 0};
    q->SetUvRect(static_cast<float>(u), static_cast<float>(v), static_cast<float>(kStatusIconWidth),
                 static_cast<float>(kStatusIconHeight));
    q->SetColorBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    SetPrimitiveTransform(true, true, GetBillboardMatrix());
    DrawPrimitive2D(q, kTopologyTriangleStrip, 4);
    SetPrimitiveTransform(false, false, nullptr);
}

void DrawStatusIcon(int32_t alpha, bool grey, int32_t row) {
    constexpr BillboardIconQuad kIconQuad{-0.5f, 0.5f, 0.0f, kIconTop};
    const uint8_t c = grey ? kGrey : 255;
    DrawBillboardIcon(kIconQuad, 0, row * kStatusIconHeight, {c, c, c, static_cast<uint8_t>(alpha)});
}

void DrawSquadStatusIcons(float x, float height, float z, int16_t heightValue, int32_t mapEffectStep,
                          const TagMapState* mapState) {
    const StatusIconWords& w = GetStatusIconWords();
    if (!HasStatusIcons(w, mapEffectStep)) return;
    const float h = static_cast<float>(heightValue);
    float y = height - 0.01f * h;
    if (heightValue > 0) y += 0.005f * h;
    y -= 0.01f;
    SetBillboardTransform(x, y, z, kIconScale, kIconPush, false);
    const int32_t pulse = GetColourCycleValue();
    if (w.supportCount != 0) DrawSheetIcon(g_sheetB, kSheetBSupportCount, pulse, false, w.supportCount - 1);
    if (w.targeting != 0) DrawSheetIcon(g_sheetA, kSheetATargeting, pulse, false, w.targeting - 1);
    if (w.mode != 0) DrawSheetIcon(g_sheetA, kSheetAMode, 255, w.modeBright == 0, w.mode - 1);
    if (w.secondState != 0) DrawSheetIcon(g_sheetA, kSheetAMode, 255, w.secondBright == 0, w.secondState - 1);
    if (w.state != 0) DrawSheetIcon(g_sheetB, kSheetBState, pulse, false, 0);
    if (w.battleCount != 0) DrawSheetIcon(g_sheetA, kSheetABattleCount, pulse, false, w.battleCount);
    if (mapEffectStep == kEndOfActionStep && mapState != nullptr) DrawActionEndMark(*mapState);
}

void DrawStatusIconPass(std::span<const StatusIconSprite> sprites) {
    if (sprites.empty()) return;
    SetVirtualScreen(kVirtualScreen1920);
    SetDrawTextured();
    // The pulsing alpha and the icons' transparent surroundings blend over the sprites.
    const int previousOperation = GetColorOperation2D();
    SetColorOperation2D(kBlendByAlpha);
    SetDepthBiasValues2D(kIconDepthBias, kIconDepthBiasClamp, 0.0f);
    for (const StatusIconSprite& sprite : sprites) {
        GetStatusIconWords() = sprite.words;
        DrawSquadStatusIcons(sprite.x, sprite.height, sprite.z, sprite.heightValue, sprite.mapEffectStep,
                             sprite.mapState);
    }
    SetDepthBiasValues2D(0.0f, 0.0f, 0.0f);
    ApplyDepthBias2D();
    SetColorOperation2D(previousOperation);
}
