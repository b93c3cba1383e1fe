/*
 * Turns the squads in play into a list of map sprite records each frame and draws their ground
 * shadows, camera-facing sprites and status icons from it. BuildUnitSpriteList has to run first:
 * it fills the shared array and its count, which the later passes read through GetUnitSpriteList.
 * Position, look and icon words are fixed at the build, while layer and visibility are read from
 * the record's squad as it is drawn, so the squads must outlive the frame's passes. Enemy pieces
 * bypass the list: they go straight to DrawUnitSprite during the build and get neither a shadow
 * nor status icons here.
 */
#include "map/pieces/unit_sprites.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/settings/map_services.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/squad_marks.h"
#include "rules/providers/map_phase.h"
#include "map/map_pieces.h"
#include "map/movement/move_range.h"
#include "map/overlays/status_icon_draw.h"
#include "map/pieces/map_icon_draw.h"
#include "map/pieces/map_piece_data.h"
#include "map/sequence/map_sequence.h"
#include "ui/providers/select_map_target.h"
#include "data/providers/unit_map_effects.h"
#include "ui/providers/unit_move_task.h"
#include "rules/pilots/pilot_values.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/status/ailments.h"
#include "map/providers/enemy_pieces.h"
#include "data/event_manager.h"
#include "data/providers/command_menu_row.h"
#include "ui/task_manager.h"

