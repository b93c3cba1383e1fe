// Battle animation packages written by the content kit: the key-body layout, the resource table, the checks a set
// passes before it is registered, and the package loader with its texture names.
#include "battleanim/resources/anim_resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/files/pack_entry_table.h"
#include "battleanim/resources/battle_loaders.h"
#include "battleanim/scene/key_frames.h"
#include "battleanim/drawing/texture_banks.h"
#include "contentkit/anim_package_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/texture_group_fixture.h"
#include "draw2d/draw2d_fixture.h"

namespace {

using contentkit::AnimEventLayout;
using contentkit::AnimKeyLayout;
using contentkit::AnimSetLayout;
using contentkit::AnimTrackLayout;
using contentkit::MinimalAnimSet;
using contentkit::SimpleTrack;
using contentkit::WriteAnimSet;

// Writes each value low byte first, as the key body stores it. Negative values keep their two's
// complement bytes: -7 becomes 0xF9, 0xFF.
std::vector<uint8_t> Le16Pair(int16_t a, int16_t b) {
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(b),
            static_cast<uint8_t>(b >> 8)};
}

// The first key of track `track` of clip 0 decoded by a player, which is left on the key's events.
AnimTrackPlayer FirstKey(const std::vector<uint8_t>& set, int track) {
    // The table is gone when this returns, while the player is still read and advanced afterwards.
    // The callers therefore keep the set in a variable of their own for as long as they use the
    // player.
    AnimResourceTable table;
    const uint8_t entry = RegisterAnimResource(table, set, 0);
    // ASSERT macros need a function returning void, so a refused set is reported here and the
    // early return below keeps the refused number from being used as an index.
    EXPECT_NE(entry, kNoAnimResource);
    AnimTrackPlayer player;
    if (entry == kNoAnimResource) return player;
    const uint8_t* clip = GetClip(table.entries[entry], 0);
    StartTrack(player, GetClipTrack(clip, track));
    // Must follow StartTrack, which gives the player its track. This call decodes the first key,
    // leaving its values in player.to and the cursor at its events.
    StartKeys(player);
    return player;
}

TEST(AnimPackageTest, KeyBodiesTakeFourBytesPerAnnouncedField) {
    struct Case {
        uint8_t kind;
        std::array<uint8_t, 4> flags;
        uint32_t bytes;
    };
    // Sizes are four times the number of fields: 24 bytes are six fields and 52 are thirteen. The
    // kind matters as much as the flags, since the same four flag bytes give 52 bytes for kind 2
    // and 4 for kind 3.
    const Case cases[] = {
        {2, {0x22, 0, 0, 0}, 8},           // scale and position
        {2, {0x54, 0x05, 0, 0}, 0},        // flags that set values without fields
        {2, {0xFF, 0x02, 0, 0}, 24},       // flags, scale, rotation, position, z, colour
        {2, {0, 0, 0xFF, 0xFF}, 52},       // every F2 field but the extra reset, every F3 field
        {134, {0, 0, 0x1F, 0xFF}, 20},     // blur strength and four parameters; F3 ignored
        {3, {0, 0, 0xFF, 0xFF}, 4},        // render-target mode and index only
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyBodyFieldBytes(c.kind, c.flags.data()), c.bytes) << int(c.kind) << " " << int(c.flags[2]);
}

