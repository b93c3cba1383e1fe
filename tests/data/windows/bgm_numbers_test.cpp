// BGM numbers of units and slots, with the random choices drawn from a seeded generator.
#include "data/windows/bgm_numbers.h"
#include "music/bgm_table_standin.h"
#include "platform/os/random.h"
#include "sort_world.h"

#include <gtest/gtest.h>

namespace {

class BgmNumbersTest : public testing::Test {
protected:
    void SetUp() override {
        standin::ResetBgmTable();
        plat::os::GameRandom().Seed(1);  // first draw 41
    }
    void TearDown() override {
        standin::ResetBgmTable();
        plat::os::GameRandom().Seed(1);
    }
};

TEST_F(BgmNumbersTest, SourcesAndFixedNumbers) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.robotDefinition.bgmNumber = 17;
    const int32_t settings = 44;
    standin::SetBgmAssignmentSlot(0, -1);
    standin::SetBgmAssignmentSlot(1, 131);
    standin::SetBgmAssignmentSlot(895, 9);
    const struct {
        int32_t source;
        const vela::mt::Coordinator* unit;
        const void* settings;
        int32_t expected;
    } cases[] = {
        {0, &u.unit, nullptr, 17}, {0, nullptr, nullptr, 0},  {1, nullptr, nullptr, 131}, {2, nullptr, nullptr, 0},
        {3, nullptr, &settings, 44}, {3, nullptr, nullptr, 0}, {4, nullptr, nullptr, 9},   {7, &u.unit, nullptr, 0},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ResolveBgmId(test.source, test.unit, false, test.settings, 3), test.expected) << test.source;
    }
    EXPECT_EQ(GetRobotBgmId(nullptr), -1);
    EXPECT_EQ(GetRobotBgmId(u.unit.robot), 17);
}

TEST_F(BgmNumbersTest, RandomChoices) {
    standin::SetBgmAssignmentSlot(1, 131);
    standin::SetBgmAssignmentSlot(0, 135);
    EXPECT_EQ(ResolveBgmId(1, nullptr, true, nullptr, 0), 121) << "nothing selectable";
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 121);

    standin::BgmTableRow(10).group = 3;
    standin::BgmTableRow(20).group = 1;
    standin::BgmTableRow(30).group = 3;
    standin::SetSelectableBgm({10, 20, 30});
    EXPECT_EQ(ResolveBgmId(1, nullptr, true, nullptr, 0), 30);  // 41 mod 3
    plat::os::GameRandom().Seed(1);
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 30);  // group 3 holds 10 and 30: 41 mod 2
    standin::SetBgmAssignmentSlot(0, 140);
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 121) << "group 8 is empty";
    standin::SetBgmAssignmentSlot(0, 50);
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 50) << "a row number is kept";
}

TEST_F(BgmNumbersTest, KeysAndTheSelectableList) {
    standin::BgmTableRow(5).id = 700;
    standin::BgmTableRow(8).id = 700;
    EXPECT_EQ(FindBgmEntryByKey(700), GetBgmRow(5));
    EXPECT_EQ(FindBgmEntryByKey(701), GetBgmRow(130));

    standin::SetSelectableBgm({4, 9, 2});
    const BgmRow* rows[3] = {GetBgmRow(0), GetBgmRow(0), GetBgmRow(0)};
    int32_t numbers[2] = {-5, -5};
    EXPECT_EQ(ListSelectableBgm(rows, 0, numbers, 0), 0);
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[1], GetBgmRow(0)) << "nothing after the end mark";
    EXPECT_EQ(numbers[0], -5);
    EXPECT_EQ(ListSelectableBgm(rows, 2, numbers, 0), 2);
    EXPECT_EQ(rows[0], GetBgmRow(4));
    EXPECT_EQ(rows[1], GetBgmRow(9));
    EXPECT_EQ(rows[2], nullptr);
    EXPECT_EQ(numbers[1], 9);
}

}  // namespace
