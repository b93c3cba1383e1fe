// The unit exchange service on units made without master data: refusals, plain pilot swaps and moves with the
// relation table and the shape-change holder following, and the requests of the rule, special-pilot and
// linked-robot exchanges as a recording sender sees them.
#include <gtest/gtest.h>

#include <vector>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/exchange/exchange_requests.h"
#include "data/exchange/exchange_rules.h"
#include "data/exchange/service_at_intermission.h"
#include "data/forms/shape_change.h"
#include "data/lists/unit_fixture.h"
#include "data/records/master_rows.h"
#include "data/roster/change_record.h"

namespace {

using vela::mt::ChangeRecord;
using vela::mt::Coordinator;
using vela::mt::PilotRelationInfo;
using vela::mt::ServiceAtIntermission;

// Keeps the bit pattern of ids above the int32_t range, which become negative.
constexpr int32_t ServiceId(uint32_t id) { return static_cast<int32_t>(id); }

// The fields of a request that the tests compare. The defaulted equality lets whole vectors be
// checked in one step, which covers the order and number of requests as well as their contents.
struct Posted {
    int16_t kind;
    int32_t pilotId;
    int32_t robotId;
    int32_t partnerPilotId;
    bool operator==(const Posted&) const = default;
};
// Global because the sender receives nothing but the record and so has no way to reach the
// fixture.
std::vector<Posted> g_posted;
// SIZE_MAX is no index a request can reach, so by default every request is accepted.
size_t g_refuseAt = SIZE_MAX;  // the request (0-based) the sender refuses

// Stands in for the registration layer: it logs the request and changes no unit. Bit 0 of the
// flags is expected on every request.
bool Record(const ChangeRecord& record) {
    EXPECT_EQ(record.flags & 1, 1);
    g_posted.push_back({record.kind, record.pilotId, record.robotId, record.secondPilotId});
    // The request is logged before it is judged, so a refused one is still in g_posted. With
    // g_refuseAt at 1, the second call has size 2, compares 1 with 1 and returns false.
    return g_posted.size() - 1 != g_refuseAt;
}

// Each test starts with fresh singletons and the recording sender installed. Tests reach the
// service through Exchange, or call ExchangeByRule directly to see whether the rule path alone
// takes the pair.
class ExchangeServiceTest : public ::testing::Test {
protected:
    // Tests also call this by hand to start over between cases. It resets the singletons and the
    // log but not world or list, so units made earlier stay there.
    void SetUp() override {
        PilotRelationInfo::DestroyInstance();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        ServiceAtIntermission::DestroyInstance();
        g_posted.clear();
        g_refuseAt = SIZE_MAX;
        vela::mt::SetExchangeRequestSender(Record);
    }
    void TearDown() override {
        // The sender is global too; without this, later tests in the same program would still post
        // into g_posted.
        vela::mt::SetExchangeRequestSender(nullptr);
        PilotRelationInfo::DestroyInstance();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        ServiceAtIntermission::DestroyInstance();
    }

    // A unit whose pilot may fly robots of the given classes and whose robot is of class `robotClass`.
    Coordinator* Make(int32_t robotId, int32_t pilotId, uint64_t pilotClasses = 0, uint8_t robotClass = 0) {
        // The class values go into the definitions, and a robotless or pilotless unit simply skips
        // its half. Bit n of pilotClasses stands for robot class n.
        Coordinator* unit = world.Make(robotId, pilotId);
        if (unit->pilot != nullptr) unit->pilot->definition->flags = pilotClasses;
        if (unit->robot != nullptr) unit->robot->definition->robotClass = robotClass;
        return unit;
    }
    bool Exchange(Coordinator* a, Coordinator* b) { return ServiceAtIntermission::Instance()->ExchangeUnits(a, b, list); }

