/*
 * Builds battle descriptor files in memory, puts them through the reader and checks what the
 * lookups then return. Applying a file fills tables shared by the whole program, which
 * RobotAttributes, FindBarrierRow and the other lookups read. A refused file must leave those
 * tables alone, so the refusal test applies a good file first and then damages copies of it. The
 * start-up test goes through an archive in a data folder and restarts the file layer after each
 * write.
 */
#include "battleanim/resources/battle_descriptor_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battleanim/resources/battle_attribute_tables.h"
#include "contentkit/archive_writer.h"
#include "contentkit/battle_descriptor_writer.h"
#include "contentkit/demo.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"

namespace {

namespace ck = contentkit;

class BattleDescriptorFileTest : public testing::Test {
protected:
    // Applied tables outlive the test that applied them, so they are emptied for the next one.
    void TearDown() override { ClearBattleDescriptorTables(); }
};

// Every field reaches its accessor: values chosen so that a field read from its neighbour's place shows.
TEST_F(BattleDescriptorFileTest, EveryFieldComesBackThroughItsAccessor) {
    BattleDescriptorTables tables;
    tables.robots = {{-3, 7, {0xA1, 0xB2}, {0x11111111u, 0x22222222u, 0x33333333u}}};
    // Empty sets in front put the filled ones at index 1 and index 2, so a lookup that ignores its
    // index shows.
    tables.weapons = {{}, {5, -6, {1, 2}, {0x80000000u, 0x40u, 0x7u}}};
    tables.backgrounds = {{}, {}, {9, 0, {0, 0}, {0, 0, 0x00010000u}}};
    tables.barriers = {{-12, 1, 300}};
    WeaponCombinationRow row{};
    row.key = 10;
    for (int i = 0; i < 7; ++i) {
        row.required[i] = static_cast<int16_t>(100 + i);
        row.firstList[i] = static_cast<int16_t>(200 + i);
        // Runs from -1 to -7, so a value read back as unsigned shows. The key and three lists of
        // seven, two bytes each, make the row's 44 bytes.
        row.secondList[i] = static_cast<int16_t>(-1 - i);
    }
    tables.combinations = {row};
    const std::vector<uint8_t> bytes = ck::BuildBattleDescriptorFile(tables);
    // 32 header bytes, 6 sets of 16, one barrier row of 8, one combination of 44.
    EXPECT_EQ(bytes.size(), 32u + 6 * 16 + 8 + 44);
    ASSERT_TRUE(ApplyBattleDescriptorFile(bytes));

    const AttributeSet robot = RobotAttributes(0);
    EXPECT_EQ(robot.category, -3);
    EXPECT_EQ(robot.subcategory, 7);
    EXPECT_EQ(robot.bytes[0], 0xA1);
    EXPECT_EQ(robot.bytes[1], 0xB2);
    EXPECT_EQ(robot.bits[0], 0x11111111u);
    EXPECT_EQ(robot.bits[2], 0x33333333u);
    EXPECT_EQ(WeaponAttributes(1).subcategory, -6);
    EXPECT_EQ(WeaponAttributes(1).bits[0], 0x80000000u);
    EXPECT_EQ(BackgroundAttributes(2).bits[2], 0x00010000u);
    // Outside a table: an empty set, no row.
    EXPECT_EQ(RobotAttributes(1).bits[0], 0u);
    EXPECT_EQ(WeaponAttributes(-1).category, 0);
    EXPECT_EQ(FindBarrierRow(1), nullptr);
    EXPECT_EQ(FindBarrierRow(-1), nullptr);
    const BarrierRow* barrier = FindBarrierRow(0);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->entryBase, -12);
    EXPECT_EQ(barrier->offsetFlag, 1);
    EXPECT_EQ(barrier->sound, 300);
    ASSERT_EQ(WeaponCombinationTable().size(), 1u);
    const WeaponCombinationRow& read = WeaponCombinationTable()[0];
    EXPECT_EQ(read.key, 10);
    EXPECT_EQ(read.required[6], 106);
    EXPECT_EQ(read.firstList[0], 200);
    EXPECT_EQ(read.secondList[6], -7);
}

