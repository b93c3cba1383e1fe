// The hint titles read from a texts entry: good offsets give the texts, every offset that does not fit leaves the
// placeholder, and an unterminated last text ends at the entry's end.
#include "data/hints/hint_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/hints/hint_table.h"

namespace {

void PutI32(std::vector<uint8_t>& bytes, std::size_t at, int32_t v) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// A header of 16 bytes, the offset table right after it, then the texts. Hints not in `offsets` point at 0.
std::vector<uint8_t> TextsEntry(const std::string& texts, const std::map<int32_t, int32_t>& offsets) {
    constexpr int32_t kTable = 16;
    constexpr int32_t kStart = kTable + kHintCount * 4;
    std::vector<uint8_t> bytes(kStart, 0);
    PutI32(bytes, 8, kTable);
    PutI32(bytes, 12, kStart);
    for (const auto& [n, offset] : offsets) PutI32(bytes, static_cast<std::size_t>(kTable + n * 4), offset);
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return bytes;
}

bool AllPlaceholders() {
    for (int32_t n = 0; n < kHintCount; ++n) {
        if (std::strcmp(GetHintRecord(n)->title, kHintTitlePlaceholder) != 0) return false;
    }
    return true;
}

class HintTextsTest : public testing::Test {
protected:
    void TearDown() override {
        ApplyHintTexts({});
        ResetHintTable();
    }
};

TEST_F(HintTextsTest, TitlesFromTheOffsetsEachCheckedAgainstTheTexts) {
    // Texts "AB\0CD\0EF": 8 bytes, the last text without its zero.
    const std::string texts("AB\0CD\0EF", 8);
    ApplyHintTexts(TextsEntry(texts, {{1, 3}, {2, 6}, {3, 8}, {4, -1}, {5, 1 << 30}, {131, 4}}));
    EXPECT_STREQ(GetHintRecord(0)->title, "AB");
    EXPECT_STREQ(GetHintRecord(1)->title, "CD");
    EXPECT_STREQ(GetHintRecord(2)->title, "EF") << "ends at the entry's end";
    EXPECT_STREQ(GetHintRecord(3)->title, kHintTitlePlaceholder) << "just past the texts";
    EXPECT_STREQ(GetHintRecord(4)->title, kHintTitlePlaceholder) << "negative";
    EXPECT_STREQ(GetHintRecord(5)->title, kHintTitlePlaceholder) << "far past the end";
    EXPECT_STREQ(GetHintRecord(131)->title, "D") << "inside a text";
    EXPECT_STREQ(GetHintRecord(130)->title, "AB");
    // The rows' other values are not the texts': hint 1's scene stays 2.
    EXPECT_EQ(GetHintRecord(1)->hintId, 2);
}

// A header whose table or texts do not fit the entry: every title keeps its placeholder.
TEST_F(HintTextsTest, AHeaderThatDoesNotFitKeepsEveryPlaceholder) {
    const std::vector<uint8_t> good = TextsEntry("AB", {});
    struct Case {
        const char* what;
        int32_t at;  // header field: 8 the table, 12 the texts
        int32_t value;
    };
    const int32_t size = static_cast<int32_t>(good.size());
    const Case cases[] = {
        {"table runs past the end", 8, size - kHintCount * 4 + 1},
        {"table past the end", 8, size + 100},
        {"negative table", 8, -4},
        {"texts past the end", 12, size + 1},
        {"negative texts", 12, -1},
        {"texts far out", 12, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        PutI32(bytes, static_cast<std::size_t>(c.at), c.value);
        ApplyHintTexts(TextsEntry("XY", {}));
        ApplyHintTexts(bytes);
        EXPECT_TRUE(AllPlaceholders()) << "the former titles are gone too";
    }
    ApplyHintTexts(std::vector<uint8_t>(15, 0));
    EXPECT_TRUE(AllPlaceholders()) << "shorter than the header";
    // Texts starting at the very end: nothing to title, every offset 0 is past the (empty) texts.
    std::vector<uint8_t> empty = good;
    PutI32(empty, 12, size);
    ApplyHintTexts(empty);
    EXPECT_TRUE(AllPlaceholders());
}

// Loading again replaces the buffer: the titles point into the new texts, and an empty entry only resets.
TEST_F(HintTextsTest, LoadingAgainReplacesTheTexts) {
    ApplyHintTexts(TextsEntry(std::string("old\0", 4), {}));
    ASSERT_STREQ(GetHintRecord(7)->title, "old");
    ApplyHintTexts(TextsEntry(std::string("new\0", 4), {}));
    EXPECT_STREQ(GetHintRecord(7)->title, "new");
    ApplyHintTexts({});
    EXPECT_TRUE(AllPlaceholders());
}

}  // namespace
