// The message layer's text utilities, as tables of texts worked by hand.
#include "dialogue/text/message_text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/progress/game_progress.h"

namespace {

class MessageTextUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { GetSystemProgress().language = 0; }
};

TEST_F(MessageTextUtilsTest, CharacterLengthsFollowTheLeadByte) {
    struct Case {
        const char* text;
        int32_t length;
    };
    const Case cases[] = {
        {"", 0},          {"A", 1},         {"\x7F", 1},      {"\x80", 0},  {"\xBF", 0},  {"\xC3\xA9", 2},
        {"あ", 3},         {"\xF0\x9F\x98\x80", 4}, {"\xF8", 5}, {"\xFD", 6}, {"\xFE", 0}, {"\xFF", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8CharLength(c.text), c.length) << c.text;
    EXPECT_EQ(Utf8CharLength(nullptr), 0);
    // A lead byte cut short by the end of the text counts only the bytes that are there.
    EXPECT_EQ(Utf8CharBytes("\xE3\x81"), 2u);
}

TEST_F(MessageTextUtilsTest, CharacterCountsCoverTheRangeBeforeItsLastByte) {
    struct Case {
        const char* text;
        std::size_t rangeBytes;
        int language;
        bool ok;
        int32_t count;
    };
    const Case cases[] = {
        {"abc", 4, 0, true, 4},     // three ASCII characters fill [start, end - 1) exactly: one more
        {"abcd", 3, 0, true, 3},    // "ab" in [start, end - 1)
        {"あい", 7, 0, true, 2},     // not all ASCII: no extra
        {"aあ", 5, 0, true, 2},
        {"a", 1, 0, false, 0},      // Japanese: nothing starts before the last byte
        {"a", 1, 1, true, 1},       // outside Japanese, a lone ASCII character is one
        {"あ", 2, 0, true, 1},       // a character may run past end - 1
        {"a\0b", 3, 0, false, 0},   // a zero byte
        {"\x80x", 3, 0, false, 0},  // a byte that starts no character
    };
    for (const Case& c : cases) {
        GetSystemProgress().language = static_cast<uint8_t>(c.language);
        int32_t count = -1;
        EXPECT_EQ(Utf8CharCount(c.text, c.text + c.rangeBytes, count), c.ok) << c.text << " " << c.rangeBytes;
        EXPECT_EQ(count, c.count) << c.text << " " << c.rangeBytes;
    }
}

TEST_F(MessageTextUtilsTest, ShiftJisStatesWalkToTheIndex) {
    // 0x82 0xA0 is a double-byte character; 0x82 0x7F is not (the state falls back to 0).
    const char text[] = "A\x82\xA0" "B\x82\x7F" "\x9F";
    const int32_t expected[] = {0, 1, 2, 0, 1, 0, 1};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(ShiftJisByteKind(text, i), expected[i]) << i;
    EXPECT_EQ(ShiftJisByteKind(text, 20), 0) << "the text ends first";
}

TEST_F(MessageTextUtilsTest, SearchAndCount) {
    const char text[] = "abcabcab";
    EXPECT_EQ(FindSequence(text, text + 8, "ca", "ca" + 2), text + 2);
    EXPECT_EQ(FindSequence(text, text + 3, "abcd", "abcd" + 4), text + 3) << "pattern longer than the range";
    EXPECT_EQ(FindSequence(text, text + 8, "x", "x" + 1), text + 8);
    struct Case {
        const char* text;
        const char* pattern;
        int32_t offset, length, count;
    };
    const Case cases[] = {
        {"abcabcab", "ab", 0, 100, 3}, {"abcabcab", "ab", 1, 100, 2}, {"abcabcab", "ab", 0, 4, 1},
        {"aaaa", "aa", 0, 4, 2},       {"ab", "abc", 0, 9, 0},        {"ab", "ab", -1, 9, 0},
        {"ab", "ab", 0, 0, 0},         {"aaa", "a", 0, 3, 3},         {"abcabcab", "ab", 3, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountOccurrences(c.text, c.pattern, c.offset, c.length), c.count) << c.text << " " << c.pattern;
    }
    EXPECT_EQ(CountOccurrences(nullptr, "a", 0, 1), 0);
}

TEST_F(MessageTextUtilsTest, SpeakerNamesAreCutAtTheFirstBracketKindFound) {
    struct Case {
        const char* text;
        std::size_t size;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"リンカ「了解」", 64, true, "リンカ"},
        {"A（x）「y」", 64, true, "A（x）"},  // "「" is searched for first
        {"B【x】（y）", 64, true, "B【x】"},     // "（" is searched for before "【"
        {"no bracket", 64, false, ""},
        {"「line」", 64, false, ""},
        {"リンカ「", 5, true, "リ"},              // four bytes fit: one whole character
        {"", 64, false, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CutAtSeparator(c.text, buffer, c.size), c.ok) << c.text;
        EXPECT_STREQ(buffer, c.name) << c.text;
    }
    EXPECT_FALSE(CutAtSeparator(nullptr, nullptr, 4));
}

TEST_F(MessageTextUtilsTest, PackedAndFullWidthDigits) {
    uint32_t packed = 0;
    EXPECT_TRUE(ToPackedDecimal(1200, packed));
    EXPECT_EQ(packed, 0x1200u);
    EXPECT_TRUE(ToPackedDecimal(99999999, packed));
    EXPECT_EQ(packed, 0x99999999u);
    packed = 7;
    EXPECT_FALSE(ToPackedDecimal(100000000, packed));
    EXPECT_EQ(packed, 7u);
    char out[25];
    EXPECT_EQ(ToFullWidthDigits(0, out), 3);
    EXPECT_STREQ(out, "０");
    EXPECT_EQ(ToFullWidthDigits(0x1200, out), 12);
    EXPECT_STREQ(out, "１２００");
    EXPECT_EQ(ToFullWidthDigits(0x99999999, out), 24);
    EXPECT_STREQ(NameSeparator(), "・");
}

}  // namespace
