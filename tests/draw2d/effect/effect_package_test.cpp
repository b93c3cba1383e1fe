// Effect packages written by the content kit, read back; malformed packages refused; frame ranges and cue lists
// kept inside their data and buffers.
#include "contentkit/effect_package_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/texture_group.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using contentkit::EffectSource;
using contentkit::EffectSpriteSource;

// The read-back test and the malformed cases both start from this source. Frame 0 holds two
// sprites and frame 1 one, so the written frame table is 0, 2, 3, 3: a frame runs from its own
// entry up to the next one.
EffectSource TwoFrameEffect() {
    EffectSource e;
    // The zoom number sits above the low seven bits: 100 << 7 is 0x3200, so bits is 0x3243 and
    // ZoomValue() gets 100 back.
    e.bits = 0x43 | (100 << 7);
    e.flags = 0x3000 | 5;
    e.childId = 12;
    e.windowStart = 1;
    e.windowEnd = 2;
    e.screenMode = 1;
    e.set1Count = 3;
    e.set2Count = 1;
    e.frames = {{EffectSpriteSource{.x = -8, .y = -4, .width = 16, .height = 8, .color = 0x10203040u, .u = 2,
                                    .v = 3, .uWidth = 4, .vHeight = 5, .flags = 0x41, .blend = 2, .textureIndex = 1},
                 EffectSpriteSource{}},
                {EffectSpriteSource{.depth = 7}}};
    e.globalCues = {{0, 3}};
    e.slotCues = {{1, 4}, {2, 5}};
    return e;
}

