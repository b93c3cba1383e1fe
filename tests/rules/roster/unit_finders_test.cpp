// Finders and predicates by robot matches, pilot number and robot key on the demo world, and the -1-ended id
// tables behind the listed-pilot test and the player units' excluded robots.
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kRobot = contentkit::kDemoRaiderRobotId;
constexpr int32_t kPilot = contentkit::kDemoRaiderPilotId;
constexpr int32_t kCrewRobot = contentkit::kDemoCrewRobotId;
constexpr int32_t kCrewMain = contentkit::kDemoCrewMainPilotId;
constexpr int32_t kCrewSub = contentkit::kDemoCrewSubPilotId;

uint16_t NumberOf(int32_t pilotId) { return static_cast<uint16_t>(static_cast<uint32_t>(pilotId) >> 16); }

class UnitFinderTest : public ::testing::Test {
protected:
    // A unit placed in list 1 through a kind-0 request; `flags` beyond bit 0 mark crew members.
    Coordinator* Place(int32_t robotId, int32_t pilotId, uint16_t flags = 0) {
        vela::mt::ChangeRecord record;
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = static_cast<uint16_t>(1 | flags);
        Coordinator* unit = nullptr;
        EXPECT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        return unit;
    }

    // The demo crew: a main pilot and, made as the crew's last member, a sub pilot on the same robot.
    void PlaceCrew() {
        main_ = Place(kCrewRobot, kCrewMain);
        sub_ = Place(kCrewRobot, kCrewSub, 0x300);
        ASSERT_NE(main_, nullptr);
        ASSERT_NE(sub_, nullptr);
    }

    testsupport::World world;
    Coordinator* main_ = nullptr;
    Coordinator* sub_ = nullptr;
};

TEST_F(UnitFinderTest, PickByRobotPrefersTheUnlinkedEntry) {
    PlaceCrew();
    Coordinator* plain = Place(kRobot, kPilot);
    const struct {
        std::vector<Coordinator*> list;
        int32_t robotId;
        Coordinator* expected;
    } cases[] = {
        {{sub_, main_}, kCrewRobot, main_},  // the sub's entry is linked to the main's
        {{main_, sub_}, kCrewRobot, main_},
        {{sub_, plain}, kCrewRobot, sub_},   // one match
        {{sub_, plain}, kRobot, plain},
        {{sub_, plain}, contentkit::kDemoFixedRobotId, nullptr},
        {{}, kRobot, nullptr},
    };
    for (const auto& c : cases) {
        CoordinatorListMng list;
        for (Coordinator* unit : c.list) list.Append(unit);
        EXPECT_EQ(PickUnitFromFinderMatches(list, c.robotId), c.expected) << c.robotId << " " << c.list.size();
    }
    // Two units on one robot without relation entries: the first.
    Coordinator* bare = GameManager::Instance().GetDirector()->NewEmptyUnit();
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->SetRobotIfFree(plain->robot));
    CoordinatorListMng pair;
    pair.Append(bare);
    pair.Append(plain);
    EXPECT_EQ(PickUnitFromFinderMatches(pair, kRobot), bare);
}

