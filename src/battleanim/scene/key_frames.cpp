/*
 * Walks a key track through time and blends between two decoded keys. StartTrack and then
 * StartKeys decode the first key into the to-values; when KeyReached matches its frame, these
 * become the from-values, the caller passes over the key's events with SkipEvent, and NextKey
 * decodes the following key on top. The three Interpolate functions read both value sets and leave
 * the player unchanged. A key stores only what changes, so keys have to be decoded in order.
 */
#include "battleanim/scene/key_frames.h"

#include <bit>
#include <cstring>

#include "base/byte_reader.h"

namespace {

// Overlay offsets count from rectA. Blur data is the longest: 4 bytes and then 16 of parameters
// run over rectA, rectB and bytes4, from offset 32 up to 52, exactly where flags2 begins.
constexpr size_t kRectAOffset = offsetof(AnimKeyValues, rectA);
// A stored 1024 gives about 1.5708 radians, a quarter turn.
constexpr float kRotationUnit = 0.0015339805f;  // 2 pi / 4096
constexpr float kScaleUnit = 1.0f / 4096.0f;

// Key layout: frame (16-bit), event count, a byte not read, then the body's four flag bytes.
constexpr size_t kKeyBodyOffset = 4;
// The four bytes before the keys include the track kind at byte 1 and the 16-bit key count at byte
// 2.
constexpr size_t kTrackKeysOffset = 4;

// Copies bytes because reading a uint32_t or float through the 16-bit rectangle members would
// break the aliasing rules.
void ReadOverlay(const AnimKeyValues& v, size_t at, void* out, size_t size) {
    std::memcpy(out, reinterpret_cast<const unsigned char*>(&v) + kRectAOffset + at, size);
}
void WriteOverlay(AnimKeyValues& v, size_t at, const void* in, size_t size) {
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + kRectAOffset + at, in, size);
}

int16_t Field16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
float FieldFloat(const uint8_t* p) {
    const uint32_t bits = LoadLe32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
void FieldBytes(const uint8_t* p, std::array<uint8_t, 4>& out) { std::memcpy(out.data(), p, 4); }

// Integer channels: int((to - from) x f + from), truncated toward zero.
template <typename T>
T LerpInt(T from, T to, float f) {
    // Narrow types are promoted to int before the subtraction, so a falling channel works: 255 to
    // 0 at 0.5 gives 127.5, stored as 127.
    return static_cast<T>(static_cast<int>(static_cast<float>(to - from) * f + static_cast<float>(from)));
}
float LerpFloat(float from, float to, float f) { return (to - from) * f + from; }

template <typename T, size_t N>
void LerpInts(const std::array<T, N>& from, const std::array<T, N>& to, std::array<T, N>& out, float f) {
    for (size_t i = 0; i < N; ++i) out[i] = LerpInt(from[i], to[i], f);
}

void LerpTransform(const AnimKeyValues& a, const AnimKeyValues& b, AnimKeyValues& out, float f) {
    out.x = LerpInt(a.x, b.x, f);
    out.y = LerpInt(a.y, b.y, f);
    out.z = LerpInt(a.z, b.z, f);
    out.scaleX = LerpFloat(a.scaleX, b.scaleX, f);
    out.scaleY = LerpFloat(a.scaleY, b.scaleY, f);
    out.rotation = LerpFloat(a.rotation, b.rotation, f);
}

// The stretch between the last and the next key: its fraction at `time`, or false when there is nothing to
// interpolate (keys one frame apart, or the player wrapped to the first key).
bool Fraction(const AnimTrackPlayer& player, int time, float& f) {
    const int p = player.previousKeyFrame;
    const int n = player.nextKeyFrame;
    // Also catches equal frames, as right after KeyReached, so the division never sees a zero
    // span. Keys at 10 and 14 give 0.25 at time 11.
    if (p + 1 >= n) return false;
    f = static_cast<float>(time - p) / static_cast<float>(n - p);
    return true;
}

// Expects the cursor on a key's first byte, so the previous key's events must have been skipped;
// leaves it behind the new key's body.
void ReadKeyHeader(AnimTrackPlayer& player) {
    player.nextKeyFrame = LoadLe16(player.cursor);
    player.eventCount = player.cursor[2];
    player.cursor = DecodeKeyBody(player, player.cursor + kKeyBodyOffset);
}

}  // namespace

