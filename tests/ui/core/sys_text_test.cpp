/*
 * Covers system texts from their written source to the lookups the program makes. The first test
 * feeds strings to the text source parser alone. The others put SysText archives into a data
 * folder, choose a language through the system progress byte or a reload, and query the main and
 * word list dictionaries. Those dictionaries and the language byte are shared by the whole
 * process, so the fixture puts them back after each test. A language without an archive, or one
 * out of range, must leave the dictionaries empty instead of keeping older texts.
 */
#include "draw2d/language_files.h"
#include "data/providers/sys_text.h"

#include "base/memory.h"
#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"
#include "contentkit/le_bytes.h"
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using contentkit::TextBlockEntry;

TEST(TextSource, ParsesEntriesParametersAndLines) {
    std::vector<TextBlockEntry> entries;
    std::string error;
    // Mixes both line endings, a comment and a blank line before the first key, and a last line
    // without a line end.
    const char* source = "; note\r\n\n[A 1 -2]\r\nline one\r\n\r\nline three\r\n\r\n[B]\n[C 0 0 5 0]\nx";
    ASSERT_TRUE(contentkit::ParseTextSource(source, "t.txt", entries, error))
        << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "A");
    // Parameters that are not given become 0.
    EXPECT_EQ(entries[0].params, (std::array<int32_t, 4>{1, -2, 0, 0}));
    // A blank line between text lines is kept as an empty string, but the one just before the next
    // key is dropped.
    EXPECT_EQ(entries[0].lines, (std::vector<std::string>{"line one", "", "line three"}));
    EXPECT_TRUE(entries[1].lines.empty());
    EXPECT_EQ(entries[2].params[2], 5);
    EXPECT_EQ(entries[2].lines, (std::vector<std::string>{"x"}));

    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b : {Bad{"text\n[A]", "t.txt:1: text before the first [KEY] line"},
                         Bad{"[A]\n[  ]", "t.txt:2: an entry without a key"},
                         Bad{"[A 1x]", "t.txt:1: parameter \"1x\" is not a 32-bit integer"},
                         Bad{"[A 99999999999]", "t.txt:1: parameter \"99999999999\" is not a 32-bit integer"},
                         Bad{"[A 1 2 3 4 5]", "t.txt:1: more than four parameters"},
                         Bad{"[A]\nx\n[A]", "t.txt:3: key A appears twice"}}) {
        EXPECT_FALSE(contentkit::ParseTextSource(b.text, "t.txt", entries, error)) << b.text;
        // The whole string is compared, and error is reused between cases, so the parser must
        // replace the old message and not append to it.
        EXPECT_EQ(error, b.error);
    }
}

// System texts loaded through the file layer from a data folder.
class SysTextLoadTest : public testing::Test {
protected:
    // Runs before the data member is destroyed, so the folder still exists during this reload.
    void TearDown() override {
        ReloadSystemTexts(-1);
        GetSystemProgress().language = 1;
    }
    // The text stored under HELLO is the language folder's own name, so a lookup shows which
    // archive it came from. Entry 0 holds the main texts and entry 3 the word lists. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void WriteSysText(const char* language, bool withWordLists) {
        contentkit::ArchiveWriter archive;
        archive.AddWithIndex(0, "MainText.bin",
                             contentkit::BuildTextBlock(std::vector<TextBlockEntry>{{"HELLO", {language}, {}}}));
        if (withWordLists) {
            const std::vector<TextBlockEntry> words = {{"PLAX_WHITE_WORDS", {"ok"}, {}}};
            archive.AddWithIndex(3, "WordLists.bin", contentkit::BuildTextBlock(words));
        }
        std::string error;
        ASSERT_TRUE(archive.WriteFile(data.Dir().Path() + "/DATA/KZTDATA/" + language + "/SysText.cpk", error))
            << error;
    }

    testsupport::DataFolder data;
};

