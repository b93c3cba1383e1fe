// Registration of units and pilots on the demo world: one case per request kind, the group decision, the lookups
// and releases, and the pair tables' boarding requests.
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/regist_manager.h"
#include "data/roster/roster_tables.h"
#include "data/roster/wrap_dabrin.h"
#include "data/units/container_of_coordinator.h"
#include "rules/roster/unit_change_requests.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::ChangeRecord;
using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;

constexpr int32_t kRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kPilot = contentkit::kDemoFirstPilotId;
constexpr int32_t kRobot2 = contentkit::kDemoFixedRobotId;
constexpr int32_t kPilot2 = contentkit::kDemoFixedPilotId;
constexpr int32_t kTriplePilot = contentkit::kDemoTriplePilotId;
// Three robot forms that the cases place with one shared pilot, kTriplePilot; the requests and
// lookups below treat them as one set.
constexpr int32_t kForms[3] = {0x0820000E, 0x0820010E, 0x0820020E};

// InitChangeRecord runs first so that fields a case leaves alone, such as the second ids, hold
// their defaults. An id of -1 means no robot or no pilot. Bit 0 of flags, set by default, sends a
// placed unit to list 1; when it is clear the unit goes to list 2.
ChangeRecord Record(int16_t kind, int32_t robotId, int32_t pilotId, uint16_t flags = 1) {
    ChangeRecord record;
    vela::mt::InitChangeRecord(record);
    record.kind = kind;
    record.robotId = robotId;
    record.pilotId = pilotId;
    record.flags = flags;
    return record;
}

// What the notifications handed over, recorded by test operations swapped into the wrapper's slots.
struct Seen {
    int32_t calls = 0;
    Coordinator* unit = nullptr;
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
    std::vector<Coordinator*> list;
};
// The recording operations are plain functions with no fixture to write to, so they share this
// global. SetUp clears it before each case.
Seen g_seen;

bool SeeUnit(const ChangeRecord&, Coordinator* unit) {
    ++g_seen.calls;
    g_seen.unit = unit;
    return true;
}
// Copies the units out during the call, so a case does not depend on how long the caller keeps its
// list. A null list is still counted and leaves an empty copy.
bool SeeList(const ChangeRecord&, CoordinatorListMng* list) {
    ++g_seen.calls;
    g_seen.list.clear();
    if (list != nullptr) {
        vela::mt::ListCoordIterator it(list);
        for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) g_seen.list.push_back(unit);
    }
    return true;
}
bool SeePair(const ChangeRecord&, Coordinator* first, Coordinator* second) {
    ++g_seen.calls;
    g_seen.first = first;
    g_seen.second = second;
    return true;
}
bool SeeRecord(const ChangeRecord&) {
    ++g_seen.calls;
    return true;
}

class RegistTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = Seen{}; }

    // Fetched through the singleton on each call, because one case destroys the game manager and
    // makes it again; a stored reference would dangle there.
    vela::mt::DirectorOfCoordinator& Director() { return *GameManager::Instance().GetDirector(); }
    vela::mt::ContainerOfCoordinator& Container() { return *Director().GetContainer(); }
    CoordinatorListMng& List(int kind) { return *Container().GetList(kind); }
    // Every request kind enters through AddUnit, the removing and exchanging ones as well; the
    // kind in the record selects the work.
    bool Request(const ChangeRecord& record) { return GameManager::Instance().AddUnit(record); }
    // Searches the director's whole list, so a unit is found whichever container list it stands
    // in. An id of -1 matches a missing robot or pilot and is no wildcard: (-1, pilot) does not
    // find a unit that also has a robot.
    Coordinator* Find(int32_t robotId, int32_t pilotId) {
        return CoordinatorFinder(&Director().GetCoordinatorList()).FindByRobotAndPilotId(robotId, pilotId);
    }
    // A unit made by a kind-0 request and placed in list 1 (or 2).
    Coordinator* Place(int32_t robotId, int32_t pilotId, uint16_t flags = 1) {
        // This check does not stop the case, so after a refused request the lookup may return null
        // or an older unit with the same ids.
        EXPECT_TRUE(Request(Record(0, robotId, pilotId, flags)));
        return Find(robotId, pilotId);
    }
    // Swaps a recording operation of the entry's invoker form into its slot.
    void Watch(int32_t index) {
        const vela::mt::NotifyEntry& entry = vela::mt::GetNotifyEntry(index);
        vela::mt::OperationSlot slot;
        // The recorder must have the signature that the entry's invoker calls, so the member to
        // fill is chosen from it. The index is the notification's number, which for the requests
        // here equals their kind, while entry.slot tells where the operation sits in the wrapper.
        switch (entry.invoker) {
            case vela::mt::Invoker::U: slot.unit = SeeUnit; break;
            case vela::mt::Invoker::L: slot.list = SeeList; break;
            case vela::mt::Invoker::P: slot.pair = SeePair; break;
            case vela::mt::Invoker::R: slot.record = SeeRecord; break;
        }
        vela::mt::WrapDabrin::Instance()->ReplaceSlot(entry.slot, slot);
    }
    bool Consistent() { return vela::mt::ShapeChangeStateHolder::Instance()->Validate(); }

    testsupport::World world;
};

