// The intermission's progress resets clear their own flags and no others.
#include "intermission/scenekit/im_flags.h"
#include "intermission/seams/im_game_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ImProgressResetsTest, EachResetClearsItsOwnFlagsOnly) {
    ClearAllImFlags();
    for (int32_t flag = 195; flag <= 210; ++flag) SetImFlag(flag);
    ResetImNewGameFlags();
    std::string after;
    for (int32_t flag = 195; flag <= 210; ++flag) after += IsImFlagSet(flag) ? '1' : '0';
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

}  // namespace
