#include "ui/core/language_files.h"
#include "ui/core/string_hash_table.h"
#include "ui/core/sys_text_dictionary.h"
#include "ui/core/text_block.h"
#include "ui/core/ui_strings.h"
#include "ui/sys_text.h"

#include "app/boot/memory.h"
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
#include <functional>
#include <string>
#include <vector>

namespace {

using contentkit::TextBlockEntry;

// A block in an aligned buffer, as the loaders hand them to a dictionary (which then owns it).
struct OwnedBlock {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

OwnedBlock Own(const std::vector<uint8_t>& block) {
    auto* bytes = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
    std::memcpy(bytes, block.data(), block.size());
    return {bytes, static_cast<uint32_t>(block.size())};
}

OwnedBlock MakeBlock(const std::vector<TextBlockEntry>& entries) { return Own(contentkit::BuildTextBlock(entries)); }

TEST(SysTextDictionary, TheLaterDuplicateWinsWithOneIndexRecord) {
    // "A" and "D" share bucket 2 of 3; a second record for "A" would make that chain 3 long.
    SysTextDictionary dict;
    const OwnedBlock block = MakeBlock({{"A", {"first"}, {}}, {"D", {"d"}, {}}, {"A", {"second", "more"}, {}}});
    ASSERT_EQ(dict.Attach(block.bytes, block.size), 3);
    EXPECT_EQ(dict.BuildIndex(0), 2);
    EXPECT_EQ(dict.BucketCount(), 3u);
    EXPECT_STREQ(dict.GetLine("A", 0), "second");
    EXPECT_EQ(dict.GetLineCount("A"), 2);
    EXPECT_STREQ(dict.GetLine("D", 0), "d");
}

TEST(SysTextDictionary, LinesAndParametersOfAnEntry) {
    SysTextDictionary dict;
    const OwnedBlock block =
        MakeBlock({{"KEY", {"zero", "one"}, {7, -8, 9, 10}}, {"EMPTY", {}, {1, 2, 3, 4}}, {"\x80" "x", {"high"}, {}}});
    ASSERT_EQ(dict.Attach(block.bytes, block.size), 3);
    dict.BuildIndex(11);
    struct LineCase {
        const char* key;
        int32_t n;
        const char* text;
    };
    for (const LineCase& c : {LineCase{"KEY", 0, "zero"}, LineCase{"KEY", 1, "one"}, LineCase{"KEY", 2, nullptr},
                              LineCase{"KEY", -1, nullptr}, LineCase{"EMPTY", 0, nullptr},
                              LineCase{"MISSING", 0, nullptr}, LineCase{nullptr, 0, nullptr},
                              LineCase{"\x80" "x", 0, "high"}}) {
        const char* line = dict.GetLine(c.key, c.n);
        if (c.text == nullptr) {
            EXPECT_EQ(line, nullptr) << (c.key ? c.key : "null") << " " << c.n;
        } else {
            EXPECT_STREQ(line, c.text) << c.key << " " << c.n;
        }
    }
    EXPECT_EQ(dict.GetLineCount("EMPTY"), 0);
    EXPECT_EQ(dict.GetLineCount(nullptr), 0);

    SysTextRef ref;
    ASSERT_TRUE(dict.Find("KEY", ref));
    EXPECT_STREQ(ref.GetLine(1), "one");
    const int32_t params[] = {GetSysTextParam(ref, 0), GetSysTextParam(ref, 1), GetSysTextParam(ref, 3),
                              GetSysTextParam(ref, 4), GetSysTextParam(ref, -1), ref.GetParam01(1),
                              ref.GetParam01(2)};
    EXPECT_EQ(std::vector<int32_t>(std::begin(params), std::end(params)),
              (std::vector<int32_t>{7, -8, 10, 0, 0, -8, 7}));
    EXPECT_FALSE(dict.Find("MISSING", ref));
    EXPECT_EQ(ref.entry, nullptr);
    EXPECT_EQ(GetSysTextParam(ref, 0), 0);
    EXPECT_EQ(ref.GetParam01(1), 0);
    EXPECT_EQ(ref.GetLine(0), nullptr);
}

TEST(SysTextDictionary, KeyHashesSumUnsignedBytesWhereNameTablesSumSignedOnes) {
    EXPECT_EQ(SysTextKeyBucket("\x80\x01", 11), (128u + 1u) % 11u);
    EXPECT_EQ(StringHashBucket("\x80\x01", 11), static_cast<uint32_t>(-128 + 1) % 11u);
    EXPECT_NE(SysTextKeyBucket("\x80\x01", 11), StringHashBucket("\x80\x01", 11));
    EXPECT_EQ(SysTextKeyBucket("Ok", 11), StringHashBucket("Ok", 11));
}

TEST(SysTextDictionary, AppendedBlocksAreWalkedInAttachOrder) {
    SysTextDictionary dict;
    const OwnedBlock first = MakeBlock({{"a", {"a1"}, {}}, {"b", {"b1"}, {}}, {"c", {"c1"}, {}}});
    const OwnedBlock second = MakeBlock({{"d", {"d2"}, {}}, {"b", {"b2"}, {}}});
    EXPECT_EQ(dict.Append(first.bytes, first.size, false, 0), 3);
    EXPECT_EQ(dict.Append(second.bytes, second.size, true, 100), 5);
    EXPECT_EQ(dict.BucketCount(), 100u);
    EXPECT_STREQ(dict.GetLine("b", 0), "b2");  // the later block wins
    SysTextRef ref;
    ASSERT_TRUE(dict.GetRefAt(4, ref));
    EXPECT_STREQ(ref.GetLine(0), "b2");
    ASSERT_TRUE(dict.GetRefAt(2, ref));
    EXPECT_STREQ(ref.GetLine(0), "c1");
    EXPECT_FALSE(dict.GetRefAt(5, ref));
    EXPECT_EQ(ref.entry, nullptr);
    EXPECT_FALSE(dict.GetRefAt(-1, ref));

    // Attach forgets the chain (the blocks stay the caller's to free); a null block leaves the dictionary empty.
    EXPECT_EQ(dict.Attach(nullptr, 0), 0);
    EXPECT_EQ(dict.GetLine("a", 0), nullptr);
    EXPECT_EQ(dict.TotalCount(), 0);
    AlignedFree(first.bytes);
    AlignedFree(second.bytes);
}

// One damaged copy of a valid block per check.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
};

uint32_t Field(const std::vector<uint8_t>& b, uint32_t at) { return LoadLe32(b.data() + at); }
uint32_t EntryField(const std::vector<uint8_t>& b, uint32_t entry, uint32_t field) {
    return Field(b, Field(b, kTextBlockEntryTableField) + entry * kTextBlockEntrySize + field);
}
void SetEntryField(std::vector<uint8_t>& b, uint32_t entry, uint32_t field, uint32_t v) {
    contentkit::PatchU32(b, Field(b, kTextBlockEntryTableField) + entry * kTextBlockEntrySize + field, v);
}

TEST(SysTextDictionary, DamagedBlocksAreRefused) {
    const std::vector<uint8_t> valid = contentkit::BuildTextBlock(
        std::vector<TextBlockEntry>{{"K0", {"l0", "l1"}, {}}, {"K1", {"m0"}, {}}});
    const uint32_t size = static_cast<uint32_t>(valid.size());
    const std::vector<Damage> damages = {
        {"shorter than the header", [](auto& b) { b.resize(40); }},
        {"pool past the end", [&](auto& b) { contentkit::PatchU32(b, kTextBlockPoolField, size + 1); }},
        {"offset table past the end", [&](auto& b) { contentkit::PatchU32(b, kTextBlockOffsetTableField, size + 1); }},
        {"entries past the end", [](auto& b) { contentkit::PatchU32(b, kTextBlockEntryCountField, 3); }},
        {"huge entry count", [](auto& b) { contentkit::PatchU32(b, kTextBlockEntryCountField, 0x08000000u); }},
        {"key index outside the table", [&](auto& b) { SetEntryField(b, 1, 0, size / 4); }},
        {"last line outside the table", [&](auto& b) { SetEntryField(b, 0, 4, size / 4); }},
        {"line index wrapping", [](auto& b) {
             SetEntryField(b, 0, 8, 0xFFFFFFFFu);
             SetEntryField(b, 0, 4, 2);
         }},
        {"string offset past the end", [&](auto& b) {
             contentkit::PatchU32(b, Field(b, kTextBlockOffsetTableField) + 4 * EntryField(b, 1, 8), size);
         }},
        {"string without its zero byte", [](auto& b) {
             const auto start = static_cast<uint32_t>(b.size() - Field(b, kTextBlockPoolField));
             b.insert(b.end(), {'x', 'y'});
             contentkit::PatchU32(b, Field(b, kTextBlockOffsetTableField), start);  // key of entry 0
         }},
    };
    SysTextDictionary dict;
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = valid;
        d.apply(bytes);
        const OwnedBlock block = Own(bytes);
        const OwnedBlock good = Own(valid);
        ASSERT_EQ(dict.Attach(good.bytes, good.size), 2) << d.what;
        EXPECT_EQ(dict.Attach(block.bytes, block.size), -1) << d.what;
        dict.BuildIndex(0);
        EXPECT_EQ(dict.TotalCount(), 0) << d.what;
        EXPECT_EQ(dict.GetLine("K0", 0), nullptr) << d.what;
        EXPECT_EQ(dict.Append(block.bytes, block.size, true, 0), -1) << d.what;
        AlignedFree(block.bytes);
        AlignedFree(good.bytes);
    }
    // The undamaged block passes, with a string that ends exactly at the block's end.
    TextBlockLayout layout;
    EXPECT_TRUE(ReadTextBlockLayout(valid, layout));
    EXPECT_EQ(layout.entryCount, 2u);
}

