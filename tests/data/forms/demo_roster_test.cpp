// The demo roster on the demo master data: its units made through the director with their crew requests and
// group records form the forms, pairs, group and crew the roster names.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

class DemoRosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
        vela::mt::ContainerOfCoordinator* container = director->GetContainer();
        for (const contentkit::DemoRosterUnit& member : contentkit::kDemoRoster) {
            Coordinator* unit = nullptr;
            vela::mt::ChangeRecord request;
            request.robotId = member.robotId;
            request.pilotId = member.pilotId;
            request.flags = static_cast<uint16_t>(member.crewFlags | 1);  // placed in list 1
            ASSERT_TRUE(director->AddUnitFromSpec(request, &unit, true));
            ASSERT_NE(unit, nullptr);
            ASSERT_TRUE(container->ContainsInFirstList(unit));
            ASSERT_NE(vela::mt::AttachGroupRecord(unit), kGroupAttachPoolFull);
            units.push_back(unit);
        }
        roster = container->GetList(1);
    }

    testsupport::World world;
    std::vector<Coordinator*> units;
    CoordinatorListMng* roster = nullptr;
};

TEST_F(DemoRosterTest, FormsPairsAndGroupShareTheirGroupRecords) {
    ASSERT_EQ(units.size(), std::size(contentkit::kDemoRoster));
    // Roster rows 0-2 are the triple, 3-4 the pair of set 1, 5-6 the pair of set 2, 7-8 the group.
    const struct {
        size_t first;
        size_t count;
    } sets[] = {{0, 3}, {3, 2}, {5, 2}, {7, 2}};
    std::vector<const RobotGroupRecord*> records;
    for (const auto& set : sets) {
        const RobotGroupRecord* record = units[set.first]->GetGroupRecord();
        ASSERT_NE(record, nullptr) << set.first;
        EXPECT_EQ(record->referenceCount, set.count) << set.first;
        for (size_t i = set.first; i < set.first + set.count; ++i) EXPECT_EQ(units[i]->GetGroupRecord(), record) << i;
        records.push_back(record);
    }
    std::ranges::sort(records);
    EXPECT_EQ(std::ranges::adjacent_find(records), records.end());
    EXPECT_TRUE(vela::mt::IsTripleFormMember(Coordinator::GetRobotId(units[0])));
    EXPECT_TRUE(vela::mt::IsPairedRobotIdSet1(Coordinator::GetRobotId(units[3])));
    EXPECT_TRUE(vela::mt::IsPairedRobotIdSet2(Coordinator::GetRobotId(units[5])));
    EXPECT_TRUE(vela::mt::IsGroupMember(Coordinator::GetRobotId(units[7])));

    // The other forms of the triple are related to its first form.
    std::vector<vela::mt::UnitRelation> relations;
    ASSERT_TRUE(vela::mt::LookUpUnitRelations(units[0], *roster, relations));
    for (Coordinator* form : {units[1], units[2]}) {
        EXPECT_TRUE(std::ranges::any_of(relations, [&](const auto& r) { return r.unit == form; }));
    }
}

TEST_F(DemoRosterTest, TheTwoPilotsFormOneCrew) {
    Coordinator* main = units[9];
    Coordinator* sub = units[10];
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(relations->CollectCrew(main, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{main->pilot, sub->pilot}));
    EXPECT_TRUE(relations->HasUnlinkedEntry(main));
    EXPECT_TRUE(relations->HasLinkedEntry(sub));
    EXPECT_EQ(relations->FindRelatedCoordinator(sub, *roster), main);
    // The single units of the roster stand in no crew.
    EXPECT_FALSE(relations->CollectCrew(units[0], crew));
}

}  // namespace
