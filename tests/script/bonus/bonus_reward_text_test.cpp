// The reward text of the bonus scenario selection's messages, over a record table made from a records file and the
// demo set's message texts.
#include "script/bonus/bonus_reward_text.h"
#include "contentkit/bonus_record_writer.h"
#include "app/boot/system_message.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one bonus record through the file writer, loads it into the record table and checks the
// text made from it. The tests follow that text outward: first the reward lines in several
// languages, then the line shown when nothing is given and the cut at a small buffer, and last the
// whole message posted for a list item. The record and the message texts are shared state outside
// the fixture, so SetUp loads both and TearDown takes both away again.
class BonusRewardTextTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
        contentkit::BonusRecordEntry entry;
        entry.id = "300";
        entry.title = "Lost Base";
        entry.description = "About 300";
        entry.clearMoney = 12000;
        entry.clearTacP = 30;
        entry.clearParts[0] = (1u << 3) | (1u << 5);  // kinds 3 and 5
        entry.repeatMoney = 500;
        const std::vector<uint8_t> file = contentkit::BuildBonusRecordFile({&entry, 1});
        file_ = std::make_unique<uint8_t[]>(file.size());
        // The file's bytes move into a member because the vector ends with SetUp, while the tests
        // go on using the table made from them.
        std::memcpy(file_.get(), file.data(), file.size());
        ASSERT_TRUE(SetBonusScenarioRecordsFromFile({file_.get(), file.size()}));
        record_ = FindBonusScenarioRecord("300");
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override {
        ResetBonusScenarioRecords();
        LoadMessageTexts(nullptr);
    }
    // The builder appends to what the buffer already holds, so the buffer must be a terminated
    // string before the call. The size passed is that of the whole buffer, not of the room left
    // after start.
    std::string Text(const BonusRewardAmounts& rewards, int32_t language, const char* start = "") const {
        char buffer[1024];
        std::strcpy(buffer, start);
        BuildBonusRewardText(buffer, sizeof buffer, *record_, rewards, "Play it?", language);
        return buffer;
    }

    std::unique_ptr<uint8_t[]> file_;
    const BonusScenarioRecord* record_ = nullptr;
};

TEST_F(BonusRewardTextTest, ClearRewardsListEveryKindWithTheLanguagesSeparators) {
    const std::string head = "\u300ELost Base\u300F\nClear bonus\n";
    // Part names come from the master data, absent here: each shows the dashes.
    const std::string parts = "\u30FC\u30FC\u30FC\u30FC\uFF0F\u30FC\u30FC\u30FC\u30FC\n";
    // 12000 comes out in full-width digits without grouping, and the two part kinds are joined by
    // one full-width slash. Language 1 puts a bare colon after each label, while 0 and 4 below pad
    // some labels with ideographic spaces first.
    EXPECT_EQ(Text(ClearRewardsOf(*record_), 1, "> "),
              "> " + head + "\u3000Funds\uFF1A\uFF11\uFF12\uFF10\uFF10\uFF10\n\u3000TacP\uFF1A\uFF13\uFF10\n" +
                  "\u3000Parts\uFF1A" + parts + "Play it?");
    EXPECT_EQ(Text(ClearRewardsOf(*record_), 0),
              head + "\u3000Funds\u3000\u3000\u3000\uFF1A\uFF11\uFF12\uFF10\uFF10\uFF10\n" +
                  "\u3000TacP\u3000\uFF1A\uFF13\uFF10\n\u3000Parts\uFF1A" + parts + "Play it?");
    EXPECT_EQ(Text(ClearRewardsOf(*record_), 4),
              head + "\u3000Funds\u3000\u3000\u3000\uFF1A\uFF11\uFF12\uFF10\uFF10\uFF10\n" +
                  "\u3000TacP\u3000\uFF1A\uFF13\uFF10\n\u3000Parts\u3000\uFF1A" + parts + "Play it?");
    // An index outside 0..4 has no separators.
    EXPECT_EQ(Text(ClearRewardsOf(*record_), 7),
              head + "\u3000Funds\uFF11\uFF12\uFF10\uFF10\uFF10\n\u3000TacP\uFF13\uFF10\n\u3000Parts" + parts +
                  "Play it?");
}

TEST_F(BonusRewardTextTest, RepeatRewardsHaveNoPartsAndNothingGivesTheNoBonusLine) {
    const std::string head = "\u300ELost Base\u300F\nClear bonus\n";
    EXPECT_EQ(Text(RepeatRewardsOf(*record_), 2), head + "\u3000Funds\uFF1A\uFF15\uFF10\uFF10\nPlay it?");
    // An amount of zero and a negative one both count as nothing, so neither gets a line of its
    // own.
    EXPECT_EQ(Text({0, -5, {}}, 2), head + "\u3000No bonus\nPlay it?");
    // A small buffer is cut, still terminated.
    char small[8] = {};
    // The size includes the terminator: 8 bytes leave 7 for text, so the closing "tail" never gets
    // in.
    BuildBonusRewardText(small, sizeof small, *record_, RepeatRewardsOf(*record_), "tail", 1);
    EXPECT_EQ(std::strlen(small), 7u);
}

TEST_F(BonusRewardTextTest, EachStateCodePostsItsMessageAndKind) {
    const std::string head = "\u300ELost Base\u300F\nClear bonus\n";
    const std::string clear = head +
                              "\u3000Funds\uFF1A\uFF11\uFF12\uFF10\uFF10\uFF10\n\u3000TacP\uFF1A\uFF13\uFF10\n"
                              "\u3000Parts\uFF1A\u30FC\u30FC\u30FC\u30FC\uFF0F\u30FC\u30FC\u30FC\u30FC\n";
    const std::string repeat = head + "\u3000Funds\uFF1A\uFF15\uFF10\uFF10\n";
    struct Case {
        int32_t code;
        int32_t kind;
        std::string text;
    };
    // Codes 5 and 7 show the clear rewards, 6 and 8 the repeat rewards, each ending in its own
    // question of kind 1. Codes 3 and 4 are plain notices of kind 3. Story 0 appears in code 4
    // because the fixture's record is given no story number.
    const Case cases[] = {
        {3, 3, "This scenario's data could not be read."},
        {4, 3, "Playable after story 0."},
        {5, 1, clear + "Play this scenario?"},
        {6, 1, repeat + "Play it again?"},
        {7, 1, clear + "Take these rewards?"},
        {8, 1, repeat + "Play it again?"},
        {9, 4, "\uFF25\uFF32\uFF32\uFF2F\uFF32\uFF1A\u5B9F\u88C5\u4E0A\u306E\u30DF\u30B9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared before each case, so that a message left by the case before cannot pass for this
        // one's.
        SystemMessageRequest::ResetCurrent();
        BonusListItem item;
        item.record = record_;
        item.stateCode = c.code;
        ShowBonusItemMessage(item, 1);
        EXPECT_EQ(SystemMessageRequest::Current().kind, c.kind);
        EXPECT_EQ(SystemMessageRequest::Current().value, 0);
        EXPECT_EQ(std::string(SystemMessageRequest::Current().text), c.text);
    }
    SystemMessageRequest::ResetCurrent();
}

}  // namespace
