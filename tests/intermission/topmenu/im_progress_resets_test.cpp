// The intermission's progress resets clear their own flags and no others, the new game's TAC damage total, the
// departure's first byte of each pilot record (not the part stock's owned counts); the sound wrappers' failures go to
// the debug trace.
#include "rules/providers/im_flags.h"
#include "intermission/seams/im_game_state.h"
#include "intermission/seams/tac_state.h"
#include "data/providers/im_resources.h"

#include "app/boot/debug_trace.h"
#include "data/records/pilot_data.h"
#include "data/resources/resource_tables.h"
#include "rules/parts/parts_stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each reset is checked by filling global state first, running the reset and reading what
// survived, so clearing too much fails as surely as clearing too little. The flags, pilot records
// and part stock outlive a test, so the tests put back what they changed. The sound test instead
// hooks the debug trace and collects its lines in a vector.
TEST(ImProgressResetsTest, EachResetClearsItsOwnFlagsOnly) {
    ClearAllImFlags();
    for (int32_t flag = 195; flag <= 210; ++flag) SetImFlag(flag);
    ResetImNewGameFlags();
    std::string after;
    for (int32_t flag = 195; flag <= 210; ++flag) after += IsImFlagSet(flag) ? '1' : '0';
    // One digit per flag starting at 195, so the zeros at positions 5 to 9 are flags 200 to 204.
    EXPECT_EQ(after, "1111100000111111");  // 200..204 cleared

    ClearImVisitFlags();
    after.clear();
    for (int32_t flag = 195; flag <= 210; ++flag) after += IsImFlagSet(flag) ? '1' : '0';
    EXPECT_EQ(after, "1000000000000001");  // 195 and 210 stay
    ClearAllImFlags();

    ResetImSlotRecords();
    for (int32_t slot : GetImSlotRecords().slots) EXPECT_EQ(slot, -1);
    for (uint8_t byte : GetImSlotRecords().bytes) EXPECT_EQ(byte, 0);
}

TEST(ImProgressResetsTest, ANewGameClearsTheTacDamageTotalAndLeavingClearsThePilotRecordsFirstByteOnly) {
    GetTacState().damageTotal = 12345;
    ResetImNewGameFlags();
    EXPECT_EQ(GetTacState().damageTotal, 0u);

    PilotData* begin = nullptr;
    PilotData* end = nullptr;
    ASSERT_TRUE(GetPilotRecordArray(begin, end));
    ASSERT_EQ(end - begin, 988);
    // Four different bytes show which one is cleared: in little-endian memory the first byte is
    // the low 0x04, so 0x01020304 becomes 0x01020300.
    begin[0].sortScratch = 0x01020304;
    end[-1].sortScratch = 0x7F;
    ResetPartStock();
    AddPartStock(5, 3);
    ClearImVisitFlags();
    EXPECT_EQ(begin[0].sortScratch, 0x01020300) << "only the record's first byte";
    EXPECT_EQ(end[-1].sortScratch, 0);
    EXPECT_EQ(GetPartStockCount(5), 3) << "the parts owned stay";
    begin[0].sortScratch = 0;
    ResetPartStock();
}

std::vector<std::string> g_traced;

TEST(ImSoundTest, AFailedBgmRequestIsTracedAndReturned) {
    g_traced.clear();
    SetDebugTraceObserver([](const char* text) { g_traced.emplace_back(text); });
    constexpr int kNoSuchBgm = 100000;
    const int result = BgmPlay(kNoSuchBgm, 0);
    // The observer goes before the checks, so later traces cannot reach g_traced.
    SetDebugTraceObserver(nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(g_traced, std::vector<std::string>{"BGM play request failed."});
}

}  // namespace
