// The back log's view over hand-made streams: where it opens, the blocks it skips, line and entry scrolling, and
// the map dialogue's recent lines walked the same way.
#include "data/scenario/data_setup_by_lua.h"
#include "dialogue/backlog/back_log_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/ev_src_record.h"

namespace {

EvSrcRecord Msg(const char* text, int32_t type = 0) {
    EvSrcRecord record = MakeEvSrcRecord(type);
    record.text = text;
    return record;
}
EvSrcRecord Op(int32_t type, int64_t p2 = 0, int64_t p3 = 0) { return MakeEvSrcRecord(type, p2, p3); }

class BackLogDataTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&GetGameProgress(), 0, sizeof(GameProgress)); }
    void TearDown() override {
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        vela::mt::DestroyRecentLines();
    }

    // Opens the view over the whole stream up to record `newest`.
    bool Open(int newest) { return data.Setup(&stream[static_cast<std::size_t>(newest)], stream.data()); }
    int IndexOf(const EvSrcRecord* r) const { return r == nullptr ? -1 : static_cast<int>(r - stream.data()); }
    // Top record index and line offset, e.g. "3+1".
    std::string Pos() const { return std::to_string(IndexOf(data.Top())) + "+" + std::to_string(data.TopLineOffset()); }

    std::vector<EvSrcRecord> stream;
    ns_Mt::CBackLogData data;
};

TEST_F(BackLogDataTest, MessageRecordsAndLineCounts) {
    EvSrcRecord empty = Msg("");
    EvSrcRecord noText = MakeEvSrcRecord(kEvSrcLine + 3);
    EvSrcRecord type14 = Msg("a\nb\n", 14);
    EvSrcRecord type15 = Msg("a", 15);
    EXPECT_FALSE(ns_Mt::IsBackLogMessage(&empty));
    EXPECT_FALSE(ns_Mt::IsBackLogMessage(&noText));
    EXPECT_FALSE(ns_Mt::IsBackLogMessage(&type15));
    EXPECT_FALSE(ns_Mt::IsBackLogMessage(nullptr));
    EXPECT_TRUE(ns_Mt::IsBackLogMessage(&type14));
    EXPECT_EQ(ns_Mt::BackLogLineCount(&type14), 3) << "a trailing line feed still counts";
}

TEST_F(BackLogDataTest, TheOnlyMessageOpensAtTheTopAndCannotScrollUp) {
    stream = {Op(20), Op(21), Msg("only\nline"), Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(2));
    EXPECT_EQ(IndexOf(data.Earliest()), 2);
    EXPECT_EQ(Pos(), "2+0");
    EXPECT_FALSE(data.EntryUp());
    EXPECT_FALSE(data.LineUp());
    EXPECT_EQ(data.PreviousMessage(data.Top()), nullptr);
}

TEST_F(BackLogDataTest, OpeningRefusals) {
    stream = {Msg("a"), Op(20), Msg(""), Op(kEvSrcEnd)};
    EXPECT_FALSE(data.Setup(nullptr, stream.data()));
    EXPECT_FALSE(data.Setup(&stream[0], nullptr));
    EXPECT_FALSE(data.Setup(&stream[0], &stream[1])) << "newest before oldest";
    EXPECT_FALSE(Open(1)) << "no message";
    EXPECT_FALSE(Open(2)) << "empty text";
    EXPECT_FALSE(data.IsValid());
    EXPECT_FALSE(data.LineDown());
    ASSERT_TRUE(Open(0));
    EXPECT_TRUE(data.IsValid());
}