uint32_t TargetMode(const AnimKeyValues& v) {
    uint32_t mode;
    ReadOverlay(v, 0, &mode, sizeof mode);
    return mode;
}
void SetTargetMode(AnimKeyValues& v, uint32_t mode) { WriteOverlay(v, 0, &mode, sizeof mode); }
uint8_t TargetIndex(const AnimKeyValues& v) {
    uint8_t index;
    ReadOverlay(v, 4, &index, 1);
    return index;
}
void SetTargetIndex(AnimKeyValues& v, uint8_t index) { WriteOverlay(v, 4, &index, 1); }
uint8_t BlurStrength(const AnimKeyValues& v) {
    uint8_t strength;
    ReadOverlay(v, 0, &strength, 1);
    return strength;
}
void SetBlurStrength(AnimKeyValues& v, uint8_t strength) { WriteOverlay(v, 0, &strength, 1); }
std::array<float, 4> BlurParams(const AnimKeyValues& v) {
    std::array<float, 4> params;
    ReadOverlay(v, 4, params.data(), sizeof params);
    return params;
}
void SetBlurParams(AnimKeyValues& v, const std::array<float, 4>& params) {
    WriteOverlay(v, 4, params.data(), sizeof params);
}

void ResetKeyValues(AnimKeyValues& v) {
    v.scaleX = v.scaleY = 1.0f;
    v.rotation = 0.0f;
    v.x = v.y = v.z = 0;
    v.drawType = 1;
    v.colour = {255, 255, 255, 255};
    v.flags = 0;
    // On a blur track these bytes are the fourth parameter, which therefore starts at 0, while the
    // strength and the other three keep old values until a key sets them.
    v.bytes4 = {0, 0, 0, 0};
    v.colour2 = {255, 255, 255, 255};
    v.colour3 = {255, 255, 255, 255};
    v.textureSet = 0;
}

void CopyKeyValues(AnimKeyValues& destination, const AnimKeyValues& source) { destination = source; }

