// The master data and the entry fetcher through real archives and the file layer.
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"
#include "contentkit/demo_master_data.h"
#include "data/game_manager.h"
#include "data/master/chunk_file.h"
#include "data/master/data_from_file.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rask::mt::DataFromFile;
using rask::mt::DataOfRuntimeBuild;

// The tests share the database, the fetcher, the language setting and the image package path with
// the whole process, so each test starts from a reset and puts these settings back. The folder
// member is destroyed after TearDown has run.
class MasterFilesTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMasterData();
        GetSystemProgress().language = 1;
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        // FetcherStates sets this path to null, which would make RequestById refuse in tests that
        // run later.
        rask::mt::SetImagePackagePath("Data\\MtData\\bgdata.cpk");
        GetSystemProgress().language = 0;
    }
    using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
    // The order of the entries matters, because the fetcher can ask for an entry by its position:
    // the first is number 0.
    void WriteArchive(const std::string& relative, const Entries& entries) {
        contentkit::ArchiveWriter writer;
        for (const auto& [name, bytes] : entries) writer.Add(name, bytes);
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test goes on without the
        // archive.
        ASSERT_TRUE(writer.WriteFile(folder_.Dir() / relative, error)) << error;
    }
    static void PumpUntilIdle() {
        // The limit of 5000 rounds turns a load that never finishes into a failed expectation
        // instead of a hanging test.
        for (int i = 0; i < 5000 && IsFileLoadBusy() != 0; ++i) PumpFileLoadOnce();
    }

    testsupport::DataFolder folder_;
};

TEST_F(MasterFilesTest, DemoFilesLoadFromTheLanguageFolder) {
    contentkit::DemoOptions options;
    options.outputDir = folder_.Dir().Path();
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoMasterData(options, error)) << error;

    // The language must be set before the load, since it selects the folder of the text file. Text
    // 1 reading "HG" below confirms that the file of this folder was used.
    GetSystemProgress().language = 2;
    EXPECT_STREQ(GetLanguageStringsPath(), "CommonData\\MtData\\HG\\rpw_jstr.cpk");
    rask::mt::LoadMasterDataFiles();
    DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    EXPECT_STREQ(db->LookupString(1), "HG");
    PilotDefinition* pilots;
    PilotDefinition* end;
    ASSERT_TRUE(db->GetPilotTable(pilots, end));
    EXPECT_EQ(pilots[0].pilotId, contentkit::kDemoFirstPilotId);
    EXPECT_STREQ(FindPilotNameRecord(contentkit::kDemoFixedPilotId)->texts[0], "Mira Holt");
    // The id is above the largest int32_t, so it is cast to the negative value that the lookups
    // take. Equal addresses show that the record reads the editable buffer, not a copy of it.
    EXPECT_EQ(db->GetEditableName(0).name, FindPilotNameRecord(static_cast<int32_t>(0xC8D0001Au))->texts[0]);
    EXPECT_EQ(db->Encyclopedia().keywordName.Size(), 6u);

    // The file load is followed by these three builders, and the slot and weapon table lookups
    // below come after both.
    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
    ASSERT_NE(FindRobotSlot(contentkit::kDemoFixedRobotId), nullptr);
    ASSERT_NE(FindWeaponTable(contentkit::kDemoFirstRobotId), nullptr);
    EXPECT_NE(FindWeaponTable(contentkit::kDemoFirstRobotId)->weapons[2], nullptr);
}

TEST_F(MasterFilesTest, LanguageWithoutFolder) {
    // No folder belongs to language 7, so the path falls back to the common folder and the error
    // is logged with the number 7.
    GetSystemProgress().language = 7;
    testsupport::CaptureLog();
    EXPECT_STREQ(GetLanguageStringsPath(), "CommonData\\MtData\\rpw_jstr.cpk");
    const std::string out = testsupport::TakeCapturedLog();
    EXPECT_NE(out.find("\n<ERROR> : zukan.language_type(7) が、期待したデータでは無い\n"), std::string::npos);
    int32_t key = 0;
    testsupport::CaptureLog();
    // The call reports failure and still writes 10 to the key; the start value 0 shows that the
    // call itself wrote it.
    EXPECT_FALSE(GetZukanLanguageKey(key));
    testsupport::TakeCapturedLog();
    EXPECT_EQ(key, 10);

    WriteArchive("CommonData/MtData/MtZkn_Pt.cpk", {{"a", {1, 2, 3}}});
    testsupport::CaptureLog();
    DataFromFile* fetcher = DataFromFile::Instance();
    // The encyclopedia request uses the same fallback to the common folder. Its last argument 2
    // loads at once, so the copy can follow without pumping or polling.
    EXPECT_TRUE(fetcher->RequestEncyclopediaEntry(0, 0, 2));
    testsupport::TakeCapturedLog();
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetLoadedLength(), 3u);
    // The fetcher has just finished a copy and could accept a request, so the refusal comes from
    // the arguments 4 and -1.
    EXPECT_FALSE(fetcher->RequestEncyclopediaEntry(4, 0, 2));
    EXPECT_FALSE(fetcher->RequestEncyclopediaEntry(-1, 0, 2));
}