TEST_F(BackLogDataTest, OpensWithTheNewestLinesFillingThePage) {
    // Twelve lines a page: 5 + 5 fill ten, so two lines of the first record show and three stay above.
    stream = {Msg("1\n2\n3\n4\n5"), Msg("1\n2\n3\n4\n5"), Msg("1\n2\n3\n4\n5"), Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(2));
    EXPECT_EQ(Pos(), "0+3");
    // Everything fits: the earliest record at its first line.
    stream = {Op(20), Msg("a\nb"), Msg("c\nd"), Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(2));
    EXPECT_EQ(Pos(), "1+0");
    // Exactly twelve lines: the first record is at the top, nothing above.
    stream = {Msg("1\n2\n3\n4\n5\n6"), Msg("1\n2\n3\n4\n5\n6"), Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(Pos(), "0+0");
}

TEST_F(BackLogDataTest, BlocksNotTakenAreInvisibleBothWays) {
    struct Case {
        const char* what;
        std::vector<EvSrcRecord> block;  // opener, hidden message, closer
        bool taken;
    };
    // Flag 7 clear, protagonist 0 (the second) chosen.
    const std::vector<Case> cases = {
        {"case for a set flag while clear", {Op(kEvSrcCase, 7, 1), Msg("hidden"), Op(kEvSrcEndCase, 7, 1)}, false},
        {"case for a clear flag", {Op(kEvSrcCase, 7, 0), Msg("hidden"), Op(kEvSrcEndCase, 7, 0)}, true},
        {"first protagonist's block",
         {Op(kEvSrcProtagonistBlock, 1), Msg("hidden"), Op(kEvSrcEndProtagonistBlock, 1)}, false},
        {"second protagonist's block",
         {Op(kEvSrcProtagonistBlock, 0), Msg("hidden"), Op(kEvSrcEndProtagonistBlock, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stream = {Msg("before")};
        stream.insert(stream.end(), c.block.begin(), c.block.end());
        stream.push_back(Msg("after"));
        stream.push_back(Op(kEvSrcEnd));
        ASSERT_TRUE(Open(4));
        const int expected = c.taken ? 2 : 0;
        EXPECT_EQ(IndexOf(data.PreviousMessage(&stream[4])), expected);
        EXPECT_EQ(IndexOf(data.NextMessage(&stream[0])), c.taken ? 2 : 4);
    }
}

TEST_F(BackLogDataTest, ACaseBlockFollowsItsFlag) {
    // Nested blocks of another flag inside do not end the search for the closer.
    stream = {Msg("a"),    Op(kEvSrcCase, 3, 1), Op(kEvSrcCase, 4, 0), Msg("b"), Op(kEvSrcEndCase, 4, 0),
              Msg("c"),    Op(kEvSrcEndCase, 3, 1), Msg("d"),          Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(7));
    EXPECT_EQ(IndexOf(data.NextMessage(&stream[0])), 7);
    EXPECT_EQ(IndexOf(data.PreviousMessage(&stream[7])), 0);
    GameFlagSet(3);
    EXPECT_EQ(IndexOf(data.NextMessage(&stream[0])), 3);
    EXPECT_EQ(IndexOf(data.PreviousMessage(&stream[7])), 5);
}

TEST_F(BackLogDataTest, LineScrolling) {
    stream = {Msg("p1\np2\np3"), Op(20), Msg("n1\nn2"), Op(kEvSrcEnd)};
    ASSERT_TRUE(Open(2));
    ASSERT_EQ(Pos(), "0+0");
    // Down through the lines of the first record, then to the newest.
    EXPECT_TRUE(data.LineDown());
    EXPECT_TRUE(data.LineDown());
    EXPECT_EQ(Pos(), "0+2");
    EXPECT_TRUE(data.LineDown());
    EXPECT_EQ(Pos(), "2+0");
    EXPECT_TRUE(data.LineDown());
    EXPECT_EQ(Pos(), "2+1");
    EXPECT_FALSE(data.LineDown()) << "the last line of the newest record";
    EXPECT_EQ(Pos(), "2+1");
    EXPECT_TRUE(data.LineUp());
    EXPECT_EQ(Pos(), "2+0");
    EXPECT_TRUE(data.LineUp()) << "from offset 0: the previous record's last line";
    EXPECT_EQ(Pos(), "0+2");
}

TEST_F(BackLogDataTest, EntryScrollingNeverPassesTheOpeningPosition) {
    std::vector<EvSrcRecord> records;
    for (int i = 0; i < 8; ++i) records.push_back(Msg("a\nb\nc"));
    records.push_back(Op(kEvSrcEnd));
    stream = records;
    ASSERT_TRUE(Open(7));
    // 3 + 3 + 3 + 3 lines fill the page exactly: record 4 at its first line.
    ASSERT_EQ(Pos(), "4+0");
    EXPECT_FALSE(data.EntryDown()) << "already at the opening position";
    EXPECT_TRUE(data.LineDown());
    EXPECT_TRUE(data.EntryDown()) << "below the opening position: back to it";
    EXPECT_EQ(Pos(), "4+0");
    EXPECT_TRUE(data.EntryUp());
    EXPECT_TRUE(data.EntryUp());
    EXPECT_EQ(Pos(), "2+0");
    EXPECT_TRUE(data.EntryDown());
    EXPECT_EQ(Pos(), "3+0");
    EXPECT_TRUE(data.EntryDown());
    EXPECT_EQ(Pos(), "4+0");
    EXPECT_FALSE(data.EntryDown());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(data.EntryUp());
    EXPECT_FALSE(data.EntryUp()) << "the earliest record";
    EXPECT_TRUE(data.LineDown());
    EXPECT_TRUE(data.EntryUp()) << "back to the first line of the earliest record";
    EXPECT_EQ(Pos(), "0+0");
    data.Clear();
    EXPECT_FALSE(data.EntryUp());
    EXPECT_EQ(data.Top(), nullptr);
}

TEST_F(BackLogDataTest, RecentLinesKeepTheNewestTwentyAndWalkLikeAStream) {
    vela::mt::ResetRecentLines();
    vela::mt::BackLogDataAtDlgEv& store = vela::mt::GetRecentLines();
    EXPECT_EQ(store.LastIndex(), -1);
    EXPECT_EQ(vela::mt::FirstRecentLine(), nullptr);
    std::vector<std::string> texts;
    std::vector<EvSrcRecord> lines;
    for (int i = 0; i < 21; ++i) texts.push_back("line " + std::to_string(i));
    for (const std::string& t : texts) lines.push_back(Msg(t.c_str(), 1));
    lines[20].value4.text = "PERSON_A";
    lines[20].textValues = 4u;
    EXPECT_FALSE(store.Append(Msg(""))) << "a line without text";
    for (const EvSrcRecord& line : lines) ASSERT_TRUE(store.Append(line));
    ASSERT_EQ(store.LastIndex(), 19);
    EXPECT_STREQ(vela::mt::FirstRecentLine()->text, "line 1");
    EXPECT_STREQ(store.Record(19)->text, "line 20");
    EXPECT_STREQ(store.EntryAt(19).personCode, "PERSON_A");
    EXPECT_EQ(store.Record(0)->table, &lines[1]) << "each copy points at its source line";
    EXPECT_EQ(store.Record(19)->table, &lines[20]);
    EXPECT_NE(store.Record(0)->text, lines[1].text) << "the text is the entry's own copy";

    ASSERT_TRUE(data.Setup(store.Record(store.LastIndex()), store.Record(0)));
    EXPECT_EQ(data.Earliest(), store.Record(0));
    EXPECT_EQ(data.Top(), store.Record(8)) << "twelve one-line entries fill the page";
    EXPECT_EQ(data.NextMessage(store.Record(19)), nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(data.LineUp());
    EXPECT_FALSE(data.LineUp());
    EXPECT_EQ(data.Top(), store.Record(0));

    vela::mt::ResetRecentLines();
    EXPECT_EQ(store.LastIndex(), -1);
    EXPECT_EQ(store.Record(0), nullptr);
}

// The scene that gave a line is released long before the store forgets it: the person code is the entry's own copy,
// kept through the shifts of a full store, and the copy's person value reads it.
TEST_F(BackLogDataTest, ARecentLineKeepsItsPersonCodeAfterItsSceneIsGone) {
    vela::mt::ResetRecentLines();
    vela::mt::BackLogDataAtDlgEv& store = vela::mt::GetRecentLines();
    {
        std::string scenePerson = "PERSON_B";
        EvSrcRecord line = Msg("spoken", 1);
        line.value4.text = scenePerson.c_str();
        line.textValues = 4u;
        ASSERT_TRUE(store.Append(line));
        scenePerson.assign(scenePerson.size(), '#');  // the scene's data overwritten, as a freed scene's would be
    }
    EXPECT_STREQ(store.EntryAt(0).personCode, "PERSON_B");
    EXPECT_STREQ(vela::mt::CommandValueText(*store.Record(0), 4), "PERSON_B");
    // A full store drops its oldest line: the named line moves down a place and keeps its code in its new entry.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(store.Append(Msg("later", 1)));
    ASSERT_TRUE(store.Append(Msg("newest", 1)));
    EXPECT_STRNE(store.Record(0)->text, "spoken");
    vela::mt::ResetRecentLines();
    ASSERT_TRUE(store.Append(Msg("first", 1)));
    EvSrcRecord named = Msg("named", 1);
    named.value4.text = "PERSON_C";
    named.textValues = 4u;
    ASSERT_TRUE(store.Append(named));
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(store.Append(Msg("after", 1)));
    ASSERT_STREQ(store.Record(0)->text, "named");
    EXPECT_STREQ(store.EntryAt(0).personCode, "PERSON_C");
    EXPECT_EQ(store.EntryAt(0).personCode, store.EntryAt(0).personText.data()) << "its own entry's buffer";
    EXPECT_EQ(store.EntryAt(1).personCode, nullptr);
}

TEST_F(BackLogDataTest, ARecentLineIsCutOnACharacterBoundary) {
    // 1207 ASCII bytes and a two-byte character: the character does not fit in 1208 and is left out.
    std::string text(1207, 'x');
    text += "\xC3\xA9tail";
    vela::mt::ResetRecentLines();
    vela::mt::BackLogDataAtDlgEv& store = vela::mt::GetRecentLines();
    ASSERT_TRUE(store.Append(Msg(text.c_str())));
    EXPECT_EQ(std::strlen(store.Record(0)->text), 1207u);
    const std::string fits(1208, 'y');
    ASSERT_TRUE(store.Append(Msg((fits + "z").c_str())));
    EXPECT_EQ(std::string(store.Record(1)->text), fits);
}

}  // namespace