TEST_F(RegistTest, Kind0PlacesByFlagAndNotifies) {
    Watch(0);
    Coordinator* first = Place(kRobot, kPilot, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Container().ContainsInFirstList(first));
    EXPECT_EQ(g_seen.unit, first);
    // Flags 0 leaves bit 0 clear, so this unit goes to list 2, yet it is notified just like the
    // first.
    Coordinator* second = Place(kRobot2, kPilot2, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Container().ListContains(List(2), second));
    EXPECT_EQ(g_seen.calls, 2);
    // The same pair again is refused.
    EXPECT_FALSE(Request(Record(0, kRobot, kPilot)));
    // The refused request must also leave the shape change state valid.
    EXPECT_TRUE(Consistent());
}

TEST_F(RegistTest, Kind1ActivatesFromTheThirdList) {
    Coordinator* unit = world.MakeUnit(kRobot, kPilot);
    // Kind 1 takes its units from list 3, where a kind-0 request does not put them, so the unit is
    // placed there directly.
    ASSERT_TRUE(Container().PlaceInList3(unit));
    Watch(1);
    // Bit 0 is clear, so the unit moves to list 2, as with kind 0. The notification carries a list
    // even for a single unit.
    ASSERT_TRUE(Request(Record(1, kRobot, kPilot, 0)));
    EXPECT_TRUE(Container().ListContains(List(2), unit));
    EXPECT_FALSE(Container().ContainsInThirdList(unit));
    EXPECT_EQ(g_seen.list, std::vector<Coordinator*>{unit});
    // Not in list 3 any more: nothing to activate.
    EXPECT_FALSE(Request(Record(1, kRobot, kPilot, 0)));
}

TEST_F(RegistTest, Kind2DeactivatesIntoTheThirdList) {
    Coordinator* unit = Place(kRobot, kPilot);
    Watch(2);
    ASSERT_TRUE(Request(Record(2, kRobot, kPilot)));
    EXPECT_TRUE(Container().ContainsInThirdList(unit));
    EXPECT_EQ(g_seen.list, std::vector<Coordinator*>{unit});
    // A robot-only record takes the robot away and leaves the pilot where the unit stood.
    Coordinator* other = Place(kRobot2, kPilot2);
    ASSERT_TRUE(Request(Record(2, kRobot2, -1)));
    // The unit object keeps its place in list 1 with only its pilot. The robot found in list 3
    // therefore belongs to a different unit.
    EXPECT_TRUE(Container().ContainsInFirstList(other));
    EXPECT_EQ(Coordinator::GetRobotId(other), -1);
    EXPECT_NE(CoordinatorFinder(&List(3)).FindByRobotId(kRobot2), nullptr);
    // Nothing of the ids in lists 1 and 2.
    EXPECT_FALSE(Request(Record(2, kRobot2, -1)));
}