TEST(AnimPackageTest, AKeyWithScaleAndPositionReadsScaleFirstThenTheNextKeyFollows) {
    AnimSetLayout layout = MinimalAnimSet(4);
    AnimTrackLayout& root = layout.clips[0].layers[0];
    // Scale is fixed point with 0x1000 as 1.0, so 0x2000 reads as 2.0 and 0x0800 as 0.5.
    std::vector<uint8_t> body = Le16Pair(0x2000, 0x0800);  // scale 2.0, 0.5
    const std::vector<uint8_t> position = Le16Pair(5, -7);
    body.insert(body.end(), position.begin(), position.end());
    // The body length is worked out from the flags, so the bytes given must match them: 0x22
    // announces scale and position, two fields and 8 bytes. A mismatch would make the reader look
    // for the next key in the wrong place.
    root.keys[0] = AnimKeyLayout{0, {0x22, 0, 0, 0}, body, {}};
    root.keys.push_back(AnimKeyLayout{3, {0x40, 0, 0, 0}, {}, {}});
    const std::vector<uint8_t> set = WriteAnimSet(layout);
    AnimTrackPlayer player = FirstKey(set, 0);
    EXPECT_FLOAT_EQ(player.to.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(player.to.scaleY, 0.5f);
    EXPECT_EQ(player.to.x, 5);
    EXPECT_EQ(player.to.y, -7);
    ASSERT_TRUE(KeyReached(player, 0));
    NextKey(player);
    EXPECT_EQ(player.nextKeyFrame, 3);  // the second key starts right after the 8 bytes
    // The second key has no position field, and x goes back to 0 instead of keeping the 5 of the
    // first key.
    EXPECT_EQ(player.to.x, 0);
}

TEST(AnimPackageTest, ABlurKeyCarriesItsStrengthInOneField) {
    AnimSetLayout layout = MinimalAnimSet(2);
    AnimTrackLayout blur = SimpleTrack(134);
    // The strength is the first byte of the four-byte field. The 0xEE bytes fill the rest, so a
    // reader that took in more than one byte would not get 9.
    blur.keys[0] = AnimKeyLayout{0, {0, 0, 0x01, 0}, {9, 0xEE, 0xEE, 0xEE}, {AnimEventLayout{7, 1, 2, {}}}};
    layout.clips[0].layers.push_back(blur);
    const std::vector<uint8_t> set = WriteAnimSet(layout);
    // Track 1 is the blur layer, because the minimal clip already holds the root as track 0.
    AnimTrackPlayer player = FirstKey(set, 1);
    EXPECT_EQ(BlurStrength(player.to), 9);
    EXPECT_EQ(player.eventCount, 1);
    EXPECT_EQ(player.cursor[0], 7);  // the event follows the one field
}

TEST(AnimPackageTest, TheTableMapsFindsAndReleasesAndRefusesThe33rdSet) {
    const std::vector<uint8_t> set = WriteAnimSet(MinimalAnimSet());
    AnimResourceTable table;
    // The same bytes may be registered many times; each call takes the next free entry. The last
    // argument is the texture set number, which release hands back later: entry 5 gets 5 % 13 = 5.
    for (uint32_t i = 0; i < kAnimResourceEntries; ++i)
        ASSERT_EQ(RegisterAnimResource(table, set, static_cast<uint8_t>(i % 13)), i);
    // A copy, so that the refused registration can be shown to have left every header as it was.
    const auto before = table.entries;
    EXPECT_EQ(RegisterAnimResource(table, set, 0), kNoAnimResource);
    for (uint32_t i = 0; i < kAnimResourceEntries; ++i) EXPECT_EQ(table.entries[i].header, before[i].header);

    // Registering only fills an entry; a lookup by kind and index needs this mapping as well. The
    // first call maps one index of kind 3, the second all three indices of kind 11.
    MapAnimResource(table, 3, 2, 5);
    MapAnimResourceAll(table, 11, 6);
    EXPECT_EQ(FindAnimResource(table, 3, 2), &table.entries[5]);
    EXPECT_EQ(FindAnimResource(table, 3, 1), nullptr);
    for (int index = 0; index < 3; ++index) EXPECT_EQ(FindAnimResource(table, 11, index), &table.entries[6]);
    EXPECT_EQ(FindAnimResource(table, 12, 0), nullptr);  // past the 12 kinds

    // Release goes by kind and index, clears both the entry and its mapping, and returns the
    // texture set number. A second release finds no mapping and returns kNoAnimResource.
    EXPECT_EQ(ReleaseAnimResource(table, 3, 2), 5);  // entry 5's texture set
    EXPECT_EQ(table.entries[5].header, nullptr);
    EXPECT_EQ(FindAnimResource(table, 3, 2), nullptr);
    EXPECT_EQ(ReleaseAnimResource(table, 3, 2), kNoAnimResource);
    EXPECT_EQ(RegisterAnimResource(table, set, 4), 5);  // the freed entry is the first free one
}

TEST(AnimPackageTest, LookupsPastTheTablesAreNull) {
    AnimSetLayout layout = MinimalAnimSet();
    // With one more sequence and one more clip reference, each table holds two. Index 1 is then
    // the last valid one and 2 the first past the end.
    layout.sequences.push_back({1, 0});
    layout.clipRefs.push_back({0, 0});
    AnimResourceTable table;
    const std::vector<uint8_t> set = WriteAnimSet(layout);
    const AnimResource& r = table.entries[RegisterAnimResource(table, set, 0)];
    EXPECT_NE(GetSequence(r, 1), nullptr);
    EXPECT_EQ(GetSequence(r, 2), nullptr);
    EXPECT_EQ(GetSequence(r, -1), nullptr);
    EXPECT_NE(GetClipRef(r, 1), nullptr);
    EXPECT_EQ(GetClipRef(r, 2), nullptr);
    EXPECT_EQ(SequenceClipRefCount(GetSequence(r, 0)), 1);
}

// Minimal set offsets: sequences at 8, the clip reference at 16, clip offsets at 18, clip 0 at 26, its track
// offset at 30, its track base at 38, the root track's first key at 42 (flag bytes at 46).
TEST(AnimPackageTest, ASetThatDoesNotHoldTogetherIsRefused) {
    // A case can break the set in two places: layout changes the description before it is written,
    // and patch changes the finished bytes. The none and keep lambdas fill whichever half a case
    // does not use.
    struct Case {
        const char* what;
        std::function<void(AnimSetLayout&)> layout;
        std::function<void(std::vector<uint8_t>&)> patch;
    };
    const auto none = [](AnimSetLayout&) {};
    const auto keep = [](std::vector<uint8_t>&) {};
    // The patched positions rely on the offsets listed above, so a change to the minimal set or
    // the format must move them too. Byte 16, for instance, is the clip number, and 1 is out of
    // range because only clip 0 exists. Setting byte 46 to 0xFF announces fields that the set has
    // no bytes for. An event added to the first key starts at 50, after the four flag bytes.
    const Case cases[] = {
        {"header cut short", none, [](std::vector<uint8_t>& b) { b.resize(6); }},
        {"tables past the end", none, [](std::vector<uint8_t>& b) { b[1] = 200; }},
        {"sequence range past the references", none, [](std::vector<uint8_t>& b) { b[12] = 2; }},
        {"clip number past the clips", none, [](std::vector<uint8_t>& b) { b[16] = 1; }},
        {"clip offset past the end", none, [](std::vector<uint8_t>& b) { b[18] = 0xF0; }},
        {"track offset past the end", none, [](std::vector<uint8_t>& b) { b[30] = 0x40; }},
        {"key body past the end", none, [](std::vector<uint8_t>& b) { b[46] = 0xFF; }},
        {"event words past the end",
         [](AnimSetLayout& s) { s.clips[0].layers[0].keys[0].events.push_back(AnimEventLayout{4, 0, 0, {}}); },
         [](std::vector<uint8_t>& b) { b[51] = 200; }},
        {"parent layer past the clip",
         [](AnimSetLayout& s) { s.clips[0].layers.push_back(SimpleTrack(2, {}, 2)); }, keep},
        {"seventeen events on a key",
         [](AnimSetLayout& s) { s.clips[0].layers[0].keys[0].events.assign(17, AnimEventLayout{4, 0, 0, {}}); }, keep},
        {"a track without keys", [](AnimSetLayout& s) { s.clips[0].layers[0].keys.clear(); }, keep},
    };
    for (const Case& c : cases) {
        // Each case starts from a new layout, so its own break is the only one present.
        AnimSetLayout layout = MinimalAnimSet();
        c.layout(layout);
        std::vector<uint8_t> set = WriteAnimSet(layout);
        c.patch(set);
        AnimResourceTable table;
        EXPECT_EQ(RegisterAnimResource(table, set, 0), kNoAnimResource) << c.what;
        // Entry 0 is the one a new table would hand out, so a null header shows that a refused set
        // leaves nothing half registered.
        EXPECT_EQ(table.entries[0].header, nullptr) << c.what;
    }
    // The same sets unbroken register.
    AnimSetLayout sound = MinimalAnimSet();
    // Sixteen events is the most a key may have, one fewer than the refused case. The added layer
    // names parent 0, which exists, where the refused one named 2 in a clip with layers 0 and 1.
    sound.clips[0].layers[0].keys[0].events.assign(16, AnimEventLayout{4, 0, 0, {}});
    sound.clips[0].layers.push_back(SimpleTrack(2, {}, 0));
    AnimResourceTable table;
    EXPECT_EQ(RegisterAnimResource(table, WriteAnimSet(sound), 0), 0);
}

// The loader over archives written into the test's data folder, with the 2D layer up so that textures are made.
class BattleArchiveLoaderTest : public draw2dtest::Draw2DTest {
protected:
    static constexpr const char* kData = "DATA\\BTLC\\RB00.cpk";
    static constexpr const char* kTextures = "DATA\\BTLC\\RB00_PC.cpk";

    void SetUp() override {
        Draw2DTest::SetUp();
        // The banks are made after the base setup and destroyed before its teardown, so the 2D
        // layer is up for as long as they exist.
        CreateTextureBanks(13);
    }
    void TearDown() override {
        DestroyTextureBanks();
        Draw2DTest::TearDown();
    }

    std::string Path(const char* gamePath) const { return data_.Dir() / contentkit::GamePathToRelative(gamePath); }

    // Builds the archive name of one texture image. Entry 7, key 0x1a0, count 3 and n 1 give
    // ID00007_PTR000001a0_001.DDS; a group with a single image has no number at the end.
    static std::string KeyName(int entry, uint32_t key, int count, int n) {
        char name[64];
        if (count < 2) std::snprintf(name, sizeof name, "ID%05d_PTR%08x.DDS", entry, key);
        else std::snprintf(name, sizeof name, "ID%05d_PTR%08x_%03d.DDS", entry, key, n);
        return name;
    }

    // Polls as the owner does each frame, pumping the file layer between polls; false when it never finished.
    template <class Poll>
    static bool PollUntilDone(Poll poll) {
        // A poll answers true while work remains. The limit of 500 rounds turns a load that never
        // finishes into a failed test instead of a hang.
        for (int frame = 0; frame < 500; ++frame) {
            if (!poll()) return true;
            PumpFileLoadOnce();
        }
        return false;
    }

    // Every image is made with a width of its own, so the widths tell which image landed in which
    // place.
    static std::vector<int32_t> Widths(const TextureGroup& group) {
        std::vector<int32_t> widths;
        for (int n = 0; n < group.count; ++n) widths.push_back(GetTextureWidth(&group, n));
        return widths;
    }
};

TEST_F(BattleArchiveLoaderTest, SetsFollowTheMaskAndTexturesAreNamedByEntryAndOffset) {
    contentkit::AnimPackageLayout package;
    package.mask = 0b00101;
    package.sets = {WriteAnimSet(MinimalAnimSet(1)), WriteAnimSet(MinimalAnimSet(2))};
    package.textures = {contentkit::GnfTextureEntry(1), contentkit::GnfTextureEntry(3)};
    // Bits 0 and 2 of the mask are set, so the two sets belong in slots 0 and 2. In the written
    // package they are entries 1 and 2, followed by the texture entries 3 and 4 with one and three
    // images.
    const std::vector<uint8_t> bytes = contentkit::WriteAnimPackage(package);
    const PackEntryTable written(bytes);
    // Texture names carry the offset of their entry from the start of the package. Taking it from
    // the written bytes keeps the names right if the layout of the package changes.
    const auto offsetOf = [&](uint32_t n) { return static_cast<uint32_t>(written.GetEntry(n) - bytes.data()); };

    contentkit::ArchiveWriter data;
    // Seven filler entries put the package at index 7, the number used both in the load call and
    // in the texture names.
    for (int i = 0; i < 7; ++i) data.Add("E" + std::to_string(i), {0});
    data.Add("E7", bytes);
    contentkit::ArchiveWriter textures;
    textures.Add(KeyName(7, offsetOf(3), 1, 0), contentkit::MakeWidthImage(8));
    for (int n = 0; n < 3; ++n)
        textures.Add(KeyName(7, offsetOf(4), 3, n), contentkit::MakeWidthImage(static_cast<uint32_t>(16 + 8 * n)));
    std::string error;
    ASSERT_TRUE(data.WriteFile(Path(kData), error)) << error;
    ASSERT_TRUE(textures.WriteFile(Path(kTextures), error)) << error;
    testsupport::DataFolder::RestartFileLayer();

    BattleArchiveLoader loader;
    // The texture set is returned at once, before anything has been loaded; the last argument
    // selects it.
    EXPECT_EQ(LoadBattleArchive(loader, kData, kTextures, 7, 4), GetTextureBank(4));
    ASSERT_TRUE(PollUntilDone([&] { return PollBattleArchive(loader); }));
    // The sets are views into loader.data at the same offsets as in the written package, not
    // copies, so they are only usable while that data is held.
    EXPECT_EQ(loader.sets[0].data(), written.GetEntry(1) - bytes.data() + loader.data);
    EXPECT_TRUE(loader.sets[1].empty());
    EXPECT_EQ(loader.sets[2].data(), written.GetEntry(2) - bytes.data() + loader.data);
    EXPECT_EQ(PackageHeaderByte(loader, 1), 2);
    // Texture polling comes after the archive has finished.
    ASSERT_TRUE(PollUntilDone([&] { return PollBattleTextures(loader); }));
    const BattleTextureSet& set = *GetTextureBank(4);
    ASSERT_EQ(set.count, 2);
    EXPECT_EQ(Widths(set.groups[0]), (std::vector<int32_t>{8}));
    EXPECT_EQ(Widths(set.groups[1]), (std::vector<int32_t>{16, 24, 32}));

    // A second package into the same set asks for no textures: the set keeps its groups and images.
    BattleArchiveLoader second;
    LoadBattleArchive(second, kData, kTextures, 7, 4);
    ASSERT_TRUE(PollUntilDone([&] { return PollBattleArchive(second); }));
    EXPECT_FALSE(PollBattleTextures(second));
    EXPECT_EQ(GetTextureBank(4)->count, 2);
    EXPECT_EQ(Widths(GetTextureBank(4)->groups[1]), (std::vector<int32_t>{16, 24, 32}));

    // Without a robot the loader asks for nothing and comes in empty.
    BattleArchiveLoader none;
    LoadBattleArchive(none, kData, kTextures, -1, 5);
    EXPECT_FALSE(PollBattleArchive(none));
    EXPECT_TRUE(none.header.empty());
    // Set 5 is used because set 4 already holds two groups and could not show that nothing was
    // added.
    EXPECT_EQ(GetTextureBank(5)->count, 0);

    ResetLoader(loader);
    ResetLoader(second);
    EXPECT_EQ(loader.data, nullptr);
}

}  // namespace
