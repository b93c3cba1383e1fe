// A robot's drops in its record's carried block.
#include <gtest/gtest.h>

#include "data/records/robot_data.h"
#include "data/records/robot_drops.h"

namespace {

TEST(RobotDropsTest, AZeroedBlockDropsNothingAndWrittenDropsReadBack) {
    RobotData data{};
    const RobotDrops none = ReadRobotDrops(data);
    // Program 0 is a real drop, so the zero bytes of an untouched block must read as -1 and cannot
    // also stand for program 0.
    EXPECT_EQ(none.skillPrograms[0], -1);
    EXPECT_EQ(none.skillPrograms[1], -1);
    EXPECT_FALSE(HasAnyDrop(none));

    RobotDrops drops;
    drops.parts[1] = 12;
    drops.partBytes[1] = 7;
    drops.money = 123'456'789;
    // Zero has to survive the round trip without turning into the -1 of an empty slot.
    drops.skillPrograms[0] = 0;
    drops.skillPrograms[1] = 38;
    WriteRobotDrops(data, drops);
    const RobotDrops read = ReadRobotDrops(data);
    EXPECT_EQ(read.parts[0], 0);
    EXPECT_EQ(read.parts[1], 12);
    EXPECT_EQ(read.partBytes[1], 7);
    EXPECT_EQ(read.money, 123'456'789);
    EXPECT_EQ(read.skillPrograms[0], 0);
    EXPECT_EQ(read.skillPrograms[1], 38);
    // Each kind of drop counts on its own; money only when positive.
    const RobotDrops cases[] = {
        {.parts = {0, 0, 0, 5}}, {.money = 1}, {.skillPrograms = {-1, 0}},
    };
    // The third case holds program 0 beside -1, so a program counts when it differs from -1, not
    // when it is non-zero.
    for (const RobotDrops& c : cases) EXPECT_TRUE(HasAnyDrop(c));
    EXPECT_FALSE(HasAnyDrop({.money = -5}));
}

}  // namespace