TEST_F(MasterFilesTest, EncyclopediaLanguageTypeOfEachLanguage) {
    // The position is the language and the value its type. The types skip 4, so language 2 gives 3
    // but language 3 gives 5, and adding one to the language would not do.
    const int32_t expected[5] = {1, 2, 3, 5, 6};
    for (int language = 0; language < 5; ++language) {
        GetSystemProgress().language = language;
        // Starting from 0, which is not an expected type, keeps a call that writes nothing from
        // passing.
        int32_t type = 0;
        EXPECT_TRUE(GetEncyclopediaLanguageType(type));
        EXPECT_EQ(type, expected[language]) << language;
    }
    // Language 5 is the first past the list; like other unknown languages here it gives false and
    // the value 10.
    GetSystemProgress().language = 5;
    int32_t type = 0;
    testsupport::CaptureLog();
    EXPECT_FALSE(GetEncyclopediaLanguageType(type));
    EXPECT_NE(testsupport::TakeCapturedLog().find("\n<ERROR> : zukan.language_type(5) が、期待したデータでは無い\n"),
              std::string::npos);
    EXPECT_EQ(type, 10);
}

// An empty entry cannot be taken: the fetcher fails (6), holds no data, counts as idle and takes the next request.
TEST_F(MasterFilesTest, FetcherFailsOnAnEmptyEntry) {
    WriteArchive("CommonData/MtData/sizes.cpk", {{"empty", {}}, {"small", {4, 5}}});
    DataFromFile* fetcher = DataFromFile::Instance();
    // The request itself succeeds, because the missing bytes are noticed only when the data is
    // copied.
    ASSERT_TRUE(fetcher->RequestData("CommonData\\MtData\\sizes.cpk", 0, 2));
    EXPECT_FALSE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetState(), DataFromFile::kFailed);
    EXPECT_EQ(fetcher->GetLoadedData(), nullptr);
    EXPECT_EQ(fetcher->GetLoadedLength(), 0u);
    EXPECT_TRUE(fetcher->IsIdle());
    EXPECT_FALSE(fetcher->CopyLoadedData()) << "nothing to take in the failed state";
    ASSERT_TRUE(fetcher->RequestData("CommonData\\MtData\\sizes.cpk", 1, 2));
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetLoadedLength(), 2u);
}

TEST_F(MasterFilesTest, FetcherStates) {
    // Both fill values are nonzero, so bytes left over from the big entry would show up as 0xEE in
    // the tail that must be zero.
    std::vector<uint8_t> big(100, 0xEE);
    std::vector<uint8_t> small(10, 0x11);
    // The entry name pads the id to at least five digits: 7 becomes ID00007, while 123456 keeps
    // its six digits uncut.
    WriteArchive("Data/MtData/bgdata.cpk", {{"ID00007.DDS", {7}}, {"ID123456.DDS", {6, 6}}});
    WriteArchive("CommonData/MtData/sizes.cpk", {{"big", big}, {"small", small}});
    DataFromFile* fetcher = DataFromFile::Instance();
    EXPECT_EQ(fetcher->GetState(), DataFromFile::kIdle);
    EXPECT_TRUE(fetcher->IsIdle());

    // Kind 2 by number: ready at once.
    ASSERT_TRUE(fetcher->RequestData("CommonData\\MtData\\sizes.cpk", 0, 2));
    EXPECT_EQ(fetcher->GetState(), DataFromFile::kReady);
    // Ready means that the entry can be taken; the data pointer stays null until CopyLoadedData
    // has run.
    EXPECT_EQ(fetcher->GetLoadedData(), nullptr);
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetState(), DataFromFile::kCopied);
    EXPECT_EQ(fetcher->GetLoadedSize(), 100u);
    // A 10-byte entry after a 100-byte one: the buffer keeps its size, the rest is zero.
    ASSERT_TRUE(fetcher->RequestData("CommonData\\MtData\\sizes.cpk", 1, 2));
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetLoadedSize(), 100u);
    // The size is that of the buffer and the length that of the entry, so a reader must go by the
    // length: here 10 of 100 bytes count.
    EXPECT_EQ(fetcher->GetLoadedLength(), 10u);
    const uint8_t* data = fetcher->GetLoadedData();
    EXPECT_EQ(data[9], 0x11);
    for (int i = 10; i < 100; ++i) ASSERT_EQ(data[i], 0) << i;

    // Kind 1 by name: requested until polled; a second request meanwhile is refused.
    ASSERT_TRUE(fetcher->RequestById(7, 1));
    EXPECT_EQ(fetcher->GetState(), DataFromFile::kRequested);
    EXPECT_FALSE(fetcher->RequestData("CommonData\\MtData\\sizes.cpk", 0, 1));
    // Nothing can be copied before a poll has seen the load finish, and the refused calls leave
    // the pending request intact.
    EXPECT_FALSE(fetcher->CopyLoadedData());
    PumpUntilIdle();
    // The poll moves a finished request on to ready and returns true for that step alone; the
    // second call finds nothing requested and returns false.
    EXPECT_TRUE(fetcher->PollRequested());
    EXPECT_FALSE(fetcher->PollRequested());
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetLoadedLength(), 1u);
    EXPECT_EQ(fetcher->GetLoadedData()[0], 7);

    ASSERT_TRUE(fetcher->RequestById(123456, 1));
    PumpUntilIdle();
    ASSERT_TRUE(fetcher->PollRequested());
    ASSERT_TRUE(fetcher->CopyLoadedData());
    EXPECT_EQ(fetcher->GetLoadedLength(), 2u);

    // Without a package path an id cannot be turned into a request, and a null path given directly
    // is refused as well.
    rask::mt::SetImagePackagePath(nullptr);
    EXPECT_FALSE(fetcher->RequestById(7, 1));
    EXPECT_FALSE(fetcher->RequestData(nullptr, 0, 2));
}