// Tests the flag bits in the order their fields are stored, so reordering these lines would
// misread the data. With f0 = 0x22, scale comes from the first 4 bytes and x, y from the next 4.
// Bits that restore a default consume nothing, and values no bit mentions keep what earlier keys
// left.
const uint8_t* DecodeKeyBody(AnimTrackPlayer& player, const uint8_t* body) {
    AnimKeyValues& v = player.to;
    const uint8_t kind = player.track ? player.track[1] : 0;
    const uint8_t f0 = body[0], f1 = body[1], f2 = body[2], f3 = body[3];
    const uint8_t* p = body + 4;
    if (f0 & 0x01) { v.flags = LoadLe32(p); p += 4; }
    if (f0 & 0x02) {
        v.scaleX = static_cast<float>(Field16(p)) * kScaleUnit;
        v.scaleY = static_cast<float>(Field16(p + 2)) * kScaleUnit;
        p += 4;
    }
    // Tested after the payload bit: with both set, the payload is still consumed but the scale
    // ends at 1.
    if (f0 & 0x04) v.scaleX = v.scaleY = 1.0f;
    // Only two bytes carry the angle, but the field still takes four.
    if (f0 & 0x08) { v.rotation = static_cast<float>(Field16(p)) * kRotationUnit; p += 4; }
    if (f0 & 0x10) v.rotation = 0.0f;
    if (f0 & 0x20) { v.x = Field16(p); v.y = Field16(p + 2); p += 4; }
    if (f0 & 0x40) v.x = v.y = 0;
    if (f0 & 0x80) { v.z = Field16(p); p += 4; }
    if (f1 & 0x01) v.z = 0;
    if (f1 & 0x02) { FieldBytes(p, v.colour); p += 4; }
    if (f1 & 0x04) v.colour = {255, 255, 255, 255};

    // Render-target and blur tracks return before the sprite fields, since their data shares that
    // storage and their f2 bits mean something else.
    if (kind == kTrackKindRenderTarget) {
        if (f2 & 0x01) {
            SetTargetMode(v, p[0]);
            SetTargetIndex(v, p[1]);
            p += 4;
        }
        return p;
    }
    if (kind == kTrackKindBlur) {
        if (f2 & 0x01) { SetBlurStrength(v, p[0]); p += 4; }
        // Starts from the present parameters so a key can change some of them: f2 = 0x04 replaces
        // params[1] alone.
        std::array<float, 4> params = BlurParams(v);
        for (int i = 0; i < 4; ++i) {
            if (f2 & (0x02 << i)) { params[static_cast<size_t>(i)] = FieldFloat(p); p += 4; }
        }
        SetBlurParams(v, params);
        return p;
    }
    if (f2 & 0x01) { v.flags2 = LoadLe32(p); p += 4; }
    if (f2 & 0x02) { FieldBytes(p, v.bytes4); p += 4; }
    if (f2 & 0x04) { v.rectB[0] = Field16(p); v.rectB[1] = Field16(p + 2); p += 4; }
    if (f2 & 0x08) { v.rectB[2] = Field16(p); v.rectB[3] = Field16(p + 2); p += 4; }
    if (f2 & 0x10) { v.extra = Field16(p); p += 4; }
    if (f2 & 0x20) v.extra = 0;
    if (f2 & 0x40) { v.rectA[0] = LoadLe16(p); v.rectA[1] = LoadLe16(p + 2); p += 4; }
    if (f2 & 0x80) { v.rectA[2] = LoadLe16(p); v.rectA[3] = LoadLe16(p + 2); p += 4; }
    if (f3 & 0x01) { FieldBytes(p, v.colour2); p += 4; }
    if (f3 & 0x02) v.colour2 = {255, 255, 255, 255};
    if (f3 & 0x04) { FieldBytes(p, v.colour3); p += 4; }
    if (f3 & 0x08) v.colour3 = {255, 255, 255, 255};
    for (int i = 0; i < 4; ++i) {
        if (f3 & (0x10 << i)) { v.params[static_cast<size_t>(i)] = FieldFloat(p); p += 4; }
    }
    return p;
}

// Its masks have to match the payload bits DecodeKeyBody consumes. With a first flag byte of 0x26
// and the others zero, 0x02 and 0x20 count but 0x04 only restores a default, giving 8 bytes.
uint32_t KeyBodyFieldBytes(uint8_t kind, const uint8_t* flags) {
    // The flag bits that announce a 4-byte field, per flag byte: the common part, then by track kind.
    constexpr uint8_t kF0Fields = 0x01 | 0x02 | 0x08 | 0x20 | 0x80;
    constexpr uint8_t kF1Fields = 0x02;
    uint8_t f2Fields = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x40 | 0x80;
    uint8_t f3Fields = 0x01 | 0x04 | 0xF0;
    if (kind == kTrackKindRenderTarget) {
        f2Fields = 0x01;
        f3Fields = 0;
    } else if (kind == kTrackKindBlur) {
        f2Fields = 0x1F;
        f3Fields = 0;
    }
    const int fields = std::popcount(static_cast<uint8_t>(flags[0] & kF0Fields)) +
                       std::popcount(static_cast<uint8_t>(flags[1] & kF1Fields)) +
                       std::popcount(static_cast<uint8_t>(flags[2] & f2Fields)) +
                       std::popcount(static_cast<uint8_t>(flags[3] & f3Fields));
    return 4u * static_cast<uint32_t>(fields);
}

void StartTrack(AnimTrackPlayer& player, const uint8_t* track) {
    player.track = track;
    player.cursor = track + kTrackKeysOffset;
    player.keyIndex = 0;
    player.previousKeyFrame = 0;
    player.nextKeyFrame = 0;
    player.eventCount = 0;
}

