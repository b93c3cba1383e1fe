// Think records read from Lua think tables: the value layouts, string values with base prefixes and their texts.
#include "data/ai/ai_think_data.h"
#include "data/lua/lua_misc.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using rask::mt::AiThinkData;
using rask::mt::FillThinkRecord;
using rask::mt::ParseThinkString;
using rask::mt::ReadThinkRecord;
using rask::mt::ThinkValue;

// Checks the number and the unread rest of the text together. A 0x prefix means hex and a leading
// 0 octal, so "017" gives 15. "-1" wraps to 0xFFFFFFFF, and numbers too large for 32 bits are
// clamped to the same value. Where no number can be read, as in "abc" or "- 5", the value is 0 and
// the whole text is left over.
TEST(ThinkStringTest, ReadsAs32BitStrtoulWithBaseZero) {
    const struct {
        const char* text;
        uint32_t value;
        const char* rest;
    } cases[] = {
        {"0x10xyz", 16, "xyz"},
        {"0x10abc", 0x10abc, ""},  // the letters are hex digits of the number
        {"017 octal", 15, " octal"},
        {"  42", 42, ""},
        {"-1", 0xFFFFFFFFu, ""},
        {"4294967295", 0xFFFFFFFFu, ""},
        {"4294967296 too big", 0xFFFFFFFFu, " too big"},
        {"99999999999999999999999", 0xFFFFFFFFu, ""},
        {"abc", 0, "abc"},
        {"- 5", 0, "- 5"},
        {"", 0, ""},
    };
    for (const auto& test : cases) {
        const ThinkValue v = ParseThinkString(test.text);
        EXPECT_EQ(v.value, test.value) << test.text;
        EXPECT_EQ(v.text, test.rest) << test.text;
    }
}

// Keeps the texts alive for the views in the values.
std::vector<std::string> g_texts;

std::vector<ThinkValue> ValuesWithTexts(int count) {
    g_texts.clear();
    // All the texts are stored before any view is taken, because a growing vector moves its
    // strings and would leave earlier views dangling. The next call clears them, so a returned
    // vector is good only until then.
    for (int i = 0; i < count; ++i) g_texts.push_back("t" + std::to_string(i));
    std::vector<ThinkValue> values;
    // The pattern tells apart which value landed in a field and how far it was cut. Value 7 is
    // 0x70107: a 16-bit field shows 0x107 and a byte shows 0x07.
    for (int i = 0; i < count; ++i) values.push_back({static_cast<uint32_t>(0x10000 * i + 0x100 + i), g_texts[i]});
    return values;
}

TEST(FillThinkRecordTest, TwentyNineValuesCarryLabelsAndOthersDoNot) {
    AiThinkData labelled;
    // With 29 values, value 0 is `first`, 1 to 3 give the labels, 4 to 6 the numbers, 7 to 13 the
    // shorts and 14 to 28 the bytes.
    ASSERT_TRUE(FillThinkRecord(ValuesWithTexts(29), labelled));
    EXPECT_STREQ(labelled.Label(0), "t1");
    EXPECT_STREQ(labelled.Label(2), "t3");
    EXPECT_EQ(labelled.first, 0x100u);
    EXPECT_EQ(labelled.values[0], 0x40104u);  // numbers start at value 4
    EXPECT_EQ(labelled.shorts[0], 0x107u);    // low 16 bits of value 7
    EXPECT_EQ(labelled.bytes[14], 0x1cu);     // low 8 bits of value 28
    EXPECT_EQ(labelled.AiMode(), 0x18u);      // value 24

    // Without labels the fields start three values earlier, so the last byte is value 25. 26
    // values fill this layout exactly; 30 use it too, which shows that only a count of 29 brings
    // labels.
    for (int count : {26, 30}) {
        AiThinkData plain;
        ASSERT_TRUE(FillThinkRecord(ValuesWithTexts(count), plain));
        EXPECT_EQ(plain.Label(0), nullptr) << count;
        EXPECT_EQ(plain.values[0], 0x10101u) << count;  // value 1
        EXPECT_EQ(plain.bytes[14], 0x19u) << count;    // value 25
    }
}

