// The game-progress values as windows print them: caps, the DN point status and the two bytes windows write.
#include "app/progress/game_progress.h"
#include "data/windows/progress_values.h"

#include <gtest/gtest.h>

namespace {

// Checks the values windows read from the shared progress record, with the raw values set directly
// or through the setters and money functions. GetGameProgress hands out a reference to the record,
// so the fixture copies it before each test and assigns it back afterwards, and a test may change
// any field.
class ProgressDisplayTest : public testing::Test {
protected:
    void SetUp() override { saved_ = GetGameProgress(); }
    void TearDown() override { GetGameProgress() = saved_; }

private:
    GameProgress saved_{};
};

TEST_F(ProgressDisplayTest, MoneyTotalCounterFourAndDnPoints) {
    GameProgress& g = GetGameProgress();
    // The earned total stops at 99,999,999 and the point count at 99, so 100 and 255 both show 99.
    // Counter 4 passes through uncapped, even when negative. A status of 2 beside a count of 100
    // shows 0, while 3 beside 12 stays 3.
    const struct {
        int32_t total, counter4;
        uint8_t dnCount, dnStatus;
        int32_t shownTotal, shownDnCount, shownDnStatus;
    } cases[] = {
        {99999999, 7, 99, 1, 99999999, 99, 1},
        {123456789, 123456789, 100, 2, 99999999, 99, 0},
        {0, -3, 255, 0, 0, 99, 0},
        {0, 0, 12, 3, 0, 12, 3},
    };
    for (const auto& test : cases) {
        g.stageMoneyGain = test.total;
        g.dataModelValue = test.counter4;
        g.pointCounter = test.dnCount;
        g.pointCounterByte = test.dnStatus;
        EXPECT_EQ(GetMoneyEarnedCapped(), test.shownTotal) << test.total;
        EXPECT_EQ(GetProgressCounter4(), test.counter4);
        EXPECT_EQ(GetDnPointCountCapped(), test.shownDnCount) << int(test.dnCount);
        EXPECT_EQ(GetDnPointStatus(), test.shownDnStatus) << int(test.dnStatus);
    }
}

TEST_F(ProgressDisplayTest, TheEarnedTotalFollowsEveryAddition) {
    GameProgress& g = GetGameProgress();
    g.money = g.stageMoneyGain = g.carryMoney = 0;
    AddMoney(1000, 0);
    SubtractMoney(400);
    AddMoney(250, 1);
    // The money is 1000 - 400 + 250 = 850. Spending does not lower the earned total, which is 1000
    // + 250 = 1250.
    EXPECT_EQ(GetMoneyCapped(), 850);
    EXPECT_EQ(GetMoneyEarnedCapped(), 1250);
}

TEST_F(ProgressDisplayTest, CursorMemoryAndBattleSceneBytesAreKeptInTheRecord) {
    SetCursorMemoryOption(1);
    SetGameStateFlagByteB(1);
    EXPECT_TRUE(IsCursorMemoryEnabled());
    EXPECT_EQ(GetGameStateFlagByteB(), 1);
    // Both live in the progress record, so a save image carries them and a copy of the record restores them.
    const GameProgress image = GetGameProgress();
    SetCursorMemoryOption(0);
    SetGameStateFlagByteB(0);
    EXPECT_FALSE(IsCursorMemoryEnabled());
    EXPECT_EQ(GetGameStateFlagByteB(), 0);
    GetGameProgress() = image;
    EXPECT_TRUE(IsCursorMemoryEnabled());
    EXPECT_EQ(GetGameStateFlagByteB(), 1);
    EXPECT_EQ(GetProgressBlockByte(), 0);
}

}  // namespace
