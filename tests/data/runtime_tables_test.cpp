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

}  // namespace