void StartKeys(AnimTrackPlayer& player) {
    // Taken after the caller has moved past any kind parameters, so NextKey loops back to the
    // first key and not to them.
    player.firstKey = player.cursor;
    ResetKeyValues(player.to);
    ReadKeyHeader(player);
}

// Compares for equality, so a time that jumps over the frame does not match and the player stays
// on this key.
bool KeyReached(AnimTrackPlayer& player, int time) {
    if (time != player.nextKeyFrame) return false;
    CopyKeyValues(player.from, player.to);
    player.previousKeyFrame = player.nextKeyFrame;
    return true;
}

// Byte 1 counts the 4-byte words after the event's 4-byte head: a count of 3 moves the cursor 16
// bytes.
void SkipEvent(AnimTrackPlayer& player) { player.cursor += 4 + 4 * size_t{player.cursor[1]}; }

// The to-values are not reset on a wrap, so fields the first key does not announce continue from
// the last key.
void NextKey(AnimTrackPlayer& player) {
    ++player.keyIndex;
    if (player.keyIndex == LoadLe16(player.track + 2)) {
        player.cursor = player.firstKey;
        player.keyIndex = 0;
    }
    ReadKeyHeader(player);
}

void LerpColour(const std::array<uint8_t, 4>& from, const std::array<uint8_t, 4>& to, std::array<uint8_t, 4>& out,
                float fraction) {
    LerpInts(from, to, out, fraction);
}

// The flags of the key being left decide what blends, not those of the next one. Everything else,
// such as drawType and bytes4, holds that key's value from the initial copy and changes in a step
// when the next key is reached.
void InterpolateBattleKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out) {
    const AnimKeyValues& a = player.from;
    const AnimKeyValues& b = player.to;
    out = a;
    float f;
    if (!Fraction(player, time, f)) return;
    if (a.flags & 0x10) LerpTransform(a, b, out, f);
    if (a.flags & 0x20) LerpColour(a.colour, b.colour, out.colour, f);
    if (a.flags2 & 0x10) {
        LerpInts(a.rectB, b.rectB, out.rectB, f);
        out.extra = LerpInt(a.extra, b.extra, f);
    }
    if (a.flags2 & 0x20) LerpInts(a.rectA, b.rectA, out.rectA, f);
    if (a.flags2 & 0x100) {
        LerpColour(a.colour2, b.colour2, out.colour2, f);
        LerpColour(a.colour3, b.colour3, out.colour3, f);
    }
    for (size_t i = 0; i < 4; ++i) {
        if (a.flags2 & (0x200u << i)) out.params[i] = LerpFloat(a.params[i], b.params[i], f);
    }
}

// The four parameters blend without any flag asking for it; the strength is held from the key
// being left.
void InterpolateBlurKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out) {
    const AnimKeyValues& a = player.from;
    const AnimKeyValues& b = player.to;
    out = a;
    float f;
    if (!Fraction(player, time, f)) return;
    if (a.flags & 0x10) LerpTransform(a, b, out, f);
    if (a.flags & 0x20) LerpColour(a.colour, b.colour, out.colour, f);
    const std::array<float, 4> from = BlurParams(a);
    const std::array<float, 4> to = BlurParams(b);
    std::array<float, 4> params;
    for (size_t i = 0; i < 4; ++i) params[i] = LerpFloat(from[i], to[i], f);
    SetBlurParams(out, params);
}

// Mode and target index are held from the key being left and switch only at keys.
void InterpolateTargetKeys(const AnimTrackPlayer& player, int time, AnimKeyValues& out) {
    const AnimKeyValues& a = player.from;
    const AnimKeyValues& b = player.to;
    out = a;
    float f;
    if (!Fraction(player, time, f)) return;
    // The two bits mean "hold" on render-target tracks.
    if (!(a.flags & 0x10)) LerpTransform(a, b, out, f);
    if (!(a.flags & 0x20)) LerpColour(a.colour, b.colour, out.colour, f);
}