TEST(FillThinkRecordTest, EmptyTextsKeepLabelsAndShortTablesZeroTheRest) {
    AiThinkData record;
    record.SetLabel(1, "kept");
    std::vector<ThinkValue> values = ValuesWithTexts(29);
    // Value 2 feeds label 1. Its empty text must not overwrite the label set before.
    values[2].text = {};
    ASSERT_TRUE(FillThinkRecord(values, record));
    EXPECT_STREQ(record.Label(0), "t1");
    EXPECT_STREQ(record.Label(1), "kept");

    // Twenty values: the first and nineteen more, the rest of the fields zeroed.
    ASSERT_TRUE(FillThinkRecord(ValuesWithTexts(20), record));
    EXPECT_EQ(record.values[2], 0x30103u);
    EXPECT_EQ(record.shorts[6], static_cast<uint16_t>(0x10a));
    EXPECT_EQ(record.bytes[8], 0x13u);  // value 19, the last
    EXPECT_EQ(record.bytes[9], 0u);
    EXPECT_EQ(record.bytes[14], 0u);

    // An empty table is refused before anything is written, so the earlier contents must survive.
    const AiThinkData before = record;
    EXPECT_FALSE(FillThinkRecord({}, record));
    EXPECT_EQ(record.first, before.first);
    EXPECT_EQ(record.bytes[8], before.bytes[8]);
}

class ReadThinkRecordTest : public testing::Test {
protected:
    void SetUp() override { state_ = misc_.NewState(); }
    void Push(const char* expression) {
        // Leaves the expression's value on top of the Lua stack, where the tests read it at index
        // -1.
        ASSERT_EQ(luaL_dostring(state_, (std::string("return ") + expression).c_str()), 0);
    }
    vela::mt::LuaMisc misc_;
    lua_State* state_ = nullptr;
};

TEST_F(ReadThinkRecordTest, ReadsTheTableInOrderAndNumbersKeepThePreviousText) {
    // 29 values: value 1 a number before any string (no label), value 2 a string, value 3 a number after it.
    Push("{ 7, 8, '0x20next', 9, '5', 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,"
         "  21, 22, 23, 24, 25, 26, 27, 28, -2 }");
    const int top = lua_gettop(state_);
    AiThinkData record;
    // The number 9 has no text of its own and takes over "next" from the string before it, while 8
    // comes before any string and gets no label. The final -2 is cut to its low byte, 0xFE.
    ASSERT_TRUE(ReadThinkRecord(state_, -1, record));
    EXPECT_EQ(lua_gettop(state_), top);
    EXPECT_EQ(record.first, 7u);
    EXPECT_EQ(record.Label(0), nullptr);
    EXPECT_STREQ(record.Label(1), "next");
    EXPECT_STREQ(record.Label(2), "next");
    EXPECT_EQ(record.values[0], 5u);
    EXPECT_EQ(record.bytes[14], 0xFEu);
}

TEST_F(ReadThinkRecordTest, NothingToReadLeavesTheRecord) {
    const struct {
        const char* value;
        bool read;
        uint32_t first;
    } cases[] = {{"{}", false, 99}, {"nil", false, 99}, {"'text'", false, 99}, {"{ x = 1 }", true, 1}};
    for (const auto& test : cases) {
        AiThinkData record;
        // 99 is a marker: if it is still there afterwards, the record was not written.
        record.first = 99;
        Push(test.value);
        const int top = lua_gettop(state_);
        // A table with only a named key still counts as having a value, so { x = 1 } is read and
        // its 1 becomes `first`.
        EXPECT_EQ(ReadThinkRecord(state_, -1, record), test.read) << test.value;
        EXPECT_EQ(lua_gettop(state_), top) << test.value;
        EXPECT_EQ(record.first, test.first) << test.value;
        lua_pop(state_, 1);
    }
}

}  // namespace
