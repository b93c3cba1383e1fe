// Texture groups over packs written for the test: names, the placeholder, the group table, sizes, the button-hint
// groups and the asynchronous loads.
#include "draw2d/draw2d_fixture.h"

#include "contentkit/startup_content.h"
#include "contentkit/texture_group_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace draw2dtest {
namespace {

// Loads texture groups from small packs written at set-up and checks which image ended up in which
// place. Each image has a telling width, so a texture's width identifies the entry it came from,
// and 12 means the placeholder. Registered groups sit in a global table that refers to the
// caller's own objects, so tests release them before those objects go away. Unregistered groups
// are outside that table and are released one by one. Asynchronous groups are requested first and
// then polled while the file layer is pumped.
constexpr const char* kGroupPack = "data\\test\\groups.cpk";

using contentkit::MakeWidthImage;

class TextureGroupTest : public Draw2DTest {
protected:
    // The packs must be on disk before the file layer restarts and the common textures load, since
    // the common group takes its images from the status pack written here. Each button-hint pack
    // gets one width for all its images, 100 plus its position in the pack list, which later tells
    // the families apart.
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(contentkit::MakeTextureGroupFixturePack().WriteFile(Path(kGroupPack), error)) << error;
        contentkit::ArchiveWriter status;
        status.Add(kPlaceholderImageName, MakeWidthImage(12));
        status.Add("ID00009.DDS", MakeWidthImage(9));
        ASSERT_TRUE(status.WriteFile(Path(kStatusImagePack), error)) << error;
        for (std::size_t family = 0; family < std::size(kButtonHintPacks); ++family) {
            contentkit::ArchiveWriter hints;
            for (int n = 0; n < kButtonHintPacks[family].textures; ++n) {
                hints.Add(contentkit::TextureImageName(0, 2, n), MakeWidthImage(static_cast<uint32_t>(100 + family)));
            }
            ASSERT_TRUE(hints.WriteFile(Path(kButtonHintPacks[family].path), error)) << error;
        }
        testsupport::DataFolder::RestartFileLayer();
        LoadCommonTextures();
    }

    // Turns a game path with backslashes into a path inside the test's data folder, so the packs
    // are written where the loads will look for them.
    std::string Path(const char* gamePath) const { return data_.Dir() / contentkit::GamePathToRelative(gamePath); }

    static std::vector<int32_t> Widths(const TextureGroup& group) {
        std::vector<int32_t> widths;
        for (int n = 0; n < group.count; ++n) widths.push_back(GetTextureWidth(&group, n));
        return widths;
    }
};

TEST_F(TextureGroupTest, NamesFollowTheCountAndTheKey) {
    struct Case {
        uint32_t key;
        int count;
        std::vector<std::string> names;
    };
    // The id is padded to five digits. A key other than 0 adds a PTR part with eight hex digits,
    // and a count above 1 adds a three-digit image number, so the same image has a different name
    // when it is loaded alone.
    const std::vector<Case> cases = {
        {0, 1, {"ID00042.DDS"}},
        {0, 3, {"ID00042_000.DDS", "ID00042_001.DDS", "ID00042_002.DDS"}},
        {0x1a2b, 2, {"ID00042_PTR00001a2b_000.DDS", "ID00042_PTR00001a2b_001.DDS"}},
        {0x1a2b, 1, {"ID00042_PTR00001a2b.DDS"}},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < c.count; ++n) {
            char name[64];
            ASSERT_TRUE(FormatTextureImageName(name, 42, c.key, c.count, n));
            EXPECT_EQ(std::string(name), c.names[static_cast<std::size_t>(n)]);
        }
    }
    // ID00042.DDS needs 11 characters and the terminator, which 8 bytes cannot hold, so formatting
    // must report failure.
    char tiny[8];
    EXPECT_FALSE(FormatTextureImageName(tiny, 42, 0, 1, 0));

    // The loads find those entries; the missing one becomes the placeholder (12 wide).
    TextureGroup plain;
    TextureGroup numbered;
    TextureGroup keyed;
    LoadTextureGroup(kGroupPack, 42, 1, &plain);
    LoadTextureGroup(kGroupPack, 42, 3, &numbered);
    LoadTextureGroupByPointer(kGroupPack, 42, 0x1a2b, 2, &keyed);
    EXPECT_THAT(Widths(plain), testing::ElementsAre(8));
    // The pack has no entry for the third name, so that place holds the placeholder and the count
    // stays 3.
    EXPECT_THAT(Widths(numbered), testing::ElementsAre(16, 24, 12));
    EXPECT_THAT(Widths(keyed), testing::ElementsAre(32, 40));
    // The three groups are locals that the table still refers to, so they have to leave it before
    // the test returns.
    ReleaseAllTextureGroups();
}

