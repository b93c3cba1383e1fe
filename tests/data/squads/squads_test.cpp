/*
 * Checks the fixed pool of squads and the rules of a single squad: ids, the one unit slot,
 * distances, side groups, copying to and from a unit's group record, and the search for damaged
 * squads. The pool is a singleton, so the fixture destroys it around every test and the first
 * Instance() call starts with free squads. Tests of one squad's rules use local objects. The
 * record and damage tests allocate from the pool, because the functions they call are given no
 * squad to work on.
 */
#include "data/squads/tag_dun.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "data/lists/unit_fixture.h"
#include "data/records/data_model_state.h"
#include "data/records/robot_data.h"

namespace {

using rask::mt::TagDun;
using rask::mt::TagManagerDun;

class SquadsTest : public ::testing::Test {
protected:
    // Destroying the pool here as well as in TearDown keeps a test independent of squads another
    // fixture may have left behind.
    void SetUp() override { TagManagerDun::DestroyInstance(); }
    void TearDown() override { TagManagerDun::DestroyInstance(); }
    unittest::UnitWorld world;
};

TEST_F(SquadsTest, AllocateNumbersByPositionAndReusesTheReleasedTag) {
    TagManagerDun* manager = TagManagerDun::Instance();
    TagDun* first = manager->Allocate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPartyId(), 1);
    // Starts at 1 because one squad is taken already. After the loop the pool is full and Allocate
    // returns null.
    for (int i = 1; i < rask::mt::kTagCount; ++i) ASSERT_NE(manager->Allocate(), nullptr);
    EXPECT_EQ(manager->Allocate(), nullptr);
    // The id is the position plus one, so position 17 has id 18. Releasing sets it to -1, and the
    // next Allocate must hand out this squad, the one free place, under its old id.
    TagDun* seventeenth = manager->At(17);
    manager->Release(seventeenth);
    EXPECT_EQ(seventeenth->GetPartyId(), -1);
    EXPECT_EQ(manager->Allocate(), seventeenth);
    EXPECT_EQ(seventeenth->GetPartyId(), 18);
    EXPECT_EQ(manager->FindById(18), seventeenth);
    EXPECT_EQ(manager->FindById(-1), nullptr);

    // A squad that is not part of the pool is ignored by Release, so its id stays 7.
    TagDun outside;
    outside.SetPartyId(7);
    manager->Release(&outside);
    EXPECT_EQ(outside.GetPartyId(), 7);
}

TEST_F(SquadsTest, FindByIdMinusOneIsNullWhileFreeTagsExist) {
    // Free squads carry the id -1 themselves, so a plain comparison would return the first free
    // one. The search has to refuse -1.
    EXPECT_EQ(TagManagerDun::Instance()->FindById(-1), nullptr);
}

TEST_F(SquadsTest, SlotsFollowTheTagsRules) {
    vela::mt::Coordinator* unit = world.Make(1, 2);
    vela::mt::Coordinator* other = world.Make(3, 4);
    // Runs the same steps under both rule sets. Clear empties a normal squad, while a forcible one
    // keeps its unit until RemoveAt takes it out. Index 1 lies beyond the single slot in both.
    for (bool forcible : {false, true}) {
        TagDun tag;
        if (forcible) tag.UseForcibleRules();
        EXPECT_EQ(tag.IsForcible(), forcible);
        EXPECT_EQ(tag.IsNormal(), !forcible);
        EXPECT_FALSE(tag.AddUnit(nullptr));
        EXPECT_TRUE(tag.AddUnit(unit));
        EXPECT_FALSE(tag.Add(other)) << "the only slot is taken";
        tag.Clear();
        EXPECT_EQ(tag.Unit(), forcible ? unit : nullptr);
        if (forcible) {
            EXPECT_TRUE(tag.RemoveAt(0));
        }
        EXPECT_EQ(tag.Unit(), nullptr);
        EXPECT_FALSE(tag.RemoveAt(1));
    }
}

TEST_F(SquadsTest, NewTagIsFreeEmptyNormalWithNoCarrier) {
    TagDun tag;
    EXPECT_EQ(tag.GetPartyId(), -1);
    EXPECT_EQ(tag.Unit(), nullptr);
    EXPECT_TRUE(tag.IsNormal());
    EXPECT_EQ(tag.State().carrierLink, -1);
    EXPECT_STREQ(tag.GetDisplayName(), "");
}

TEST_F(SquadsTest, PairDistances) {
    TagDun a;
    TagDun b;
    a.State().x = 3;
    a.State().y = 10;
    b.State().x = 7;
    b.State().y = 4;
    // The distance is the sum of both axis differences: |3 - 7| + |10 - 4| = 10. With x = -2 it
    // becomes 5 + 6 = 11, so negative cells count normally.
    EXPECT_EQ(rask::mt::GetTagPairDistance(&a, &b), 10);
    EXPECT_EQ(rask::mt::GetTagPairDistance(&a, &a), 0);
    b.State().x = -2;
    EXPECT_EQ(rask::mt::GetTagPairDistance(&a, &b), 11);
}