namespace {

// Only the first g_spriteCount entries belong to this frame. Each of those has a squad, which the
// passes dereference without a check, so a record without one, such as an enemy piece's, must not
// be added.
std::array<MapSpriteRecord, kMaxUnitSprites> g_sprites{};
int32_t g_spriteCount = 0;
// As large as g_sprites, because DrawSquadStatusIcons fills one entry per record with no bound
// check of its own.
std::array<StatusIconSprite, kMaxUnitSprites> g_iconSprites{};

constexpr uint32_t kShownOnMapFlag = 0x200000;   // group record flags: the squad is shown on the map
constexpr uint32_t kHiddenModeBit = 1u << 28;     // map state's mode word
constexpr uint64_t kNearFlag = uint64_t{1} << 35; // robot definition flags
constexpr uint8_t kAirLayer = 2;
// Both zoom limits are 16.16 values: 50519 is about 0.77 and 35501 about 0.54.
constexpr int32_t kZoomMarkedFrom = 50519;
constexpr int32_t kZoomColouredFrom = 35501;
constexpr int32_t kSequenceStateNoCount1 = 16;
constexpr int32_t kSequenceStateNoCount2 = 53;
constexpr int32_t kStunAilment = 8;             // a pilot with it gives no support attacks
constexpr int32_t kPointAreaMapWeapon = 2;      // its landing cell is chosen before its targets

constexpr int32_t kSpritePass = 1;
constexpr float kSpriteScale = 0.45f;
constexpr float kSpriteLift = 0.1f;
constexpr float kSpriteHeight = 1.15f;
constexpr float kSpriteNoVerticalOffset = 25.0f;

constexpr float kShadowScaleLarge = 0.6f;
constexpr float kShadowScaleSmall = 0.45f;
constexpr float kShadowUv = 127.0f;
constexpr uint8_t kShadowAlpha = 192;
constexpr int kDepthTestWrite = 1;
constexpr int kDepthTestOnly = 2;

// Either sign is enough to hide a squad. A hidden squad keeps its place in the list; the shadow
// and sprite passes ask here as they draw.
bool IsHidden(const TagMapState& state) {
    return (state.modeWord & kHiddenModeBit) != 0 || !mapfx::IsVisible(state);
}

// A row without a record, such as the -1 of a squad with no robot definition, counts as small.
bool IsLargeIcon(int32_t row) {
    const MapIconRecord* record = GetMapIconRecord(row);
    return record != nullptr && record->large != 0;
}

// What the status icons read of the frame: the same for every squad of the list.
struct IconFrameContext {
    bool showBattleCount = false;
    const rask::mt::TagDun* menuSquad = nullptr;    // the squad of the open command menu
    bool targeting = false;                         // a map target selection is open
    const rask::mt::TagDun* movingSquad = nullptr;  // the squad the unit-move task moves
};

bool HasLinkSquad(KZT_UITask* task) { return task->link.tag != nullptr; }

// A point-area map weapon whose landing cell is not chosen yet shows no targeting icons: its targets are not known.
bool IsLandingStillOpen(const KZT_UITask* window) {
    // In any other mode the weapon's targeting state is not consulted, so the selection counts as
    // targeting from the start.
    if (GetSelectMapTargetMode(window) != kMapTargetAttack) return false;
    const MapWeaponTargeting& targeting = GetMapWeaponTargeting();
    return targeting.mapWeaponKind == kPointAreaMapWeapon && !targeting.pointPlaced;
}

IconFrameContext GatherIconFrame() {
    IconFrameContext frame;
    const int32_t sequenceState = GetMapSequenceState();
    frame.showBattleCount =
        !IsEventRunning() && sequenceState != kSequenceStateNoCount1 && sequenceState != kSequenceStateNoCount2;
    const KZT_UI_TaskMng& manager = GetMapTaskMng();
    // The filter passes over command menus without a linked squad, so menuSquad stays null unless
    // a menu belongs to one.
    if (const KZT_UITask* menu = manager.FindTaskByKind(kCommandMenuTask, HasLinkSquad)) frame.menuSquad = menu->link.tag;
    const KZT_UITask* window = manager.FindTaskByKind(kSelectMapTargetTask);
    // Looked for only when no target selection is open; either kind of window can turn the
    // targeting icons on.
    if (window == nullptr) window = manager.FindTaskByKind(kSelectMapTagTask);
    frame.targeting = window != nullptr && !IsLandingStillOpen(window);
    if (const KZT_UITask* move = manager.FindTaskByKind(kUnitMoveTask)) frame.movingSquad = move->link.tag;
    return frame;
}

SquadIconFacts GatherIconFacts(const rask::mt::TagDun* tag, const PilotObject* leaderPilot,
                               const IconFrameContext& frame) {
    const TagMapState& state = tag->State();
    SquadIconFacts facts;
    facts.modeWord = state.modeWord;
    facts.side = state.side;
    // Only the low four bits count: 0x35 gives 5.
    facts.markNibble = static_cast<uint8_t>(state.nibbles148 & 0x0F);
    facts.aboard = rask::mt::IsTagAboard(tag);
    facts.isMenuSquad = tag == frame.menuSquad;
    facts.targeting = frame.targeting;
    facts.showBattleCount = frame.showBattleCount;
    facts.battleCounter = GetTagBattleCounterCapped(tag);
    // False for the moving squad itself, and for every squad while no move is under way.
    facts.anotherSquadMoving = frame.movingSquad != nullptr && frame.movingSquad != tag;
    // Takes both a leader pilot and a stun level of exactly 0.
    facts.leaderCanSupport = leaderPilot != nullptr && GetPilotAilmentLevel(leaderPilot, kStunAilment) == 0;
    facts.leaderSupportAttacks = GetPilotSupportAttackCount(leaderPilot);
    return facts;
}

// Appends one record for a squad on the map whose leader, slot 0, has a robot and a group flagged
// as shown. The checks come before the count is raised, so a squad turned away leaves no gap. The
// caller has to make sure there is room.
void AddSquad(rask::mt::TagDun* tag, int32_t option, int32_t zoom, const IconFrameContext& frame) {
    const TagMapState& state = tag->State();
    if (state.onMap == 0) return;
    vela::mt::Coordinator* leader = rask::mt::TagDun::GetSlot(tag, 0);
    if (leader == nullptr || leader->robot == nullptr || leader->group == nullptr) return;
    if ((leader->group->flagsWord & kShownOnMapFlag) == 0) return;
    const RobotDefinition* definition = leader->robot->definition;

    MapSpriteRecord& record = g_sprites[static_cast<size_t>(g_spriteCount++)];
    // The slot may still hold a squad of an earlier frame, so it goes back to the defaults before
    // it is filled.
    record = MapSpriteRecord{};
    const PieceLook look = ChoosePieceLook(option, zoom, GetTagSelectableMark(tag) != 0, state.side);
    record.marked = look.marked;
    record.colour = look.colour;
    record.words = SetSquadStatusIcons(GatherIconFacts(tag, leader->pilot, frame));
    // Row -1 has no icon record: DrawUnitSprite then draws nothing, while the shadow pass still
    // gives the squad a small shadow.
    record.iconRow = definition != nullptr ? definition->mapIconKey : -1;
    record.near = definition != nullptr && (definition->flags & kNearFlag) != 0;
    record.facing = state.facing & 3;
    float position[3];
    mapfx::GetDrawingPosition(state, position);
    record.x = position[0];
    record.height = position[1];
    record.z = position[2];
    record.heightOffset = GetUnitHeightOffset(state);
    record.depthValue = state.layerOffset2;
    record.tag = tag;
}

// The event layer's enemy pieces that are shown, drawn at once: the icon of the piece's robot, facing 0, the
// marked style from its colour flag, its drawn position, white.
void DrawEnemyPieces() {
    for (const EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) {
        if (piece->shown == 0) continue;
        // Fields not set below keep their defaults; with depth value 0 and `near` false, the push
        // in DrawUnitSprite comes to 0.01.
        MapSpriteRecord record;
        record.iconRow = GetRobotIconRow(piece->robotId);
        record.marked = piece->colourFlag != 0;
        // Records hold map pixels, so the world position is converted here and turned back into
        // world units in DrawUnitSprite.
        const PixelPoint pixel = WorldToPixel(piece->worldX, piece->worldZ);
        record.x = pixel.x;
        record.height = piece->height;
        record.z = pixel.y;
        record.heightOffset = mapfx::HeightOffsetToWorld(piece->heightOffset);
        DrawUnitSprite(record);
    }
}

// Draws a unit square scaled by 0.6 or 0.45. The texture, pass word and blending must already be
// set by DrawUnitShadows; only the primitive transform is set and cleared here.
void DrawShadow(const MapSpriteRecord& record) {
    const MapVector world = PixelToWorld(record.x, record.z);
    SetBillboardTransform(world.x, record.height, world.z,
                          IsLargeIcon(record.iconRow) ? kShadowScaleLarge : kShadowScaleSmall, 0.0f, false);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    // Flat on the ground: x and z of the billboard, height 0.
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k) quad->vertices[k] = Vertex2D{corners[k][0], 0.0f, corners[k][1], 1.0f, 0, 0, 0};
    quad->SetUvRect(0.0f, 0.0f, kShadowUv, kShadowUv);
    quad->SetColorBytes(255, 255, 255, kShadowAlpha);
    SetPrimitiveTransform(true, true, GetBillboardMatrix());
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    SetPrimitiveTransform(false, false, nullptr);
}

}  // namespace

