// The battle stage: the camera and background of the battle scene. A chain of nodes places the scene under the
// world camera, mirrors it for the acting side and moves it by the camera tracks of the playing clip; layers attach
// to its nodes through a small table, and the stage view tells the background zones what the camera sees.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/key_frames.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/scene/transform_node.h"

struct BackgroundTable;

// What the background zones read when they draw.
inline constexpr int kZoneLayers = 64;

struct StageView {
    std::array<std::array<float, 2>, kZoneLayers> scroll{};  // {x, y} per background layer
    int32_t mode = 1;  // 1 normal, 2 while fast-forward is in effect
    float signB = 1.0f;
    float signA = 1.0f;
    int32_t backgroundNumber = 0;
    int32_t frameAdvances = 0;
    const BackgroundTable* teamBackground = nullptr;  // the viewed side's; null: no background
    int16_t minX = 0;
    int16_t maxX = 0;
    int16_t minY = 0;
    int16_t maxY = 0;
    int32_t layerDriven = 0;
    std::array<float, 2> scale{};
    uint8_t resetByte = 0;
    std::array<std::array<float, 4>, 4> corners{};
};

// Per camera mode: the base node's vertical shift factor and scale factor.
struct StageParams {
    float verticalShift;
    float scale;
};
inline constexpr std::array<StageParams, 4> kStageParams{{{0.0f, 0.8f}, {8.0f, 0.8f}, {-48.0f, 0.8f}, {64.0f, 0.8f}}};

inline constexpr int kStageAttachNodes = 8;
inline constexpr int kStageCameraTracks = 4;

struct BattleStage {
    TransformNode base;
    TransformNode camera;
    TransformNode background;
    TransformNode mirrored;
    // 0 none, 1 the mirrored node, 2 world camera node 1, 3 the background node, 4 world camera node 0, 5 the base
    // node, 6 world camera node 3, 7 world camera node 2.
    std::array<const TransformNode*, kStageAttachNodes> attach{};
    std::array<AnimTrackPlayer, kStageCameraTracks> players{};
    uint8_t trackCount = 0;
    LibGpu::BgZone zone1;
    LibGpu::BgZone zone2;
    StageView view;
    int32_t layerDriven = 0;
    std::array<TransformNode, 2> hitNodes{};  // one per target index, where a hit event marked its target
    uint8_t viewedSide = 0;
    uint8_t cameraMode = 0;  // 0..3
    uint8_t initByte = 0;
};

void InitStage(BattleStage& stage, uint8_t byte);
// Points the attach table's world entries at the playback's camera nodes.
void BindStageCameras(BattleStage& stage, const std::array<TransformNode, 4>& camera);
void ResetStageView(StageView& view);
// Once a frame from the battle scene: the base and mirrored nodes; with both backgrounds in and no stage layer
// driving, the camera and background nodes from the default camera values and the view. `sceneBase` is the scene
// camera's base node, `worldRoot` world camera node 0, `actingSide` the current act's.
void UpdateStage(BattleStage& stage, const TransformNode& sceneBase, const TransformNode& worldRoot, int actingSide,
                 bool targetView);
// A camera track of the clip being built; a fifth one is not added.
bool AddCameraTrack(BattleStage& stage, const uint8_t* track);
// Once a frame from an animation with camera tracks: the tracks from the last to the first, then the background.
void UpdateCameraTracks(BattleStage& stage, const TransformNode& sceneBase, int time, int actingSide);
// One axis of a zone layer's walk: which cell, how far into it, how many units drawn, and where (from the origin).
struct ZoneSpan {
    int32_t index;
    int32_t sub;
    int32_t size;
    int32_t position;
};
inline constexpr int kMaxZoneSpans = 257;
// The spans that cover `total` units of `count` cells of `cell` units, starting `offset` (taken modulo the total)
// into the layer, skipping those that end before `visibleMin` and stopping at the first that starts past
// `visibleMax` (both relative to the origin). Returns the span count.
int WalkZoneAxis(int32_t offset, int32_t count, int32_t cell, int32_t visibleMin, int32_t visibleMax,
                 std::array<ZoneSpan, kMaxZoneSpans>& out);
// One frame of a layer's scroll; x wraps within -total..total.
void ScrollZoneLayer(std::array<float, 2>& scroll, const StageView& view, float speedX, float speedX2, float speedY,
                     float totalWidth);

// Queues background zone 1 under the background node when both backgrounds are in and no stage layer drives.
void QueueStageBackground(BattleStage& stage);
void ComputeStageView(BattleStage& stage, float scale, float signA, float signB, bool useDefault);
void ComputeViewBounds(StageView& view, const TransformNode& node);
// Both zones' mode (kZoneShown, kZoneHidden, kZoneOwnColour).
void SetZoneModes(BattleStage& stage, uint32_t mode);
// A stage layer's side switch: the camera views `side`'s background from its scroll start, both zones shown.
void SwitchViewedSide(BattleStage& stage, int side);
// A stage layer's frame while it drives the stage: the view from the camera tracks at `scale`, and zone 1 queued
// under the background node in `colour` (or its own colour), unless hidden.
void DrawStageLayer(BattleStage& stage, float scale, const std::array<uint8_t, 4>& colour, bool targetView,
                    int actingSide);
// A hit event's mark on target `target` (0 or 1; others: nothing): the scene camera's base node moved to (x, y),
// x mirrored when the attacker is side 1, composed under attach node 4.
void PlaceHitNode(BattleStage& stage, int target, const TransformNode& sceneBase, int16_t x, int16_t y,
                  int attackerSide);
// The table entry for `index` < 8 (`outOfRange` false); null and true past the table.
const TransformNode* GetAttachNode(const BattleStage& stage, int index, bool& outOfRange);