TEST_F(TextureGroupTest, RegistrationTakesTheLowestFreeEntryAndAFullTableLeavesGroupsUnregistered) {
    // One group more than the table holds. The vector gets its full size at once because the table
    // keeps the addresses of its elements, which growing would move.
    std::vector<TextureGroup> groups(kTextureGroupTableSize + 1);
    // Even a load without data registers its group, which fills the table without reading a pack.
    for (TextureGroup& group : groups) LoadTextureGroupFromMemory(nullptr, 0, &group);
    EXPECT_EQ(groups[0].slot, 0);
    EXPECT_EQ(groups[kTextureGroupTableSize - 1].slot, kTextureGroupTableSize - 1);
    EXPECT_EQ(groups[kTextureGroupTableSize].slot, -1);
    ReleaseTextureGroup(&groups[5]);
    TextureGroup again;
    LoadTextureGroup(kGroupPack, 42, 1, &again);
    // Entry 5 is the only free one. The group that found the table full stays unregistered and
    // does not move up into it.
    EXPECT_EQ(again.slot, 5);
    // Unregistered loads stay out of the table and survive the release of all.
    TextureGroup own;
    LoadTextureGroupUnregistered(kGroupPack, 42, 1, &own);
    EXPECT_EQ(own.slot, -1);
    ReleaseAllTextureGroups();
    for (int n = 0; n < kTextureGroupTableSize; ++n) EXPECT_EQ(GetRegisteredTextureGroup(n), nullptr) << n;
    // Releasing all clears the caller's own object through the table, not just the table entry.
    EXPECT_EQ(again.textures, nullptr);
    EXPECT_EQ(GetTextureWidth(&own, 0), 8);
    // These two were never in the table, so releasing all did not reach them.
    ReleaseTextureGroup(&groups[kTextureGroupTableSize]);
    ReleaseTextureGroup(&own);
}