TEST(EffectPackageTest, WrittenPackageReadsBackInSubEntryOrder) {
    uint32_t key1 = 0;
    uint32_t key2 = 0;
    const std::vector<uint8_t> entry = contentkit::WriteEffectPackage(TwoFrameEffect(), &key1, &key2);
    EffectPackageView view;
    ASSERT_EQ(ReadEffectPackage(entry, view), EffectPackageError::kNone);
    const EffectHeader& h = view.header;
    EXPECT_TRUE(h.HasSet1() && h.HasSet2() && h.HasGlobalCues() && h.HasSlotCues() && h.HasCameraZoom());
    EXPECT_EQ(h.SoundSheet(), 5);
    EXPECT_EQ(h.ZoomValue(), 100);
    EXPECT_EQ(h.childId, 12);
    EXPECT_EQ(h.screenMode, 1);
    EXPECT_EQ(h.windowStart, 1);
    // Descriptors 1 and 2, global cues, slot cues: sub-entries 2 to 5; the keys are the descriptors' offsets.
    EXPECT_EQ(view.set1Key, key1);
    EXPECT_EQ(view.set2Key, key2);
    // Equal pointers, not just equal bytes: the descriptor is a span into entry rather than a
    // copy, so entry must outlive view.
    EXPECT_EQ(view.set1Descriptor.data(), entry.data() + key1);
    EXPECT_EQ(GetGnfTextureCount(view.set1Descriptor), 3);
    EXPECT_EQ(GetGnfTextureCount(view.set2Descriptor), 1);
    std::array<EffectCue, 16> global{};
    EXPECT_EQ(CopyEffectCues(view.globalCues, global), 1);
    EXPECT_EQ(global[0].cue, 3);
    std::array<EffectCue, 32> slot{};
    EXPECT_EQ(CopyEffectCues(view.slotCues, slot), 2);
    EXPECT_EQ(slot[1].frame, 2);
    // Copying two cues also writes an end marker after them; the array started zeroed, so this -1
    // comes from CopyEffectCues.
    EXPECT_EQ(slot[2].frame, -1);

    const EffectAnimation animation(view.animation);
    ASSERT_TRUE(animation.IsValid());
    // TableBytes() is 8 here, four 16-bit entries.
    EXPECT_EQ(animation.TableBytes() / 2 - 2, 2);  // two frames before the end test
    int32_t first = 0;
    int32_t count = 0;
    ASSERT_TRUE(animation.FrameSprites(0, first, count));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(animation.FrameSprites(1, first, count));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(count, 1);
    // Sprite indices run through the whole package, not per frame: the one sprite of frame 1 is
    // number 2.
    EXPECT_EQ(animation.Sprite(2).depth, 7);
    const EffectSprite s = animation.Sprite(0);
    EXPECT_EQ(s.colors[0], 0x40302010u);  // bytes R, G, B, A
    EXPECT_EQ(s.cornerX[0], -8);
    // Corner 3 lies opposite corner 0: x = -8 + 16 = 8 and y = -4 + 8 = 4.
    EXPECT_EQ(s.cornerY[3], 4);
    EXPECT_EQ(s.cornerX[3], 8);
    EXPECT_EQ(s.u, 2);
    // This is the height of the texture rectangle (vHeight, 5); the quad's own height of 8 shows
    // in the corners.
    EXPECT_EQ(s.height, 5);
    EXPECT_EQ(s.flags, 0x41);
    EXPECT_EQ(s.blend, 2);
    EXPECT_EQ(s.textureIndex, 1);
    // Frame 2 is the table's closing range (empty); past the table (SetEffectFrame can set any frame): nothing.
    EXPECT_TRUE(animation.FrameSprites(2, first, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(animation.FrameSprites(3, first, count));
    EXPECT_FALSE(animation.FrameSprites(-1, first, count));
    EXPECT_EQ(count, 0);
}

TEST(EffectPackageTest, CameraZoomValues) {
    // The larger package value gives the smaller camera zoom. Effects 5 and 6 of the player test
    // expect these same two results as the map camera's targets.
    EXPECT_EQ(EffectCameraZoom(25), 65536);
    EXPECT_EQ(EffectCameraZoom(100), 31744);
}

TEST(EffectPackageTest, CueListsAreCutToTheirBufferAndAlwaysEnd) {
    std::vector<uint8_t> list;
    for (int i = 0; i < 40; ++i) {
        contentkit::PutU16(list, static_cast<uint16_t>(i));
        contentkit::PutU16(list, 9);
    }
    std::array<EffectCue, 16> global{};
    // A 16-entry buffer takes at most 15 cues, because its last entry is kept for the -1 that ends
    // the list.
    EXPECT_EQ(CopyEffectCues(list, global), 15);
    EXPECT_EQ(global[15].frame, -1);
    // A list without its end marker, and one cut in the middle of a pair.
    std::array<EffectCue, 32> slot{};
    // Ten bytes are two whole four-byte pairs and half of a third; the half is dropped.
    EXPECT_EQ(CopyEffectCues(std::span<const uint8_t>(list).first(10), slot), 2);
    EXPECT_EQ(slot[2].frame, -1);
    // An empty list still writes its end marker, so cues left in slot by the previous copy are not
    // read again.
    EXPECT_EQ(CopyEffectCues({}, slot), 0);
    EXPECT_EQ(slot[0].frame, -1);
}

TEST(EffectPackageTest, MalformedPackagesAreRefused) {
    const EffectSource good = TwoFrameEffect();
    const std::vector<uint8_t> animation = [&] {
        const std::vector<uint8_t> entry = contentkit::WriteEffectPackage(good);
        EffectPackageView view;
        EXPECT_EQ(ReadEffectPackage(entry, view), EffectPackageError::kNone);
        // Copied into a vector because entry dies with the lambda, and a view points into the
        // entry it was read from.
        return std::vector<uint8_t>(view.animation.begin(), view.animation.end());
    }();
    // An all-zero header of the full 32 bytes announces no optional part, so the cases below can
    // each spoil one thing.
    const std::vector<uint8_t> header(32, 0);
    std::vector<uint8_t> hugeTable = animation;
    // The data opens with the table's length in bytes, low byte first: 8 becomes 0x7FFF, or 32767.
    hugeTable[0] = 0xFF;
    hugeTable[1] = 0x7F;
    std::vector<uint8_t> oddTable = animation;
    // Seven bytes cannot be a whole number of 16-bit entries.
    oddTable[0] = 7;
    std::vector<uint8_t> withSet1 = header;
    // Bit 0 announces the set 1 descriptor, which the case using this header does not supply.
    withSet1[0] = 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> entry;
        EffectPackageError error;
    };
    const std::vector<Case> cases = {
        {"empty", {}, EffectPackageError::kNotATable},
        {"short header", contentkit::WritePackEntryTable({std::vector<uint8_t>(31), animation}),
         EffectPackageError::kBadHeader},
        {"no animation", contentkit::WritePackEntryTable({header}), EffectPackageError::kNotBackToBack},
        {"frame table past the data", contentkit::WritePackEntryTable({header, hugeTable}),
         EffectPackageError::kBadAnimation},
        {"odd frame table", contentkit::WritePackEntryTable({header, oddTable}), EffectPackageError::kBadAnimation},
        {"announced descriptor missing", contentkit::WritePackEntryTable({withSet1, animation}),
         EffectPackageError::kMissingSubEntry},
    };
    for (const Case& c : cases) {
        EffectPackageView view;
        EXPECT_EQ(ReadEffectPackage(c.entry, view), c.error) << c.name;
    }
}

TEST(EffectPackageTest, SpriteRangesAreCheckedAndCut) {
    // Frame 0 claims sprites 0..2000 of data holding 1100; frame 2 runs backwards; frame 4 holds 1100, cut at 1024.
    std::vector<uint8_t> a;
    // Twelve bytes of table make six entries; with this four-byte length they fill 16 bytes, so
    // the padding loop adds nothing.
    contentkit::PutU32(a, 12);
    for (const uint16_t v : {0, 2000, 1100, 0, 0, 1100}) contentkit::PutU16(a, v);
    while (a.size() % 16 != 0) a.push_back(0);
    a.resize(a.size() + 1100 * kEffectSpriteSize);
    const EffectAnimation animation(a);
    ASSERT_TRUE(animation.IsValid());
    EXPECT_EQ(animation.SpriteCount(), 1100);
    int32_t first = 0;
    int32_t count = 0;
    EXPECT_FALSE(animation.FrameSprites(0, first, count));
    // Entries 2 and 3 are 1100 and 0, an end before its start.
    EXPECT_FALSE(animation.FrameSprites(2, first, count));
    // Entries 4 and 5 are 0 and 1100, all inside the data: a range that is merely too long for the
    // sprite list is shortened, not refused.
    EXPECT_TRUE(animation.FrameSprites(4, first, count));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, kEffectSpriteListCapacity);
}

}  // namespace
