// Unit sets by mask on the demo world: the mask bits, the pairing by robot and by pilot, the side collector and the
// container-wide list accessors.
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "data/units/container_of_coordinator.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/unit_container.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kMaskRobot = contentkit::kDemoRaiderRobotId;
constexpr int32_t kMaskPilot = contentkit::kDemoRaiderPilotId;
constexpr int32_t kMaskPilot2 = contentkit::kDemoFixedPilotId;
constexpr int32_t kPair2First = 0x08A0030F;
constexpr int32_t kPair2Second = 0x28E00010;
constexpr int32_t kPair2Pilot = contentkit::kDemoSecondPairPilotId;

std::vector<Coordinator*> Elements(CoordinatorListMng& list) {
    std::vector<Coordinator*> out;
    vela::mt::ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) out.push_back(unit);
    return out;
}

class UnitMaskTest : public ::testing::Test {
protected:
    // A unit placed in list 1 through a kind-0 request.
    Coordinator* Place(int32_t robotId, int32_t pilotId) {
        vela::mt::ChangeRecord record;
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = 1;
        Coordinator* unit = nullptr;
        EXPECT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        return unit;
    }

    testsupport::World world;
};

TEST_F(UnitMaskTest, MaskZeroAcceptsEveryUnit) {
    Coordinator bare;
    EXPECT_TRUE(UnitMatchesMask(&bare, 0));
    EXPECT_FALSE(UnitMatchesMask(nullptr, 0));
    // Bits without a test: 11, 15 to 31, 41 to 46, 50 to 62 and 63.
    uint64_t silent = 1ull << 11;
    for (int bit = 15; bit <= 31; ++bit) silent |= 1ull << bit;
    for (int bit = 41; bit <= 46; ++bit) silent |= 1ull << bit;
    for (int bit = 50; bit <= 63; ++bit) silent |= 1ull << bit;
    for (Coordinator* unit : {&bare, Place(kMaskRobot, kMaskPilot), Place(kPair2First, kPair2Pilot)}) {
        EXPECT_TRUE(UnitMatchesMask(unit, silent));
    }
}

TEST_F(UnitMaskTest, PartsAndFlagsReject) {
    Coordinator* both = Place(kMaskRobot, kMaskPilot);
    Coordinator* robotOnly = Place(kMaskRobot, -1);
    Coordinator* pilotOnly = Place(-1, kMaskPilot2);
    const struct {
        int bit;
        Coordinator* unit;
        bool passes;
    } cases[] = {
        {2, both, true}, {2, robotOnly, false}, {3, pilotOnly, false}, {3, robotOnly, true},
        {9, both, false},  // no group record yet
    };
    for (const auto& c : cases) EXPECT_EQ(UnitMatchesMask(c.unit, 1ull << c.bit), c.passes) << c.bit;
    both->robot->data->stateWord |= 1u << 12;
    EXPECT_FALSE(UnitMatchesMask(both, 1ull << 4));
    both->robot->data->stateWord = 0;
    both->pilot->data->status |= 0x80;
    EXPECT_FALSE(UnitMatchesMask(both, 1ull << 0));
    // A robot without shape change passes bits 32 to 49 whatever they are.
    EXPECT_TRUE(UnitMatchesMask(both, 0x3FFFF00000000ull));
}