TEST_F(RegistTest, Kind2MovesTheWholeListedFormSet) {
    for (int32_t form : kForms) ASSERT_NE(Place(form, kTriplePilot), nullptr);
    // The record names one form, but all three units of the set have to move together, which
    // leaves list 1 empty.
    ASSERT_TRUE(Request(Record(2, kForms[0], kTriplePilot)));
    for (int32_t form : kForms) {
        Coordinator* unit = Find(form, kTriplePilot);
        ASSERT_NE(unit, nullptr) << std::hex << form;
        EXPECT_TRUE(Container().ContainsInThirdList(unit)) << std::hex << form;
    }
    EXPECT_EQ(List(1).Count(), 0);
}

TEST_F(RegistTest, Kind3And13TransferAPilotIntoARobot) {
    Coordinator* both = Place(kRobot, kPilot);
    const int32_t before = Director().GetCoordinatorList().Count();
    EXPECT_TRUE(Request(Record(3, kRobot, kPilot)));  // already seated: nothing changes
    EXPECT_EQ(Director().GetCoordinatorList().Count(), before);
    EXPECT_EQ(Find(kRobot, kPilot), both);

    for (int16_t kind : {3, 13}) {
        // Each kind starts from an empty world. Pointers taken before this line, such as both,
        // must not be used after it.
        DestroyGameManager();
        GameManager::Instance();
        Coordinator* robotUnit = Place(kRobot2, -1);
        Coordinator* pilotUnit = Place(-1, kPilot2);
        ASSERT_NE(robotUnit, nullptr);
        ASSERT_NE(pilotUnit, nullptr);
        ASSERT_TRUE(Request(Record(kind, kRobot2, kPilot2))) << kind;
        // The two half units have become one. The case leaves open which of the two objects
        // survives, so it looks them up by id again.
        EXPECT_NE(Find(kRobot2, kPilot2), nullptr) << kind;
        EXPECT_EQ(Find(-1, kPilot2), nullptr) << kind;
    }
}

TEST_F(RegistTest, Kind4ReplacesRobotAndPilotInPlace) {
    Coordinator* unit = Place(kRobot, kPilot);
    Watch(4);
    // The first ids name the unit to change and the second ids what it becomes. The object itself
    // stays, in the same list, so pointers to it remain good.
    ChangeRecord record = Record(4, kRobot, kPilot);
    record.secondRobotId = kRobot2;
    record.secondPilotId = kPilot2;
    ASSERT_TRUE(Request(record));
    EXPECT_EQ(Coordinator::GetRobotId(unit), kRobot2);
    EXPECT_EQ(Coordinator::GetPilotId(unit), kPilot2);
    EXPECT_TRUE(Container().ContainsInFirstList(unit));
    // The changed unit comes second in the pair. The first is only compared with null, as the
    // director holds a single unit after the request.
    EXPECT_EQ(g_seen.second, unit);
    EXPECT_NE(g_seen.first, nullptr);
    // The partner that lent its parts is gone.
    EXPECT_EQ(Find(kRobot, kPilot), nullptr);
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 1);
}

TEST_F(RegistTest, Kinds5And10ReleaseAndNotify) {
    for (int16_t kind : {5, 10}) {
        Coordinator* unit = Place(kRobot, kPilot);
        Watch(kind);
        // Drops what the former pass recorded. A new unit could get the address of the released
        // one, and a missing notification would then pass unnoticed.
        g_seen = Seen{};
        ASSERT_TRUE(Request(Record(kind, kRobot, kPilot))) << kind;
        // The unit is already released here, so its pointer may be compared but not followed.
        EXPECT_EQ(g_seen.unit, unit) << kind;
        EXPECT_EQ(Find(kRobot, kPilot), nullptr) << kind;
        EXPECT_FALSE(Request(Record(kind, kRobot, kPilot))) << kind;
    }
    // Separate ids: the robot's unit and the pilot's unit are both released.
    Place(kRobot, -1);
    Place(-1, kPilot);
    ASSERT_TRUE(Request(Record(5, kRobot, kPilot)));
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 0);
}

