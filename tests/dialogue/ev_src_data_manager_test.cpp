// The event source data manager on hand-made streams: loading, control flow, and the skip with its replay list.
#include "dialogue/source/ev_src_data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "app/progress/game_progress.h"
#include "dialogue/ev_src_record.h"
#include "contentkit/demo_master_data.h"
#include "data/master/id_cache.h"
#include "data/services/seen_units.h"
#include "encyclopedia/entries/seen_bits.h"
#include "support/world_fixture.h"

namespace {

// Arguments left out become 0, so a bare R(type) is a record with number arguments 0, and p2 is
// what EvSrcParam(record, 2) reads back.
EvSrcRecord R(int32_t type, int64_t p2 = 0, int64_t p3 = 0, int64_t p4 = 0) { return MakeEvSrcRecord(type, p2, p3, p4); }

// A message line whose person code is a text.
EvSrcRecord Line(int32_t type, const char* code) {
    EvSrcRecord record = R(type);
    // The person code goes into the fourth value in place of a number, and the mask below is set
    // together with it.
    record.value4.text = code;
    record.textValues = 4u;
    return record;
}

class RecentLog : public EvSrcSkipHook {
public:
    // Stores the record's address and not a copy, so a test can compare the log with &lines[n] and
    // prove which record was logged, even when two records have the same content.
    void AddToRecentLog(const EvSrcRecord* record) override { logged.push_back(record); }
    std::vector<const EvSrcRecord*> logged;
};

class EvSrcTest : public ::testing::Test {
protected:
    // Clearing on both sides matters because the manager, the game progress and the character bits
    // are shared by the whole process: a test neither inherits a loaded scene nor leaves one
    // behind.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // No scene loaded, a fresh game and no character met yet (a played scene marks its speakers met).
    static void Clear() {
        CEvSrcDataManager::DestroyInstance();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        const std::span<uint8_t> met = seen_bits::CharacterBits();
        std::fill(met.begin(), met.end(), uint8_t{0});
    }
    static CEvSrcDataManager& M() { return *CEvSrcDataManager::Instance(); }
    // Loads the stream as map dialogue 7.
    static bool LoadStream(const std::vector<EvSrcRecord>& stream) {
        // The table ends with a null stream and is gone once this returns. The records must live
        // on, because Current() and FindForward() hand out addresses inside the vector: pass a
        // named vector, not a temporary.
        const rask::mt::ScriptTableEntry table[] = {{stream.data(), 7}, {nullptr, 0}};
        return M().LoadFromTable(table, 0, 7, false);
    }
    // The types of the replay list, read the way the engine reads it.
    static std::vector<int32_t> ReplayTypes() {
        // Walks the manager's own position from Current() until Next() gives null, so the list is
        // used up by reading it. Call it once for a replay, and before EndReplay(), which returns
        // the position to the scene's stream.
        std::vector<int32_t> types;
        for (const EvSrcRecord* r = M().Current(); r != nullptr; r = M().Next()) types.push_back(EvSrcTypeOf(r));
        return types;
    }
};

TEST_F(EvSrcTest, LoadingFindsTheScriptAndRefusesWhatItMust) {
    const std::vector<EvSrcRecord> only = {R(kEvSrcEnd)};
    const std::vector<EvSrcRecord> other = {R(kEvSrcQuickLine), R(kEvSrcEnd)};
    // Id 3 stands twice with different streams, so the checks below can tell that the first match
    // wins. Id 0 is there to show that it loads as a map dialogue although the same id is refused
    // as a story demo.
    const rask::mt::ScriptTableEntry table[] = {{other.data(), 0}, {only.data(), 3}, {other.data(), 3}, {nullptr, 0}};
    EXPECT_FALSE(M().LoadFromTable(table, -1, 3, false)) << "negative channel";
    EXPECT_FALSE(M().LoadFromTable(table, 0, -1, false));
    EXPECT_FALSE(M().LoadFromTable(table, 0, 0, true)) << "story demos start at 1";
    EXPECT_FALSE(M().LoadFromTable(table, 0, 9, false)) << "no such script";
    EXPECT_FALSE(M().LoadFromTable(nullptr, 0, 3, false));
    EXPECT_FALSE(M().Load(0, 3)) << "nothing published";
    // The first entry with the id; a stream that is only the end record loads and ends at once.
    ASSERT_TRUE(M().LoadFromTable(table, 0, 3, false));
    EXPECT_EQ(M().Current(), only.data());
    EXPECT_EQ(M().PeekNext(), nullptr);
    EXPECT_EQ(M().Next(), nullptr);
    // Next() answered null at the end record without moving, so Current() still gives a valid
    // record and a caller may ask again.
    EXPECT_EQ(M().Current(), only.data()) << "never past the end record";
    ASSERT_TRUE(M().LoadFromTable(table, 0, 0, false));
    EXPECT_EQ(EvSrcTypeOf(M().PeekNext()), kEvSrcEnd);
    EXPECT_EQ(EvSrcTypeOf(M().Next()), kEvSrcEnd);
    // A null record has a type of its own, so the result of PeekNext() or Next() can go straight
    // into EvSrcTypeOf without a null check.
    EXPECT_EQ(EvSrcTypeOf(nullptr), kEvSrcNone);
}

TEST_F(EvSrcTest, SwitchGroupsNestAndCasesFollowTheirFlags) {
    // 0:41 1:43(f10=1) 2:41 3:42 4:44 5:43(f10=0) 6:7 7:44 8:42 9:5 10:126
    const std::vector<EvSrcRecord> stream = {R(kEvSrcOpenGroup),      R(kEvSrcCase, 10, 1),    R(kEvSrcOpenGroup),
                                             R(kEvSrcCloseGroup),     R(kEvSrcEndCase, 10, 1), R(kEvSrcCase, 10, 0),
                                             R(kEvSrcQuickLine + 2),  R(kEvSrcEndCase, 10, 0), R(kEvSrcCloseGroup),
                                             R(kEvSrcQuickLine),      R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(stream));
    ASSERT_TRUE(M().OpenGroup());
    EXPECT_EQ(M().BlockDepth(), 1u);
    M().Next();
    // The position is record 1, which wants flag 10 to be 1 while it is 0. The search steps over
    // the nested group at 2 and 3 and stops at record 5, the case for 0.
    ASSERT_TRUE(M().SelectCase()) << "flag 10 is clear: the sibling case for 0";
    EXPECT_EQ(M().Current(), &stream[5]);
    M().Next();
    M().Next();
    // From the end of the case at record 7 the position goes to record 8, the 42 that belongs to
    // the 41 at record 0. This also takes the group off the stack, which is why a second call
    // fails.
    ASSERT_TRUE(M().EndCase()) << "the inner group's 42 did not end the outer scan";
    EXPECT_EQ(M().Current(), &stream[8]);
    EXPECT_FALSE(M().EndCase()) << "empty stack";

    // The flag is set before the stream is loaded again; loading puts the position back to record
    // 0, so one Next() reaches the case at record 1.
    GameFlagSet(10);
    ASSERT_TRUE(LoadStream(stream));
    M().Next();
    EXPECT_TRUE(M().SelectCase());
    EXPECT_EQ(M().Current(), &stream[1]) << "its own flag value: stays";

    // A value that no case of the group has ends the scene.
    const std::vector<EvSrcRecord> unmatched = {R(kEvSrcCase, 11, 1), R(kEvSrcEndCase, 11, 1), R(kEvSrcCloseGroup),
                                                R(kEvSrcEnd)};
    // Flag 11 is clear and the single case wants 1. SelectCase reports the failure and leaves the
    // position on the case record.
    ASSERT_TRUE(LoadStream(unmatched));
    EXPECT_FALSE(M().SelectCase());
    EXPECT_EQ(M().Current(), &unmatched[0]);
}

TEST_F(EvSrcTest, TheThirtySecondPushIsRefused) {
    // Forty open groups are more than the stack takes, so the refusal below comes from the depth
    // limit and not from a stream that ran out.
    std::vector<EvSrcRecord> stream(40, R(kEvSrcOpenGroup));
    stream.push_back(R(kEvSrcEnd));
    ASSERT_TRUE(LoadStream(stream));
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(M().OpenGroup()) << i;
    EXPECT_FALSE(M().OpenGroup());
    // The refused push is not counted: the depth stays at 31, and EndCase can still take off the
    // last group that was accepted.
    EXPECT_EQ(M().BlockDepth(), 31u);
    EXPECT_TRUE(M().EndCase());
    EXPECT_EQ(EvSrcTypeOf(M().Current()), kEvSrcEnd) << "an unclosed group ends on the end record";
}

TEST_F(EvSrcTest, ProtagonistBlocksAndFindForward) {
    GetGameProgress().protagonistVariant = 1;  // the first protagonist
    // 0:45(0) 1:5 2:46 3:43(f3=1) 4:6 5:44 6:45(1) 7:9 8:46 9:126
    const std::vector<EvSrcRecord> stream = {R(kEvSrcProtagonistBlock, 0), R(kEvSrcQuickLine),
                                             R(kEvSrcEndProtagonistBlock),  R(kEvSrcCase, 3, 1),
                                             R(kEvSrcQuickLine + 1),        R(kEvSrcEndCase, 3, 1),
                                             R(kEvSrcProtagonistBlock, 1), R(kEvSrcQuickLine + 4),
                                             R(kEvSrcEndProtagonistBlock),  R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(stream));
    // With variant 1 the block with argument 0 is not taken and the one with argument 1 is. The
    // failed test moves the position from record 0 to the 46 at record 2, past the line inside.
    EXPECT_FALSE(M().TestProtagonist());
    EXPECT_EQ(M().Current(), &stream[2]) << "on at the block's end";
    ASSERT_TRUE(LoadStream(stream));
    // FindForward looks ahead by the same block and flag rules as playing does: type 5 lies in the
    // other protagonist's block and type 6 in the case for flag 3, so both searches give null
    // while that flag is clear.
    EXPECT_EQ(M().FindForward(9), &stream[7]) << "the other block and the clear flag's case passed over";
    EXPECT_EQ(M().FindForward(5), nullptr);
    EXPECT_EQ(M().FindForward(6), nullptr);
    GameFlagSet(3);
    EXPECT_EQ(M().FindForward(6), &stream[4]) << "the set flag's case is entered";
    // Six steps from record 0 reach the block at record 6, which holds only because the searches
    // above left the position where it was.
    for (int i = 0; i < 6; ++i) M().Next();
    EXPECT_TRUE(M().TestProtagonist());
}

TEST_F(EvSrcTest, SkipKeepsTheLatestSettingsForTheReplay) {
    // Two lines, then a choice (type 10) stops the skip.
    const std::vector<EvSrcRecord> lines = {R(kEvSrcLine), R(kEvSrcLine), R(kEvSrcBackground), R(kEvSrcChoice),
                                            R(kEvSrcEnd)};
    RecentLog log;
    ASSERT_TRUE(LoadStream(lines));
    // The skip runs to the choice and then puts the manager on a replay list, which holds the last
    // record seen for a setting plus default records. The hook gets both lines and the choice, but
    // not the background.
    ASSERT_TRUE(M().SkipToStop(&log, 3));
    EXPECT_EQ(log.logged, (std::vector<const EvSrcRecord*>{&lines[0], &lines[1], &lines[3]}));
    ASSERT_TRUE(M().IsReplaying());
    // Slots 0 (124), 1 (20), 9 (16), 13 (84), 17 (the later line), 28 (122), 31 (36), 32 (123), compacted.
    EXPECT_EQ(M().Slot(4), &lines[1]);
    EXPECT_EQ(EvSrcParam(*M().Slot(1), 2), 101) << "skip kind 3 waits 101 frames";
    EXPECT_EQ(ReplayTypes(), (std::vector<int32_t>{124, 20, 16, 84, 0, 122, 36, 123}));
    M().EndReplay();
    EXPECT_EQ(M().Current(), &lines[3]) << "the stopping record";

    // A part record (type 29, bit 0) after the lines takes their place.
    const std::vector<EvSrcRecord> parts = {R(kEvSrcLine), R(kEvSrcLine), R(kEvSrcHidePersons, 1), R(kEvSrcSkipStop),
                                            R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(parts));
    // The hook may be null; the skip then runs without logging.
    ASSERT_TRUE(M().SkipToStop(nullptr, 1));
    EXPECT_EQ(ReplayTypes(), (std::vector<int32_t>{124, 20, 84, 29, 122, 36, 123}));
    // The skip of kind 3 replayed its type 20 record with 101 frames; after this skip of kind 1
    // the default record reads 4, so the wait follows the kind of the latest skip.
    EXPECT_EQ(EvSrcParam(EvSrcDefaultRecord(20), 2), 4) << "other kinds wait 4 frames";
    EXPECT_EQ(EvSrcParam(EvSrcDefaultRecord(36), 2), 4);

    // Reaching the end replays only the default settings.
    const std::vector<EvSrcRecord> toEnd = {R(kEvSrcLine), R(kEvSrcEndForcedAuto), R(kEvSrcBackground), R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(toEnd));
    ASSERT_TRUE(M().SkipToStop(nullptr, 1));
    // Neither the line (0) nor the background (16) is replayed once the end is reached, and 125
    // stands where the two lists above have 122.
    EXPECT_EQ(ReplayTypes(), (std::vector<int32_t>{124, 20, 84, 77, 125, 36, 123}));
    M().EndReplay();
    EXPECT_EQ(M().Current(), &toEnd[3]);
}

TEST_F(EvSrcTest, SkipMarksMetPersonsExceptRightAfterType82) {
    testsupport::World world;
    // The id cache outlives a test unless it is destroyed, so it is dropped here and again at the
    // end, while the world still exists.
    nox1::mt::CacheIdInfo::DestroyInstance();
    char code[] = "PL_FIXED";
    const std::vector<EvSrcRecord> after82 = {R(kEvSrcUnmarkedNext), Line(kEvSrcLine, code), R(kEvSrcChoice),
                                              R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(after82));
    M().Next();  // the skip starts right after the 82
    // The skip begins on the line itself, so the line stays unmarked only if the manager also
    // looks at the record before its starting point.
    ASSERT_TRUE(M().SkipToStop(nullptr, 1));
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    ASSERT_TRUE(LoadStream(after82));
    ASSERT_TRUE(M().SkipToStop(nullptr, 1)) << "from the 82 itself: the line is still the one after it";
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    // The quick line now stands between the 82 and the named line. The exception covers just the
    // record that follows the 82, so this person is marked as met.
    const std::vector<EvSrcRecord> plain = {R(kEvSrcUnmarkedNext), R(kEvSrcQuickLine), Line(kEvSrcLine, code),
                                            R(kEvSrcChoice), R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(plain));
    ASSERT_TRUE(M().SkipToStop(nullptr, 1));
    EXPECT_TRUE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    nox1::mt::CacheIdInfo::DestroyInstance();
}

TEST_F(EvSrcTest, FlagNumbersOutsideTheScriptSetAreRefused) {
    // Flag records take effect while they are skipped, so flag 5 is set without a replay. The
    // numbers 1200 and -3 are passed over and do not stop the skip, which still reaches the
    // choice.
    const std::vector<EvSrcRecord> stream = {R(kEvSrcSetFlag, 5), R(kEvSrcSetFlag, 1200), R(kEvSrcSetFlag, -3),
                                             R(kEvSrcChoice), R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(stream));
    ASSERT_TRUE(M().SkipToStop(nullptr, 1));
    EXPECT_EQ(GameFlagGet(5), 1);
    EXPECT_EQ(GameFlagGet(1200), 0) << "beyond flag 1158";
    // Sets the flag directly, past the script's limit, so it really holds 1. Had SelectCase read
    // it, the case for 1 would match; it reads 0, finds no case for 0 and fails.
    GameFlagSet(1200);
    const std::vector<EvSrcRecord> read = {R(kEvSrcCase, 1200, 1), R(kEvSrcEndCase, 1200, 1), R(kEvSrcEnd)};
    ASSERT_TRUE(LoadStream(read));
    EXPECT_FALSE(M().SelectCase()) << "flag 1200 reads 0 for a script";
}

}  // namespace
