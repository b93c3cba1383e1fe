// The scene text table loaded from archives written by the content kit, and the typed formatter of scene texts.
#include "rules/providers/text_table.h"

#include "base/byte_reader.h"
#include "contentkit/archive_writer.h"
#include "contentkit/text_block_writer.h"
#include "intermission/scenekit/scene_text_format.h"
#include "data/providers/im_resources.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contentkit::TextBlockEntry;

// Writes text tables into language archives, loads them through the static TextTable and checks
// its lookups, then checks the scene text formatter by itself. SceneEntries supplies the keys and
// lines, with the language code put before the digit words so that a result such as "ENone" or
// "JPone" shows which archive it came from. WriteTable packs a built or deliberately damaged block
// at the path the loader composes from the same code and name. An archive therefore has to be
// written before its load, and the loaded table is shared state that the fixture clears after a
// test.
std::vector<TextBlockEntry> SceneEntries(const std::string& tag) {
    std::vector<TextBlockEntry> entries;
    const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int d = 0; d < 10; ++d) entries.push_back({"Num_" + std::to_string(d), {tag + words[d]}, {}});
    for (const char* rank : {"S", "A", "B", "C", "D", "E"}) {
        entries.push_back({std::string("TerrainAdaptMark_") + rank, {rank}, {}});
    }
    entries.push_back({"Multi", {"first", "second", "third"}, {42, 0, 0, 0}});
    entries.push_back({"Twice", {"old"}, {}});
    entries.push_back({"Twice", {"new"}, {}});
    return entries;
}

