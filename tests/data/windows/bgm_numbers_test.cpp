// BGM numbers of units and slots, with the random choices drawn from a seeded generator.
#include "data/windows/bgm_numbers.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "app/progress/game_progress.h"
#include "data/records/master_rows.h"
#include "support/bgm_table_fixture.h"
#include "platform/os/random.h"
#include "sort_world.h"

#include <gtest/gtest.h>

namespace {

// Checks which BGM number each source number leads to: a unit's robot theme, one of the two global
// slots, a weapon or a numbered replacement. The settings, the BGM table and the random generator
// are shared state, so the fixture resets them around the tests. A test sets the slots first,
// installs a table if it needs one, and then asks ResolveBgmId, whose third argument turns on the
// random choices.
class BgmNumbersTest : public testing::Test {
protected:
    void SetUp() override {
        ResetBgmSettings();
        plat::os::GameRandom().Seed(1);  // first draw 41
    }
    void TearDown() override {
        ClearBgmTable();
        ResetBgmSettings();
        plat::os::GameRandom().Seed(1);
    }
};

TEST_F(BgmNumbersTest, SourcesAndFixedNumbers) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.robotDefinition.bgmNumber = 17;  // theme 17, slot 18
    SetRobotThemeBgmId(&u.robotDefinition, 29);
    WeaponRecord weapon{};
    weapon.bgmNumber = 5;  // slot 166
    SetWeaponBgmId(&weapon, 44);
    SetGlobalSlot0BgmId(-1);
    SetGlobalSlot1BgmId(131);
    ClearBgmReplacement(3, 9);  // slot 895
    const struct {
        int32_t source;
        const vela::mt::Coordinator* unit;
        const WeaponRecord* weapon;
        int32_t expected;
    } cases[] = {
        {0, &u.unit, nullptr, 29}, {0, nullptr, nullptr, 0},  {1, nullptr, nullptr, 131}, {2, nullptr, nullptr, 0},
        {3, nullptr, &weapon, 44}, {3, nullptr, nullptr, 0}, {4, nullptr, nullptr, 9},   {7, &u.unit, nullptr, 0},
    };
    // Source 4 reads replacement 3, set to 9 above. A missing unit or weapon, the -1 in global
    // slot 0 and the source 7 give 0.
    for (const auto& test : cases) {
        EXPECT_EQ(ResolveBgmId(test.source, test.unit, false, test.weapon, 3), test.expected) << test.source;
    }
    // A missing robot gives -1 here, where ResolveBgmId gives 0 for a missing unit.
    EXPECT_EQ(GetRobotBgmId(nullptr), -1);
    EXPECT_EQ(GetRobotBgmId(u.unit.robot), 29);
}

TEST_F(BgmNumbersTest, RandomChoices) {
    SetGlobalSlot1BgmId(131);
    SetGlobalSlot0BgmId(135);
    EXPECT_EQ(ResolveBgmId(1, nullptr, true, nullptr, 0), 121) << "nothing selectable";
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 121);

    // Only rows 10, 20 and 30 are on the normal list and always unlocked.
    std::vector<contentkit::BgmTableSourceRow> rows = contentkit::DemoBgmTable();
    for (contentkit::BgmTableSourceRow& row : rows) row.kind = 0x00;
    for (int n : {10, 20, 30}) rows[static_cast<std::size_t>(n)].kind = 0x12;
    rows[10].group = 3;
    rows[20].group = 1;
    rows[30].group = 3;
    ASSERT_TRUE(testsupport::UseBgmTable(rows));
    // No seed is set after the two fallback calls, so they must not use up a draw: 41 mod 3 is 2,
    // the third of the rows 10, 20 and 30.
    EXPECT_EQ(ResolveBgmId(1, nullptr, true, nullptr, 0), 30);  // 41 mod 3
    plat::os::GameRandom().Seed(1);
    // Slot value 135 stands for group 3, as 140 does for group 8 below; 41 mod 2 is 1, the second
    // row of the group.
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 30);  // group 3 holds 10 and 30: 41 mod 2
    SetGlobalSlot0BgmId(140);
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 121) << "group 8 is empty";
    SetGlobalSlot0BgmId(50);
    EXPECT_EQ(ResolveBgmId(2, nullptr, true, nullptr, 0), 50) << "a row number is kept";
}

TEST_F(BgmNumbersTest, KeysAndTheSelectableList) {
    std::vector<contentkit::BgmTableSourceRow> table = contentkit::DemoBgmTable();
    for (contentkit::BgmTableSourceRow& row : table) row.kind = 0x00;
    for (int n : {2, 4, 9}) table[static_cast<std::size_t>(n)].kind = 0x12;
    ASSERT_TRUE(testsupport::UseBgmTable(table));
    EXPECT_EQ(FindBgmEntryByKey(5), GetBgmRow(5));
    EXPECT_EQ(FindBgmEntryByKey(700), GetBgmRow(130));
    EXPECT_EQ(FindBgmEntryByKey(-1), GetBgmRow(130));

    const BgmRow* rows[3] = {GetBgmRow(0), GetBgmRow(0), GetBgmRow(0)};
    int32_t numbers[2] = {-5, -5};
    EXPECT_EQ(ListSelectableBgm(rows, 0, numbers, 0), 0);
    // The list ends with a null row pointer even at a limit of 0, so the row array needs one place
    // more than the limit.
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[1], GetBgmRow(0)) << "nothing after the end mark";
    EXPECT_EQ(numbers[0], -5);
    // Rows 2, 4 and 9 qualify; the limit of 2 leaves row 9 out.
    EXPECT_EQ(ListSelectableBgm(rows, 2, numbers, 0), 2);
    EXPECT_EQ(rows[0], GetBgmRow(2));
    EXPECT_EQ(rows[1], GetBgmRow(4));
    EXPECT_EQ(rows[2], nullptr);
    EXPECT_EQ(numbers[1], 4);
}

}  // namespace
