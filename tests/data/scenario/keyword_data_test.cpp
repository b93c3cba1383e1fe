// Keyword data: the wanted-id list, the records of a build, the compact text block and the failures that keep the
// former records.
#include "contentkit/le_bytes.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/scenario_content.h"
#include "contentkit/scenario_file_writer.h"
#include "data/master/runtime_build.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_bin_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace vela::mt;
using contentkit::KeywordDefinition;
using Bytes = std::vector<uint8_t>;

class KeywordDataTest : public ::testing::Test {
protected:
    // A fresh builder (a scene start of an earlier test keeps the one it loaded the definitions with).
    void SetUp() override {
        KeywordDataBuilder::DestroyInstance();
        SetKeywordCount(3);
    }
    void TearDown() override {
        KeywordDataBuilder::DestroyInstance();
        rask::mt::DataOfRuntimeBuild::Destroy();
    }
    static void SetKeywordCount(uint32_t count) {
        Bytes constants;
        for (uint32_t v : {0u, 0u, count}) contentkit::PutU32(constants, v);
        rask::mt::DataOfRuntimeBuild::Instance()->SetEncyclopediaTable(19, constants.data(), 3);
    }
    // Builds from an exact-size copy (kept until the next build, as the caller keeps the file).
    int Build(const Bytes& file) {
        copy_.reset(new uint8_t[file.size()]);
        std::copy(file.begin(), file.end(), copy_.get());
        return KeywordDataBuilder::Instance()->Build(copy_.get(), file.size());
    }
    static KeywordData& Data() { return *KeywordDataBuilder::Instance()->GetKeywordData(); }
    static void WantAll() {
        for (int32_t id = 0; id < 3; ++id) ASSERT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(id));
    }

    std::unique_ptr<uint8_t[]> copy_;
};

const KeywordDefinition kThree[] = {
    {{"Alpha", "al", "Shared", ""}, 10, 0},
    {{"Beta", "be", "Shared", "after"}, 11, 1},
    {{"Gamma", "ga", "", ""}, 12, 2},
};

TEST_F(KeywordDataTest, WantedIdsTakeOneSlotEachUntilTheListIsFull) {
    KeywordDataBuilder& builder = *KeywordDataBuilder::Instance();
    EXPECT_FALSE(builder.AddWantedId(-1));
    EXPECT_TRUE(builder.AddWantedId(7));
    EXPECT_TRUE(builder.AddWantedId(7));
    EXPECT_TRUE(builder.AddWantedId(8));
    EXPECT_TRUE(builder.AddWantedId(9));
    EXPECT_FALSE(builder.AddWantedId(10));  // three slots: 7, 8, 9
    EXPECT_TRUE(builder.AddWantedId(8));
}

TEST_F(KeywordDataTest, LookupsBeforeAnyBuildFindNothing) {
    EXPECT_EQ(KeywordDataBuilder::Instance()->GetKeywordData(), nullptr);
    KeywordData fresh;
    EXPECT_EQ(fresh.FindById(0), nullptr);
    EXPECT_FALSE(fresh.IsComplete());
    EXPECT_EQ(KeywordDataBuilder::Instance()->Build(nullptr, 0), 5);
    const Bytes file = contentkit::BuildKeywordDefinitionFile(kThree);
    EXPECT_EQ(Build(file), kScenarioNotApplicable);  // no id wanted
}

TEST_F(KeywordDataTest, AllIdsWantedKeepTheJoinedTexts) {
    WantAll();
    const Bytes file = contentkit::BuildKeywordDefinitionFile(kThree);
    ASSERT_EQ(Build(file), kScenarioDone);
    ASSERT_EQ(Data().Records().size(), 3u);
    EXPECT_TRUE(Data().IsComplete());
    // The block is the file's joined texts as they stand (with their shared "Shared").
    const std::string joined(Data().GetJoinedStrings(), Data().JoinedStringsSize());
    EXPECT_EQ(joined, std::string("Alpha\0al\0Shared\0\0Beta\0be\0after\0Gamma\0ga\0", 40));
    const KeywordRecord* beta = Data().FindById(1);
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(beta->texts[0], "Beta");
    EXPECT_STREQ(beta->texts[2], "Shared");
    EXPECT_STREQ(beta->texts[3], "after");
    EXPECT_EQ(beta->value, 11);
    EXPECT_EQ(Data().FindById(2)->texts[2], Data().FindById(0)->texts[3]);
}