TEST_F(SysTextLoadTest, TheCurrentLanguagesArchiveFillsBothDictionaries) {
    WriteSysText("KR", true);
    WriteSysText("EN", false);
    // Language 2 selects the KR folder; the byte must be set before LoadSysText, which takes no
    // argument.
    GetSystemProgress().language = 2;
    LoadSysText();
    EXPECT_STREQ(GetSysText("HELLO", 0), "KR");
    EXPECT_STREQ(GetSysTextLine("HELLO", 0), "KR");
    EXPECT_EQ(GetSysText("HELLO", 1), nullptr);
    EXPECT_EQ(GetSysTextLineCount("HELLO"), 1);
    EXPECT_STREQ(GetWordListDictionary().GetLine("PLAX_WHITE_WORDS", 0), "ok");
    SysTextRef ref;
    EXPECT_TRUE(FindSysTextRef("HELLO", ref));
    ref.entry = reinterpret_cast<const uint8_t*>(&ref);  // a null key leaves the ref as it was
    EXPECT_FALSE(FindSysTextRef(nullptr, ref));
    EXPECT_NE(ref.entry, nullptr);

    // English has no entry 3: the word lists stay empty, the main dictionary loads.
    ReloadSystemTexts(1);
    EXPECT_STREQ(GetSysText("HELLO", 0), "EN");
    // The Korean word list was loaded a moment ago, so a count of 0 proves that the reload cleared
    // it.
    EXPECT_EQ(GetWordListDictionary().TotalCount(), 0);
    // Japanese has no archive at all: both empty, and the program goes on.
    ReloadSystemTexts(0);
    EXPECT_EQ(GetSysText("HELLO", 0), nullptr);
    EXPECT_EQ(GetMainSysTextDictionary().TotalCount(), 0);
    // A language outside 0..4.
    ReloadSystemTexts(2);
    // The Korean reload just above filled both dictionaries again; without it the checks below
    // would pass on what the Japanese case had already emptied.
    GetSystemProgress().language = 5;
    LoadSysText();
    EXPECT_EQ(GetSysText("HELLO", 0), nullptr);
    EXPECT_EQ(GetWordListDictionary().TotalCount(), 0);
    EXPECT_EQ(GetLanguageFilePath(0), nullptr);
    EXPECT_EQ(LoadLanguageFile(kLanguageSysText, 0, nullptr), nullptr);
}

TEST_F(SysTextLoadTest, LanguageTablesFollowTheLanguageByte) {
    struct Case {
        uint8_t byte;
        int language, font;
        const char* sysText;
    };
    // The byte is read as signed, so 0xFF comes out as -1. Fonts do not follow the language
    // number: language 2 uses font 3 and language 4 uses font 2. Without a valid language the font
    // is 0 and there is no path.
    for (const Case& c : {Case{0, 0, 0, "DATA\\KZTDATA\\JP\\SysText.cpk"},
                          Case{2, 2, 3, "DATA\\KZTDATA\\KR\\SysText.cpk"},
                          Case{4, 4, 2, "DATA\\KZTDATA\\HK\\SysText.cpk"}, Case{0xFF, -1, 0, nullptr}}) {
        GetSystemProgress().language = c.byte;
        EXPECT_EQ(GetLanguage(), c.language);
        EXPECT_EQ(GetLanguageFontIndex(), c.font);
        if (c.sysText == nullptr) {
            EXPECT_EQ(GetLanguageFilePath(kLanguageSysText), nullptr);
        } else {
            EXPECT_STREQ(GetLanguageFilePath(kLanguageSysText), c.sysText);
            // This file lies in the COMMON folder, so its path is the same for each valid language
            // in the table.
            EXPECT_STREQ(GetLanguageFilePath(kLanguagePrologueImage), "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk");
        }
        EXPECT_EQ(GetLanguageFilePath(6), nullptr);
    }
    WriteSysText("KR", false);
    // The loop left the byte at 0xFF, under which no path would be found.
    GetSystemProgress().language = 2;
    uint32_t size = 0;
    uint8_t* block = LoadLanguageFile(kLanguageSysText, 0, &size);
    ASSERT_NE(block, nullptr);
    // The size is that of entry 0 alone, exactly as it was built, without archive data around it.
    EXPECT_EQ(size, contentkit::BuildTextBlock(std::vector<TextBlockEntry>{{"HELLO", {"KR"}, {}}}).size());
    // The caller owns the returned block and must release it with AlignedFree.
    AlignedFree(block);
    // The archive holds only entry 0, and no layout data file was written; both cases give null.
    EXPECT_EQ(LoadLanguageFile(kLanguageSysText, 1, &size), nullptr);
    EXPECT_EQ(LoadLanguageFile(kLanguageLayoutData, 0, &size), nullptr);
}

TEST_F(SysTextLoadTest, TheDemoSetHasTheStartUpTextsInEveryLanguage) {
    // Without the variable the demo content is looked for relative to the working directory, so
    // the test then depends on where it is started.
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    const std::string sourceDir = source != nullptr ? std::string(source) + "/content/demo" : "content/demo";
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoSysText({sourceDir, data.Dir().Path()}, error)) << error;
    for (int language = 0; language < kUiLanguageCount; ++language) {
        ReloadSystemTexts(language);
        for (const char* key : kInputActionDisplayKeys) {
            if (*key == '\0') continue;
            EXPECT_NE(GetSysText(key, 0), nullptr) << key << " " << language;
        }
        EXPECT_NE(GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0), nullptr) << language;
        EXPECT_NE(GetSysText("TBT_BELONG_NAME_DEFAULT", 0), nullptr) << language;
        EXPECT_GT(GetWordListDictionary().GetLineCount("PLAX_WHITE_WORDS"), 0) << language;
        EXPECT_GT(GetWordListDictionary().GetLineCount("PLAX_FILTER_WORDS"), 0) << language;
    }
    // The loop ends on the last language, so English is loaded again before its exact wording is
    // compared.
    ReloadSystemTexts(1);
    EXPECT_STREQ(GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0), "Quit the game?");
}

}  // namespace