TEST_F(SquadsTest, SideGroups) {
    // Sides come in blocks of four, but the groups do not follow in order: 4 to 7 is group 2 and
    // 12 to 15 is group 1. Sides outside 0 to 15 fall to group 0. The mask of group 1 has bits 12
    // to 15 set, which is 0xF000.
    const struct {
        int side;
        int group;
    } cases[] = {{0, 0}, {3, 0}, {4, 2}, {7, 2}, {8, 3}, {11, 3}, {12, 1}, {15, 1}, {16, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(rask::mt::GetSideGroup(c.side), c.group) << c.side;
    EXPECT_EQ(rask::mt::GetSideGroupMask(1), 0xF000);
}

TEST_F(SquadsTest, GroupRecordMirroring) {
    // The check further down that cellX is still 0 relies on the record starting from its reset
    // state.
    ResetDataModelState();
    RobotGroupRecord& record = GetDataModelState().groupRecords[0];
    vela::mt::Coordinator* unit = world.Make(1, 2);
    TagDun* tag = TagManagerDun::Instance()->Allocate();
    ASSERT_TRUE(tag->AddUnit(unit));

    // Without a record nothing changes either way.
    tag->State().mirrored142 = 9;
    tag->LoadStateFromGroupRecord();
    EXPECT_EQ(tag->State().mirrored142, 9);

    unit->SetGroupRecord(&record);
    record.aiCounter = 5;
    record.aiControl = 1;
    record.mirroredValue = 0x11;
    record.aiResult = 0x1234;
    record.aiValue0 = 7;
    tag->LoadStateFromGroupRecord();
    EXPECT_EQ(tag->State().mirrored142, 5);
    // Two record fields share this byte: aiControl is bit 0 and mirroredValue sits above it, so
    // 0x11 << 1 | 1 = 0x23.
    EXPECT_EQ(tag->State().aiBits, 0x23);
    EXPECT_EQ(tag->State().value140, 0x1234);
    EXPECT_EQ(tag->State().mirrored128[0], 7);

    // Only deployed tags are copied back; a think id of 999 stays.
    tag->State().x = 12;
    tag->State().value138 = 44;
    // Sets the action counter to 3 but leaves bit 2, the deployed bit, clear. The first sync
    // therefore skips the squad and the second one, after bit 2 is set, copies it.
    tag->State().stateFlags = 3u << 3;
    rask::mt::SyncTagStatesToGroupRecords();
    EXPECT_EQ(record.cellX, 0);
    tag->State().stateFlags |= 4u;
    record.thinkId = 999;
    rask::mt::SyncTagStatesToGroupRecords();
    EXPECT_EQ(record.cellX, 12);
    EXPECT_EQ(record.thinkId, 999);
    // The counter moves by one bit on the way: bits 3 and 4 of stateFlags arrive in bits 4 and 5
    // of stateWord.
    EXPECT_EQ((record.stateWord >> 4) & 3u, 3u);
    EXPECT_EQ(record.carrierLink, -1);
}

TEST_F(SquadsTest, DamagedTagsAreThoseBelowOrAboveTheirMaximumHp) {
    TagManagerDun* manager = TagManagerDun::Instance();
    RobotData data[3] = {};
    const struct {
        int32_t hp;
        int32_t maxHp;
        bool withData;
        bool damaged;
    } cases[] = {{5000, 5000, true, false}, {1200, 5000, true, true}, {0, 0, false, false}};
    std::vector<TagDun*> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        vela::mt::Coordinator* unit = world.Make(static_cast<int32_t>(i + 1), 11);
        data[i].hp = cases[i].hp;
        data[i].maxHp = cases[i].maxHp;
        // The third unit gets no robot data, so it covers a unit whose hit points cannot be read.
        // It must be passed over.
        if (cases[i].withData) unit->robot->data = &data[i];
        TagDun* tag = manager->Allocate();
        ASSERT_TRUE(tag->AddUnit(unit));
        if (cases[i].damaged) expected.push_back(tag);
    }
    manager->Allocate();  // an empty tag is never damaged
    TagListMng list;
    // An undamaged squad is put in beforehand. It must be gone from the result, which shows that
    // the collector empties the list before filling it.
    list.Append(manager->At(0));
    EXPECT_TRUE(rask::mt::CollectDamagedTags(list));
    std::vector<TagDun*> found;
    // The cursor goes before the first entry, since Next steps forward before it returns.
    list.SetCursor(-1);
    while (TagDun* tag = list.Next()) found.push_back(tag);
    EXPECT_EQ(found, expected);
    // With the one damaged squad back at its maximum the function returns false and leaves the
    // list empty.
    data[1].hp = data[1].maxHp;
    EXPECT_FALSE(rask::mt::CollectDamagedTags(list));
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