TEST_F(UnitFinderTest, PilotNumberOnTheMapAndAlongTheChain) {
    PlaceCrew();
    Coordinator* plain = Place(kRobot, kPilot);
    Coordinator* away = Place(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(away, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(plain, ActivationRequest{1, 1, 0}));
    vela::mt::MarkUnitListsDirty();
    EXPECT_EQ(FindUnitOnMapByPilotNumber(NumberOf(kPilot)), plain);
    // Same low half of the id, another family: not this pilot; and a pilot off the map is not found.
    ASSERT_EQ(kPilot & 0xFFFF, contentkit::kDemoFixedPilotId & 0xFFFF);
    EXPECT_EQ(FindUnitOnMapByPilotNumber(NumberOf(contentkit::kDemoFixedPilotId)), nullptr);
    EXPECT_EQ(FindUnitOnMapByPilotNumber(0xFFFF), nullptr);

    EXPECT_TRUE(UnitHasPilotNumberInChain(plain, NumberOf(kPilot)));
    EXPECT_FALSE(UnitHasPilotNumberInChain(plain, NumberOf(kCrewMain)));
    EXPECT_TRUE(UnitHasPilotNumberInChain(sub_, NumberOf(kCrewMain)));
    EXPECT_FALSE(UnitHasPilotNumberInChain(nullptr, NumberOf(kPilot)));
}

TEST_F(UnitFinderTest, RobotDefinitionKeyAndCandidates) {
    Coordinator* plain = Place(kRobot, kPilot);
    Coordinator* other = Place(contentkit::kDemoCarrierRobotId, -1);
    Coordinator* pilotOnly = Place(-1, contentkit::kDemoFixedPilotId);
    ASSERT_NE(other, nullptr);
    // The demo robots carry no key of their own: give them two.
    constexpr int16_t key = 7;
    constexpr int16_t otherKey = 9;
    plain->robot->definition->carrierKey = key;
    other->robot->definition->carrierKey = otherKey;
    EXPECT_EQ(GetRobotDefinitionKey(plain), key);
    EXPECT_EQ(GetRobotDefinitionKey(pilotOnly), -1);
    EXPECT_EQ(GetRobotDefinitionKey(nullptr), -1);
    EXPECT_TRUE(HasCandidateRobotKey(plain, key));
    EXPECT_FALSE(HasCandidateRobotKey(plain, otherKey));
    EXPECT_FALSE(HasCandidateRobotKey(pilotOnly, -1));  // no robot is no key
    EXPECT_FALSE(HasCandidateRobotKey(nullptr, key));
    plain->robot->definition->carrierKey = 0;
    other->robot->definition->carrierKey = 0;
}

TEST_F(UnitFinderTest, IdTablesEndAtMinusOne) {
    constexpr int32_t kTable[] = {5, 7, -1, 9};
    const struct {
        int32_t id;
        bool listed;
    } cases[] = {{5, true}, {7, true}, {9, false}, {-1, false}, {4, false}};
    for (const auto& c : cases) EXPECT_EQ(IsIdInList(kTable, c.id), c.listed) << c.id;
    EXPECT_FALSE(IsIdInList({}, 5));

    // The shipped tables list nobody: no unit is a listed pilot, and the player units lose none (the count is the
    // whole list's, what was in it before included).
    Coordinator* plain = Place(kRobot, kPilot);
    Coordinator* fixed = Place(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    EXPECT_FALSE(IsListedPilotUnit(plain));
    EXPECT_FALSE(IsListedPilotUnit(nullptr));
    CoordinatorListMng list;
    list.Append(plain);
    EXPECT_EQ(CollectPlayerUnits(true, list), 2);
    EXPECT_EQ(list.Last(), fixed);
}

// The player's units as the BGM target list collects them, one unit's state changed at a time: with onlyFixed every
// main-list unit of a player robot (with a player pilot or none); without, only those that also have a group record, a
// pilot, a robot row whose 16-bit value at byte 76 is not 0 and, when in a squad, a squad of side 0. The excluded-pilot
// table lists nobody.
TEST_F(UnitFinderTest, PlayerUnitsOfBothCollections) {
    Coordinator* flying = world.RegisterRosterUnit(contentkit::kDemoThemeRobotA, contentkit::kDemoFixedPilotId, 0);
    Coordinator* standing = world.RegisterRosterUnit(contentkit::kDemoThemeRobotB, -1, 0);
    Coordinator* plain = world.RegisterRosterUnit(kRobot, kPilot, 0);
    ASSERT_TRUE(flying != nullptr && standing != nullptr && plain != nullptr);
    RobotDefinition& row = *flying->robot->definition;
    RobotGroupRecord* group = flying->group;
    ASSERT_NE(group, nullptr);
    const auto collect = [](bool onlyFixed) {
        CoordinatorListMng list;
        const int32_t count = CollectPlayerUnits(onlyFixed, list);
        std::vector<Coordinator*> units;
        list.ForEachInPlace([&](Coordinator* unit) {
            units.push_back(unit);
            return false;
        });
        EXPECT_EQ(count, static_cast<int32_t>(units.size()));
        return units;
    };
    rask::mt::TagDun* squad = nullptr;
    const struct {
        const char* state;
        uint16_t value76;
        bool grouped;
        int32_t squadSide;  // -1: in no squad
        bool listed;        // the flying unit in the full collection
    } cases[] = {
        {"as registered, value 76 set", 1, true, -1, true},
        {"value 76 zero", 0, true, -1, false},
        {"no group record", 1, false, -1, false},
        {"in a squad of side 0", 1, true, 0, true},
        {"in a squad of side 1", 1, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        row.value76 = c.value76;
        flying->group = c.grouped ? group : nullptr;
        if (c.squadSide >= 0) {
            if (squad == nullptr) squad = world.PutInSquad(flying, 1, 1);
            ASSERT_NE(squad, nullptr);
            squad->State().side = static_cast<uint8_t>(c.squadSide);
        }
        EXPECT_EQ(collect(true), (std::vector<Coordinator*>{flying, standing}));
        EXPECT_EQ(collect(false), c.listed ? std::vector<Coordinator*>{flying} : std::vector<Coordinator*>{});
    }
    row.value76 = 0;
    flying->group = group;
}

}  // namespace
