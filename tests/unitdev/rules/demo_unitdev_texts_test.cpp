// The demo's scene texts hold every text key of the TAC options and the skill-program kinds, and the lookups find
// them: an option's name, a kind's name and the three description lines under the kind's "SklPrgText_" key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "rules/providers/text_table.h"
#include "support/scene_texts.h"
#include "unitdev/rules/skill_program_tables.h"
#include "unitdev/rules/tac_customise.h"
#include "app/progress/skill_programs.h"

namespace {

// Demo scene texts are read from the source tree, one file per language, and checked against the
// keys that the option and skill-program tables name. Two tests walk the language folders and
// reduce each file to a map from key to lines or line count, where an absent key reads as zero
// lines and so fails its check. The test between them installs the English entries in the global
// text table and goes through the real lookups, then clears the table. The reader reports failures
// with EXPECT, since ASSERT cannot be used in a function that returns a value, and falls back to
// "." when the directory variable is unset.
std::vector<contentkit::TextBlockEntry> ReadSceneTexts(const char* language) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    std::vector<contentkit::TextBlockEntry> entries;
    std::string error;
    EXPECT_TRUE(contentkit::ReadTextSourceFile(
        std::string(source != nullptr ? source : ".") + "/content/demo/systext/" + language + "/scene.txt", entries,
        error))
        << error;
    return entries;
}

// The name key must start with the 11 characters "SklGrpName_"; the prefix is cut by length and
// not compared. "SklGrpName_X" becomes "SklPrgText_X", and a key shorter than the prefix makes
// substr throw.
std::string DescriptionKey(const std::string& nameKey) {
    return "SklPrgText_" + nameKey.substr(std::string("SklGrpName_").size());
}

TEST(DemoUnitDevTexts, EveryOptionAndKindTextExistsInEveryLanguage) {
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::size_t> lines;
        for (const auto& entry : ReadSceneTexts(language)) lines[entry.key] = entry.lines.size();
        for (const TacOption& option : kTacOptions) {
            for (const char* key : {option.nameKey, option.helpKey, option.textKey}) {
                EXPECT_GE(lines[key], 1u) << key;
            }
        }
        for (const SkillProgramKindRow& row : kSkillProgramKindTable) {
            EXPECT_GE(lines[row.nameKey], 1u) << row.nameKey;
            // The description needs exactly three lines, while a name passes with one or more.
            EXPECT_EQ(lines[DescriptionKey(row.nameKey)], 3u) << row.nameKey;
        }
    }
}

TEST(DemoUnitDevTexts, TheLookupsReadTheSceneTextTable) {
    const std::vector<contentkit::TextBlockEntry> entries = ReadSceneTexts("EN");
    testsupport::SetSceneTexts(entries);
    EXPECT_STREQ(GetTacOptionName(1), "SP Recovery");
    // Both calls must give the same text, so an index past the options falls back to row 0 instead
    // of reading beyond the table.
    EXPECT_STREQ(GetTacOptionName(13), GetTacOptionName(0)) << "past the table: row 0";
    EXPECT_STREQ(GetSkillProgramName(18), "Tenacity");
    EXPECT_STREQ(GetSkillProgramName(39), "");
    SkillProgramInfo info;
    ASSERT_EQ(LoadSkillProgramInfo(info, 4, nullptr), 0);
    EXPECT_STREQ(info.name, "Evasion Training");
    EXPECT_STREQ(info.lines[0], "Raises the pilot's evasion by 5.");
    EXPECT_STREQ(info.lines[2], "Costs TacP to develop.");
    TextTable::Clear();
    EXPECT_STREQ(GetSkillProgramName(18), "") << "no table: empty";
}

TEST(DemoUnitDevTexts, TheTrainingScenesTextsExistInEveryLanguage) {
    const std::map<std::string, std::size_t> expected = {
        {"SklPrgTitle_Param", 1}, {"SklPrgTitle_Skill", 1}, {"SklPrg_Check", 1},
        {"SklPrg_CannotMake_Close", 1}, {"SklPrg_CannotMake_CloseRoute", 1}, {"SklPrg_CannotMake_LackOfFunds", 1},
        {"SklPrg_CannotMake_Limit", 1}, {"SklPrg_Unusable", 1}, {"SklPrg_Unusable_Unfit", 1},
        {"SklPrg_Unusable_Limit", 1}, {"Com_LearningSkill", 1}, {"Com_IsItOk", 1}, {"Com_Colon", 1},
        {"Com_Q5", 1}, {"Com_Q7", 1}, {"Factory_GetFuncType1", 3}, {"Factory_GetFuncType2", 4},
    };
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::vector<std::string>> lines;
        for (const auto& entry : ReadSceneTexts(language)) lines[entry.key] = entry.lines;
        // The count must match exactly: an extra line fails just as a missing one does.
        for (const auto& [key, count] : expected) EXPECT_EQ(lines[key].size(), count) << key;
        EXPECT_NE(lines["Com_LearningSkill"][0].find("%s"), std::string::npos);
        EXPECT_NE(lines["Factory_GetFuncType1"][0].find("%u"), std::string::npos) << "the cost";
        // Index 1 is the second line of the block. The line counts alone would not notice a
        // translation that lost its placeholder.
        EXPECT_NE(lines["Factory_GetFuncType2"][1].find("%s"), std::string::npos) << "the name";
    }
}

}  // namespace
