// The foundation's text utilities: bounded appends, line copies, full-width forms, replacements, digits, checksums
// and segment intersections.
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

TEST(TextUtils, BoundedCopiesAndLines) {
    char buffer[8] = "abcdef";
    StrCatBounded(buffer, "XYZ", sizeof buffer);
    EXPECT_STREQ(buffer, "abcdefX");

    char line[16];
    const char* rest = CopyTextLine("ab\nc", line, sizeof line);
    EXPECT_STREQ(line, "ab");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "c");
    EXPECT_EQ(CopyTextLine("abc", line, sizeof line), nullptr);
    EXPECT_STREQ(line, "abc");
    // A line longer than the buffer is cut between characters: 3 + 3 bytes fit in 8 with the terminator, not 9.
    char small[8];
    rest = CopyTextLine("\u3042\u3044\u3046\nz", small, sizeof small);
    EXPECT_STREQ(small, "\u3042\u3044");
    EXPECT_STREQ(rest, "z");
}

TEST(TextUtils, FullWidthConversion) {
    EXPECT_STREQ(NumberToFullWidth(123, nullptr, 0), "\uFF11\uFF12\uFF13");
    EXPECT_STREQ(NumberToFullWidth(0xFFFFFFFFu, nullptr, 0), "\uFF0D\uFF11");  // as a signed number
    struct Case {
        const char* text;
        std::size_t size;
        const char* wide;
    };
    const std::vector<Case> cases = {
        {"A b", 64, "\uFF21\u3000\uFF42"},
        {"\"'\\~", 64, "\u201D\u2019\uFFE5\uFF5E"},
        {"a`\n", 64, "\uFF41`\n"},            // no full-width form: copied as it is
        {"\u3042x", 64, "\u3042\uFF58"},       // longer characters unchanged
        {"ab\xFF" "c", 64, "\uFF41\uFF42"},    // stops at an undecodable byte
        {"abc", 7, "\uFF41\uFF42"},            // stops before filling the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> out(c.size);
        EXPECT_STREQ(ToFullWidth(c.text, out.data(), out.size()), c.wide);
    }
    EXPECT_EQ(HalfToFullWidth('`'), nullptr);
    EXPECT_EQ(HalfToFullWidth('\t'), nullptr);
    EXPECT_EQ(HalfToFullWidth(0x7F), nullptr);
}

TEST(TextUtils, ReplacementsDigitsChecksumsAndSegments) {
    const TextReplacement table[] = {{"<N>", "Ann"}, {"<", "("}, {nullptr, nullptr}};
    char out[16];
    EXPECT_TRUE(ReplaceSubstrings("hi <N>, <x>", out, sizeof out, table));
    EXPECT_STREQ(out, "hi Ann, (x>");
    EXPECT_FALSE(ReplaceSubstrings("plain", out, 4, table));
    EXPECT_STREQ(out, "pla");

    for (auto [value, digits] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 1}, {-7, 2}, {-45, 3}, {9, 1}, {10, 2}, {INT32_MIN, 11}, {INT32_MAX, 10}}) {
        EXPECT_EQ(CountDigits(value), digits) << value;
    }

    const uint8_t bytes[] = {1, 0, 2, 0, 3, 0, 0xFF};
    EXPECT_EQ(Sum16Checksum(std::span<const uint8_t>(bytes, 6)), 3);
    EXPECT_EQ(Sum16Checksum(std::span<const uint8_t>(bytes, 7)), 3);
    EXPECT_EQ(Sum16Checksum(std::span<const uint8_t>(bytes, 2)), 0);
    const uint8_t wrap[] = {0xFF, 0xFF, 2, 0, 0, 0};
    EXPECT_EQ(Sum16Checksum(wrap), 1);

    Vec2f point;
    EXPECT_TRUE(SegmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, point));
    EXPECT_FLOAT_EQ(point.x, 1);
    EXPECT_FLOAT_EQ(point.y, 1);
    EXPECT_FALSE(SegmentIntersection({0, 0}, {1, 1}, {0, 2}, {2, 4}, point));   // parallel
    EXPECT_FALSE(SegmentIntersection({0, 0}, {1, 1}, {3, 0}, {0, 3}, point));   // would meet beyond p1
}

TEST(TextUtils, RightAlignedNumbersArePaddedWithIdeographicSpaces) {
    struct Case {
        int32_t value;
        int32_t width;
        std::size_t capacity;
        const char* expected;
    };
    const Case cases[] = {
        {1234, 6, 64, "\u3000\u3000\uFF11\uFF12\uFF13\uFF14"},
        {999999, 6, 64, "\uFF19\uFF19\uFF19\uFF19\uFF19\uFF19"},
        {1234567, 6, 64, "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17"},  // wider than the width: no padding
        {0, 3, 64, "\u3000\u3000\uFF10"},
        {-5, 3, 64, "\u3000\uFF0D\uFF15"},  // the sign counts as a character
        {42, 6, 8, "\u3000\u3000"},          // cut after the last whole character that fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        char out[64] = {};
        EXPECT_STREQ(FormatRightAligned(out, c.capacity, c.value, c.width), c.expected);
    }
}

}  // namespace
