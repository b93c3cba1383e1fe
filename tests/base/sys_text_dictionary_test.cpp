// Text blocks and their dictionary, the two bucket rules, and the bounded string helpers.
#include "base/byte_reader.h"
#include "base/memory.h"
#include "base/string_hash_table.h"
#include "base/sys_text_dictionary.h"
#include "base/text_block.h"
#include "base/ui_strings.h"

#include "contentkit/le_bytes.h"
#include "contentkit/text_block_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using contentkit::TextBlockEntry;

// A block in an aligned buffer, as the loaders hand them to a dictionary (which then owns it).
struct OwnedBlock {
    // A plain pointer: copying an OwnedBlock copies the address, not the bytes, and its going out
    // of scope frees nothing.
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

// Copies the bytes into a block from AlignedAlloc16, so that it no longer depends on the vector
// and can be released with AlignedFree.
OwnedBlock Own(const std::vector<uint8_t>& block) {
    auto* bytes = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
    std::memcpy(bytes, block.data(), block.size());
    return {bytes, static_cast<uint32_t>(block.size())};
}

OwnedBlock MakeBlock(const std::vector<TextBlockEntry>& entries) { return Own(contentkit::BuildTextBlock(entries)); }

TEST(SysTextDictionary, TheLaterDuplicateWinsWithOneIndexRecord) {
    // "A" and "D" share bucket 2 of 3; a second record for "A" would make that chain 3 long.
    SysTextDictionary dict;
    // 'A' is 65 = 21 x 3 + 2 and 'D' is 68 = 22 x 3 + 2, hence the shared bucket. Attach still
    // counts all three entries, the duplicate included.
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
    // KEY has two lines, so 0 and 1 are its valid indexes. An index on either side of them, an
    // entry without lines, an unknown key and a null key all give null instead of failing.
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
    // GetSysTextParam gives 0 outside the four parameters (here 4 and -1), whereas GetParam01
    // picks the second parameter for 1 and falls back to the first for 2.
    const int32_t params[] = {GetSysTextParam(ref, 0), GetSysTextParam(ref, 1), GetSysTextParam(ref, 3),
                              GetSysTextParam(ref, 4), GetSysTextParam(ref, -1), ref.GetParam01(1),
                              ref.GetParam01(2)};
    EXPECT_EQ(std::vector<int32_t>(std::begin(params), std::end(params)),
              (std::vector<int32_t>{7, -8, 10, 0, 0, -8, 7}));
    // The reference still points at KEY from the lookup above; a failed Find must reset it, or a
    // caller reusing it would read the previous entry. The accessors then return 0 or null on the
    // empty reference.
    EXPECT_FALSE(dict.Find("MISSING", ref));
    EXPECT_EQ(ref.entry, nullptr);
    EXPECT_EQ(GetSysTextParam(ref, 0), 0);
    EXPECT_EQ(ref.GetParam01(1), 0);
    EXPECT_EQ(ref.GetLine(0), nullptr);
}

// The two rules part as soon as a byte above 0x7F occurs, so a bucket number worked out by one
// cannot be used in a table built by the other.
TEST(SysTextDictionary, KeyHashesSumUnsignedBytesWhereNameTablesSumSignedOnes) {
    // Unsigned: 128 + 1 = 129 = 11 x 11 + 8.
    EXPECT_EQ(SysTextKeyBucket("\x80\x01", 11), 8u);
    // Signed: -128 + 1 = -127, that is 2^32 - 127. 2^32 = 4 x 1024^3 and 1024 = 93 x 11 + 1, so 2^32 leaves 4
    // over 11 and the sum leaves 4 - 127 = -123 = -12 x 11 + 9.
    EXPECT_EQ(StringHashBucket("\x80\x01", 11), 9u);
    // 'O' + 'k' = 79 + 107 = 186 = 16 x 11 + 10 either way.
    EXPECT_EQ(SysTextKeyBucket("Ok", 11), 10u);
    EXPECT_EQ(StringHashBucket("Ok", 11), 10u);
}

TEST(SysTextDictionary, AppendedBlocksAreWalkedInAttachOrder) {
    SysTextDictionary dict;
    const OwnedBlock first = MakeBlock({{"a", {"a1"}, {}}, {"b", {"b1"}, {}}, {"c", {"c1"}, {}}});
    const OwnedBlock second = MakeBlock({{"d", {"d2"}, {}}, {"b", {"b2"}, {}}});
    EXPECT_EQ(dict.Append(first.bytes, first.size, false, 0), 3);
    // Append returns the running total, 3 + 2 = 5, with the repeated "b" counted twice. The 100
    // passed here is the bucket count in force afterwards.
    EXPECT_EQ(dict.Append(second.bytes, second.size, true, 100), 5);
    EXPECT_EQ(dict.BucketCount(), 100u);
    EXPECT_STREQ(dict.GetLine("b", 0), "b2");  // the later block wins
    SysTextRef ref;
    // Positions run through the blocks in order: 0 to 2 are a, b and c, 3 is d, and 4 is the
    // second "b". The overridden "b" keeps its place, which is why "c" is found at 2.
    ASSERT_TRUE(dict.GetRefAt(4, ref));
    EXPECT_STREQ(ref.GetLine(0), "b2");
    ASSERT_TRUE(dict.GetRefAt(2, ref));
    EXPECT_STREQ(ref.GetLine(0), "c1");
    // 5 equals the total and so lies just past the last position; the failure also empties the
    // reference left by the previous call.
    EXPECT_FALSE(dict.GetRefAt(5, ref));
    EXPECT_EQ(ref.entry, nullptr);
    EXPECT_FALSE(dict.GetRefAt(-1, ref));

    // Attach forgets the chain (the blocks stay the caller's to free); a null block leaves the dictionary empty.
    EXPECT_EQ(dict.Attach(nullptr, 0), 0);
    EXPECT_EQ(dict.GetLine("a", 0), nullptr);
    EXPECT_EQ(dict.TotalCount(), 0);
    // The blocks may go only now that the dictionary has let go of them.
    AlignedFree(first.bytes);
    AlignedFree(second.bytes);
}

// One damaged copy of a valid block per check.
struct Damage {
    const char* what;
    // Takes the vector itself rather than its bytes, because some damages change the block's
    // length.
    std::function<void(std::vector<uint8_t>&)> apply;
};

uint32_t Field(const std::vector<uint8_t>& b, uint32_t at) { return LoadLe32(b.data() + at); }
// The entry table's offset is read from the header, then the entry's byte offset is added. As the
// damages below use them, field 0 is the key's index in the offset table, field 4 the number of
// lines and field 8 the index of the first line.
uint32_t EntryField(const std::vector<uint8_t>& b, uint32_t entry, uint32_t field) {
    return Field(b, Field(b, kTextBlockEntryTableField) + entry * kTextBlockEntrySize + field);
}
void SetEntryField(std::vector<uint8_t>& b, uint32_t entry, uint32_t field, uint32_t v) {
    contentkit::PatchU32(b, Field(b, kTextBlockEntryTableField) + entry * kTextBlockEntrySize + field, v);
}

TEST(SysTextDictionary, DamagedBlocksAreRefused) {
    const std::vector<uint8_t> valid = contentkit::BuildTextBlock(
        std::vector<TextBlockEntry>{{"K0", {"l0", "l1"}, {}}, {"K1", {"m0"}, {}}});
    // Offset-table slots are 4 bytes wide, so index size / 4 lies about a whole block length
    // beyond the table's start and is out of bounds wherever the table sits.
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
             // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which looks like a small valid end; a bounds
             // check that adds index and count in that width would accept it.
             SetEntryField(b, 0, 8, 0xFFFFFFFFu);
             SetEntryField(b, 0, 4, 2);
         }},
        {"string offset past the end", [&](auto& b) {
             // String offsets count from the start of the pool, so the block's full size points
             // past its end. The slot changed belongs to the first line of entry 1.
             contentkit::PatchU32(b, Field(b, kTextBlockOffsetTableField) + 4 * EntryField(b, 1, 8), size);
         }},
        {"string without its zero byte", [](auto& b) {
             // Must be taken before the insertion: the old end of the block, measured from the
             // pool, is where the new bytes will start.
             const auto start = static_cast<uint32_t>(b.size() - Field(b, kTextBlockPoolField));
             b.insert(b.end(), {'x', 'y'});
             contentkit::PatchU32(b, Field(b, kTextBlockOffsetTableField), start);  // key of entry 0
         }},
    };
    SysTextDictionary dict;
    for (const Damage& d : damages) {
        // Each damage works on a fresh copy, so that a refusal can be put down to that one change.
        std::vector<uint8_t> bytes = valid;
        d.apply(bytes);
        const OwnedBlock block = Own(bytes);
        const OwnedBlock good = Own(valid);
        // A valid block goes in first, to show that a refused Attach drops the earlier contents
        // instead of keeping them.
        ASSERT_EQ(dict.Attach(good.bytes, good.size), 2) << d.what;
        EXPECT_EQ(dict.Attach(block.bytes, block.size), -1) << d.what;
        dict.BuildIndex(0);
        EXPECT_EQ(dict.TotalCount(), 0) << d.what;
        EXPECT_EQ(dict.GetLine("K0", 0), nullptr) << d.what;
        EXPECT_EQ(dict.Append(block.bytes, block.size, true, 0), -1) << d.what;
        // A refused block is not taken over, and the failed Attach has let go of the good one, so
        // both are freed here.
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
    // All six bytes are compared, not just the string, since the helpers differ behind the
    // terminator: StrCopyBounded fills the rest with zeros, while StrCopyOrClear with null changes
    // the first byte alone.
    std::vector<char> expected;  // the 6-byte buffer afterwards
};

TEST(UiStrings, CopiesAndAppendsStayInsideTheBuffer) {
    // The size is that of the whole buffer, terminator included: after "ab", 6 leaves room for 6 -
    // 1 - 2 = 3 characters, so "cdefgh" is cut to "cde".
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
        // The Z bytes are markers behind the terminator: one that is still Z afterwards was not
        // overwritten.
        char buffer[6] = {'a', 'b', 0, 'Z', 'Z', 'Z'};
        c.run(buffer);
        EXPECT_EQ(std::vector<char>(buffer, buffer + 6), c.expected) << c.what;
    }
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    // With no zero byte among the four, the search for the end has to stop at the size; the last
    // character is given up for a terminator.
    StrAppendSafe(unterminated, "q", 4);
    EXPECT_EQ(unterminated[3], 0);
    // A null destination must be ignored; getting past these calls is the whole check.
    StrAppendSafe(nullptr, "q", 4);
    StrCopyOrClear(nullptr, "q", 4);
    StrCopyBounded(nullptr, "q", 4);
}

}  // namespace