TEST_F(MasterFilesTest, OnlyArchivePathsAreFetched) {
    contentkit::MasterDataSet set;
    set.AddPilot(0x10, 0, "upper");
    WriteArchive("CommonData/MtData/UPPER.CPK", {{"x", set.DataFile()}});
    // This file holds the same archive content as the other one, so its refusal can only come from
    // its name. The upper-case ending shows that the comparison ignores case.
    WriteArchive("CommonData/MtData/plain.bin", {{"x", set.DataFile()}});
    const uint8_t* data = nullptr;
    uint64_t length = 0;
    EXPECT_TRUE(rask::mt::FetchMtDataFile("CommonData\\MtData\\UPPER.CPK", data, length));
    EXPECT_EQ(length, set.DataFile().size());
    EXPECT_FALSE(rask::mt::FetchMtDataFile("CommonData\\MtData\\plain.bin", data, length));
    // The path is shorter than a dot and the ending together, so a check of the last four
    // characters would read before its start.
    EXPECT_FALSE(rask::mt::FetchMtDataFile("cpk", data, length));

    // The constructor takes an unsuitable path without complaint, and the load is what fails. An
    // empty or null path is refused by SetFile, and the same manager then works with a good one.
    rask::mt::BinaryFileManager manager("CommonData\\MtData\\plain.bin");
    EXPECT_FALSE(manager.LoadMasterData());
    EXPECT_FALSE(manager.SetFile(""));
    EXPECT_FALSE(manager.SetFile(nullptr));
    EXPECT_TRUE(manager.SetFile("CommonData\\MtData\\UPPER.CPK"));
    EXPECT_FALSE(manager.LoadMasterData());  // no name-editable pilot
    EXPECT_EQ(FindPilotDefinition(0x10)->pilotId, 0x10);
}

TEST_F(MasterFilesTest, EachFileLoadReportsItsPasses) {
    contentkit::MasterDataSet set;
    set.AddPilot(0x40, 0, "no editable pilot");
    ASSERT_TRUE(testsupport::WriteMasterDataArchives(folder_.Dir(), set));
    // One manager serves three files in turn, with SetFile choosing the next.
    rask::mt::BinaryFileManager manager(GetLanguageStringsPath());
    // The language text file needs no editable names; the data file without one reports false, tables loaded.
    EXPECT_TRUE(manager.LoadMasterData());
    // The text file is loaded first because the name numbers in the data file are resolved against
    // its strings; the name read below depends on that order.
    ASSERT_TRUE(manager.SetFile(kMasterDataPath));
    EXPECT_FALSE(manager.LoadMasterData());
    EXPECT_STREQ(FindPilotNameRecord(0x40)->texts[0], "no editable pilot");
    ASSERT_TRUE(manager.SetFile(GetEncyclopediaDataPath()));
    manager.LoadEncyclopediaData();  // an encyclopedia file without tables
    EXPECT_EQ(DataOfRuntimeBuild::Instance()->Encyclopedia().keywordName.Size(), 0u);
}

}  // namespace
