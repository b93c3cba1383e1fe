// The demo's scene texts hold every key the upgrade and parts scenes draw, in every language, and the question's
// format takes exactly one text; its system texts hold the key-help pages the editing scenes open. The factory
// shop's questions, notices and help pages are there too, the sell question naming the count first in one language
// and the part first in another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "unitdev/scenes/upgrade_scene.h"

namespace demoupgradetexts {
namespace {

// Checks that the demo's text sources hold the keys the scenes ask for, in each language folder.
// DemoTexts reads one file of one language into a map from key to lines, and each test walks the
// languages and looks its keys up there. A lookup with operator[] turns a missing key into an
// empty entry, so an absent text and one without lines fail the same check. Format strings are
// tested by the position of their conversions.
std::map<std::string, std::vector<std::string>> DemoTexts(const char* language, const char* file) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    // Does not stop the function, so the path below falls back to "." because building a
    // std::string from a null pointer is undefined.
    EXPECT_NE(source, nullptr);
    std::vector<contentkit::TextBlockEntry> entries;
    std::string error;
    EXPECT_TRUE(contentkit::ReadTextSourceFile(
        std::string(source != nullptr ? source : ".") + "/content/demo/systext/" + language + "/" + file, entries,
        error))
        << error;
    std::map<std::string, std::vector<std::string>> out;
    // A key that occurs twice keeps the lines of its last entry.
    for (auto& entry : entries) out[entry.key] = entry.lines;
    return out;
}

TEST(DemoUpgradeTexts, EveryKeyTheScenesDrawIsThereInEveryLanguage) {
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::vector<std::string>> texts = DemoTexts(language, "scene.txt");
        std::vector<std::string> keys = {"FCB_S_Note", "FCB_Report", "Com_SetFanction", "Com_EffectOn",
                                         "Com_EffectNo", "Com_Remove", "Com_Bar1",       "Com_Bar11",
                                         "Com_Slash"};
        // Taking these keys from the table means that a row added there is checked without
        // touching this test.
        for (const FullCustomBonusText& entry : FullCustomBonusTextTable) {
            keys.push_back(entry.nameKey);
            keys.push_back(entry.summaryKey);
        }
        for (int32_t cell = 0; cell < kFullCustomBonusCells; ++cell) keys.push_back(GetFullCustomBonusRow(cell)->summaryKey);
        for (const std::string& key : keys) EXPECT_FALSE(texts[key].empty()) << key;

        const std::string& question = texts["Com_SetFanction"].front();
        const std::size_t at = question.find('%');
        // Must stop the test here, because compare throws when its start position is npos.
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(question.compare(at, 2, "%s"), 0);
        // Any second percent sign fails, even an escaped "%%".
        EXPECT_EQ(question.find('%', at + 1), std::string::npos) << "one conversion only";
    }
}

TEST(DemoUpgradeTexts, EveryKeyHelpPageTheEditingScenesOpenIsThereWithItsHints) {
    const char* const keys[] = {"KHKW_IM_KAIZO_EXEC",       "KHKW_IM_KP_SOUBI",      "KHKW_IM_KP_HAZUSU_MARK",
                                "KHKW_IM_KP_HAZUSU_NOMARK", "KHKW_IM_VP_SOUBI",      "KHKW_IM_NOSEKAE_ROBOT",
                                "KHKW_IM_NOSEKAE_PILOT",    "KHKW_IM_NOSEKAE_KAKUNIN"};
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::vector<std::string>> texts = DemoTexts(language, "main.txt");
        for (const std::string key : keys) {
            // Needed beside the size comparison, since a page and its hints that are both missing
            // would match at 0 lines each.
            EXPECT_FALSE(texts[key].empty()) << key;
            // One hint per button line.
            EXPECT_EQ(texts[key + "_HINTS"].size(), texts[key].size()) << key;
        }
    }
}

TEST(DemoUpgradeTexts, TheShopsQuestionsNoticesAndHelpPagesAreThereInEveryLanguage) {
    // Collected over all languages and checked after the loop, because one language can set only
    // one of the two flags.
    bool countFirst = false;
    bool nameFirst = false;
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::vector<std::string>> scene = DemoTexts(language, "scene.txt");
        for (const char* key : {"Com_FactoryBuy", "Com_FactorySell", "ShopSell_Notice_01", "ShopSell_Notice_02"}) {
            EXPECT_FALSE(scene[key].empty()) << key;
        }
        // Guards front(), which is undefined on an empty vector; a missing text becomes an empty
        // string.
        const std::string buy = scene["Com_FactoryBuy"].empty() ? "" : scene["Com_FactoryBuy"].front();
        // A missing "%u" gives npos, the largest size_t, so the comparison fails as it should.
        EXPECT_LT(buy.find("%u"), buy.find("%s")) << "the price, then the name: " << buy;
        const std::string sell = scene["Com_FactorySell"].empty() ? "" : scene["Com_FactorySell"].front();
        // Both conversions must be present before their order is compared, otherwise npos would
        // count as a position and set the wrong flag.
        ASSERT_NE(sell.find("%d"), std::string::npos);
        ASSERT_NE(sell.find("%s"), std::string::npos);
        (sell.find("%d") < sell.find("%s") ? countFirst : nameFirst) = true;

        std::map<std::string, std::vector<std::string>> main = DemoTexts(language, "main.txt");
        for (const std::string key : {"KHKW_FACTORY_BUY", "KHKW_FACTORY_SALE", "KHKW_PRODUCTLIST_2"}) {
            EXPECT_FALSE(main[key].empty()) << key;
            EXPECT_EQ(main[key + "_HINTS"].size(), main[key].size()) << key;
        }
    }
    // Passing both takes at least two languages whose sell questions order the count and the name
    // differently.
    EXPECT_TRUE(countFirst);
    EXPECT_TRUE(nameFirst);
}

}  // namespace
}  // namespace demoupgradetexts