struct StringCase {
    const char* what;
    std::function<void(char*)> run;
    std::vector<char> expected;  // the 6-byte buffer afterwards
};

TEST(UiStrings, CopiesAndAppendsStayInsideTheBuffer) {
    const std::vector<StringCase> cases = {
        {"append cut", [](char* b) { StrAppendSafe(b, "cdefgh", 6); }, {'a', 'b', 'c', 'd', 'e', 0}},
        {"append fits", [](char* b) { StrAppendSafe(b, "c", 6); }, {'a', 'b', 'c', 0, 'Z', 'Z'}},
        {"append null", [](char* b) { StrAppendSafe(b, nullptr, 6); }, {'a', 'b', 0, 'Z', 'Z', 'Z'}},
        {"copy cut", [](char* b) { StrCopyOrClear(b, "123456789", 6); }, {'1', '2', '3', '4', '5', 0}},
        {"copy null clears", [](char* b) { StrCopyOrClear(b, nullptr, 6); }, {0, 'b', 0, 'Z', 'Z', 'Z'}},
        {"bounded long", [](char* b) { StrCopyBounded(b, "123456789", 6); }, {'1', '2', '3', '4', '5', 0}},
        {"bounded short", [](char* b) { StrCopyBounded(b, "12", 6); }, {'1', '2', 0, 0, 0, 0}},
        {"bounded null", [](char* b) { StrCopyBounded(b, nullptr, 6); }, {0, 0, 0, 0, 0, 0}},
        {"size 0", [](char* b) { StrCopyBounded(b, "1", 0); }, {'a', 'b', 0, 'Z', 'Z', 'Z'}},
    };
    for (const StringCase& c : cases) {
        char buffer[6] = {'a', 'b', 0, 'Z', 'Z', 'Z'};
        c.run(buffer);
        EXPECT_EQ(std::vector<char>(buffer, buffer + 6), c.expected) << c.what;
    }
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    StrAppendSafe(unterminated, "q", 4);
    EXPECT_EQ(unterminated[3], 0);
    StrAppendSafe(nullptr, "q", 4);
    StrCopyOrClear(nullptr, "q", 4);
    StrCopyBounded(nullptr, "q", 4);
}

