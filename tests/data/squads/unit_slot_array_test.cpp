// The sortie slot array's lookups: only the slots in use count, the last filled slot is found from the top, and a
// cleared slot leaves its squad off the map.
#include "data/squads/unit_slot_array.h"

#include <gtest/gtest.h>

#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"

namespace {

using namespace rask::mt;

class UnitSlotArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        TagManagerDun::DestroyInstance();
        ResetGlobalTagListsKeepingNodes();
    }
    void TearDown() override {
        ResetGlobalTagListsKeepingNodes();
        TagManagerDun::DestroyInstance();
        ResetDataModelState();  // the slot changes mark the map's unit lists for a refresh
    }
};

TEST_F(UnitSlotArrayTest, LookupsSeeOnlyTheSlotsInUseAndTheLastFilledSlotComesFromTheTop) {
    UnitSlotArray array;
    EXPECT_EQ(array.LastFilledIndex(), -1);
    array.count = 4;
    for (int16_t i = 0; i < 4; ++i) array.slots[i].x = static_cast<int16_t>(10 + i);
    TagDun* a = AllocateTag(1, 1, 0);
    TagDun* b = AllocateTag(1, 2, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    b->State().layer = 2;
    array.Assign(1, a);
    array.Assign(2, b);
    EXPECT_EQ(array.LastFilledIndex(), 2);
    EXPECT_EQ(CountFilledUnitSlots(array), 2);
    EXPECT_EQ(array.IndexOf(b), 2);
    EXPECT_EQ(b->State().x, 12);
    EXPECT_EQ(b->State().onMap, 1);
    EXPECT_EQ(b->State().layer, 1) << "on the ground";
    EXPECT_EQ(b->State().layerHeight, 0);

    array.Clear(2);
    EXPECT_EQ(array.LastFilledIndex(), 1);
    EXPECT_EQ(b->State().onMap, 0);
    // Each change marks the map's unit lists (bits 0x0d of the refresh byte), so the unit grid finds the squads on
    // their new cells.
    for (const bool assign : {true, false}) {
        GetDataModelState().unitListRefresh = 0;
        if (assign) {
            array.Assign(3, b);
        } else {
            array.Clear(3);
        }
        EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d) << (assign ? "assign" : "clear");
    }
    // A squad left in a slot past the count is not seen, and a count out of range reads as the capacity or none.
    array.slots[3].squad = b;
    array.count = 3;
    EXPECT_EQ(array.LastFilledIndex(), 1);
    EXPECT_EQ(array.GetAt(3), nullptr);
    array.count = 99;
    EXPECT_EQ(array.LastFilledIndex(), 3);
    array.count = -1;
    EXPECT_EQ(array.LastFilledIndex(), -1);
    EXPECT_EQ(array.IndexOf(a), -1);
}

}  // namespace
