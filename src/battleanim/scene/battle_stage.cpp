/*
 * Builds each frame's camera, background node and view bounds for the battle scene. UpdateStage
 * composes base and mirrored first, as the camera chain hangs from them. When no stage layer
 * drives, it also fills the camera from default key values; otherwise UpdateCameraTracks moves the
 * camera along the clip's tracks and DrawStageLayer derives the view from the values those tracks
 * left in the players. The background is composed under the camera, so it is placed last.
 * InitStage and BindStageCameras must have filled the attach table before layers or hit nodes look
 * up parents in it.
 */
#include "battleanim/scene/battle_stage.h"

#include <algorithm>
#include <limits>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

constexpr int16_t kZoneDepth = static_cast<int16_t>(0xFF80);
constexpr float kViewScale = 0.5f;
// A 1920 by 1080 rectangle centred on the origin; the fourth component is 1 so that a matrix's
// translation applies to the corners.
constexpr std::array<std::array<float, 4>, 4> kScreenCorners{
    {{-960.0f, -540.0f, 0.0f, 1.0f}, {960.0f, -540.0f, 0.0f, 1.0f}, {-960.0f, 540.0f, 0.0f, 1.0f}, {960.0f, 540.0f, 0.0f, 1.0f}}};

float MirrorSign(int actingSide) { return actingSide == 1 ? -1.0f : 1.0f; }

// Needs stage.camera already composed for this frame, since the background node is its child.
void PlaceBackgroundNode(BattleStage& stage, const TransformNode& sceneBase, int actingSide) {
    stage.background = sceneBase;
    stage.background.s[0] *= MirrorSign(actingSide);
    ComposeNode(stage.background, &stage.camera);
}