TEST(TextSource, ParsesEntriesParametersAndLines) {
    std::vector<TextBlockEntry> entries;
    std::string error;
    const char* source = "; note\r\n\n[A 1 -2]\r\nline one\r\n\r\nline three\r\n\r\n[B]\n[C 0 0 5 0]\nx";
    ASSERT_TRUE(contentkit::ParseTextSource(source, "t.txt", entries, error))
        << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "A");
    EXPECT_EQ(entries[0].params, (std::array<int32_t, 4>{1, -2, 0, 0}));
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
        EXPECT_EQ(error, b.error);
    }
}

// System texts loaded through the file layer from a data folder.
class SysTextLoadTest : public testing::Test {
protected:
    void TearDown() override {
        ReloadSystemTexts(-1);
        GetSystemProgress().language = 1;
    }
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
    EXPECT_EQ(GetWordListDictionary().TotalCount(), 0);
    // Japanese has no archive at all: both empty, and the program goes on.
    ReloadSystemTexts(0);
    EXPECT_EQ(GetSysText("HELLO", 0), nullptr);
    EXPECT_EQ(GetMainSysTextDictionary().TotalCount(), 0);
    // A language outside 0..4.
    ReloadSystemTexts(2);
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
            EXPECT_STREQ(GetLanguageFilePath(kLanguagePrologueImage), "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk");
        }
        EXPECT_EQ(GetLanguageFilePath(6), nullptr);
    }
    WriteSysText("KR", false);
    GetSystemProgress().language = 2;
    uint32_t size = 0;
    uint8_t* block = LoadLanguageFile(kLanguageSysText, 0, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, contentkit::BuildTextBlock(std::vector<TextBlockEntry>{{"HELLO", {"KR"}, {}}}).size());
    AlignedFree(block);
    EXPECT_EQ(LoadLanguageFile(kLanguageSysText, 1, &size), nullptr);
    EXPECT_EQ(LoadLanguageFile(kLanguageLayoutData, 0, &size), nullptr);
}

TEST_F(SysTextLoadTest, TheDemoSetHasTheStartUpTextsInEveryLanguage) {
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
    ReloadSystemTexts(1);
    EXPECT_STREQ(GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0), "Quit the game?");
}

}  // namespace
