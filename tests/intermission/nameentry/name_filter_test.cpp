// The name filter: the normal form, whole-word hits, permitted words in Japanese only, and the word lists loaded
// from the word-list dictionary by length.
#include "intermission/nameentry/name_filter.h"
#include "data/providers/sys_text.h"
#include "support/word_list_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace NameEntry;

std::string Normal(const char* text) {
    std::string out;
    NormaliseText(text, out);
    return out;
}

using testsupport::InstallWordLists;

class NameFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearWordLists();
        InstallWordLists({"ばか", "b", "kill", "ＴＯＯＬＯＮＧＷＯＲＤ"}, {"kill bill"});
    }
    void TearDown() override {
        ClearWordLists();
        GetWordListDictionary().Clear(true);
    }
};

TEST(NameFilterNormalForm, EachRuleMapsItsCharacters) {
    struct Case {
        const char* text;
        std::string normal;
    };
    const Case cases[] = {
        {"a.b", "A B"},                            // lower case up, punctuation to a blank
        {"\r!\"&'()+,-./:;<=>?[\\]_`{|}~", std::string(27, ' ')},
        {"#$%*@^09AZ", "#$%*@^09AZ"},              // kept ASCII
        {"\u00ab\u00a0x\u00bb\u02dd", "  X  "},    // two-byte blanks
        {"\u00e9", "\u00e9"},                      // other two-byte characters kept
        {"\u201cx\u201d\u2015", " X  "},           // three-byte blanks
        {"\u3041\u304c\u3093", "\u30a1\u30ac\u30f3"},  // hiragana to katakana (small, voiced, last)
        {"\u30ab\u3094", "\u30ab\u3094"},          // katakana and hiragana past U+3093 stay
        {"\uff21\uff3a\uff41\uff5a\uff10\uff19", "AZAZ09"},  // full-width letters and digits
        {"\uff76\uff9e", "\u30ac"},                // voiced half-width ka
        {"\uff8a\uff9f", "\u30d1"},                // semi-voiced half-width ha
        {"\uff73\uff9e", "\u30f4"},                // u with the voiced mark
        {"\uff71\uff9e", "\u30a2\uff9e"},          // a has no voiced form: the mark stays alone
        {"\uff76\uff9f", "\u30ab\uff9f"},          // ka has no semi-voiced form
        {"\uff84\uff9e\uff8e\uff9e", "\u30c9\u30dc"},  // the last of the ta and ha rows take it
        {"\uff85\uff9e\uff89\uff9e", "\u30ca\uff9e\u30ce\uff9e"},  // the na row between does not
        {"\uff66\uff6f\uff9d", "\u30f2\u30c3\u30f3"},
        {"\uff70\uff61\uff9e", "\uff70\uff61\uff9e"},  // prolonged mark, half-width punctuation, lone mark
        {"\U0001F600", "\U0001F600"},              // four-byte characters copied byte by byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normal(c.text), c.normal) << c.text;
    }
}

TEST(NameFilterNormalForm, KanaAndWidthFormsOfOneWordAgree) {
    EXPECT_EQ(Normal("\u3070\u304b"), "\u30d0\u30ab");        // ばか
    EXPECT_EQ(Normal("\uff8a\uff9e\uff76"), "\u30d0\u30ab");  // ﾊﾞｶ
    EXPECT_EQ(Normal("\uff42\uff41\uff44"), "BAD");
    EXPECT_EQ(Normal("Bad"), "BAD");
}

TEST(NameFilterNormalForm, ReadsOneCharacterAtATime) {
    const char* text = "\uff8a\uff9fa";
    std::string out;
    const char* next = NormaliseForFilter(text, out);
    EXPECT_EQ(next, text + 6);  // the kana and its mark
    EXPECT_EQ(out, "\u30d1");
    EXPECT_EQ(NormaliseForFilter(next, out), text + 7);
    EXPECT_EQ(out, "\u30d1A");
}

TEST_F(NameFilterTest, FilterWordsHitOnlyAsWholeWords) {
    LoadWordLists(255);
    struct Case {
        const char* name;
        bool hit;
    };
    const Case cases[] = {
        {"b", true},          // the name is the word
        {"a.b", true},        // blank before it
        {"b a", true},        // blank after it
        {"a b c", true},
        {"ab", false},
        {"abc", false},
        {"bb b", false},      // only the first occurrence counts
        {"\uff8a\uff9e\uff76", true},    // ﾊﾞｶ is ばか
        {"\u30d0\u30ab\u592a\u90ce", false},  // inside a longer Japanese name without blanks
        {"\u592a\u90ce \u3070\u304b", true},  // second word of two
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsFilterWord(Normal(c.name)), c.hit) << c.name;
    }
}

TEST_F(NameFilterTest, PermittedWordsLiftARefusalInJapaneseOnly) {
    // "kill bill" holds the filter word "kill" as a whole word and equals a permitted word.
    EXPECT_TRUE(IsNameAccepted(Normal("Kill Bill"), 0));
    ClearWordLists();
    EXPECT_FALSE(IsNameAccepted(Normal("Kill Bill"), 1));
    ClearWordLists();
    // The part after the permitted word still holds a filter word of its own.
    EXPECT_FALSE(IsNameAccepted(Normal("Kill Bill kill"), 0));
    ClearWordLists();
    EXPECT_TRUE(IsNameAccepted(Normal("Kill Bill Joe"), 0));
    ClearWordLists();
    EXPECT_FALSE(IsNameAccepted(Normal("kill"), 0));
}

TEST_F(NameFilterTest, ListsTakeOnlyWordsThatFitAndAppendOnEveryLoad) {
    LoadWordLists(1);
    EXPECT_EQ(FilterWordCount(), 1u);  // "b"
    EXPECT_EQ(PermittedWordCount(), 0u);
    LoadWordLists(255);
    EXPECT_EQ(FilterWordCount(), 5u);  // not emptied: "b" twice
    EXPECT_EQ(PermittedWordCount(), 1u);
    ClearWordLists();
    EXPECT_EQ(FilterWordCount(), 0u);

    // An empty normalised name loads nothing and is accepted.
    EXPECT_TRUE(IsNameAccepted("", 0));
    EXPECT_EQ(FilterWordCount(), 0u);
    // Words are measured before they are normalised: the full-width word (33 bytes) is longer than the 11-byte
    // name that equals its normal form, so it is not loaded and cannot hit.
    EXPECT_TRUE(IsNameAccepted(Normal("toolongword"), 1));
    EXPECT_EQ(FilterWordCount(), 3u);
}

TEST_F(NameFilterTest, AcceptableAroundTheWordChecksBothSides) {
    LoadWordLists(255);
    EXPECT_TRUE(AcceptableAroundPermittedWord("KILL", "KILL BILL"));  // shorter than the word
    EXPECT_TRUE(AcceptableAroundPermittedWord("X Y", "Z"));          // word absent
    EXPECT_FALSE(AcceptableAroundPermittedWord("B KILL BILL", "KILL BILL"));
    EXPECT_TRUE(AcceptableAroundPermittedWord("AB KILL BILL", "KILL BILL"));
    std::string word;
    EXPECT_FALSE(FindPermittedWord("KILL", word));
    EXPECT_TRUE(FindPermittedWord("X KILL BILL", word));
    EXPECT_EQ(word, "KILL BILL");
}

}  // namespace
