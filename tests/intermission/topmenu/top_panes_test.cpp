// The figures of the top scene's header: the money cap, the playthrough badge and item 15's label.
#include "intermission/topmenu/top_panes.h"

#include <gtest/gtest.h>

namespace {

TEST(TopPanesTest, TheHeaderFiguresFollowTheFinalStageAndTheBackgroundMode) {
    struct Money {
        int32_t money, total;
        bool final;
        int32_t shown;
    };
    const Money money[] = {
        {99999999, 5, false, 99999999},  {100000000, 5, false, 99999999},
        {123, 100000000, true, 100000000},  // the total in full
        {0, 7, false, 0},
    };
    for (const Money& m : money) EXPECT_EQ(ImTopMoneyShown(m.money, m.total, m.final), m.shown);

    // First playthrough: 1 outside the final stage (no badge), 0 in it.
    EXPECT_EQ(ImTopPlaythroughBadge(0, 0), 1);
    EXPECT_EQ(ImTopPlaythroughBadge(0, 5), 0);
    EXPECT_EQ(ImTopPlaythroughBadge(1, 0), 2);
    EXPECT_EQ(ImTopPlaythroughBadge(1, 5), 1);

    EXPECT_EQ(ImTopItem15Label(0), 31);
    EXPECT_EQ(ImTopItem15Label(1), 32);
    EXPECT_EQ(ImTopItem15Label(2), 33);
}

}  // namespace