TEST_F(RegistTest, Kind6NeedsAPairSet1RobotWithAUnit) {
    Place(kRobot, kPilot);
    // The unit exists, so this refusal comes from the robot, which is not of pair set 1.
    EXPECT_FALSE(Request(Record(6, kRobot, kPilot)));
    EXPECT_FALSE(Request(Record(6, 0x03800004, -1)));  // pair set 1, but no unit
}

TEST_F(RegistTest, Kind7ExchangesRobotsAndPilots) {
    Coordinator* a = Place(kRobot, kPilot);
    Coordinator* b = Place(kRobot2, kPilot2);
    // The pair operation of notification 7 is chosen by the request, so the context shows what it was handed.
    ChangeRecord record = Record(7, kRobot, -1);
    record.secondRobotId = kRobot2;
    ASSERT_TRUE(Request(record));
    const vela::mt::NotifyContext& context = vela::mt::WrapDabrin::Instance()->Context();
    // The units stand in the order of the record: a for robotId, b for secondRobotId.
    EXPECT_EQ(context.first, a);
    EXPECT_EQ(context.second, b);
    // Only robot ids were given, so the request must have replaced the pilot move that the slot
    // starts with.
    EXPECT_EQ(vela::mt::WrapDabrin::Instance()->GetSlot(vela::mt::GetNotifyEntry(7).slot).pair, &MoveRobotRequest);
    record = Record(7, -1, -1);
    EXPECT_FALSE(Request(record));
}

TEST_F(RegistTest, SetPairChoosesTheMoveOfNotification7) {
    vela::mt::WrapDabrin* wrap = vela::mt::WrapDabrin::Instance();
    const int32_t slot = vela::mt::GetNotifyEntry(7).slot;
    // The pilot move is the starting choice. Mode 1 switches to the robot move and mode 3 goes
    // back; the choice does not depend on the units, which are null here.
    EXPECT_EQ(wrap->GetSlot(slot).pair, &MovePilotRequest);
    wrap->SetPair(nullptr, nullptr, 1);
    EXPECT_EQ(wrap->GetSlot(slot).pair, &MoveRobotRequest);
    wrap->SetPair(nullptr, nullptr, 3);
    EXPECT_EQ(wrap->GetSlot(slot).pair, &MovePilotRequest);
}

TEST_F(RegistTest, Kind8FlagsRobotAndPilot) {
    Coordinator* unit = Place(kRobot, kPilot);
    Watch(8);
    ASSERT_TRUE(Request(Record(8, kRobot, kPilot)));
    // The marks are bit 12 of the robot's state word and bit 8 of the pilot's lock flags, and one
    // request sets both.
    EXPECT_NE(unit->robot->data->stateWord & (1u << 12), 0u);
    EXPECT_NE(unit->pilot->data->lockFlags & (1u << 8), 0u);
    EXPECT_EQ(g_seen.list, std::vector<Coordinator*>{unit});
    // No unit holds kPilot2, so there is nothing to flag and the request fails.
    EXPECT_FALSE(Request(Record(8, -1, kPilot2)));
}

TEST_F(RegistTest, Kind9NotifiesWithTheRecordAlone) {
    Watch(9);
    EXPECT_TRUE(Request(Record(9, -1, -1)));
    EXPECT_EQ(g_seen.calls, 1);
}

TEST_F(RegistTest, Kind11BoardsAPilot) {
    Coordinator* robotUnit = Place(kRobot, -1);
    Place(-1, kPilot);
    ASSERT_TRUE(Request(Record(11, kRobot, kPilot)));
    // The robot's unit takes the pilot in and stays the same object, while the pilot's own unit
    // disappears.
    EXPECT_EQ(Coordinator::GetPilotId(robotUnit), kPilot);
    EXPECT_EQ(Find(-1, kPilot), nullptr);
    EXPECT_TRUE(Request(Record(11, kRobot, kPilot)));  // already aboard
    EXPECT_FALSE(Request(Record(11, kRobot2, kPilot2)));  // neither exists
}

