// The unit exchange service on the demo world: the demo exchange couple through the registration layer, and the
// squad hand-over that completes a rule exchange which emptied its unit.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/exchange/exchange_requests.h"
#include "data/exchange/exchange_rules.h"
#include "data/exchange/service_at_intermission.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

vela::mt::DirectorOfCoordinator& Director() { return *GameManager::Instance().GetDirector(); }
CoordinatorListMng& Roster() { return *Director().GetContainer()->GetList(1); }

// A unit made by a kind-0 request and placed in list 1.
Coordinator* Place(int32_t robotId, int32_t pilotId) {
    vela::mt::ChangeRecord request;
    request.robotId = robotId;
    request.pilotId = pilotId;
    request.flags = 1;
    Coordinator* unit = nullptr;
    EXPECT_TRUE(Director().AddUnitFromSpec(request, &unit, true));
    return unit;
}

int32_t CountWithPilot(int32_t pilotId) {
    return vela::mt::CoordinatorFinder(&Director().GetCoordinatorList()).CountByPilotId(pilotId);
}

class ExchangeWorldTest : public ::testing::Test {
protected:
    testsupport::World world;
};

TEST_F(ExchangeWorldTest, TheDemoCoupleExchangesByItsRuleThroughTheGameManager) {
    const contentkit::DemoRosterUnit& first = contentkit::kDemoExchangeCouple[0];
    const contentkit::DemoRosterUnit& second = contentkit::kDemoExchangeCouple[1];
    Coordinator* a = Place(first.robotId, first.pilotId);
    Coordinator* b = Place(second.robotId, second.pilotId);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(vela::mt::FindExchangeRule(a, b), nullptr);

    // The first pilot boards the second robot (kind 13) and is replaced there by its partner (kind 4): the second
    // robot keeps the partner, the first robot stands empty.
    ASSERT_TRUE(vela::mt::ServiceAtIntermission::Instance()->ExchangeUnits(a, b, Roster()));
    EXPECT_EQ(Coordinator::GetRobotId(a), first.robotId);
    EXPECT_EQ(a->pilot, nullptr);
    EXPECT_TRUE(b->MatchesRobotAndPilotId(second.robotId, second.pilotId));
    EXPECT_EQ(CountWithPilot(first.pilotId), 0);
    EXPECT_EQ(vela::mt::ServiceAtIntermission::Instance()->GetState().robotId, -1);
}

// Swaps a request sender in for one scope.
struct SenderSwap {
    explicit SenderSwap(vela::mt::ExchangeRequestSender sender) { vela::mt::SetExchangeRequestSender(sender); }
    ~SenderSwap() { vela::mt::SetExchangeRequestSender(nullptr); }
    SenderSwap(const SenderSwap&) = delete;
    SenderSwap& operator=(const SenderSwap&) = delete;
};

// The requests of the exchange are answered by emptying the exchanged unit, as the registration layer does when
// every part of it moved away.
Coordinator* g_emptied = nullptr;
bool EmptyTheUnit(const vela::mt::ChangeRecord&) {
    if (g_emptied != nullptr) {
        g_emptied->ClearRobot();
        g_emptied->ClearPilot();
    }
    return true;
}

TEST(ExchangeWorld, AnEmptiedUnitHandsItsSquadSlotToTheCrewPilotsUnit) {
    const contentkit::DemoRosterUnit& first = contentkit::kDemoExchangeCouple[0];
    const contentkit::DemoRosterUnit& second = contentkit::kDemoExchangeCouple[1];
    const struct {
        const char* what;
        int32_t standInPilot;  // the pilot of the unit left with the emptied unit's robot
        bool secondUnitOfRobot;
        bool handedOver;
    } cases[] = {
        {"a crew pilot's unit takes the slot", static_cast<int32_t>(0x9BB00013u), false, true},
        {"a pilot of another category does not", static_cast<int32_t>(0x9AB00117u), false, false},
        {"nor when two units carry the robot", static_cast<int32_t>(0x9BB00013u), true, false},
    };
    for (const auto& c : cases) {
        testsupport::World world;
        Coordinator* a = Place(first.robotId, first.pilotId);
        Coordinator* b = Place(second.robotId, -1);
        Coordinator* standIn = world.MakeUnit(first.robotId, c.standInPilot);
        if (c.secondUnitOfRobot) {
            ASSERT_NE(world.MakeUnit(first.robotId, -1), nullptr) << c.what;
        }
        ASSERT_NE(standIn, nullptr) << c.what;
        rask::mt::TagDun* tag = rask::mt::FindOrCreateTag(1, 1);
        ASSERT_NE(tag, nullptr) << c.what;
        ASSERT_TRUE(tag->SetSlotUnit(a)) << c.what;
        ASSERT_TRUE(standIn->SetOwnerTag(tag)) << c.what;

        g_emptied = a;
        {
            const SenderSwap swap(EmptyTheUnit);
            EXPECT_TRUE(vela::mt::ServiceAtIntermission::Instance()->ExchangeByRule(a, b, Roster())) << c.what;
        }
        g_emptied = nullptr;

        EXPECT_EQ(tag->Unit(), c.handedOver ? standIn : a) << c.what;
        EXPECT_EQ(a->owner, c.handedOver ? nullptr : tag) << c.what;
        EXPECT_EQ(vela::mt::ServiceAtIntermission::Instance()->GetState().unit, nullptr) << c.what;

    }
}

}  // namespace
