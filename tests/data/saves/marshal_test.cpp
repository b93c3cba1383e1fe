// The data-model save image: its list and unit records, and the units rebuilt from it.
#include "data/saves/marshal_list_coord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "contentkit/demo_master_data.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::MarshalListRecord;
using vela::mt::SavedUnitRecord;
using Image = std::array<uint8_t, vela::mt::kSaveImageSize>;

// Every test starts with a new world, built by the member initialiser before SetUp runs, and with
// its own initialised image on the heap.
class MarshalTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = std::make_unique<Image>();
        // The fill makes untouched bytes recognisable: whatever InitImage and a save leave alone
        // still reads 0x5A.
        image->fill(0x5A);
        vela::mt::InitImage(*image);
    }
    // Looked up afresh on each call, so it still finds the right container after a test has
    // replaced the world.
    static vela::mt::ContainerOfCoordinator& Container() {
        return *GameManager::Instance().GetDirector()->GetContainer();
    }
    // Copies the n-th list record out of the raw bytes, which avoids any alignment demand on the
    // image. The index is not checked.
    MarshalListRecord ListRecord(int n) const {
        MarshalListRecord record;
        std::memcpy(&record, image->data() + vela::mt::kImageListRecordsOffset + n * sizeof record, sizeof record);
        return record;
    }

    std::unique_ptr<testsupport::World> world = std::make_unique<testsupport::World>();
    std::unique_ptr<Image> image;
};

// List 2 stays empty here, which shows that list records are packed: the second record belongs to
// list 3.
TEST_F(MarshalTest, ListsOfThreeNoneAndTwoGiveTwoListRecords) {
    for (int i = 0; i < 3; ++i) Container().PlaceInList1(world->MakeUnit(contentkit::kDemoFirstRobotId, -1));
    Coordinator* pilotOnly = world->MakeUnit(-1, contentkit::kDemoFirstPilotId);
    Coordinator* both = world->MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    // Of the five units only this one gets a group record, so a real index can be told from the
    // 0xFFFF of the others.
    ASSERT_TRUE(ActivateUnitGroup(both, ActivationRequest{1, 1, 0}));
    Container().PlaceInList3(pilotOnly);
    Container().PlaceInList3(both);

    EXPECT_EQ(GameManager::Instance().GetDirector()->SaveUnitLists(*image), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(image->data()), "vela");
    EXPECT_STREQ(reinterpret_cast<const char*>(image->data() + 7), "mt");
    EXPECT_STREQ(reinterpret_cast<const char*>(image->data() + 10), "l_co");
    // "l_co" starts at byte 10 and its terminator is byte 14, so byte 15 is the first one that
    // must keep the fill.
    EXPECT_EQ((*image)[15], 0x5A) << "bytes after a name's terminator stay";
    const MarshalListRecord first = ListRecord(0);
    const MarshalListRecord second = ListRecord(1);
    const MarshalListRecord third = ListRecord(2);
    EXPECT_EQ(first.listId, 1);
    EXPECT_EQ(first.firstIndex, 0);
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(second.listId, 3);
    // All lists share one run of unit records: list 1 takes 0 to 2, so list 3 starts at 0 + 3 and
    // takes 3 and 4.
    EXPECT_EQ(second.firstIndex, 3);
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(third.listId, 0);
    EXPECT_EQ(third.count, 0);

    const SavedUnitRecord robotOnly = vela::mt::ReadUnitRecord(*image, 0);
    EXPECT_EQ(robotOnly.robotId, contentkit::kDemoFirstRobotId);
    EXPECT_GE(robotOnly.robotPosition, 0);
    EXPECT_EQ(robotOnly.pilotId, -1);
    EXPECT_EQ(robotOnly.pilotPosition, -1);
    EXPECT_EQ(robotOnly.groupIndex, 0xFFFF) << "no group record";
    const SavedUnitRecord pilot = vela::mt::ReadUnitRecord(*image, 3);
    EXPECT_EQ(pilot.robotId, -1);
    EXPECT_EQ(pilot.weaponTablePosition, -1);
    EXPECT_EQ(pilot.pilotId, contentkit::kDemoFirstPilotId);
    // Record 4 is firstIndex 3 plus 1, the second unit placed in list 3.
    const SavedUnitRecord grouped = vela::mt::ReadUnitRecord(*image, 4);
    EXPECT_EQ(grouped.groupIndex, GetRobotGroupRecordIndex(both->GetGroupRecord()));
    // The first record after the 3 + 2 saved units must read as empty, not as the fill.
    const SavedUnitRecord unused = vela::mt::ReadUnitRecord(*image, 5);
    EXPECT_EQ(unused.robotId, -1);
    EXPECT_EQ(unused.groupIndex, 0xFFFF);
}