TEST_F(RegistTest, Kind12DetachesExactlyOneId) {
    Coordinator* unit = Place(kRobot, kPilot);
    // The one id given tells which side to look up, so a record with both is refused even though
    // the unit exists.
    EXPECT_FALSE(Request(Record(12, kRobot, kPilot)));
    ASSERT_TRUE(Request(Record(12, -1, kPilot)));
    // The robot stays in the old unit, and the pilot gets a unit of its own without a robot.
    EXPECT_EQ(Coordinator::GetPilotId(unit), -1);
    EXPECT_NE(Find(-1, kPilot), nullptr);
    // Robot id given: the robot's group has no pilot left.
    EXPECT_FALSE(Request(Record(12, kRobot, -1)));
}

TEST_F(RegistTest, KindsOutsideTheTableFail) {
    // Kinds run from 0 to 13, so 14 is the first past the end. The kind is signed, so the lower
    // side needs its own check.
    for (int16_t kind : {14, 99, -1}) EXPECT_FALSE(Request(Record(kind, kRobot, kPilot))) << kind;
}

TEST_F(RegistTest, GroupListDecision) {
    const struct {
        int32_t a, b, c, result;
    } cases[] = {{2, 1, 1, 1}, {2, 2, 1, 5}, {1, 1, 0, 5}, {1, 1, 1, 1}, {0, 0, 0, 4},
                 {1, 3, 1, 2}, {1, 1, 3, 3}, {2, 2, 2, 1}, {3, 0, 0, 5}};
    // The order of the inputs matters: 1,3,1 gives 2 but 1,1,3 gives 3. Equal inputs give 1 for
    // lists 1 and 2, but 0,0,0 gives 4, and mixtures such as 2,2,1 or 1,1,0 give 5.
    for (const auto& c : cases) {
        EXPECT_EQ(vela::mt::ChooseGroupList(c.a, c.b, c.c), c.result) << c.a << c.b << c.c;
    }
    // The triple standing in list 1 forms one group of three there.
    for (int32_t form : kForms) Place(form, kTriplePilot);
    CoordinatorListMng group;
    // The result 1 agrees with the row 1,1,1 above. The list passed in is filled with the whole
    // set, although only one unit was named.
    ASSERT_EQ(vela::mt::FindUnitGroupList(Find(kForms[0], kTriplePilot), group, Container()), 1);
    EXPECT_EQ(group.Count(), 3);
    EXPECT_EQ(group.First(), Find(kForms[0], kTriplePilot));
}

TEST_F(RegistTest, LocateFallsBackToThePilotId) {
    Coordinator* pilotOnly = Place(-1, kPilot, 0);  // list 2
    Coordinator* found = nullptr;
    // No unit holds both ids, so the pilot alone decides, and the result is the number of the list
    // where its unit stands.
    EXPECT_EQ(vela::mt::LocateUnitByIds(Container(), Record(0, kRobot, kPilot), &found), 2);
    EXPECT_EQ(found, pilotOnly);
    // Neither id exists here; 4 lies past the list numbers 1 to 3 and means not found.
    EXPECT_EQ(vela::mt::LocateUnitByIds(Container(), Record(0, kRobot2, kPilot2), &found), 4);
}

TEST_F(RegistTest, ReleaseAllButKeepsTheFirst) {
    CoordinatorListMng list;
    // Braced initialisers run left to right, so units[0] is the first one placed. The third
    // repeats kRobot without a pilot, which is a different pair and so is not refused.
    Coordinator* units[3] = {Place(kRobot, kPilot), Place(kRobot2, kPilot2), Place(kRobot, -1)};
    for (Coordinator* unit : units) list.Append(unit);
    ASSERT_TRUE(vela::mt::ReleaseAllBut(Director(), list, 1));
    // Released units leave both this list and the director's, so the list keeps no pointer to a
    // unit that is gone.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 1);
    EXPECT_EQ(Director().GetCoordinatorList().First(), units[0]);
    // With one unit left there is nothing more to release, which is reported as false.
    EXPECT_FALSE(vela::mt::ReleaseAllBut(Director(), list, 1));
}