std::span<const MapSpriteRecord> GetUnitSpriteList() { return {g_sprites.data(), static_cast<size_t>(g_spriteCount)}; }

// A selectable mark replaces the side colour with white. For an unmarked squad displayed by zoom,
// 30000 gives the marked style in the side colour, 40000 the plain style still in the side colour,
// and 60000 the plain style in white.
PieceLook ChoosePieceLook(int32_t option, int32_t zoom, bool mark, uint8_t side) {
    const uint32_t sideColour = mark ? kPieceWhite : PieceSideColour(side);
    if (option == kPieceDisplayBySide) return {true, sideColour};
    if (option == kPieceDisplayByZoom && zoom < kZoomMarkedFrom) {
        return {zoom < kZoomColouredFrom ? true : mark, sideColour};
    }
    return {mark, kPieceWhite};
}

// The remainder of a negative number is negative in C++, hence the added 4: facing 0 under
// quadrant 1 gives -1, then 3.
int32_t SpriteFacingFrame(int32_t facing, int32_t quadrant) { return ((facing + quadrant - 2) % 4 + 4) % 4; }

void DrawUnitSprite(const MapSpriteRecord& record) {
    const MapIconRecord* icon = GetMapIconRecord(record.iconRow);
    // Asking for the texture is also what gets the icon made. While there is no group the piece is
    // simply absent, and the next frame that draws it asks again.
    const IconSheetTexture sheet = GetLoadedIconTexture(record.iconRow, record.marked);
    if (icon == nullptr || sheet.group == nullptr) return;
    const IconRowSplit split = SplitIconRow(record.iconRow);
    const bool large = icon->large != 0;
    const MapVector world = PixelToWorld(record.x, record.z);
    SetSpritePassScale(kSpritePass, kSpriteScale);
    // A depth value of 3 gives 0.03 for a robot with the near flag and 0.04 for one without it.
    const float push = static_cast<float>(record.depthValue) * 0.01f + (record.near ? 0.0f : 0.01f);
    SetSpriteMatrix(kSpritePass, world.x, kSpriteLift + record.height + record.heightOffset, world.z, push);
    Quad2D* quad = GetPrimitiveBuffer(4);
    // The pass word and colour operation have not been changed yet, so leaving here needs no
    // restoring.
    if (quad == nullptr) return;
    const float h = icon->spriteOffsetH * 0.01f;
    // The stored offset is in hundredths with 25 as its zero: 25 gives 0, 35 raises the sprite by
    // 0.1.
    const float v = (icon->spriteOffsetV - kSpriteNoVerticalOffset) * 0.01f;
    // One unit for each 128 texels of width: a small frame spans 1.0, a large image of 256 texels
    // 2.0.
    const float halfWidth = large ? 1.0f : 0.5f;
    // Strip order with y upward: the top edge first.
    const float corners[4][2] = {{h - halfWidth, v + kSpriteHeight},
                                 {h + halfWidth, v + kSpriteHeight},
                                 {h - halfWidth, v},
                                 {h + halfWidth, v}};
    for (int k = 0; k < 4; ++k) quad->vertices[k] = Vertex2D{corners[k][0], corners[k][1], 0.0f, 1.0f, 0, 0, 0};
    const IconFrameRect rect =
        GetIconFrameRect(split.rowInSheet, SpriteFacingFrame(record.facing, GetSpriteQuadrant()), large);
    // The rectangle is in sheet texels, but the texture may be a single cell cut from the sheet,
    // so its first texel is subtracted. Row 9 starts at u 512; its small frame 2 is at 768, which
    // is 256 within a cell whose left is 512.
    quad->SetUvRect(static_cast<float>(rect.u - sheet.left), static_cast<float>(rect.v - sheet.top),
                    static_cast<float>(rect.width), static_cast<float>(rect.height));
    // Vertices 0 and 1 are the top edge, 2 and 3 the bottom one; swapping u within each edge flips
    // the picture left to right.
    if (rect.mirrored) {
        std::swap(quad->vertices[0].u, quad->vertices[1].u);
        std::swap(quad->vertices[2].u, quad->vertices[3].u);
    }
    for (Vertex2D& vertex : quad->vertices) vertex.color = record.colour;
    SetDrawTextured();
    SetTexture2D(sheet.group, sheet.index);
    draw2d::SetCullNone();
    // Both settings are shared with the other drawing and put back after the quad, so a piece
    // drawn outside the sprite pass, as the enemy pieces are during the build, does not disturb
    // what follows.
    const int previous = GetMapRenderPass();
    const int previousOperation = GetColorOperation2D();
    SetDrawPassWord(kDepthTestWrite);
    SetColorOperation2D(kBlendByAlpha);
    SetPrimitiveTransform(true, true, GetBillboardMatrix());
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    SetPrimitiveTransform(false, false, nullptr);
    SetColorOperation2D(previousOperation);
    SetDrawPassWord(previous);
}