TEST_F(TextureGroupTest, ReleasingTwiceIsHarmlessAndSizesAnswerForEveryIndex) {
    TextureGroup group;
    LoadTextureGroupUnregistered(kGroupPack, 42, 3, &group);
    int32_t width = 0;
    int32_t height = 0;
    // The group has images 0 to 2, so index 3 is the first past the end and answers 1 x 1 instead
    // of failing.
    TextureGroup::GetSize(&group, 3, width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    TextureGroup::GetSize(&group, 1, width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(ReleaseTextureGroup(&group), 0);
    // The first release leaves the group in a state that can be released again, and null is
    // accepted too, so clean-up code needs no check of its own.
    EXPECT_EQ(ReleaseTextureGroup(&group), 0);
    EXPECT_EQ(ReleaseTextureGroup(nullptr), 0);
    EXPECT_EQ(group.slot, -1);
    // Without textures: 64 x 64.
    TextureGroup::GetSize(&group, 0, width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(GetTextureWidth(&group, 0), 64);
    // The single getters answer 0 for an index out of range, unlike GetSize, which gave 1 x 1 past
    // the end above.
    EXPECT_EQ(GetTextureWidth(&group, 3), 0);
    EXPECT_EQ(GetTextureHeight(&group, -1), 0);
    // Binding past the end binds nothing and keeps the texture size.
    SetTextureExtent2D(5, 6);
    BindTextureGroupTexture(&group, 7);
    EXPECT_EQ(State2D().textureWidth, 5.0f);
}

TEST_F(TextureGroupTest, ButtonHintGroupsByDeviceFamily) {
    EXPECT_EQ(GetButtonHintGroup(0), GetButtonHintGroup(7));
    // Families 5 and 6 share the images of 1 and 2. Values outside the known families, such as -1
    // and 7, fall back to family 0 instead of failing.
    const std::vector<std::pair<int, int32_t>> families = {{0, 100}, {1, 101}, {5, 101}, {2, 102}, {6, 102},
                                                           {3, 103}, {4, 104}, {-1, 100}, {7, 100}};
    for (const auto& [family, width] : families) {
        const TextureGroup* group = GetButtonHintGroup(family);
        EXPECT_EQ(GetTextureWidth(group, 0), width) << family;
        // Hint groups stay out of the table, so releasing all registered groups does not take them
        // away.
        EXPECT_EQ(group->slot, -1);
    }
    EXPECT_EQ(GetButtonHintGroup(1)->count, 19);
    EXPECT_EQ(GetButtonHintGroup(3)->count, 18);
    EXPECT_EQ(GetButtonHintGroup(0)->count, 7);
}

TEST_F(TextureGroupTest, TheCommonGroupHoldsTheStatusImagesByIdWithThePlaceholderForAMissingOne) {
    const TextureGroup* common = GetCommonTextureGroup();
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(common->count, kCommonTextureImages);
    EXPECT_EQ(GetTextureWidth(common, kCommonShadowImage), 9) << "image 9 is ID00009.DDS";
    EXPECT_EQ(GetTextureWidth(common, 0), 12) << "ID00000.DDS is missing: the placeholder";
    // After the release the getter answers null, not an empty group, so users of the common images
    // must check for it.
    ReleaseCommonTextures();
    EXPECT_EQ(GetCommonTextureGroup(), nullptr);
}

TEST_F(TextureGroupTest, AsynchronousLoadsCompleteAndWhatCannotBeQueuedEndsAsThePlaceholder) {
    PendingTextureGroup keyed;
    RequestKeyedTextureLoads(&keyed, kGroupPack, 42, 0x1a2b, 2);
    PendingTextureGroup numbered;
    PendingTextureGroup* holder = &numbered;
    RequestTextureLoads(&holder, kGroupPack, 42, 3);
    // The request only queues the reads; textures appear once the group is polled after its data
    // has arrived.
    EXPECT_EQ(keyed.textures[0], nullptr);
    int polls = 0;
    // The single & is deliberate in effect: both groups are polled in every round, whereas &&
    // would leave the second untouched until the first was complete. The limit turns a load that
    // never finishes into a failure instead of a hang.
    while (!(CreatePendingTextures(&keyed) & CreatePendingTextures(&numbered)) && polls < 2000) {
        PumpFileLoadOnce();
        ++polls;
    }
    ASSERT_LT(polls, 2000);
    EXPECT_THAT(Widths(keyed), testing::ElementsAre(32, 40));
    EXPECT_THAT(Widths(numbered), testing::ElementsAre(16, 24, 12));
    // Null counts as complete, so a wait loop on an absent group ends at once.
    EXPECT_TRUE(CreatePendingTextures(nullptr));
    // A request for more than the 64 pending loads is cut to 64.
    PendingTextureGroup many;
    RequestKeyedTextureLoads(&many, kGroupPack, 7, 0, 70);
    // The count itself is cut from 70 to 64, so 63 is the last valid index.
    EXPECT_EQ(many.count, kPendingTextureCapacity);
    EXPECT_TRUE(CreatePendingTextures(&many));  // none of them exists: every one is the placeholder
    EXPECT_EQ(GetTextureWidth(&many, 63), 12);
    for (TextureGroup* group : {static_cast<TextureGroup*>(&keyed), static_cast<TextureGroup*>(&numbered),
                                static_cast<TextureGroup*>(&many)}) {
        ReleaseTextureGroup(group);
    }
}

// A folder opens as a stream too, but it is no archive: its entries are not merely missing.
TEST_F(TextureGroupTest, AFolderInPlaceOfAPackIsABrokenArchive) {
    using draw2d::internal::EntryPresence;
    constexpr const char* kFolderPack = "data\\test\\folder.cpk";
    std::filesystem::create_directories(Path(kFolderPack));
    EXPECT_EQ(draw2d::internal::LookUpEntry(kFolderPack, "IMAGE_0.dds"), EntryPresence::kBrokenArchive);
    EXPECT_EQ(draw2d::internal::LookUpEntry("data\\test\\absent.cpk", "IMAGE_0.dds"), EntryPresence::kBrokenArchive);
    // Only a pack that can be read may report an entry as missing; an absent file and a folder
    // both count as a broken archive.
    EXPECT_EQ(draw2d::internal::LookUpEntry(kGroupPack, "NO_SUCH_IMAGE.dds"), EntryPresence::kMissing);
}

TEST_F(TextureGroupTest, ImageFilesAndTheGnfCount) {
    {
        KZT_ImageFile file;
        EXPECT_EQ(file.Load(kGroupPack, 42, 3), 0);
        EXPECT_EQ(file.loaded, 1);
        // This load registers its group, so the slot is a valid table index until the release.
        EXPECT_GE(file.group.slot, 0);
        file.ReleaseImageSlot();
        EXPECT_EQ(file.loaded, 0);
        EXPECT_EQ(file.group.textures, nullptr);
    }
    const std::vector<uint8_t> gnf = {'G', 'N', 'F', ' ', 0, 0, 0, 0, 0, 5, 0};
    // The answer is the 5 at index 9. The nine-byte prefix stops just before it and gives 0, as do
    // an image of another format and empty data.
    EXPECT_EQ(GetGnfTextureCount(gnf), 5);
    EXPECT_EQ(GetGnfTextureCount(std::span(gnf).first(9)), 0);
    EXPECT_EQ(GetGnfTextureCount(MakeWidthImage(8)), 0);
    EXPECT_EQ(GetGnfTextureCount({}), 0);
}

}  // namespace
}  // namespace draw2dtest
