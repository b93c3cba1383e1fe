/*
 * Checks how animation tracks are decoded and interpolated, and how the resulting values become
 * transform matrices. TrackBytes writes a track as raw bytes, and Play runs an AnimTrackPlayer
 * over it one frame at a time, collecting the values of each frame. Most key tests compare those
 * values, while the field test looks directly at the key the player has just read and at where its
 * cursor stopped. The last test turns key values into nodes and checks parent, child and inverse
 * composition.
 */
#include "battleanim/scene/key_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battleanim/scene/transform_node.h"

namespace {

// Builds a track the way the animation archives store it.
class TrackBytes {
public:
    // The header is 4 bytes: a zero, the kind, then the key count with its low byte first. The
    // count is not checked against the Key calls that follow, so the two must be kept equal by
    // hand.
    TrackBytes(uint8_t kind, uint16_t keys) { bytes_ = {0, kind, uint8_t(keys & 0xFF), uint8_t(keys >> 8)}; }

    // A key at `frame` with flag bytes F0..F3 and the fields they announce (4 bytes each), then `events` events of
    // one extra word.
    TrackBytes& Key(uint16_t frame, std::array<uint8_t, 4> flagBytes, std::vector<uint32_t> fields, int events = 0) {
        // A key head takes 8 bytes: frame, event count, a zero and the four flag bytes. The fields
        // must be passed in the order the reader expects, because only the flag bits say which
        // ones are there.
        Push16(frame);
        bytes_.push_back(uint8_t(events));
        bytes_.push_back(0);
        bytes_.insert(bytes_.end(), flagBytes.begin(), flagBytes.end());
        for (uint32_t f : fields) Push32(f);
        for (int e = 0; e < events; ++e) {
            bytes_.insert(bytes_.end(), {9, 1, 0, 0});
            Push32(0xEEEEEEEE);
        }
        return *this;
    }
    // The pointer is good only while this object lives and no further key is added, since growing
    // the vector may move the bytes.
    const uint8_t* data() const { return bytes_.data(); }

private:
    void Push16(uint16_t v) { bytes_.insert(bytes_.end(), {uint8_t(v & 0xFF), uint8_t(v >> 8)}); }
    void Push32(uint32_t v) { Push16(uint16_t(v & 0xFFFF)); Push16(uint16_t(v >> 16)); }
    std::vector<uint8_t> bytes_;
};

// The first value goes in the low half. The cast through uint16_t stops a negative value from
// spreading into the other half: Pair(-3, 4) is 0x0004FFFD.
uint32_t Pair(int16_t a, int16_t b) { return uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16; }
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Bits of a key's first flag byte: 0x01 announces the flags word, 0x20 the x and y pair.
constexpr uint8_t kFlagsField = 0x01, kPosition = 0x20;

// Plays a track frame by frame as a layer does and returns the values of each frame 0..frames-1.
std::vector<AnimKeyValues> Play(const TrackBytes& track, int frames) {
    AnimTrackPlayer player;
    StartTrack(player, track.data());
    StartKeys(player);
    std::vector<AnimKeyValues> out;
    for (int t = 0; t < frames; ++t) {
        if (KeyReached(player, t)) {
            // Reading a key leaves the cursor on its events, so they have to be stepped over
            // before NextKey can find the next key head.
            for (int e = player.eventCount; e > 0; --e) SkipEvent(player);
            NextKey(player);
        }
        AnimKeyValues v;
        // The kind is byte 1 of the header and decides which interpolation the track gets.
        const uint8_t kind = track.data()[1];
        if (kind == kTrackKindRenderTarget) InterpolateTargetKeys(player, t, v);
        else if (kind == kTrackKindBlur) InterpolateBlurKeys(player, t, v);
        else InterpolateBattleKeys(player, t, v);
        out.push_back(v);
    }
    return out;
}

std::vector<int> Xs(const std::vector<AnimKeyValues>& values) {
    std::vector<int> xs;
    for (const AnimKeyValues& v : values) xs.push_back(v.x);
    return xs;
}

TEST(KeyFramesTest, TracksPlayTheirKeysInTime) {
    struct Case {
        const char* name;
        TrackBytes track;
        int frames;
        std::vector<int> xs;
    };
    // The render-target check after the loop picks its track as cases[7], so a case inserted
    // before that one shifts the index. Falling from 0 to -10 over 4 frames gives -2.5 and -7.5 on
    // frames 1 and 3, expected as -2 and -7.
    const Case cases[] = {
        {"interpolated from frame 0 to 10",
         TrackBytes(1, 2).Key(0, {kFlagsField | kPosition, 0, 0, 0}, {0x10, Pair(0, 0)}, 1).Key(10, {kPosition, 0, 0, 0}, {Pair(100, 0)}),
         12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}},
        {"without 0x10 the value jumps at the key",
         TrackBytes(1, 2).Key(0, {kPosition, 0, 0, 0}, {Pair(0, 0)}).Key(10, {kPosition, 0, 0, 0}, {Pair(100, 0)}, 2),
         12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100}},
        {"keys one frame apart give the first key's values exactly",
         TrackBytes(1, 2).Key(4, {kFlagsField | kPosition, 0, 0, 0}, {0x10, Pair(7, 0)}).Key(5, {kPosition, 0, 0, 0}, {Pair(9, 0)}),
         7, {0, 0, 0, 0, 7, 9, 9}},
        {"a key without a position keeps the one before; the last key holds after the wrap",
         TrackBytes(1, 3)
             .Key(0, {kPosition, 0, 0, 0}, {Pair(30, 0)})
             .Key(2, {kFlagsField, 0x02, 0, 0}, {0x10, 0x80402010})
             .Key(4, {kPosition, 0, 0, 0}, {Pair(50, 0)}),
         8, {30, 30, 30, 40, 50, 50, 50, 50}},
        {"truncation toward zero, falling",
         TrackBytes(1, 2).Key(0, {kFlagsField | kPosition, 0, 0, 0}, {0x10, Pair(10, 0)}).Key(4, {kPosition, 0, 0, 0}, {Pair(-10, 0)}),
         2, {10, 5}},
        {"truncation toward zero, rising",
         TrackBytes(1, 2).Key(0, {kFlagsField | kPosition, 0, 0, 0}, {0x10, Pair(-10, 0)}).Key(4, {kPosition, 0, 0, 0}, {Pair(10, 0)}),
         2, {-10, -5}},
        {"fractions truncate toward zero",
         TrackBytes(1, 2).Key(0, {kFlagsField | kPosition, 0, 0, 0}, {0x10, Pair(0, 0)}).Key(4, {kPosition, 0, 0, 0}, {Pair(-10, 0)}),
         4, {0, -2, -5, -7}},
        {"a render-target track holds with 0x10",
         TrackBytes(3, 2).Key(0, {kFlagsField | kPosition, 0, 1, 0}, {0x10, Pair(0, 0), 0x0502}).Key(4, {kPosition, 0, 0, 0}, {Pair(40, 0)}),
         5, {0, 0, 0, 0, 40}},
        {"a render-target track moves without it",
         TrackBytes(3, 2).Key(0, {kPosition, 0, 1, 0}, {Pair(0, 0), 0x0502}).Key(4, {kPosition, 0, 0, 0}, {Pair(40, 0)}),
         5, {0, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(Xs(Play(c.track, c.frames)), c.xs) << c.name;

    // The render-target key's mode and index sit over rectA and are carried from key to key.
    const AnimKeyValues target = Play(cases[7].track, 5)[4];
    // Both come from the 0x0502 in the first key: the low byte 2 is the mode, the next byte 5 the
    // index. The key at frame 4 does not announce them again.
    EXPECT_EQ(TargetMode(target), 2u);
    EXPECT_EQ(TargetIndex(target), 5);
}

TEST(KeyFramesTest, KeyBodiesSetWhatTheirFlagsAnnounce) {
    // Scale 0.5 and 2, rotation 1024 (a quarter turn), position, z, colour; then flags2, bytes4, rectB, rectA,
    // colour2 and params 0 and 3.
    const TrackBytes track = TrackBytes(1, 1).Key(
        0, {0xAB, 0x02, 0xCF, 0x91},
        {0x21, Pair(2048, 8192), 1024, Pair(-3, 4), 5, 0x04030201, 0x130, 0xDDCCBBAA, Pair(-1, -2), Pair(-3, -4),
         Pair(1, 2), Pair(-1, 4), 0x0A0B0C0D, FloatBits(0.25f), FloatBits(-8.0f)});
    AnimTrackPlayer player;
    StartTrack(player, track.data());
    StartKeys(player);
    const AnimKeyValues& v = player.to;
    EXPECT_EQ(v.flags, 0x21u);
    // Scales are stored with 4096 as 1, so 2048 reads as 0.5 and 8192 as 2. Rotation uses 4096 for
    // a full turn.
    EXPECT_FLOAT_EQ(v.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(v.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(v.rotation, 1.5707964f);
    EXPECT_EQ(v.x, -3);
    EXPECT_EQ(v.y, 4);
    EXPECT_EQ(v.z, 5);
    EXPECT_EQ(v.colour, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(v.flags2, 0x130u);
    EXPECT_EQ(v.bytes4, (std::array<uint8_t, 4>{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(v.rectB, (std::array<int16_t, 4>{-1, -2, -3, -4}));
    // The same 16 bits read differently in the two rectangles: -1 stays -1 in rectB but is 65535
    // in rectA.
    EXPECT_EQ(v.rectA, (std::array<uint16_t, 4>{1, 2, 0xFFFF, 4}));
    EXPECT_EQ(v.colour2, (std::array<uint8_t, 4>{0x0D, 0x0C, 0x0B, 0x0A}));
    // Parameters 1 and 2 were not announced, so they stay 0 and take no space in the key.
    EXPECT_EQ(v.params, (std::array<float, 4>{0.25f, 0, 0, -8.0f}));
    EXPECT_EQ(v.drawType, 1);
    // 4 bytes of track header, 8 of key head and 15 fields of 4 bytes: the flag bytes have 5, 1, 6
    // and 3 bits set, one per field.
    EXPECT_EQ(player.cursor, track.data() + 4 + 8 + 15 * 4);  // the cursor is on the (absent) events

    // A blur key: strength and the parameters 1 and 2 over rectA.
    const TrackBytes blur = TrackBytes(134, 1).Key(0, {0, 0, 0x07, 0xFF}, {0x7F, FloatBits(1.5f), FloatBits(-2.0f)});
    // The player is reused, so starting a track must replace everything asserted here from the
    // previous one.
    StartTrack(player, blur.data());
    StartKeys(player);
    EXPECT_EQ(BlurStrength(player.to), 0x7F);
    EXPECT_EQ(BlurParams(player.to)[0], 1.5f);
    EXPECT_EQ(BlurParams(player.to)[1], -2.0f);
    EXPECT_EQ(player.cursor, blur.data() + 4 + 8 + 3 * 4);  // F3 announces nothing on blur tracks
}

TEST(KeyFramesTest, ChannelsOfTheSecondFlagWordAndColours) {
    std::array<uint8_t, 4> out{};
    LerpColour({0, 255, 100, 10}, {255, 0, 200, 11}, out, 0.5f);
    // Each channel truncates: 127.5 gives 127 whether it rises or falls, and 10.5 gives 10.
    EXPECT_EQ(out, (std::array<uint8_t, 4>{127, 127, 150, 10}));

    // flags2 0x20 moves rectA (unsigned), 0x1000 moves params[3]; rectB stays without 0x10.
    const TrackBytes track = TrackBytes(1, 2)
                                 .Key(0, {0, 0, 0x01 | 0x04 | 0x40, 0x80}, {0x1020, Pair(8, 8), Pair(0, 0), FloatBits(0)})
                                 .Key(4, {0, 0, 0x04 | 0x40 | 0x80, 0x80},
                                      {Pair(-8, -8), Pair(-1, 400), Pair(0, 0), FloatBits(2.0f)});
    // Frame 2 lies halfway between the keys at 0 and 4. The flags2 word of the first key governs
    // this stretch; the second key does not carry one.
    const AnimKeyValues v = Play(track, 3)[2];
    EXPECT_EQ(v.rectA[0], 32767);  // halfway to 65535
    EXPECT_EQ(v.rectA[1], 200);
    EXPECT_EQ(v.rectB[0], 8);
    EXPECT_FLOAT_EQ(v.params[3], 1.0f);
}

TEST(TransformNodeTest, AChildUnderARotatedParent) {
    TransformNode parent;
    AnimKeyValues pv;
    pv.x = 100;
    pv.rotation = 1.5707964f;  // 90 degrees
    NodeFromValues(parent, pv);
    ComposeNode(parent, nullptr);

    TransformNode child;
    AnimKeyValues cv;
    cv.x = 10;
    cv.colour = {255, 0, 255, 51};
    NodeFromValues(child, cv);
    ComposeNode(child, &parent);

    // t only adds up the positions, 100 + 10, and ignores the parent's rotation. The matrix w
    // applies it: the child's (10, 0) turns into (0, 10) and lands at (100, 10).
    EXPECT_FLOAT_EQ(child.t[0], 110.0f);
    EXPECT_FLOAT_EQ(child.t[1], 0.0f);
    // The child's origin: (0, 0, 0, 1) . W is W's last row.
    EXPECT_NEAR(child.w[12], 100.0f, 1e-4);
    EXPECT_NEAR(child.w[13], 10.0f, 1e-4);
    EXPECT_NEAR(child.w[14], 0.0f, 1e-4);
    // Colour bytes become fractions of 255, so 51 gives 0.2.
    EXPECT_NEAR(child.c[3], 0.2f, 1e-6);
    EXPECT_EQ(child.c[1], 0.0f);

    // The inverse node undoes the child's transform: origin . W(child) . W(inverse) is the origin again.
    TransformNode undo;
    AnimKeyValues scaled = cv;
    scaled.scaleX = 2.0f;
    scaled.rotation = 0.5f;
    NodeFromValuesInverse(undo, scaled, 1.0f);
    TransformNode root;
    ComposeNodeInverse(undo, root);
    TransformNode forward;
    NodeFromValues(forward, scaled);
    ComposeNode(forward, nullptr);
    // (1, 1, 0, 1) through both.
    const float p[4] = {1, 1, 0, 1};
    // Both start at zero because the loops add into them. The point is a row vector multiplied
    // from the left, with w stored row by row, so element 4 * k + j is row k, column j.
    float q[4] = {}, r[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) q[j] += p[k] * forward.w[size_t(4 * k + j)];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) r[j] += q[k] * undo.w[size_t(4 * k + j)];
    // A point away from the origin is needed here, as the origin alone would not show a wrong
    // scale or rotation.
    EXPECT_NEAR(r[0], 1.0f, 1e-4);
    EXPECT_NEAR(r[1], 1.0f, 1e-4);
    EXPECT_EQ(RotationMatrix(0.0f), sce::SampleUtil::Graphics::kIdentityMatrix4);
}

}  // namespace