TEST_F(KeywordDataTest, SomeIdsWantedPackTheirTextsInSourceOrder) {
    ASSERT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(1));
    ASSERT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(0));
    const Bytes file = contentkit::BuildKeywordDefinitionFile(kThree);
    ASSERT_EQ(Build(file), kScenarioDone);
    ASSERT_EQ(Data().Records().size(), 2u);
    EXPECT_FALSE(Data().IsComplete());
    EXPECT_EQ(Data().Records()[0].id, 0);  // file order
    // Alpha, al, Shared (shared by both), "" (both empty texts at one offset), Beta, be, after; two zeros end it.
    const std::string expected("Alpha\0al\0Shared\0\0Beta\0be\0after\0\0\0", 33);
    ASSERT_EQ(Data().JoinedStringsSize(), expected.size() - 2);
    EXPECT_EQ(std::string(Data().GetJoinedStrings(), expected.size()), expected);
    EXPECT_EQ(Data().FindById(0)->texts[2], Data().FindById(1)->texts[2]);
    EXPECT_STREQ(Data().FindById(1)->texts[3], "after");
    EXPECT_EQ(Data().FindById(2), nullptr);
}

// A keyword file whose one record names texts by the given {offset, length} pairs over the joined texts "abc".
Bytes OneRecordFile(std::initializer_list<std::pair<int32_t, int32_t>> texts) {
    contentkit::ScenarioStrings strings;
    strings.Add("abc");
    Bytes record;
    for (auto [offset, length] : texts) {
        contentkit::PutU32(record, static_cast<uint32_t>(offset));
        contentkit::PutU32(record, static_cast<uint32_t>(length));
    }
    contentkit::PutU32(record, 1);  // value
    contentkit::PutU32(record, 0);  // id
    const std::vector<Bytes> subs = {strings.Chunk(), contentkit::ScenarioCountedChunk("lkke", record, 1)};
    const Bytes top[] = {contentkit::ScenarioTopChunk("kwrb", subs)};
    return contentkit::BuildScenarioFile(top);
}

TEST_F(KeywordDataTest, TextsOutsideTheJoinedDataReadAsEmpty) {
    WantAll();
    ASSERT_EQ(Build(OneRecordFile({{1, 2}, {3, 2}, {-1, 1}, {0, 100}})), kScenarioDone);
    const KeywordRecord* record = Data().FindById(0);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->texts[0], "bc");
    for (int t = 1; t < 4; ++t) EXPECT_STREQ(record->texts[t], "") << t;

    // More records declared than "lkke" holds: the build fails.
    Bytes bad = OneRecordFile({{0, 3}, {0, 3}, {0, 3}, {0, 3}});
    contentkit::PatchU32(bad, 32 + 16 + 16 + 4 + 16, 2);  // N of "lkke"
    EXPECT_EQ(Build(bad), kScenarioError);
}

TEST_F(KeywordDataTest, FailedBuildsKeepTheFormerRecords) {
    WantAll();
    ASSERT_EQ(Build(contentkit::BuildKeywordDefinitionFile(kThree)), kScenarioDone);
    // A file with joined texts but no "lkke": nothing to build, the records stay readable.
    const std::vector<Bytes> subs = {contentkit::ScenarioPlainChunk("jstr", Bytes{'x', 0})};
    const Bytes top[] = {contentkit::ScenarioTopChunk("kwrb", subs)};
    EXPECT_EQ(Build(contentkit::BuildScenarioFile(top)), kScenarioDone);
    EXPECT_STREQ(Data().FindById(2)->texts[0], "Gamma");
    // "lkke" without joined texts: an error, the records stay.
    Bytes record(40, 0);
    const std::vector<Bytes> linksOnly = {contentkit::ScenarioCountedChunk("lkke", record, 1)};
    const Bytes top2[] = {contentkit::ScenarioTopChunk("kwrb", linksOnly)};
    EXPECT_EQ(Build(contentkit::BuildScenarioFile(top2)), kScenarioError);
    EXPECT_STREQ(Data().FindById(0)->texts[0], "Alpha");
    EXPECT_EQ(Data().Records().size(), 3u);
}

}  // namespace

namespace {

// The demo keyword file of each language holds one keyword per id of the encyclopedia constants.
TEST_F(KeywordDataTest, TheDemoKeywordFileCompletesTheDemoKeywords) {
    SetKeywordCount(contentkit::kDemoKeywordCount);
    KeywordDataBuilder::DestroyInstance();
    for (int32_t id = 0; id < contentkit::kDemoKeywordCount; ++id) {
        ASSERT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(id));
    }
    for (std::string_view folder : contentkit::kDemoLanguageFolders) {
        SCOPED_TRACE(folder);
        ASSERT_EQ(Build(contentkit::BuildDemoKeywordFile(folder)), kScenarioDone);
        EXPECT_TRUE(Data().IsComplete());
        EXPECT_EQ(Data().FindById(5)->texts[0], std::string(folder) + " keyword 5");
    }
}

}  // namespace
