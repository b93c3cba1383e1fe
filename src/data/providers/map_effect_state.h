// Where a squad's map effect sequence keeps its values in the squad's 152-byte map state. The state is saved byte
// for byte, so the sequence's values live in the bytes set aside for the map layer; this header is the one place
// that says which byte holds what, and every reader and writer goes through it.
//
//   byte 16..27  displayPosition  drawing position, three floats: (pixel x, height, pixel y)
//   byte 28      counter          per-step counter (countdown, segment progress, shake speed)
//   byte 29      segmentFrames    frames of the current point-list segment
//   byte 30      segmentSpeed     divisor of the segment length
//   byte 31      cameraFollows    1 while the camera follows the squad's move
//   byte 32      hidden           1 while the squad is not drawn (the sequence's "visible" flag, inverted so that a
//                                 new squad, all zero, is drawn)
//   byte 33      removed          1 once the squad has left the map through a removal
//   byte 34      effectSlot       effect slot of the step's effect (255 none)
//   byte 35      shownUnit        slot of the squad's unit that is drawn and whose group record is read
//   byte 36      shake            high nibble the mode (6 jitter), low nibble the amplitude; bit 4 vertical
//   byte 40..43  shakePhase       wave phase 0..4095
//   byte 44..47  jitterFalling    0 while the jitter grows, 1 once it shrinks
//   byte 60      pendingAction    the step, 0 idle
//   byte 62, 64  x, y             the cell
//   byte 66, 68  destination      cell of a move or warp
//   byte 70, 72  pointOffset      cells added to the positions of step 4
//   byte 76      layer            0 submerged, 1 ground, 2 air, 3 the fourth layer
//   byte 78, 80  layerHeight, layerOffset2   height and shadow offsets
//   byte 88      movementJob      the route and point list being played (map/movement/unit_route.h)
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/records/tag_map_state.h"

