// Key-frame tracks of battle animations: the player that walks a track's keys in time, the decoding of a key's body
// and the interpolation between the key being left and the key being approached.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The values a key sets and interpolation produces.
struct AnimKeyValues {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;  // radians
    uint32_t carried = 0;   // carried along unchanged
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int16_t drawType = 1;  // 1 sprite, 2 background zone, 6 blur, 7 render-target switch, 8 movie
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
    uint32_t flags = 0;  // 0x0F attach node, 0x10 interpolate position/scale/rotation, 0x20 colour
    std::array<uint16_t, 4> rectA{};
    std::array<int16_t, 4> rectB{};
    std::array<uint8_t, 4> bytes4{};
    uint32_t flags2 = 0;
    std::array<uint8_t, 4> colour2{255, 255, 255, 255};
    std::array<uint8_t, 4> colour3{255, 255, 255, 255};
    std::array<float, 4> params{};
    int16_t extra = 0;
    int16_t textureSet = 0;
    int16_t depthBucket = 0;
};
static_assert(offsetof(AnimKeyValues, rectA) == 32 && offsetof(AnimKeyValues, flags2) == 52);

// Render-target tracks (kind 3) overlay rectA with their mode and target index; blur tracks (kind 134) with their
// strength and four parameters (the 16 bytes from rectA[2] on).
uint32_t TargetMode(const AnimKeyValues& v);
void SetTargetMode(AnimKeyValues& v, uint32_t mode);
uint8_t TargetIndex(const AnimKeyValues& v);
void SetTargetIndex(AnimKeyValues& v, uint8_t index);
uint8_t BlurStrength(const AnimKeyValues& v);
void SetBlurStrength(AnimKeyValues& v, uint8_t strength);
std::array<float, 4> BlurParams(const AnimKeyValues& v);
void SetBlurParams(AnimKeyValues& v, const std::array<float, 4>& params);

inline constexpr uint8_t kTrackKindRenderTarget = 3;
inline constexpr uint8_t kTrackKindBlur = 134;

struct AnimTrackPlayer {
    AnimKeyValues from;     // the key last reached
    AnimKeyValues to;       // the next key, decoded in advance
    AnimKeyValues current;  // the last interpolation
    const uint8_t* track = nullptr;
    const uint8_t* firstKey = nullptr;
    const uint8_t* cursor = nullptr;
    uint16_t keyIndex = 0;  // number of the next key
    uint16_t previousKeyFrame = 0;
    uint16_t nextKeyFrame = 0;
    uint8_t eventCount = 0;  // events of the next key
};

// Points the player at a track (its kind parameters, if any, are passed by moving the cursor before StartKeys).
void StartTrack(AnimTrackPlayer& player, const uint8_t* track);
// Reads the key at the cursor as the first key: the to-values are reset and take its body; the cursor is left on
// its events.
void StartKeys(AnimTrackPlayer& player);
// True when time is the next key's frame; the to-values then become the from-values.
bool KeyReached(AnimTrackPlayer& player, int time);
void SkipEvent(AnimTrackPlayer& player);
// Reads the following key (the first again after the last) into the to-values, over what they held.
void NextKey(AnimTrackPlayer& player);
// Applies the fields a key body's flag bytes announce (`body` points at flag byte F0) to the to-values, by the
// track's kind; returns the position after the body.
const uint8_t* DecodeKeyBody(AnimTrackPlayer& player, const uint8_t* body);
// Bytes of fields a key body announces by its four flag bytes (`flags` points at F0) for a track of `kind`, the
// flag bytes themselves not counted. Every field is 4 bytes wide.
uint32_t KeyBodyFieldBytes(uint8_t kind, const uint8_t* flags);
// Resets the values a track start resets; the others keep what they held.
void ResetKeyValues(AnimKeyValues& values);
void CopyKeyValues(AnimKeyValues& destination, const AnimKeyValues& source);

void InterpolateBattleKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out);
void InterpolateBlurKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out);
void InterpolateTargetKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out);
// Per byte: int((to - from) x fraction + from).
void LerpColour(const std::array<uint8_t, 4>& from, const std::array<uint8_t, 4>& to, std::array<uint8_t, 4>& out,
                float fraction);
