// The runtime-table accessors over the master data's tables.
#include "data/master/runtime_build.h"
#include "data/runtime_tables.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(RuntimeTablesTest, TheThirtyTwoByteTable) {
    rask::mt::DataOfRuntimeBuild::Destroy();
    EXPECT_EQ(GetRuntimeTableCount32(), 0) << "not loaded";
    EXPECT_EQ(GetRuntimeTableFirst32(), nullptr);

    std::array<ProductNameRow, 3> rows{};
    rows[0].work = 7;
    auto* db = rask::mt::DataOfRuntimeBuild::Instance();
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kProductName, reinterpret_cast<const uint8_t*>(rows.data()), 3));
    EXPECT_EQ(GetRuntimeTableCount32(), 3);
    ASSERT_NE(GetRuntimeTableFirst32(), nullptr);
    EXPECT_EQ(GetRuntimeTableFirst32()->work, 7);

    // A table emptied by a load of zero rows has no first row.
    EXPECT_FALSE(db->SetTable(rask::mt::MasterTable::kProductName, nullptr, 0));
    EXPECT_EQ(GetRuntimeTableCount32(), 0);
    EXPECT_EQ(GetRuntimeTableFirst32(), nullptr);
    rask::mt::DataOfRuntimeBuild::Destroy();
}

// The part table's rows by index, with the icon index from byte 96; nothing for a negative index, past the last row
// or while the table is not loaded.
TEST(RuntimeTablesTest, ThePartTableRowsAndTheirIconIndex) {
    rask::mt::DataOfRuntimeBuild::Destroy();
    EXPECT_EQ(GetRuntimeTableRow(0), nullptr) << "not loaded";

    std::array<BoostPartRow, 3> rows{};
    rows[1].displayValue = 4;
    rows[2].displayValue = 2;
    auto* db = rask::mt::DataOfRuntimeBuild::Instance();
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kBoostPart, reinterpret_cast<const uint8_t*>(rows.data()), 3));
    for (int32_t index : {-1, 3, 100}) EXPECT_EQ(GetRuntimeTableRow(index), nullptr) << index;
    ASSERT_NE(GetRuntimeTableRow(1), nullptr);
    EXPECT_EQ(RuntimeRowIconIndex(*GetRuntimeTableRow(1)), 4);
    EXPECT_EQ(RuntimeRowIconIndex(*GetRuntimeTableRow(2)), 2);
    EXPECT_EQ(GetRuntimeTableRow(2) - GetRuntimeTableRow(0), 2);
    EXPECT_EQ(RuntimeRowName(*GetRuntimeTableRow(1)), nullptr) << "a zero text: no name";
    rask::mt::DataOfRuntimeBuild::Destroy();
}

}  // namespace
