// The after-clear keyword texts: the spoiler marker stands for the before-clear text.
#include "encyclopedia/entries/spoiler_text.h"

#include <gtest/gtest.h>

#include <string>

#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"

namespace {

// Supplies keyword records for tests that swap the spoiler marker at the start of a description
// for the before-clear text. SubstituteSpoilerText changes the description pointer in place and
// reports whether it left the text alone, used the before-clear text as it is, or joined the two.
// Joined texts live in one shared buffer, so they are checked before ReleaseSpoilerBuffer. The
// record's own after-clear text plays no part, since the description passed in already stands for
// it.
vela::mt::KeywordRecord Keyword(const char* before) {
    vela::mt::KeywordRecord keyword;
    keyword.texts[vela::mt::kKeywordName] = "Ion drive";
    keyword.texts[vela::mt::kKeywordSecondText] = "ion drive";
    keyword.texts[vela::mt::kKeywordBeforeClear] = before;
    keyword.texts[vela::mt::kKeywordAfterClear] = "unused here";
    return keyword;
}

TEST(SpoilerTextTest, TheMarkerResolvesAgainstTheBeforeClearText) {
    const std::string marker(kSpoilerMarker);
    const std::string withRest = marker + " And after.";
    const std::string plain = "Only after.";
    struct Case {
        bool afterClear;
        const char* description;
        SpoilerResult result;
        const char* shown;
    };
    // The first row carries the marker but is not cleared, so even the marker is left in place.
    const Case cases[] = {
        {false, withRest.c_str(), SpoilerResult::kUnchanged, withRest.c_str()},
        {true, plain.c_str(), SpoilerResult::kUnchanged, plain.c_str()},
        {true, "", SpoilerResult::kUnchanged, ""},
        {true, marker.c_str(), SpoilerResult::kMarkerAlone, "Before."},
        {true, withRest.c_str(), SpoilerResult::kJoined, "Before. And after."},
    };
    const vela::mt::KeywordRecord keyword = Keyword("Before.");
    for (const Case& c : cases) {
        // A new record for each case, because the call replaces the description pointer.
        KeywordEntryText record;
        record.description = c.description;
        EXPECT_EQ(SubstituteSpoilerText(c.afterClear, record, keyword), c.result) << c.description;
        EXPECT_STREQ(record.description, c.shown) << c.description;
    }
    EXPECT_FALSE(StartsWithSpoilerMarker(nullptr));
    // Unlike the prefix check, this holds for the bare marker and fails once text follows it.
    EXPECT_TRUE(HasSpoilerMarkerLength(marker.c_str()));
    EXPECT_FALSE(HasSpoilerMarkerLength(withRest.c_str()));
    ReleaseSpoilerBuffer();
}

TEST(SpoilerTextTest, TheJoinedTextReusesOneBufferUntilItIsTooSmall) {
    const std::string withRest = std::string(kSpoilerMarker) + "!";
    KeywordEntryText first{nullptr, nullptr, withRest.c_str(), 0};
    // 32 characters and "!" make 33, so the next text, "Short.!" with 7, fits into the same
    // buffer.
    ASSERT_EQ(SubstituteSpoilerText(true, first, Keyword("A fairly long before-clear text.")), SpoilerResult::kJoined);
    KeywordEntryText second{nullptr, nullptr, withRest.c_str(), 0};
    ASSERT_EQ(SubstituteSpoilerText(true, second, Keyword("Short.")), SpoilerResult::kJoined);
    // Compares the pointers, not the characters; after the second call the first record shows the
    // second text too.
    EXPECT_EQ(second.description, first.description) << "the same buffer";
    EXPECT_STREQ(second.description, "Short.!");
    const std::string longBefore(200, 'x');
    KeywordEntryText third{nullptr, nullptr, withRest.c_str(), 0};
    // 201 characters no longer fit, so the buffer has to grow and the earlier two descriptions
    // must not be read after this.
    ASSERT_TRUE(ApplySpoilerText(true, third, Keyword(longBefore.c_str())));
    EXPECT_EQ(std::string(third.description), longBefore + "!");
    ReleaseSpoilerBuffer();
}

TEST(SpoilerTextTest, NoKeywordTextWithoutCompleteKeywordData) {
    vela::mt::KeywordDataBuilder::DestroyInstance();
    KeywordEntryText record;
    EXPECT_FALSE(FetchKeywordText(record, 0));
    EXPECT_EQ(record.description, nullptr);
    // Drops any builder the fetch may have created, so that later tests start without one.
    vela::mt::KeywordDataBuilder::DestroyInstance();
}

}  // namespace