TEST_F(MarshalTest, UnitsComeBackFromTheImageInTheirLists) {
    Coordinator* a = world->MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* b = world->MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Container().PlaceInList1(a);
    Container().PlaceInList2(b);
    ASSERT_TRUE(vela::mt::Marshal::Instance()->Save(*image));

    // A new game: nothing of the old units is left.
    world.reset();
    // The reset comes first because a plain assignment would build the new world while the old one
    // still existed. From here on the old unit pointers are not used; the checks compare ids with
    // the content constants.
    world = std::make_unique<testsupport::World>();
    ASSERT_TRUE(vela::mt::Marshal::Instance()->Load(*image));
    ASSERT_EQ(Container().GetList(1)->Count(), 1);
    ASSERT_EQ(Container().GetList(2)->Count(), 1);
    EXPECT_EQ(Coordinator::GetRobotId(Container().GetList(1)->First()), contentkit::kDemoFirstRobotId);
    EXPECT_EQ(Coordinator::GetPilotId(Container().GetList(1)->First()), contentkit::kDemoFirstPilotId);
    EXPECT_EQ(Coordinator::GetPilotId(Container().GetList(2)->First()), contentkit::kDemoFixedPilotId);
}

// A unit comes back holding the record of its saved index, and the record counts it: a teardown freed every record,
// and the next allocation must not hand a held one to another unit.
TEST_F(MarshalTest, RestoredUnitsHoldTheirGroupRecordsCountedSoNoAllocationTakesThem) {
    Coordinator* a = world->MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* b = world->MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Container().PlaceInList1(a);
    Container().PlaceInList1(b);
    ASSERT_TRUE(ActivateUnitGroup(a, ActivationRequest{1, 1, 0}));
    ASSERT_TRUE(ActivateUnitGroup(b, ActivationRequest{2, 2, 0}));
    const int32_t indexA = GetRobotGroupRecordIndex(a->GetGroupRecord());
    const int32_t indexB = GetRobotGroupRecordIndex(b->GetGroupRecord());
    // The index 2 expected at the end holds only if these two units took records 0 and 1.
    ASSERT_EQ(indexA, 0);
    ASSERT_EQ(indexB, 1);
    ASSERT_TRUE(vela::mt::Marshal::Instance()->Save(*image));

    world.reset();
    world = std::make_unique<testsupport::World>();
    // Clears the records before the load, so a count of 1 below comes from Load and not from the
    // activations above.
    ResetRobotGroupRecords();
    ASSERT_TRUE(vela::mt::Marshal::Instance()->Load(*image));
    ASSERT_EQ(Container().GetList(1)->Count(), 2);
    for (int32_t index : {indexA, indexB}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetRobotGroupRecordAt(index)->referenceCount, 1);
    }
    // With 0 and 1 counted as held, the next free record is 2. Had Load set the units' records
    // without counting them, this call could hand out record 0 again.
    RobotGroupRecord* next = AllocRobotGroupRecord();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(GetRobotGroupRecordIndex(next), 2) << "the first record that no unit holds";
}

TEST_F(MarshalTest, ListRecordsOutsideTheUnitRecordsFailTheLoad) {
    struct Case {
        int32_t first, count;
    };
    // The image has 1024 unit records, 0 to 1023. 1020 + 5 ends at 1025, one too many; the next
    // three have a negative start, too large a count and a negative count. In the last, 0x7FFFFFF0
    // + 0x20 exceeds the 32-bit signed range, so a check on a wrapped sum would see a negative end
    // and accept it.
    for (const Case& c : {Case{1020, 5}, Case{-1, 2}, Case{0, 1025}, Case{0, -3}, Case{0x7FFFFFF0, 0x20}}) {
        SCOPED_TRACE(c.first);
        vela::mt::InitImage(*image);
        const MarshalListRecord record{1, c.first, c.count};
        std::memcpy(image->data() + vela::mt::kImageListRecordsOffset, &record, sizeof record);
        // The restore reports 13 for a bad range and 11 for an image without units. Load turns the
        // first into false but the second into true, so an empty save still loads.
        EXPECT_EQ(GameManager::Instance().GetDirector()->RestoreSavedUnits(*image), 13);
        EXPECT_FALSE(vela::mt::Marshal::Instance()->Load(*image));
    }
    vela::mt::InitImage(*image);
    EXPECT_EQ(GameManager::Instance().GetDirector()->RestoreSavedUnits(*image), 11) << "a fresh image has no units";
    EXPECT_TRUE(vela::mt::Marshal::Instance()->Load(*image));
}

TEST_F(MarshalTest, AListPastTheLastRecordIsNotRecorded) {
    CoordinatorListMng list;
    list.Append(world->MakeUnit(contentkit::kDemoFirstRobotId, -1));
    list.Append(world->MakeUnit(contentkit::kDemoFixedRobotId, -1));
    MarshalListRecord record{};
    int32_t count = -1;
    // Starting at 1023, the first unit fits and the second would need record 1024. The call fails,
    // yet the count and the image keep the unit already written.
    EXPECT_FALSE(vela::mt::MarshalList(list, 2, 1023, *image, record, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(vela::mt::ReadUnitRecord(*image, 1023).robotId, contentkit::kDemoFirstRobotId);
    // 1022 + 2 is exactly 1024, so the list fills the last two records and its list record is set.
    EXPECT_TRUE(vela::mt::MarshalList(list, 2, 1022, *image, record, count));
    EXPECT_EQ(record.listId, 2);
    EXPECT_EQ(record.firstIndex, 1022);
    EXPECT_EQ(record.count, 2);
    EXPECT_FALSE(vela::mt::WriteUnitRecord(*image, 1024, nullptr, -1, nullptr, -1, nullptr, -1));
}

}  // namespace