std::vector<ChangeRecord> g_sent;
// Takes the place of the real request: it keeps a copy of each record and changes no unit.
bool Send(const ChangeRecord& record) {
    g_sent.push_back(record);
    return true;
}

TEST_F(RegistTest, BoardTablePilotsSendsTheMatchedRows) {
    // Builds a single unit from local parts, so no loaded data is needed. The list is declared
    // after the unit and is therefore destroyed before it. Clearing g_sent makes each run's count
    // its own, and the copied records outlive the local objects.
    const auto run = [](int32_t robotId, int32_t pilotId) {
        RobotDefinition robotDefinition{};
        robotDefinition.robotId = robotId;
        PilotDefinition pilotDefinition{};
        pilotDefinition.pilotId = pilotId;
        RobotObject robot{&robotDefinition, nullptr, nullptr};
        PilotObject pilot{&pilotDefinition, nullptr};
        Coordinator unit;
        unit.robot = &robot;
        unit.pilot = &pilot;
        CoordinatorListMng list;
        list.Append(&unit);
        g_sent.clear();
        return vela::mt::BoardTablePilots(list, Send);
    };
    constexpr int32_t P6 = static_cast<int32_t>(0x8f60000eu);
    constexpr int32_t P7 = static_cast<int32_t>(0x8f70000eu);
    constexpr int32_t P8 = static_cast<int32_t>(0x8f80000eu);
    ASSERT_TRUE(run(0x0850000e, P7));
    // Only P7 is aboard, yet the whole row is sent, P6 and P8 included, in table order.
    ASSERT_EQ(g_sent.size(), 3u);
    const int32_t expected[3] = {P6, P7, P8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_sent[i].kind, 11);
        EXPECT_EQ(g_sent[i].flags & 1, 1);
        EXPECT_EQ(g_sent[i].robotId, 0x0850000e);
        EXPECT_EQ(g_sent[i].pilotId, expected[i]);
    }
    ASSERT_TRUE(run(0x0820010e, P7));
    ASSERT_EQ(g_sent.size(), 9u);
    // Starting from the middle form still sends the rows of all three forms: records 0 to 2 go to
    // the first, 3 to 5 to the second and 6 to 8 to the third, hence i / 3.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(g_sent[i].robotId, kForms[i / 3]) << i;
    EXPECT_EQ(g_sent[3].pilotId, P7);  // the second row starts with its own first pilot
    // A pair that matches no row returns false and sends nothing.
    EXPECT_FALSE(run(kRobot, kPilot));
    EXPECT_TRUE(g_sent.empty());
    CoordinatorListMng empty;
    EXPECT_FALSE(vela::mt::BoardTablePilots(empty, Send));
}

TEST_F(RegistTest, ExemptionTests) {
    for (int32_t pilotId : {-1, 0, kPilot, kTriplePilot}) {
        EXPECT_FALSE(vela::mt::IsExemptPilot({kRobot, pilotId, 2, 0})) << pilotId;
    }
    // The pilot is the same in both checks, so the robot id decides: the first form is listed, the
    // second is not.
    EXPECT_TRUE(vela::mt::IsListedPilotRobot({0x0820000e, kTriplePilot, 2, 0}));
    EXPECT_FALSE(vela::mt::IsListedPilotRobot({0x0820010e, kTriplePilot, 2, 0}));
}

TEST_F(RegistTest, ShapeOptionIds) {
    vela::mt::ShapeChangeOptions options;
    vela::mt::ResetShapeOptions(options);
    std::array<int32_t, 42> ids{};
    // After a reset no option holds an id, so there is nothing to collect and the result is false.
    EXPECT_FALSE(vela::mt::CollectShapeOptionIds(options, ids));
    options[2].ids[5] = 11;
    options[7].ids[0] = 22;
    ASSERT_TRUE(vela::mt::CollectShapeOptionIds(options, ids));
    // Set ids are packed to the front in option order, whatever their position: options[2].ids[5]
    // lands at 0 and options[7].ids[0] at 1. The entry after them becomes -1, although the array
    // started as zeros.
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 22);
    EXPECT_EQ(ids[2], -1);
}

}  // namespace