    unittest::UnitWorld world;
    CoordinatorListMng list;
};

// Refusal has to leave both units exactly as they were and post nothing, which the checks after
// the loop confirm for all the cases together.
TEST_F(ExchangeServiceTest, RefusedPairsChangeNothing) {
    Coordinator* a = Make(0x0110001A, ServiceId(0x8010001Au));
    Coordinator* sharing = Make(0x0120001A, -1);
    // The sharing is of the object itself, not just of an id: swapping would hand the same pilot
    // back to both units.
    sharing->pilot = a->pilot;  // one pilot object in two units
    Coordinator* robotOnly = Make(0x0130001A, -1);
    Coordinator* otherRobotOnly = Make(0x0140001A, -1);
    Coordinator* sameRobot = Make(-1, ServiceId(0x8020001Au));
    sameRobot->robot = a->robot;
    unittest::Fill(list, {a, sharing, robotOnly, otherRobotOnly, sameRobot});

    const struct {
        const char* what;
        Coordinator* first;
        Coordinator* second;
    } cases[] = {
        {"a unit with itself", a, a},
        {"two units sharing a pilot object", a, sharing},
        {"no pilot on either side", robotOnly, otherRobotOnly},
        {"two units sharing a robot object", a, sameRobot},
        {"no second unit", a, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Exchange(c.first, c.second)) << c.what;
    }
    EXPECT_EQ(Coordinator::GetPilotId(a), ServiceId(0x8010001Au));
    EXPECT_EQ(sharing->pilot, a->pilot);
    EXPECT_EQ(sameRobot->robot, a->robot);
    EXPECT_EQ(Coordinator::GetPilotId(sameRobot), ServiceId(0x8020001Au));
    EXPECT_TRUE(g_posted.empty());
}

// With no robot on either side there is no seat to update, so the pilots trade places and the
// relation table stays as it is.
TEST_F(ExchangeServiceTest, RobotlessUnitsSwapPilotsWithoutTheRelationTable) {
    Coordinator* a = Make(-1, ServiceId(0x8010001Au));
    Coordinator* b = Make(-1, ServiceId(0x8020001Au));
    PilotObject* pa = a->pilot;
    PilotObject* pb = b->pilot;
    // A crew entry under a's pilot in some robot: a plain swap leaves it alone.
    Coordinator* crewed = Make(0x0dd00112, -1);
    crewed->pilot = pa;
    ASSERT_NE(PilotRelationInfo::Instance()->AddEntry(crewed), nullptr);

    ASSERT_TRUE(Exchange(a, b));
    EXPECT_EQ(a->pilot, pb);
    EXPECT_EQ(b->pilot, pa);
    EXPECT_EQ(crewed->pilot, pa);
    // The entry added for pa before the swap is still there, although pa now sits in b.
    EXPECT_TRUE(PilotRelationInfo::Instance()->HasUnlinkedEntry(crewed));
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(ExchangeServiceTest, ASeatedSubUnitIsRefusedUntilItsMainLeft) {
    Coordinator* main = Make(0x0dd00112, 0x1ba00112);
    Coordinator* sub = Make(0x0dd00112, 0x1ba00212);
    Coordinator* other = Make(0x0110001A, ServiceId(0x8010001Au));
    PilotObject* subPilot = sub->pilot;
    PilotObject* otherPilot = other->pilot;
    unittest::Fill(list, {main, sub, other});
    PilotRelationInfo* table = PilotRelationInfo::Instance();
    ASSERT_NE(table->AddEntry(main), nullptr);
    ASSERT_TRUE(table->AddSubUnit(main, sub));

    // Both argument orders are tried, because the seat blocks the exchange whichever side the
    // sub-unit is on.
    EXPECT_FALSE(Exchange(sub, other));
    EXPECT_FALSE(Exchange(other, sub));
    EXPECT_EQ(sub->pilot, subPilot);
    EXPECT_EQ(other->pilot, otherPilot);

    // The main leaves; its seat is kept for the sub as a reserved seat.
    table->StartRecording();
    // The removal takes place while recording runs, and CreateReservedMains is called before
    // recording stops. The sub is then linked to a reserved seat instead of a present main, which
    // is what lets the next exchange through.
    ASSERT_TRUE(table->RemoveUnit(main));
    ASSERT_EQ(table->CreateReservedMains(), 3);
    table->StopRecording();
    ASSERT_TRUE(table->IsLinkedToReserved(sub));

    ASSERT_TRUE(Exchange(sub, other));
    EXPECT_EQ(other->pilot, subPilot);
    EXPECT_EQ(sub->pilot, otherPilot);
    // The reserved seat's entry follows the pilot who now sits in the crew's robot.
    const vela::mt::PilotRelationEntry* entry = table->FindSubByIds(0x1ba00212, 0x0dd00112);
    EXPECT_EQ(entry, nullptr);
    // The lookup goes by pilot and robot id together: the pair with the old pilot is gone, and the
    // new pilot is found under the same robot. The entry's object pointer has to move along with
    // the id.
    entry = table->FindSubByIds(ServiceId(0x8010001Au), 0x0dd00112);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pilotObject, otherPilot);
    EXPECT_TRUE(table->IsLinkedToReserved(sub));
}

TEST_F(ExchangeServiceTest, EveryFormOfThePilotTakesTheOtherPilotAndTheHolderFollows) {
    // One pilot flies two forms of a triple; the other unit is a plain robot with its pilot.
    Coordinator* form1 = Make(0x0820000E, ServiceId(0x8F60000Eu));
    Coordinator* form2 = Make(0x0820010E, -1);
    form2->pilot = form1->pilot;
    Coordinator* other = Make(0x0110001A, ServiceId(0x8010001Au));
    PilotObject* px = form1->pilot;
    PilotObject* py = other->pilot;
    unittest::Fill(list, {form1, form2, other});
    vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    // The result is 3, the whole triple, although only two of its forms exist as units here.
    ASSERT_EQ(holder->Register(form1), 3);
    ASSERT_NE(PilotRelationInfo::Instance()->AddEntry(form1), nullptr);

    // Only form1 is passed, yet form2 changes too. The service has to find the pilot's other units
    // through the list, so a form missing from it could keep the old pilot.
    ASSERT_TRUE(Exchange(form1, other));
    EXPECT_EQ(other->pilot, px);
    EXPECT_EQ(form1->pilot, py);
    EXPECT_EQ(form2->pilot, py);
    ASSERT_NE(holder->GetEntry(0), nullptr);
    // The holder entry keeps its robot id and takes the new pilot id; the relation entry below
    // changes in the same way.
    EXPECT_EQ(holder->GetEntry(0)->robotId, 0x0820000E);
    EXPECT_EQ(holder->GetEntry(0)->pilotId, ServiceId(0x8010001Au));
    EXPECT_NE(PilotRelationInfo::Instance()->FindByIds(ServiceId(0x8010001Au), 0x0820000E), nullptr);
    EXPECT_EQ(PilotRelationInfo::Instance()->FindByIds(ServiceId(0x8F60000Eu), 0x0820000E), nullptr);

    // Into a robot without pilot: X's units are left without one.
    Coordinator* empty = Make(0x0120001A, -1);
    list.Append(empty);
    // A one-sided move: the pilot px goes over and nothing comes back, so the unit it leaves ends
    // with a null pilot.
    ASSERT_TRUE(Exchange(other, empty));
    EXPECT_EQ(empty->pilot, px);
    EXPECT_EQ(other->pilot, nullptr);
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(ExchangeServiceTest, RuleExchangesPostTheirRequestsInOrder) {
    // Every class bit is set, so the check whether a pilot may fly the robot cannot turn a case
    // into a plain move.
    constexpr uint64_t kAll = ~uint64_t{0};
    const int32_t p9b = ServiceId(0x9b900311u);
    const int32_t p9a = ServiceId(0x9ba00112u);
    const int32_t p9bb = ServiceId(0x9bb00013u);
    // Forward cases post kind 13 with the pilot and the target robot, then kind 4 naming the
    // partner if there is one. Backward cases post kind 12 for the pilots first and kind 11 with
    // the target robot after that. Rule 3, for example, gives 4, 12, 12, 11, 11. The order is part
    // of the expectation.
    const struct {
        const char* what;
        int32_t robotA, pilotA, robotB;
        std::vector<Posted> requests;
    } cases[] = {
        {"forward with a partner (rule 2)", 0x15500114, p9b, 0x0dd00012, {{13, p9b, 0x0dd00012, -1}, {4, p9b, -1, p9a}}},
        {"backward with partners (rule 3)", 0x0dd00012, p9a, 0x15500114,
         {{4, p9a, -1, p9b}, {12, p9b, -1, -1}, {12, p9bb, -1, -1}, {11, p9b, 0x15500114, -1},
          {11, p9bb, 0x15500114, -1}}},
        {"forward alone (rule 10)", 0x15500114, p9b, 0x15600014, {{13, p9b, 0x15600014, -1}}},
        {"backward without kind 4 (rule 11)", 0x15600014, p9b, 0x15500114,
         {{12, p9b, -1, -1}, {12, p9bb, -1, -1}, {11, p9b, 0x15500114, -1}, {11, p9bb, 0x15500114, -1}}},
        {"the special pilots forward, with the follow-up robot", 0x0110001A, ServiceId(0x99d00317u), 0x0c200416,
         {{13, ServiceId(0x99d00317u), 0x0c200416, -1},
          {4, ServiceId(0x99d00317u), -1, ServiceId(0x99d00116u)},
          {11, ServiceId(0x99d00116u), 0x32a00016, -1}}},
        {"the special pilots backward", 0x0110001A, ServiceId(0x99d00116u), 0x15d00017,
         {{4, ServiceId(0x99d00116u), -1, ServiceId(0x99d00317u)},
          {12, ServiceId(0x99d00317u), -1, -1},
          {12, ServiceId(0x9ab00117u), -1, -1},
          {11, ServiceId(0x99d00317u), 0x15d00017, -1},
          {11, ServiceId(0x9ab00117u), 0x15d00017, -1}}},
    };
    for (const auto& c : cases) {
        // Empties the log and drops the service's state from the previous case; the list has to be
        // cleared separately below.
        SetUp();
        Coordinator* a = Make(c.robotA, c.pilotA, kAll);
        Coordinator* b = Make(c.robotB, -1);
        list.Clear();
        unittest::Fill(list, {a, b});
        EXPECT_TRUE(Exchange(a, b)) << c.what;
        EXPECT_EQ(g_posted, c.requests) << c.what;
        // The service keeps working state during an exchange, and it must be back to null and -1
        // once the exchange is done.
        EXPECT_EQ(ServiceAtIntermission::Instance()->GetState().unit, nullptr) << c.what;
        EXPECT_EQ(ServiceAtIntermission::Instance()->GetState().pilotId, -1) << c.what;
        // The units themselves change only through the requests.
        EXPECT_EQ(Coordinator::GetPilotId(a), c.pilotA) << c.what;
    }
}

// This exchange posts three requests when all are accepted, so each of them is refused once. The
// count shows that nothing is sent after the refusal: refusing index 1 leaves two logged requests.
TEST_F(ExchangeServiceTest, ARefusedRequestEndsTheRuleExchange) {
    const int32_t special = ServiceId(0x99d00317u);
    for (size_t refused = 0; refused < 3; ++refused) {
        SetUp();
        g_refuseAt = refused;
        Coordinator* a = Make(0x0110001A, special, ~uint64_t{0});
        Coordinator* b = Make(0x0c200416, -1);
        EXPECT_FALSE(ServiceAtIntermission::Instance()->ExchangeByRule(a, b, list)) << refused;
        EXPECT_EQ(g_posted.size(), refused + 1);
    }
}

TEST_F(ExchangeServiceTest, ARulePilotWhoMayNotFlyTheRobotGetsAPlainMove) {
    // Rule 2's units, but the pilot's definition lacks the robot's class: no request; the pilot moves directly.
    Coordinator* a = Make(0x15500114, ServiceId(0x9b900311u), uint64_t{1} << 3, 4);
    Coordinator* b = Make(0x0dd00012, -1, 0, 5);
    PilotObject* pilot = a->pilot;
    unittest::Fill(list, {a, b});
    // ExchangeByRule returning false means that no rule applied; ExchangeUnits then goes on to the
    // direct move checked below.
    EXPECT_FALSE(ServiceAtIntermission::Instance()->ExchangeByRule(a, b, list));
    ASSERT_TRUE(Exchange(a, b));
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(b->pilot, pilot);
    EXPECT_EQ(a->pilot, nullptr);

    // With the class bit the same pair goes by the rule.
    SetUp();
    a = Make(0x15500114, ServiceId(0x9b900311u), uint64_t{1} << 5, 4);
    b = Make(0x0dd00012, -1, 0, 5);
    EXPECT_TRUE(ServiceAtIntermission::Instance()->ExchangeByRule(a, b, list));
    // Two requests, 13 and 4, as for rule 2 in the table of cases above.
    EXPECT_EQ(g_posted.size(), 2u);
}

TEST_F(ExchangeServiceTest, LinkedRobotsMoveByAKind12RequestForTheRobot) {
    // A pair of pair set 1 flown by one pilot (two units with its id), and an empty unit of the pair's second robot.
    Coordinator* x = Make(0x03800004, ServiceId(0x8030001Au));
    Coordinator* xSecond = Make(0x03800104, ServiceId(0x8030001Au));
    Coordinator* z = Make(0x03800104, -1);
    Coordinator* unrelated = Make(0x0110001A, -1);
    unittest::Fill(list, {x, xSecond, z, unrelated});
    // The empty unit comes first and the flown one second. The single request carries no pilot id
    // and names x's robot, 0x03800004.
    EXPECT_TRUE(ServiceAtIntermission::Instance()->ExchangeByRule(z, x, list));
    EXPECT_EQ(g_posted, (std::vector<Posted>{{12, -1, 0x03800004, -1}}));

    g_posted.clear();
    // A robot outside the pair gives false with nothing posted.
    EXPECT_FALSE(ServiceAtIntermission::Instance()->ExchangeByRule(x, unrelated, list));
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(ExchangeServiceTest, PartnerRequestsNeedAPilotAndARobot) {
    const int32_t none[] = {-1, -1};
    const int32_t one[] = {-1, ServiceId(0x9bb00013u)};
    EXPECT_FALSE(vela::mt::PostPartnerRequests({}, 0x15500114));
    EXPECT_FALSE(vela::mt::PostPartnerRequests(one, -1));
    // A list with nothing but -1 counts as having no pilot, the same as an empty list.
    EXPECT_FALSE(vela::mt::PostPartnerRequests(none, 0x15500114));
    EXPECT_FALSE(vela::mt::PostPartnerRequests(none, 0x15500114, true));
    EXPECT_TRUE(g_posted.empty());
    // The -1 slot is skipped, so one request goes out for two slots.
    EXPECT_TRUE(vela::mt::PostPartnerRequests(one, 0x15500114, true));
    EXPECT_EQ(g_posted, (std::vector<Posted>{{11, ServiceId(0x9bb00013u), 0x15500114, -1}}));
    // Kind 4 needs both pilot ids; the count staying at 1 shows that neither call posted anything.
    EXPECT_FALSE(vela::mt::PostKind4Request(-1, ServiceId(0x9bb00013u)));
    EXPECT_FALSE(vela::mt::PostKind4Request(ServiceId(0x9bb00013u), -1));
    EXPECT_EQ(g_posted.size(), 1u);
}

}  // namespace