// ---- the map view's passes ----------------------------------------------------------------------------------------

void BuildUnitSpriteList() {
    // Resetting the count starts the list afresh, and records taken from the last build are
    // overwritten from here on.
    g_spriteCount = 0;
    const int32_t option = GetPieceDisplayOption();
    const MapViewState* view = GetMapViewState();
    const int32_t zoom = view != nullptr ? view->zoom : kMapZoomClosest;
    const IconFrameContext frame = GatherIconFrame();
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        // AddSquad writes without a bound check, so the limit is kept here. Only accepted squads
        // use up places; once 307 are in, the remaining squads are left out.
        if (g_spriteCount >= kMaxUnitSprites) break;
        AddSquad(tag, option, zoom, frame);
    }
    DrawEnemyPieces();
}

// Meant to be called once for each shadow pass. A squad's shadow belongs to just one of them: over
// a cell of terrain class 0 it waits for kShadowPassAfterModels, over other cells it is drawn in
// the other pass.
void DrawUnitShadows(int pass) {
    if (g_spriteCount == 0) return;
    // Without the common textures there is no shadow picture to draw.
    TextureGroup* shadow = GetCommonTextureGroup();
    if (shadow == nullptr) return;
    const int previous = GetMapRenderPass();
    const int previousOperation = GetColorOperation2D();
    bool bound = false;
    for (const MapSpriteRecord& record : GetUnitSpriteList()) {
        const TagMapState& state = record.tag->State();
        if (IsObjectOnClass2Terrain(record.x, record.z) || state.layer == kAirLayer || IsHidden(state)) continue;
        // Map pixels to cells of 64 with a shift of 32: x from 352 up to just below 416 gives cell
        // 5.
        const int32_t cellX = static_cast<int32_t>((record.x - 32.0f) / 64.0f);
        const int32_t cellY = static_cast<int32_t>((record.z - 32.0f) / 64.0f);
        const bool onWater = GetMapCellTerrainClass(cellX, cellY) == 0;
        if (onWater != (pass == kShadowPassAfterModels)) continue;
        // The draw state is set by the first shadow that qualifies and then shared by the rest. If
        // none does, the restoring calls below only write back the values just read.
        if (!bound) {
            SetDrawTextured();
            SetTexture2D(shadow, kCommonShadowImage);
            SetDrawPassWord(kDepthTestOnly);
            SetColorOperation2D(kBlendByAlpha);
            bound = true;
        }
        DrawShadow(record);
    }
    SetColorOperation2D(previousOperation);
    SetDrawPassWord(previous);
}

void DrawUnitSprites() {
    for (const MapSpriteRecord& record : GetUnitSpriteList()) {
        // Visibility is asked now rather than at the build, so a squad hidden since then is
        // already skipped.
        if (!IsHidden(record.tag->State())) DrawUnitSprite(record);
    }
}

void DrawSquadStatusIcons() {
    if (GetMapOverlayOption() == 0) return;
    int32_t count = 0;
    // Hidden squads are not skipped here: they are handed on with their map state.
    for (const MapSpriteRecord& record : GetUnitSpriteList()) {
        StatusIconSprite& sprite = g_iconSprites[static_cast<size_t>(count++)];
        const MapVector world = PixelToWorld(record.x, record.z);
        sprite.x = world.x;
        sprite.z = world.z;
        sprite.height = record.height;
        sprite.heightValue = record.tag->State().layerHeight;
        sprite.mapEffectStep = GetMapEffectStep(record.tag);
        // A pointer into the squad, not a copy, so the squad has to stay alive while the status
        // icon pass reads it.
        sprite.mapState = &record.tag->State();
        sprite.words = record.words;
    }
    DrawStatusIconPass({g_iconSprites.data(), static_cast<size_t>(count)});
}