// Patches a little-endian word of a block.
void Poke(std::vector<uint8_t>& block, std::size_t offset, uint32_t value) {
    // The lowest byte goes first: 100000 (0x000186A0) is stored as A0 86 01 00. The index is not
    // range-checked, so offset + 3 must lie within the block.
    for (int i = 0; i < 4; ++i) block[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

class TextTableTest : public testing::Test {
protected:
    // The table is static and a load of the path it already holds is skipped, so a table left by
    // one test could answer for another test's archive.
    void TearDown() override { TextTable::Clear(); }

    // The block as entry 0 of the table archive of a language code and table name.
    void WriteTable(const std::string& code, const std::string& name, const std::vector<uint8_t>& block) {
        // The archive itself is well formed even when the block is not, so a refused load points
        // to the block. "EN" and "LT01" give EN/LT01_EN.CPK.
        contentkit::ArchiveWriter archive;
        archive.AddWithIndex(0, name + ".bin", block);
        std::string error;
        const std::string path = "CommonData/PelkData/LanguageData/" + code + "/" + name + "_" + code + ".CPK";
        // A failed assertion here returns from this helper alone; the calling test runs on and its
        // load then fails as well.
        ASSERT_TRUE(archive.WriteFile(data.Dir() / path, error)) << error;
    }
    void WriteLanguage(const std::string& code) { WriteTable(code, "LT00", contentkit::BuildTextBlock(SceneEntries(code))); }

    testsupport::DataFolder data;
};

TEST_F(TextTableTest, LookupsOfALoadedTable) {
    WriteLanguage("EN");
    // Language 1 selects the EN folder and table 0 the name LT00, as the path below shows.
    ASSERT_EQ(LoadLanguageTextTable(1, 0), 0);
    EXPECT_EQ(TextTable::State(), TextTable::kStateReady);
    EXPECT_STREQ(TextTable::Path(), "CommonData\\PelkData\\LanguageData\\EN\\LT00_EN.CPK");

    // The last decimal digit of the magnitude picks the key: both -7 and 17 end in 7 and read
    // "Num_7". INT32_MIN is the edge case, as its magnitude does not fit an int32_t.
    EXPECT_STREQ(TextTable::GetDigitText(-7), "ENseven");
    EXPECT_STREQ(TextTable::GetDigitText(17), "ENseven");
    EXPECT_STREQ(TextTable::GetDigitText(0), "ENzero");
    EXPECT_STREQ(TextTable::GetDigitText(INT32_MIN), "ENeight");  // 2147483648

    char joined[64] = "untouched";
    EXPECT_EQ(TextTable::GetLine("Multi", 3, joined), nullptr);
    EXPECT_STREQ(joined, "untouched");
    EXPECT_EQ(TextTable::GetLine("Multi", -1, joined), nullptr);
    EXPECT_EQ(TextTable::GetLine(nullptr, 0, joined), nullptr);
    EXPECT_EQ(TextTable::GetLine("Absent", 0, joined), nullptr);
    EXPECT_STREQ(joined, "untouched");
    // The result is the one line asked for, while the buffer receives the entry's lines joined by
    // newlines, whichever index was given.
    EXPECT_STREQ(TextTable::GetLine("Multi", 1, joined), "second");
    EXPECT_STREQ(joined, "first\nsecond\nthird");
    // An empty buffer skips the join and still gives the line.
    EXPECT_STREQ(TextTable::GetLine("Twice", 0, {}), "new") << "the later entry of a repeated key wins";

    // Ten bytes hold nine characters and the terminator: "first", the newline and "sec".
    char cut[10] = {};
    const TextTableRecord* record = TextTable::Find("Multi", cut);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(cut, "first\nsec") << "the join stops at the buffer";
    // A found record carries its first line and the first of its four values; the further lines
    // are reached through GetEntryLine.
    EXPECT_STREQ(record->text, "first");
    EXPECT_EQ(record->value, 42);
    EXPECT_STREQ(TextTable::GetEntryLine(record, 2, {}), "third");
    EXPECT_EQ(TextTable::GetEntryLine(nullptr, 0, {}), nullptr);

    struct Mark {
        int32_t rank;
        const char* text;
    };
    // Ranks 0 to 5 run from S to E, and a rank outside them, on either side, reads as E.
    for (const Mark& m : {Mark{0, "S"}, Mark{3, "C"}, Mark{5, "E"}, Mark{6, "E"}, Mark{-1, "E"}}) {
        EXPECT_STREQ(GetTerrainAdaptMarkText(m.rank), m.text) << m.rank;
    }
}

TEST_F(TextTableTest, SamePathKeepsTheTableAndALanguageChangeReloads) {
    WriteLanguage("EN");
    WriteLanguage("JP");
    ASSERT_EQ(LoadLanguageTextTable(1, 0), 0);
    // The pointer is kept for its address: EXPECT_EQ compares two const char* as pointers, so the
    // check below fails if the block was loaded a second time, even with equal text.
    const char* before = TextTable::GetLine("Num_1", 0, {});
    EXPECT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT00", true), 0);
    EXPECT_EQ(TextTable::GetLine("Num_1", 0, {}), before) << "the same block, not loaded again";
    ASSERT_EQ(LoadLanguageTextTable(0, 0), 0);
    EXPECT_STREQ(TextTable::GetLine("Num_1", 0, {}), "JPone");
    EXPECT_STREQ(TextTable::Path(), "CommonData\\PelkData\\LanguageData\\JP\\LT00_JP.CPK");
    EXPECT_EQ(LoadLanguageTextTable(7, 0), -1) << "no such language";
    EXPECT_EQ(LoadLanguageTextTable(1, 1000000), -1) << "a table name that does not fit";
}

TEST_F(TextTableTest, DamagedBlocksAreRefusedAndTheNextLoadWorks) {
    const std::vector<uint8_t> good = contentkit::BuildTextBlock(SceneEntries("EN"));
    // The header field holds the entry table's offset from the start of the block, which lets the
    // LT04 case reach into the first entry.
    const uint32_t entries = LoadLe32(good.data() + kTextBlockEntryTableField);
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    // A table name per case gives a path per case. Each Poke works on cases.back(), so it has to
    // follow the push of its own case.
    std::vector<Case> cases;
    cases.push_back({"LT01", std::vector<uint8_t>(good.begin(), good.begin() + 20)});  // header cut short
    cases.push_back({"LT02", good});
    Poke(cases.back().block, kTextBlockEntryCountField, 100000);  // entries past the end
    cases.push_back({"LT03", good});
    Poke(cases.back().block, kTextBlockOffsetTableField, static_cast<uint32_t>(good.size()));  // offsets past the end
    cases.push_back({"LT04", good});
    Poke(cases.back().block, entries + 8, 100000);  // a line index past the offsets
    cases.push_back({"LT05", good});
    Poke(cases.back().block, kTextBlockPoolField, static_cast<uint32_t>(good.size() + 16));  // strings past the end
    for (const Case& c : cases) WriteTable("EN", c.name, c.block);
    WriteLanguage("EN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A load of the path already held answers 0 without loading, so a second -1 shows that the
        // refused path was not kept.
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failed load is not remembered as loaded
            EXPECT_EQ(TextTable::Load(kSceneTextFolder, "EN", c.name, true), -1);
            // From the second case on, the good table of the previous round was loaded before
            // this, so the empty state also shows that a refused load drops the earlier table.
            EXPECT_EQ(TextTable::State(), TextTable::kStateEmpty);
            EXPECT_STREQ(TextTable::Path(), "");
            EXPECT_EQ(TextTable::GetLine("Num_1", 0, {}), nullptr);
        }
        ASSERT_EQ(LoadLanguageTextTable(1, 0), 0);
        EXPECT_STREQ(TextTable::GetLine("Num_1", 0, {}), "ENone");
    }
    EXPECT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT09", true), -1) << "no archive";
    EXPECT_EQ(TextTable::State(), TextTable::kStateEmpty);
}

TEST_F(TextTableTest, ATableOfNoEntriesAnswersNull) {
    WriteTable("EN", "LT00", contentkit::BuildTextBlock({}));
    // Zero entries is a valid table: the load succeeds and the state is ready, and just the
    // lookups answer null, unlike the empty state after a refused block.
    ASSERT_EQ(LoadLanguageTextTable(1, 0), 0);
    EXPECT_EQ(TextTable::State(), TextTable::kStateReady);
    EXPECT_EQ(TextTable::GetLine("Num_1", 0, {}), nullptr);
    EXPECT_EQ(TextTable::GetDigitText(3), nullptr);
}

TEST_F(TextTableTest, TheWorkerLoadsAndPublishesTheTable) {
    WriteLanguage("EN");
    WriteTable("EN", "LT01", std::vector<uint8_t>(8, 0));
    // With false as the last argument the work goes to the loader, and 0 says the request was
    // taken, not that the table is good: the damaged LT01 below gets 0 too. The outcome is read
    // from State after WaitForLoader.
    ASSERT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT00", false), 0);
    EXPECT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT00", false), 0) << "the same table is already loading";
    TextTable::WaitForLoader();
    ASSERT_EQ(TextTable::State(), TextTable::kStateReady);
    EXPECT_STREQ(TextTable::GetLine("Num_2", 0, {}), "ENtwo");

    ASSERT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT01", false), 0);
    TextTable::WaitForLoader();
    EXPECT_EQ(TextTable::State(), TextTable::kStateEmpty) << "a damaged block leaves the table empty";
    EXPECT_EQ(TextTable::GetLine("Num_2", 0, {}), nullptr);
    // A load that finishes before it returns still works after the loader's failure, so no wait is
    // needed before the lookup.
    EXPECT_EQ(TextTable::Load(kSceneTextFolder, "EN", "LT00", true), 0);
    EXPECT_STREQ(TextTable::GetLine("Num_2", 0, {}), "ENtwo");
}

TEST(SceneTextFormatTest, ConversionsTakeTypedArguments) {
    struct Case {
        const char* format;
        // The argument's own type decides how it prints when the conversion does not match: %s
        // with the number 7 gives "7", and %d with a string gives the string.
        std::vector<SceneFormatArg> args;
        const char* expected;
        // The length in bytes without the terminator: "Stage -12 clear" is 6 + 3 + 6 = 15.
        int32_t result;
    };
    const Case cases[] = {
        {"Stage %d clear", {int32_t{-12}}, "Stage -12 clear", 15},
        {"%u turns", {uint32_t{4000000000u}}, "4000000000 turns", 16},
        {"%u", {int32_t{-1}}, "4294967295", 10},
        {"[%s] %s", {"name", int32_t{7}}, "[name] 7", 8},
        {"%s", {static_cast<const char*>(nullptr)}, "", 0},
        {"%d and %d", {int32_t{5}}, "5 and %d", 8},                   // too few arguments
        {"%x %5d %ls %", {int32_t{1}, int32_t{2}}, "%x %5d %ls %", 12},  // unknown conversions stay
        {"100%% %d", {int32_t{3}}, "100% 3", 6},
        {"%d", {"text"}, "text", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        char out[64] = {};
        // Neither a length nor the formatter's -1, so a result that was never assigned cannot
        // match.
        int32_t result = -2;
        // The arguments are passed as a braced list, whose length is fixed in the source, so the
        // count selects the call. A case with three arguments would need a branch of its own,
        // since the default passes none.
        switch (c.args.size()) {
            case 1: result = FormatSceneText(out, c.format, {c.args[0]}); break;
            case 2: result = FormatSceneText(out, c.format, {c.args[0], c.args[1]}); break;
            default: result = FormatSceneText(out, c.format, {}); break;
        }
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST(SceneTextFormatTest, TextIsCutOnACharacterBoundary) {
    // Left unset on purpose of the check: the comparison below needs the formatter to write the
    // terminator itself. Four letters, two bytes of é and the terminator would take 7 bytes.
    char six[6];
    EXPECT_EQ(FormatSceneText(six, "abcd\xc3\xa9", {}), -1);  // "abcdé": the é would need the terminator's byte
    EXPECT_STREQ(six, "abcd");
    char eight[8];
    // Seven bytes are free for text: two characters take 6, the third would reach 9, so it is
    // dropped whole and the result is -1.
    EXPECT_EQ(FormatSceneText(eight, "%s!", {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}), -1);  // three 3-byte characters
    EXPECT_STREQ(eight, "\xe6\x97\xa5\xe6\x9c\xac");
    char five[5];
    EXPECT_EQ(FormatSceneText(five, "%d", {int32_t{123456}}), -1);
    EXPECT_STREQ(five, "1234");
    // The buffer still holds "1234" here, so the empty string shows that a null format clears it
    // as well as failing.
    EXPECT_EQ(FormatSceneText(five, nullptr, {}), -1);
    EXPECT_STREQ(five, "");
    // The plain copy follows the same rule: 3 + 3 bytes and the terminator need 7, so the last
    // character goes; without it the text fits and the length 3 comes back.
    EXPECT_EQ(CopySceneText(six, "abc\xe6\x97\xa5"), -1);
    EXPECT_STREQ(six, "abc");
    EXPECT_EQ(CopySceneText(six, "abc"), 3);
    // With no bytes at all there is no room even for the terminator.
    EXPECT_EQ(FormatSceneText(std::span<char>{}, "x", {}), -1);
}

}  // namespace
