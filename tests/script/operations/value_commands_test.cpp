// The money, chip, game flag and DN point commands run as an event's script against the progress record.
#include <gtest/gtest.h>

#include <string>

#include "app/progress/game_progress.h"
#include "script/commands/value_commands.h"
#include "script/mapview/script_runner.h"

namespace {

class ValueCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override { GetGameProgress() = GameProgress{}; }

    static void NoFrameEnd() {}
    mapviewtest::ScriptRunner script_{NoFrameEnd};
};

TEST_F(ValueCommandsTest, MoneyAddsWithFloorStageCountAndAccumulation) {
    struct Case {
        const char* call;
        int32_t money, stageGain, carry;  // before
        int32_t expectedMoney, expectedStageGain, expectedCarry;
    };
    const Case cases[] = {
        {"SC_MONEY_ADD(-500)", 300, 300, 300, 0, 0, 0},
        {"SC_MONEY_ADD(1000, 0)", 200, 50, 200, 1200, 50, 1200},
        {"SC_MONEY_ADD(1000, 1)", 200, 50, 200, 1200, 1050, 1200},
        // Accumulate 0 leaves the accumulated counter where it is (it never falls below the money).
        {"SC_MONEY_ADD(200, 1, 0)", 100, 0, 5000, 300, 200, 5000},
        {"SC_MONEY_ADD(200, 1, 1)", 100, 0, 5000, 300, 200, 5200},
        // Accumulate is only read after a stage count: nil there keeps the default.
        {"SC_MONEY_ADD(200, nil, 0)", 100, 0, 5000, 300, 200, 5200},
        {"SC_MONEY_ADD(999999999)", 5, 0, 5, 999999999, 999999999, 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        GameProgress& progress = GetGameProgress();
        progress.money = c.money;
        progress.stageMoneyGain = c.stageGain;
        progress.carryMoney = c.carry;
        script_.Run(std::string(c.call) + " m = SC_MONEY_GET()");
        EXPECT_EQ(progress.money, c.expectedMoney);
        EXPECT_EQ(progress.stageMoneyGain, c.expectedStageGain);
        EXPECT_EQ(progress.carryMoney, c.expectedCarry);
        EXPECT_EQ(script_.Global("m"), c.expectedMoney);
    }
}

TEST_F(ValueCommandsTest, ChipsAddToEveryCounterAndStageCountZeroLeavesTheStageCounter) {
    GameProgress& progress = GetGameProgress();
    progress.chips = 100;
    progress.carryChips = 100;
    progress.stageChipGain = 40;
    script_.Run("SC_ZCHIP_ADD(-150, 0)");
    EXPECT_EQ(progress.chips, 0);
    EXPECT_EQ(progress.carryChips, 0);
    EXPECT_EQ(progress.stageChipGain, 40);
    script_.Run("SC_ZCHIP_ADD(99999999) SC_ZCHIP_ADD(5)");
    EXPECT_EQ(progress.chips, 99999999);
    EXPECT_EQ(progress.carryChips, 99999999);
    EXPECT_EQ(progress.stageChipGain, 99999999);
}

TEST_F(ValueCommandsTest, GameFlagsOutsideTheScriptRangeAreRefused) {
    script_.Run("SC_GFLAG_SET(1158) SC_GFLAG_SET(1159) SC_GFLAG_SET(-1) SC_GFLAG_SET(7, 1) SC_GFLAG_SET(8)");
    EXPECT_EQ(GameFlagGet(1158), 1);
    EXPECT_EQ(GameFlagGet(1159), 0);  // a flag of the record, but not one scripts may name
    EXPECT_EQ(GameFlagGet(7), 1);
    GameFlagSet(1160);
    script_.Run("a = SC_GFLAG_GET(1158) b = SC_GFLAG_GET(1160) c = SC_GFLAG_GET(-5) SC_GFLAG_SET(7, 2) "
                "SC_GFLAG_SET(8, 0) d = SC_GFLAG_GET(7) e = SC_GFLAG_GET(8)");
    EXPECT_EQ(script_.Global("a"), 1);
    EXPECT_EQ(script_.Global("b"), 0);
    EXPECT_EQ(script_.Global("c"), 0);
    EXPECT_EQ(script_.Global("d"), 0);  // any value but 1 clears
    EXPECT_EQ(script_.Global("e"), 0);
    EXPECT_EQ(GetGameFlagChecked(1160), 0);
    EXPECT_EQ(GameFlagGet(1160), 1);
}

TEST_F(ValueCommandsTest, DnPointGetReadsTheCounter) {
    GetGameProgress().pointCounter = 12;
    script_.Run("n = SC_DN_POINT_GET()");
    EXPECT_EQ(script_.Global("n"), 12);
}

}  // namespace