namespace mapfx {

// Indexes into TagMapState::mapLayerData.
inline constexpr size_t kCounterByte = 0;
inline constexpr size_t kSegmentFramesByte = 1;
inline constexpr size_t kSegmentSpeedByte = 2;
inline constexpr size_t kCameraFollowsByte = 3;
inline constexpr size_t kHiddenByte = 4;
inline constexpr size_t kRemovedByte = 5;
inline constexpr size_t kEffectSlotByte = 6;
inline constexpr size_t kShownUnitByte = 7;
inline constexpr size_t kShakeByte = 8;
// Indexes into TagMapState::mapLayerValues and mapLayerShorts.
inline constexpr size_t kShakePhaseValue = 0;
inline constexpr size_t kJitterFallingValue = 1;
inline constexpr size_t kDestinationXShort = 0;
inline constexpr size_t kDestinationYShort = 1;
inline constexpr size_t kPointOffsetXShort = 2;
inline constexpr size_t kPointOffsetYShort = 3;

static_assert(sizeof(TagMapState) == 152);
static_assert(offsetof(TagMapState, displayPosition) == 16);
static_assert(offsetof(TagMapState, mapLayerData) + kCounterByte == 28);
static_assert(offsetof(TagMapState, mapLayerData) + kSegmentFramesByte == 29);
static_assert(offsetof(TagMapState, mapLayerData) + kSegmentSpeedByte == 30);
static_assert(offsetof(TagMapState, mapLayerData) + kCameraFollowsByte == 31);
static_assert(offsetof(TagMapState, mapLayerData) + kHiddenByte == 32);
static_assert(offsetof(TagMapState, mapLayerData) + kRemovedByte == 33);
static_assert(offsetof(TagMapState, mapLayerData) + kEffectSlotByte == 34);
static_assert(offsetof(TagMapState, mapLayerData) + kShownUnitByte == 35);
static_assert(offsetof(TagMapState, mapLayerData) + kShakeByte == 36);
static_assert(offsetof(TagMapState, mapLayerValues) + 4 * kShakePhaseValue == 40);
static_assert(offsetof(TagMapState, mapLayerValues) + 4 * kJitterFallingValue == 44);
static_assert(offsetof(TagMapState, pendingAction) == 60);
static_assert(offsetof(TagMapState, x) == 62 && offsetof(TagMapState, y) == 64);
static_assert(offsetof(TagMapState, mapLayerShorts) + 2 * kDestinationXShort == 66);
static_assert(offsetof(TagMapState, mapLayerShorts) + 2 * kDestinationYShort == 68);
static_assert(offsetof(TagMapState, mapLayerShorts) + 2 * kPointOffsetXShort == 70);
static_assert(offsetof(TagMapState, mapLayerShorts) + 2 * kPointOffsetYShort == 72);
static_assert(offsetof(TagMapState, layer) == 76);
static_assert(offsetof(TagMapState, layerHeight) == 78 && offsetof(TagMapState, layerOffset2) == 80);
static_assert(offsetof(TagMapState, movementJob) == 88);

inline constexpr uint8_t kNoEffectSlot = 255;

inline uint8_t& Counter(TagMapState& s) { return s.mapLayerData[kCounterByte]; }
inline uint8_t& SegmentFrames(TagMapState& s) { return s.mapLayerData[kSegmentFramesByte]; }
inline uint8_t& SegmentSpeed(TagMapState& s) { return s.mapLayerData[kSegmentSpeedByte]; }
inline uint8_t& CameraFollows(TagMapState& s) { return s.mapLayerData[kCameraFollowsByte]; }
inline uint8_t& Removed(TagMapState& s) { return s.mapLayerData[kRemovedByte]; }
inline uint8_t& EffectSlotByte(TagMapState& s) { return s.mapLayerData[kEffectSlotByte]; }
inline uint8_t& ShownUnit(TagMapState& s) { return s.mapLayerData[kShownUnitByte]; }
inline uint8_t& Shake(TagMapState& s) { return s.mapLayerData[kShakeByte]; }
inline uint32_t& ShakePhase(TagMapState& s) { return s.mapLayerValues[kShakePhaseValue]; }
inline uint32_t& JitterFalling(TagMapState& s) { return s.mapLayerValues[kJitterFallingValue]; }
inline int16_t& DestinationX(TagMapState& s) { return s.mapLayerShorts[kDestinationXShort]; }
inline int16_t& DestinationY(TagMapState& s) { return s.mapLayerShorts[kDestinationYShort]; }
inline int16_t& PointOffsetX(TagMapState& s) { return s.mapLayerShorts[kPointOffsetXShort]; }
inline int16_t& PointOffsetY(TagMapState& s) { return s.mapLayerShorts[kPointOffsetYShort]; }

inline bool IsVisible(const TagMapState& s) { return s.mapLayerData[kHiddenByte] == 0; }
inline void SetVisible(TagMapState& s, bool visible) { s.mapLayerData[kHiddenByte] = visible ? 0 : 1; }

// The effect slot of the step's effect; -1 for none.
inline int32_t EffectSlot(const TagMapState& s) {
    const uint8_t slot = s.mapLayerData[kEffectSlotByte];
    return slot == kNoEffectSlot ? -1 : slot;
}
inline void SetEffectSlot(TagMapState& s, int32_t slot) {
    s.mapLayerData[kEffectSlotByte] = slot >= 0 && slot < kNoEffectSlot ? static_cast<uint8_t>(slot) : kNoEffectSlot;
}

// The drawing position as three floats (the field holds their bits).
inline void GetDrawingPosition(const TagMapState& s, float (&out)[3]) {
    static_assert(sizeof s.displayPosition == sizeof out);
    std::memcpy(out, s.displayPosition, sizeof out);
}
inline void SetDrawingPosition(TagMapState& s, const float (&position)[3]) {
    static_assert(sizeof s.displayPosition == sizeof position);
    std::memcpy(s.displayPosition, position, sizeof position);
}

// Height and shadow offsets of each layer: 0 submerged, 1 ground, 2 air, 3 the fourth layer.
inline constexpr int16_t kLayerHeightOffset[4] = {-8, 0, 46, 8};
inline constexpr int16_t kLayerShadowOffset[4] = {18, 18, -20, 18};

// The height offset as a world height: offset x -0.01.
inline float HeightOffsetToWorld(int32_t offset) { return static_cast<float>(offset) * -0.01f; }

}  // namespace mapfx

// The squad's height offset in world units (its map state's height offset x -0.01).
inline float GetUnitHeightOffset(const TagMapState& state) { return mapfx::HeightOffsetToWorld(state.layerHeight); }