// Clamps before the cast, because converting a float outside the int16_t range is undefined: 40000
// becomes 32767.
int16_t ToInt16(float v) {
    return static_cast<int16_t>(std::clamp(v, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                           static_cast<float>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

// Scroll, bounds, scale and background choice keep their values.
void ResetStageView(StageView& view) {
    view.mode = 1;
    view.signB = 1.0f;
    view.signA = 1.0f;
    view.resetByte = 0;
    view.corners = kScreenCorners;
}

// The attach table points into the stage itself, so the stage must stay at the same address
// afterwards. Entries 2, 4, 6 and 7 stay null until BindStageCameras.
void InitStage(BattleStage& stage, uint8_t byte) {
    stage.initByte = byte;
    stage.zone1.Reset(&stage.view);
    stage.zone2.Reset(&stage.view);
    stage.trackCount = 0;
    ResetStageView(stage.view);
    stage.layerDriven = 0;
    stage.attach = {nullptr, &stage.mirrored, nullptr, &stage.background, nullptr, &stage.base, nullptr, nullptr};
}

// Keeps pointers, not copies, so the camera array must outlive their use. The table order differs
// from the array order: entry 4 is camera[0].
void BindStageCameras(BattleStage& stage, const std::array<TransformNode, 4>& camera) {
    stage.attach[2] = &camera[1];
    stage.attach[4] = &camera[0];
    stage.attach[6] = &camera[3];
    stage.attach[7] = &camera[2];
}

// With an identity matrix the bounds are -960..960 and -540..540. All four corners are tested
// because a mirror or rotation can swap which one is the extreme.
void ComputeViewBounds(StageView& view, const TransformNode& node) {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    const Matrix4& w = node.w;
    for (const auto& p : view.corners) {
        // Row vector times the matrix, row by row.
        const float x = p[0] * w[0] + p[1] * w[4] + p[2] * w[8] + p[3] * w[12];
        const float y = p[0] * w[1] + p[1] * w[5] + p[2] * w[9] + p[3] * w[13];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    view.minX = ToInt16(minX);
    view.maxX = ToInt16(maxX);
    view.minY = ToInt16(minY);
    view.maxY = ToInt16(maxY);
}

// Composes the tracks from first to last, each under the one before, starting from a node that
// only mirrors x by signB. With no tracks the view is just that mirrored screen. useDefault reads
// player 0 alone, whatever trackCount says.
void ComputeStageView(BattleStage& stage, float scale, float signA, float signB, bool useDefault) {
    TransformNode view;
    ResetNode(view);
    view.s[0] = signB;
    ComposeNode(view, nullptr);
    const int tracks = useDefault ? 1 : stage.trackCount;
    for (int i = 0; i < tracks; ++i) {
        TransformNode next;
        NodeFromValues(next, stage.players[static_cast<size_t>(i)].current);
        ComposeNode(next, &view);
        view = next;
    }
    ComputeViewBounds(stage.view, view);
    stage.view.mode = IsFastForwardActive(GetBtlSystem().flags) ? 2 : 1;
    stage.view.signB = signB;
    stage.view.signA = signA;
    stage.view.frameAdvances = Telmar::BattleFrameAdvance() != 0 ? 1 : 0;
    stage.view.scale = {scale, scale};
    stage.view.layerDriven = stage.layerDriven;
}

void UpdateStage(BattleStage& stage, const TransformNode& sceneBase, const TransformNode& worldRoot, int actingSide,
                 bool targetView) {
    const StageParams& params = kStageParams[stage.cameraMode & 3u];
    stage.base = sceneBase;
    stage.base.s[0] *= params.scale;
    stage.base.s[1] *= params.scale;
    stage.base.t[1] *= params.verticalShift;
    ComposeNode(stage.base, &worldRoot);
    stage.mirrored = sceneBase;
    stage.mirrored.s[0] *= MirrorSign(actingSide);
    ComposeNode(stage.mirrored, &stage.base);
    // The zones draw the background of the side the camera views.
    const BtlSystem& system = GetBtlSystem();
    const Telmar::ObjWorld* world = GetBattleWorld();
    stage.view.backgroundNumber = BackgroundBank(system.viewedSide & 1);
    const BackgroundTable* viewed = world != nullptr ? &world->teams[system.viewedSide & 1u].backgroundTable : nullptr;
    stage.view.teamBackground = viewed != nullptr && viewed->data != nullptr ? viewed : nullptr;
    // While a layer drives, the camera and background nodes are left alone so the track-driven
    // placement is not overwritten.
    if (!BothBackgroundsReady() || stage.layerDriven != 0) return;

    // Player 0's current values double as the default camera; they must be reset before
    // ComputeStageView reads them below.
    AnimKeyValues& defaults = stage.players[0].current;
    ResetKeyValues(defaults);
    NodeFromValuesInverse(stage.camera, defaults, 1.0f);
    ComposeNodeInverse(stage.camera, stage.mirrored);
    PlaceBackgroundNode(stage, sceneBase, actingSide);
    // The target view negates both the scale and signA: scale -0.5 instead of 0.5.
    const float s = targetView ? -1.0f : 1.0f;
    ComputeStageView(stage, kViewScale * s, s, MirrorSign(actingSide), true);
}

void SetZoneModes(BattleStage& stage, uint32_t mode) {
    stage.zone1.word = mode;
    stage.zone2.word = mode;
}

// The side goes into the battle system, so the view's background number and table follow at the
// next UpdateStage.
void SwitchViewedSide(BattleStage& stage, int side) {
    GetBtlSystem().viewedSide = static_cast<uint8_t>(side & 1);
    stage.view.scroll = {};
    SetZoneModes(stage, kZoneShown);
}

void DrawStageLayer(BattleStage& stage, float scale, const std::array<uint8_t, 4>& colour, bool targetView,
                    int actingSide) {
    ComputeStageView(stage, scale, targetView ? -1.0f : 1.0f, MirrorSign(actingSide), false);
    LibGpu::BgZone& zone = stage.zone1;
    zone.SetDepth(kZoneDepth);
    // A shown zone takes the layer's colour and keeps it; in own-colour mode the zone is queued
    // with whatever colour it already holds.
    if (zone.word == kZoneShown) zone.colour = colour;
    else if (zone.word != kZoneOwnColour) return;
    GetSpriteLayer().AddZone(stage.background, zone);
}

// The count is raised first, so the first track lands in player 0; a refused track leaves the
// stage unchanged.
bool AddCameraTrack(BattleStage& stage, const uint8_t* track) {
    if (stage.trackCount >= kStageCameraTracks) return false;
    ++stage.trackCount;
    StartTrack(stage.players[stage.trackCount - 1u], track);
    return true;
}

// Runs opposite to ComputeStageView because inverse nodes chain in reverse. With three tracks, 2
// is composed on the mirrored node, then 1 and 0 each on the camera so far.
void UpdateCameraTracks(BattleStage& stage, const TransformNode& sceneBase, int time, int actingSide) {
    for (int i = stage.trackCount - 1; i >= 0; --i) {
        // A copy, since stage.camera is overwritten below while the parent is still needed.
        const TransformNode parent = i == stage.trackCount - 1 ? stage.mirrored : stage.camera;
        AnimTrackPlayer& player = stage.players[static_cast<size_t>(i)];
        // Each track moves on by at most one key per call.
        if (KeyReached(player, time)) {
            // Camera keys carry no events; any the data holds are passed over so the next key is read whole.
            for (int e = 0; e < player.eventCount; ++e) SkipEvent(player);
            NextKey(player);
        }
        InterpolateBattleKeys(player, time, player.current);
        NodeFromValuesInverse(stage.camera, player.current, 1.0f);
        ComposeNodeInverse(stage.camera, parent);
    }
    PlaceBackgroundNode(stage, sceneBase, actingSide);
}

void QueueStageBackground(BattleStage& stage) {
    if (!BothBackgroundsReady() || stage.layerDriven != 0) return;
    stage.zone1.SetDepth(kZoneDepth);
    GetSpriteLayer().AddZone(stage.background, stage.zone1);
}

// Only x and y are replaced; the rest of the node comes from sceneBase. An x of 100 becomes -100
// for an attacker on side 1.
void PlaceHitNode(BattleStage& stage, int target, const TransformNode& sceneBase, int16_t x, int16_t y,
                  int attackerSide) {
    if (target < 0 || target >= static_cast<int>(stage.hitNodes.size())) return;
    TransformNode& node = stage.hitNodes[static_cast<size_t>(target)];
    node = sceneBase;
    node.t[0] = static_cast<float>(attackerSide == 1 ? -x : x);
    node.t[1] = static_cast<float>(y);
    bool outOfRange = false;
    ComposeNode(node, GetAttachNode(stage, 4, outOfRange));
}

// Null alone does not mean a bad index: entry 0 is null too, with outOfRange false.
const TransformNode* GetAttachNode(const BattleStage& stage, int index, bool& outOfRange) {
    outOfRange = index < 0 || index >= kStageAttachNodes;
    return outOfRange ? nullptr : stage.attach[static_cast<size_t>(index)];
}