TEST_F(UnitMaskTest, PilotPairingPrefersTheHoldersKey) {
    // The pair's first form is the holder's key; the second form has no shape change of its own.
    Coordinator* keyed = Place(kPair2First, kPair2Pilot);
    Coordinator* other = Place(kPair2Second, -1);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->SetPilotIfFree(keyed->pilot));  // one pilot flies both forms
    vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    ASSERT_TRUE(holder->HasId(kPair2First));
    ASSERT_FALSE(holder->HasId(kPair2Second));
    for (bool keyedFirst : {true, false}) {
        CoordinatorListMng source;
        source.Append(keyedFirst ? keyed : other);
        source.Append(keyedFirst ? other : keyed);
        CoordinatorListMng out;
        EXPECT_EQ(CollectUnitsByMask(source, out, 1ull << 63, nullptr), 1) << keyedFirst;
        EXPECT_EQ(Elements(out), std::vector<Coordinator*>{keyed}) << keyedFirst;
    }
    // Taken off the holder, the first form is no longer current and fails bit 48 before any pairing.
    holder->TakeOff(keyed);
    EXPECT_FALSE(CheckLinkedIdsFlag(kPair2First));
    EXPECT_FALSE(UnitMatchesMask(keyed, 1ull << 48));
    EXPECT_FALSE(UnitMatchesMask(keyed, 1ull << 47 | 1ull << 48));
    CoordinatorListMng source;
    source.Append(keyed);
    source.Append(other);
    CoordinatorListMng out;
    EXPECT_EQ(CollectUnitsByMask(source, out, (1ull << 63) | (1ull << 48), nullptr), 1);
    EXPECT_EQ(Elements(out), std::vector<Coordinator*>{other});
    // Bit 47 rejects a pair-set-2 unit that is not the first member.
    EXPECT_FALSE(UnitMatchesMask(other, 1ull << 47));
    EXPECT_TRUE(UnitMatchesMask(keyed, 1ull << 47));
}

TEST_F(UnitMaskTest, RobotPairingAndTheMainListPreference) {
    Coordinator* earlier = Place(kMaskRobot, kMaskPilot);
    // A second unit aboard the same robot (as boarding a pilot makes one).
    Coordinator* later = Place(-1, kMaskPilot2);
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->SetRobotIfFree(earlier->robot));
    CoordinatorListMng source;
    source.Append(earlier);
    source.Append(later);
    CoordinatorListMng out;
    EXPECT_EQ(CollectUnitsByMask(source, out, 1ull << 62, nullptr), 1);
    EXPECT_EQ(Elements(out), std::vector<Coordinator*>{later});
    // With bit 11 the main list's unit for the robot (the earlier one) stays.
    out.Clear();
    EXPECT_EQ(CollectUnitsByMask(source, out, (1ull << 62) | (1ull << 11), nullptr), 1);
    EXPECT_EQ(Elements(out), std::vector<Coordinator*>{earlier});
    // The destination is appended to, not cleared.
    EXPECT_EQ(CollectUnitsByMask(source, out, 0, nullptr), 3);
}

TEST_F(UnitMaskTest, SideMaskAllSidesListsUnitsOnTheMap) {
    Coordinator* placed = Place(kMaskRobot, kMaskPilot);
    Coordinator* away = Place(kPair2First, kPair2Pilot);
    ASSERT_TRUE(ActivateUnitGroup(placed, ActivationRequest{1, 1, 0}));
    placed->robot->data->status = static_cast<uint8_t>(5 << 2);  // map side 5
    vela::mt::MarkUnitListsDirty();
    CoordinatorListMng list;
    EXPECT_EQ(CollectUnitsOnMapBySide(list, 0xFFFF), 1);
    EXPECT_EQ(Elements(list), std::vector<Coordinator*>{placed});
    list.Clear();
    EXPECT_EQ(CollectUnitsOnMapBySide(list, 1u << 5), 1);
    list.Clear();
    EXPECT_EQ(CollectUnitsOnMapBySide(list, 1u << 4), 0);
    EXPECT_EQ(FindUnitOnMapByRobotId(kMaskRobot), placed);
    EXPECT_EQ(FindUnitOnMapByRobotId(kPair2First), nullptr);
    EXPECT_NE(away, nullptr);
}