TEST_F(BattleDescriptorFileTest, MalformedFilesAreRefusedAndLeaveTheTablesAsTheyWere) {
    const std::vector<uint8_t> good = ck::BuildBattleDescriptorFile(ck::DemoBattleDescriptors());
    // The demo file: 4 + 6 + 4 sets, 3 barrier rows, 3 combinations.
    ASSERT_EQ(good.size(), 32u + 14 * 16 + 3 * 8 + 3 * 44);
    const std::size_t barriers = 32 + 14 * 16;
    // The counts lie from byte 8 on, four bytes each with the low byte first. Table 0 is the robot
    // sets, 3 the barrier rows at bytes 20 to 23, and 4 the combination rows.
    const auto setCount = [](std::vector<uint8_t>& b, int table, uint32_t n) {
        for (int i = 0; i < 4; ++i) b[8 + 4 * table + i] = static_cast<uint8_t>(n >> (8 * i));
    };
    // Each damage comes with a piece of the reason it must give, so a file refused for the wrong
    // cause fails too. Counts over a limit are named with their value, not reported as a wrong
    // size. A barrier count of 0xFFFFFFFF times 8 bytes would wrap to 0xFFFFFFF8 in 32 bits. The
    // last case hits byte 2 of the second barrier row, at 256 + 8 + 2 = 266.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* why;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "magic"},
        {"another mark", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "BDSC"},
        {"version 2", [](std::vector<uint8_t>& b) { b[4] = 2; }, "version 2"},
        {"header cut", [](std::vector<uint8_t>& b) { b.resize(20); }, "count"},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, "size"},
        {"one byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }, "size"},
        {"a count the file does not hold", [&](std::vector<uint8_t>& b) { setCount(b, 1, 7); }, "size"},
        {"4097 robot sets", [&](std::vector<uint8_t>& b) { setCount(b, 0, 4097); }, "robot sets: 4097"},
        {"456 combinations", [&](std::vector<uint8_t>& b) { setCount(b, 4, 456); }, "combination rows: 456"},
        {"a count that would wrap", [&](std::vector<uint8_t>& b) { setCount(b, 3, 0xFFFFFFFFu); }, "barrier rows"},
        {"offset flag 2", [&](std::vector<uint8_t>& b) { b[barriers + 8 + 2] = 2; }, "barrier row 1: offset flag 2"},
    };
    ASSERT_TRUE(ApplyBattleDescriptorFile(good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        BattleDescriptorTables tables;
        std::string why;
        EXPECT_FALSE(ReadBattleDescriptorFile(bytes, tables, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The output stays empty even when the fault lies deep in the file, as with barrier row 1,
        // where the robot sets before it are good.
        EXPECT_TRUE(tables.robots.empty() && tables.barriers.empty() && tables.combinations.empty());
        EXPECT_FALSE(ApplyBattleDescriptorFile(bytes));
        EXPECT_EQ(WeaponCombinationTable().size(), 3u) << "the tables taken before stay";
        EXPECT_EQ(FindBarrierRow(2)->sound, 42);
    }
}

// Start-up takes the content set's file; a missing or malformed one ends the program with the load error.
TEST_F(BattleDescriptorFileTest, StartUpLoadsTheContentSetsTablesOrEndsWithTheLoadError) {
    testsupport::DataFolder data;
    testsupport::CaptureLog();
    // The data folder has no descriptor file yet. FatalTextOf gives the text the program would end
    // with, or nullopt when the load goes through, as it does further down.
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadBattleDescriptorTables(); }),
              "Error loading files! Please reinstall the game!");
    testsupport::TakeCapturedErrorLog();

    std::string error;
    ASSERT_TRUE(ck::WriteDemoBattleDescriptors({"", data.Path()}, error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadBattleDescriptorTables(); }), std::nullopt);
    EXPECT_EQ(RobotAttributes(3).category, 2);
    EXPECT_EQ(FindBarrierRow(1)->offsetFlag, 1);

    // Emptied so that the last check means something: the demo rows taken above would otherwise
    // still be there after the refused file.
    ClearBattleDescriptorTables();
    std::vector<uint8_t> bytes = ck::BuildBattleDescriptorFile(ck::DemoBattleDescriptors());
    bytes[4] = 9;
    ck::ArchiveWriter archive;
    archive.Add(kBattleDescriptorEntry, bytes);
    ASSERT_TRUE(ck::WriteDemoArchive({"", data.Path()}, "DATA/BATTLE/BtlDescriptor.cpk", archive, error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    testsupport::CaptureLog();
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadBattleDescriptorTables(); }),
              "Error loading files! Please reinstall the game!");
    EXPECT_NE(testsupport::TakeCapturedErrorLog().find("version 9"), std::string::npos);
    EXPECT_TRUE(WeaponCombinationTable().empty()) << "nothing was taken";
}

}  // namespace
