// The keyword definitions of every keyword, loaded from the language's file or the common one, with the demo's
// after-clear texts that continue the before-clear ones.
#include <gtest/gtest.h>

#include <string>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/entries/seen_bits.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"

namespace {

// Checks which keyword package gets loaded and what text a keyword then shows. SetUp writes the
// demo packages into the fixture's own folder and loads master data in memory, and each test picks
// a language before EnsureKeywordDefinitions does the loading. The results are read back through
// the KeywordDataBuilder singleton or FetchKeywordText. Builder, master data and progress are
// global, so they are reset both before and after each test.
class KeywordDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        contentkit::DemoOptions options;
        options.outputDir = folder.Dir().Path();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoKeywordPackages(options, error)) << error;
        testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        vela::mt::KeywordDataBuilder::DestroyInstance();
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
    }
    // Gives null when the data or keyword 0 is missing, which EXPECT_STREQ reports as a mismatch
    // instead of crashing.
    static const char* FirstName() {
        const vela::mt::KeywordData* data = vela::mt::KeywordDataBuilder::Instance()->GetKeywordData();
        const vela::mt::KeywordRecord* keyword = data != nullptr ? data->FindById(0) : nullptr;
        return keyword != nullptr ? keyword->texts[vela::mt::kKeywordName] : nullptr;
    }
    testsupport::DataFolder folder;
};

TEST_F(KeywordDefinitionsTest, TheLanguagesFileElseTheCommonOne) {
    GetSystemProgress().language = 1;  // English
    ASSERT_EQ(GetKeywordCount(), contentkit::kDemoKeywordCount);
    ASSERT_TRUE(EnsureKeywordDefinitions());
    EXPECT_STREQ(FirstName(), "EN keyword 0");
    EXPECT_TRUE(vela::mt::KeywordDataBuilder::Instance()->GetKeywordData()->IsComplete());
    GetSystemProgress().language = 2;
    EXPECT_TRUE(EnsureKeywordDefinitions()) << "complete already: nothing is loaded";
    EXPECT_STREQ(FirstName(), "EN keyword 0");

    // Complete definitions are kept whatever the language, as the step above shows, so the builder
    // has to go before language 9 can have an effect.
    vela::mt::KeywordDataBuilder::DestroyInstance();
    GetSystemProgress().language = 9;  // a language without a folder
    ASSERT_TRUE(EnsureKeywordDefinitions());
    EXPECT_STREQ(FirstName(), "COMMON keyword 0");
    rask::mt::DataFromFile::Destroy();
}

TEST_F(KeywordDefinitionsTest, WithoutTheKeywordCountNothingIsBuilt) {
    GetSystemProgress().language = 1;
    // Takes away the master data that SetUp loaded, and the keyword count with it.
    testsupport::ResetMasterData();
    EXPECT_FALSE(EnsureKeywordDefinitions()) << "no keyword is wanted";
    rask::mt::DataFromFile::Destroy();
}

TEST_F(KeywordDefinitionsTest, AfterTheClearTheMarkerContinuesTheBeforeClearText) {
    GetSystemProgress().language = 1;
    ASSERT_TRUE(EnsureKeywordDefinitions());
    GetSystemProgress().playthroughData[0] = 1;  // cleared once
    // Both keywords are marked seen as well, so the clear count and the seen bits are in place
    // before any text is fetched.
    for (const int id : {contentkit::kDemoKeywordMarkerAlone, contentkit::kDemoKeywordMarkerAndMore}) {
        seen_bits::Set(seen_bits::KeywordBits(), id);
    }
    KeywordEntryText alone;
    ASSERT_TRUE(FetchKeywordText(alone, contentkit::kDemoKeywordMarkerAlone));
    EXPECT_STREQ(alone.description, "Before clear 1");
    KeywordEntryText more;
    ASSERT_TRUE(FetchKeywordText(more, contentkit::kDemoKeywordMarkerAndMore));
    EXPECT_STREQ(more.description, "Before clear 2 And after the clear.");
    // Comes after the last check because a joined description points into the shared spoiler
    // buffer.
    ReleaseSpoilerBuffer();
    rask::mt::DataFromFile::Destroy();
}

}  // namespace
