// The protagonist records and ids as the encyclopedia reads them, and the runtime-name keys.
#include "encyclopedia/screen/encyclopedia_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "data/master/data_from_file.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "support/data_folder.h"

namespace {

// Checks the functions through which the encyclopedia gets its protagonist records, character ids
// and runtime-name keys, and the loading of packed entries. The fixture's tests work on the one
// global game progress: they fill records there and compare the addresses and texts the getters
// answer. The two entry tests stand outside the fixture and write a pack into their own data
// folder. They then request an entry, pump the file layer until it is loaded, and destroy the
// loader singletons at the end.
class EncyclopediaServicesTest : public ::testing::Test {
protected:
    // All-zero bytes make every stored name an empty string and select protagonist 0, which the
    // tests take as their starting point.
    void SetUp() override { std::memset(&GetGameProgress(), 0, sizeof(GameProgress)); }
    void TearDown() override { std::memset(&GetGameProgress(), 0, sizeof(GameProgress)); }
};

TEST_F(EncyclopediaServicesTest, ProtagonistRecordsByCategoryAndTheCurrentOnesNames) {
    int32_t index = -1;
    // The record order is the reverse of the id list's: 0xC8E0 owns record 0 and 0xC8D0 record 1,
    // while the id list starts with 0xC8D0.
    EXPECT_TRUE(GetProtagonistRecordIndex(0xC8E0, index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(GetProtagonistRecordIndex(0xC8D0, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(GetProtagonistRecordIndex(0xC8F0, index));
    EXPECT_EQ(GetStoredProtagonistNameRecord(0), &GetGameProgress().protagonists[0]);
    EXPECT_EQ(GetStoredProtagonistNameRecord(1), &GetGameProgress().protagonists[1]);
    EXPECT_EQ(GetStoredProtagonistNameRecord(2), nullptr);
    EXPECT_EQ(GetStoredProtagonistNameRecord(-1), nullptr);

    ProtagonistNameRecord& second = GetGameProgress().protagonists[1];
    second.flag = 1;
    std::strcpy(second.name, "Ace");
    std::strcpy(second.secondText, "Stone");
    std::strcpy(second.thirdText, "Rin");
    // The key picks the record that the current-name getters read. With 1 they answer the texts
    // just written; back at 0 they read the zeroed first record and answer an empty string, not
    // null.
    GetGameProgress().protagonistKey = 1;
    EXPECT_STREQ(GetCurrentProtagonistName(), "Ace");
    EXPECT_STREQ(GetCurrentProtagonistNameL(), "Stone");
    EXPECT_STREQ(GetCurrentProtagonistNameF(), "Rin");
    EXPECT_EQ(GetCurrentProtagonistMode(), 1);
    GetGameProgress().protagonistKey = 0;
    EXPECT_STREQ(GetCurrentProtagonistName(), "");
}

TEST_F(EncyclopediaServicesTest, SixteenProtagonistIdsInTwoCategories) {
    const int32_t* begin = nullptr;
    const int32_t* end = nullptr;
    EXPECT_FALSE(GetProtagonistCharacterIds(&begin, nullptr));
    // One variable cannot take both ends of the range, so passing the same address twice is
    // refused just like a null one.
    EXPECT_FALSE(GetProtagonistCharacterIds(&begin, reinterpret_cast<const int32_t**>(&begin)));
    ASSERT_TRUE(GetProtagonistCharacterIds(&begin, &end));
    ASSERT_EQ(end - begin, 16);
    // Ids of both categories have the top bit set and are negative as int32_t, hence the casts.
    // Within a category the ids step by 0x100: 0xC8D0001A + 7 * 0x100 = 0xC8D0071A.
    EXPECT_EQ(static_cast<uint32_t>(begin[0]), 0xC8D0001Au);
    EXPECT_EQ(static_cast<uint32_t>(begin[7]), 0xC8D0071Au);
    EXPECT_EQ(static_cast<uint32_t>(begin[8]), 0xC8E0001Au);
    EXPECT_EQ(static_cast<uint32_t>(begin[15]), 0xC8E0071Au);
    // Only the upper 16 bits decide the category, so an id outside the list of sixteen still
    // counts. In 0x00C8D000 the same digits are shifted and the upper half is 0x00C8, which does
    // not match.
    EXPECT_TRUE(IsProtagonistCategoryA(static_cast<int32_t>(0xC8E0ABCDu)));
    EXPECT_FALSE(IsProtagonistCategoryA(static_cast<int32_t>(0xC8D0001Au)));
    EXPECT_TRUE(IsProtagonistCategoryB(static_cast<int32_t>(0xC8D0001Au)));
    EXPECT_FALSE(IsProtagonistCategoryB(static_cast<int32_t>(0x00C8D000u)));
}

TEST_F(EncyclopediaServicesTest, RuntimeNameKeysMatchByPrefixAndTheFirstWins) {
    const auto keys = RuntimeNameKeys();
    ASSERT_EQ(keys.size(), 80u);
    RuntimeNameKey key;
    EXPECT_FALSE(FindRuntimeNameKey(nullptr, &key));
    EXPECT_FALSE(FindRuntimeNameKey("", &key));
    EXPECT_FALSE(FindRuntimeNameKey("$", &key)) << "shorter than every key";
    EXPECT_FALSE(FindRuntimeNameKey("$n", &key));
    // Text after the key is ignored. The key variable is uninitialised until a search succeeds, so
    // its fields are read only behind an ASSERT_TRUE.
    ASSERT_TRUE(FindRuntimeNameKey("$Hof the fleet", &key));
    EXPECT_STREQ(key.key, "$H");
    EXPECT_EQ(static_cast<uint32_t>(key.pilotId), 0xC8E0001Au) << "the first of the eight records";
    EXPECT_EQ(key.record, &GetGameProgress().protagonists[0]);
    ASSERT_TRUE(FindRuntimeNameKey("PL_PROTAGONIST_B", &key));
    EXPECT_EQ(static_cast<uint32_t>(key.pilotId), 0xC8D0001Au);
    EXPECT_EQ(key.record, &GetGameProgress().protagonists[1]);
    // Each key text stands for eight consecutive records, the eight ids of its protagonist.
    for (std::size_t k = 0; k < 10; ++k) {
        for (std::size_t i = 1; i < 8; ++i) {
            EXPECT_STREQ(keys[k * 8 + i].key, keys[k * 8].key);
            EXPECT_EQ(keys[k * 8 + i].pilotId, keys[k * 8].pilotId + static_cast<int32_t>(i * 0x100)) << k << " " << i;
        }
    }
}

TEST_F(EncyclopediaServicesTest, LooseFilesAreNeverLoaded) {
    // The 7 is a marker: it shows that the refused load leaves the output unwritten.
    int out = 7;
    EXPECT_EQ(LoadLooseFile("data/anything.bin", &out), 0);
    EXPECT_EQ(out, 7);
}

}  // namespace

namespace {

TEST(ZukanEntryFilesTest, AWorksEntryLoadsByItsIndex) {
    testsupport::DataFolder folder;
    GetSystemProgress().language = 1;  // the English packs
    contentkit::ArchiveWriter writer;
    // The entries differ in length and content, so two bytes 4 and 5 can only be index 1.
    writer.Add("a", {1, 2, 3});
    writer.Add("b", {4, 5});
    std::string error;
    ASSERT_TRUE(writer.WriteFile(folder.Dir() / "CommonData/MtData/EN/MtZkn_Nm.cpk", error)) << error;

    // Refused requests must leave nothing pending, or the valid request below would be turned
    // away.
    EXPECT_FALSE(RequestCharacterZukanEntry(-1));
    EXPECT_FALSE(MtA::PackedFile::Instance()->Request(4, 1)) << "no such kind";
    EXPECT_FALSE(IsZukanEntryLoaded());
    EXPECT_EQ(GetLoadedZukanEntry().pointer, nullptr);
    ASSERT_TRUE(RequestWorkZukanEntry(1));
    EXPECT_FALSE(RequestWorkZukanEntry(0)) << "one request at a time";
    // The pass limit turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 5000 && !IsZukanEntryLoaded(); ++i) PumpFileLoadOnce();
    ASSERT_TRUE(IsZukanEntryLoaded());
    const LoadedBuffer entry = GetLoadedZukanEntry();
    ASSERT_EQ(entry.size, 2u);
    EXPECT_EQ(static_cast<const uint8_t*>(entry.pointer)[0], 4);
    EXPECT_EQ(static_cast<const uint8_t*>(entry.pointer)[1], 5);
    ReleaseZukanEntry();

    MtA::PackedFile::DestroyInstance();
    rask::mt::DataFromFile::Destroy();
    // The language is global and no fixture resets it here, so it is put back by hand for the
    // tests that follow.
    GetSystemProgress().language = 0;
}

}  // namespace

namespace {

TEST(ZukanEntryFilesTest, TheLoaderIsIdleOnlyWithoutARunningLoad) {
    testsupport::DataFolder folder;
    std::string error;
    ASSERT_TRUE(encytest::WriteEnglishWorksPack(folder, error)) << error;
    EXPECT_TRUE(IsLoaderIdle());
    ASSERT_TRUE(RequestWorkZukanEntry(0));
    EXPECT_FALSE(IsFileLoadIdle()) << "the entry's read is running";
    for (int i = 0; i < 5000 && !IsZukanEntryLoaded(); ++i) PumpFileLoadOnce();
    // The entry is loaded but not yet released: holding a finished entry does not make the loader
    // busy.
    EXPECT_TRUE(IsLoaderIdle());
    MtA::PackedFile::DestroyInstance();
    rask::mt::DataFromFile::Destroy();
    GetSystemProgress().language = 0;
}

}  // namespace