TEST_F(UnitMaskTest, ContainerListsAndFinders) {
    Coordinator* first = Place(kMaskRobot, kMaskPilot);
    Coordinator* third = Place(kPair2First, kPair2Pilot);
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->MoveBetweenLists(third, *container->GetLists(), *container->GetThirdList()));
    CoordinatorListMng units;
    EXPECT_EQ(CollectContainerUnits(units), 2);
    EXPECT_EQ(Elements(units), (std::vector<Coordinator*>{first, third}));
    EXPECT_EQ(FindUnitByRobotId(kMaskRobot), first);
    EXPECT_EQ(FindUnitByRobotId(kPair2First), nullptr);  // the main list only
    EXPECT_EQ(FindUnitByRobotId(-1), nullptr);
    EXPECT_EQ(FindCoordinatorByPilotObject(third->pilot), third);
    EXPECT_EQ(PickUnitFromFinderMatchesB(units, kPair2Pilot), third);
    EXPECT_EQ(GetUnitOwnerSide(first), -1);
    EXPECT_EQ(GetUnitTagSide(first), 0);  // no squad: side 0, not "none"
    EXPECT_EQ(GetUnitTagSide(nullptr), -1);
    rask::mt::TagDun* squad = world.PutInSquad(first, 1, 0);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(first->SetOwnerTag(squad));
    squad->State().side = 2;
    EXPECT_EQ(GetUnitTagSide(first), 2);
}

TEST_F(UnitMaskTest, SortieCandidatesAreFixedOrOnSide0) {
    Coordinator* fixed = Place(contentkit::kDemoFixedRobotId, kMaskPilot2);
    Coordinator* plain = Place(kMaskRobot, kMaskPilot);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(fixed->robot->definition->flags >> 36 & 1);
    ASSERT_FALSE(plain->robot->definition->flags >> 36 & 1);
    CoordinatorListMng list;
    list.Append(plain);  // emptied first
    EXPECT_EQ(CollectSortieCandidates(list, false), 1);
    EXPECT_EQ(Elements(list), std::vector<Coordinator*>{fixed});
    // In a squad of side 0 the plain unit counts too.
    rask::mt::TagDun* squad = world.PutInSquad(plain, 1, 0);
    ASSERT_NE(squad, nullptr);
    squad->State().side = 0;
    EXPECT_EQ(CollectSortieCandidates(list, true), 2);  // the party lists give the unit its squad
    ASSERT_EQ(plain->owner, squad);
    squad->State().side = 1;
    EXPECT_EQ(CollectSortieCandidates(list, false), 1);
    // A hidden pilot is left out of the flagged units.
    fixed->pilot->data->lockFlags |= 1u << 23;
    CoordinatorListMng flagged;
    CollectFlaggedUnits(flagged);
    EXPECT_FALSE(vela::mt::CoordinatorFinder(&flagged).Contains(fixed));
}

TEST_F(UnitMaskTest, SideClassAndCrewChains) {
    Coordinator* fixed = Place(contentkit::kDemoFixedRobotId, kMaskPilot2);
    Coordinator* plain = Place(kMaskRobot, kMaskPilot);
    const int64_t fixedClass = GetUnitSideClass(fixed);
    EXPECT_TRUE(fixedClass == 0x1000000001ll || fixedClass == 0x800000000ll);
    EXPECT_EQ(GetUnitSideClass(nullptr), 0);
    EXPECT_EQ(GetUnitSideClass(plain) & 1, 0);  // without the fixed flag

    // The demo crew: a main pilot and a sub pilot on one robot.
    Coordinator* main = Place(contentkit::kDemoCrewRobotId, contentkit::kDemoCrewMainPilotId);
    vela::mt::ChangeRecord sub;
    sub.robotId = contentkit::kDemoCrewRobotId;
    sub.pilotId = contentkit::kDemoCrewSubPilotId;
    sub.flags = 0x300 | 1;
    Coordinator* subUnit = nullptr;
    ASSERT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(sub, &subUnit, true));
    EXPECT_TRUE(UnitHasPilotInChain(main, contentkit::kDemoCrewSubPilotId));
    EXPECT_TRUE(UnitHasPilotInChain(subUnit, contentkit::kDemoCrewMainPilotId));
    EXPECT_FALSE(UnitHasPilotInChain(main, kMaskPilot));
    EXPECT_TRUE(HasCandidateRobotId(plain, kMaskRobot));
    EXPECT_FALSE(AreRowPartners(main, subUnit, 0));
}

}  // namespace
