// Iterators and policies, the finder, the whole-list operations and the snapshots over small unit lists.
#include "data/lists/coordinator_finder.h"
#include "data/lists/list_algebra.h"
#include "data/lists/list_snapshot.h"
#include "data/lists/unit_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using unittest::Elements;
using unittest::Fill;
using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;
using vela::mt::IteratorWithPolicy;
using vela::mt::ListCoordIterator;
using Units = std::vector<Coordinator*>;

// With the top bit set, both ids are negative as int32_t and smaller than -1, the id of a missing
// part. The order expected in the Snapshots test depends on this.
constexpr int32_t kP1 = static_cast<int32_t>(0x80100001u);
constexpr int32_t kP2 = static_cast<int32_t>(0x80100002u);

class UnitWalksTest : public testing::Test {
protected:
    // Rebuilt for each test, and with it the node pool. It owns the units and their parts, so
    // tests may keep plain pointers to them.
    unittest::UnitWorld world;
};

// A policy is a plain function and can't carry a unit of its own, so the tests name the accepted
// one here. It has to be set before an iterator is made or reattached, since that already looks
// for the first accepted unit.
Coordinator* g_accepted = nullptr;
bool AcceptOnlyChosen(Coordinator* unit) { return unit == g_accepted; }
bool AcceptNothing(Coordinator*) { return false; }

TEST_F(UnitWalksTest, PlainIterator) {
    CoordinatorListMng empty;
    ListCoordIterator none(&empty);
    EXPECT_EQ(none.Current(), nullptr);
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_FALSE(none.MoveToEnd());
    // An iterator without a list is allowed: seeking fails and First gives null.
    ListCoordIterator nullList(nullptr);
    EXPECT_FALSE(nullList.Seek(0));
    EXPECT_EQ(nullList.First(), nullptr);

    Coordinator* a = world.Make(1, -1);
    Coordinator* b = world.Make(2, -1);
    Coordinator* c = world.Make(3, -1);
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    ListCoordIterator it(&list);
    // A new iterator already stands on the first element, so a loop has to read Current before it
    // calls Next, or it would miss a.
    EXPECT_EQ(it.Current(), a);
    EXPECT_TRUE(it.Seek(2));
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.Current(), c);
    // Positions run from 0 to 2 here. A seek outside that range fails and leaves the iterator
    // where it was, on c.
    EXPECT_FALSE(it.Seek(3));
    EXPECT_FALSE(it.Seek(-1));
    EXPECT_EQ(it.Current(), c);
    EXPECT_EQ(it.Prev(), b);
    EXPECT_EQ(it.First(), a);
    EXPECT_TRUE(it.MoveToEnd());
    EXPECT_EQ(it.Current(), c);
    // The list's own cursor is not touched by an iterator.
    list.Begin(b);
    // Attaching starts over at the first element, although the iterator stood on c and the list's
    // own cursor is on b. An empty list is refused.
    EXPECT_TRUE(it.Attach(&list));
    EXPECT_EQ(it.Current(), a);
    EXPECT_EQ(list.Current(), b);
    EXPECT_FALSE(it.Attach(&empty));
}

TEST_F(UnitWalksTest, FilteredIterator) {
    Coordinator* a = world.Make(1, -1);
    Coordinator* b = world.Make(2, -1);
    Coordinator* c = world.Make(3, -1);
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    g_accepted = b;
    IteratorWithPolicy it(&list, AcceptOnlyChosen);
    // The iterator passes over a on its own when made. Next and Prev then look for another
    // accepted unit, find none, and leave it on b instead of on the refused neighbours.
    EXPECT_EQ(it.Current(), b);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.Current(), b);
    EXPECT_EQ(it.Prev(), nullptr);
    EXPECT_EQ(it.Current(), b);
    // The end is the last accepted unit, b, not the last node, c.
    EXPECT_TRUE(it.MoveToEnd());
    EXPECT_EQ(it.Current(), b);
    EXPECT_FALSE(it.Seek(1));  // only one accepted unit
    EXPECT_EQ(it.Current(), c);  // a failed seek from a set cursor ends on the last raw node

    IteratorWithPolicy nothing(&list, AcceptNothing);
    EXPECT_EQ(nothing.Current(), nullptr);
    EXPECT_EQ(nothing.Next(), nullptr);
    // A missing policy function accepts nothing, rather than letting all units through.
    IteratorWithPolicy noFunction(&list, nullptr);
    EXPECT_EQ(noFunction.Current(), nullptr);

    // A raw position that does not exist fails at once, whatever the policy takes.
    CoordinatorListMng single;
    Fill(single, {b});
    IteratorWithPolicy one(&single, AcceptOnlyChosen);
    EXPECT_EQ(one.Current(), b);
    // The list has one node, so position 1 is out of range and the iterator doesn't move. In the
    // list of three above that position existed, and the failed search for a second accepted unit
    // ran on to c.
    EXPECT_FALSE(one.Seek(1));
    EXPECT_EQ(one.Current(), b);

    // Reattach keeps the old state when the new policy accepts nothing.
    EXPECT_FALSE(it.Reattach(&list, nullptr));
    // Brings the iterator back to b, since the failed seek had left it on c; the check after the
    // refused Reattach needs a known place.
    it.Seek(0);
    EXPECT_FALSE(it.Reattach(&list, AcceptNothing));
    EXPECT_EQ(it.Current(), b);
    g_accepted = c;
    EXPECT_TRUE(it.Reattach(&list, AcceptOnlyChosen));
    EXPECT_EQ(it.Current(), c);
}

TEST_F(UnitWalksTest, PolicyFactorySlots) {
    Coordinator* plain = world.Make(1, -1);
    Coordinator* enemy = world.Make(2, -1);
    Coordinator* active = world.Make(3, -1);
    RobotGroupRecord enemyRecord{};
    enemyRecord.flagByte = 1;
    RobotGroupRecord activeRecord{};
    activeRecord.active = 1;
    enemy->group = &enemyRecord;
    active->group = &activeRecord;
    CoordinatorListMng first;
    CoordinatorListMng second;
    Fill(first, {plain, enemy, active});
    Fill(second, {active, enemy});

    auto* factory = vela::mt::IteratorPolicyFactory::Instance();
    // Walks on to the second unit: plain has no group record and is refused, enemy has flagByte
    // set.
    IteratorWithPolicy* enemies = factory->ForEnemyListUnits(&first);
    EXPECT_EQ(enemies->Current(), enemy);
    // The enemy slot has a single iterator, which each request hands out again. A caller that
    // keeps the pointer therefore shares it with the next caller and can't walk two lists with it
    // at the same time.
    EXPECT_EQ(factory->ForEnemyListUnits(&second), enemies);
    EXPECT_EQ(enemies->Current(), enemy);
    EXPECT_EQ(enemies->Prev(), nullptr);
    EXPECT_EQ(factory->ForActiveGroups(&first)->Current(), active);
    // A unit without a group record counts as not active; the policy must not read through the
    // null pointer.
    EXPECT_FALSE(vela::mt::AcceptGroupActive(plain));
    // No shape-change robots exist yet: the two id policies accept nothing.
    EXPECT_EQ(factory->ForShapeChangeRobots(&first)->Current(), nullptr);
    EXPECT_EQ(factory->ForListedRobots(&first)->Current(), nullptr);
    // The factory is shared by the whole process and would outlast this test, with iterators still
    // set on first and second, which end here.
    vela::mt::DestroyIteratorPolicyFactory();
}

TEST_F(UnitWalksTest, FinderLookups) {
    Coordinator* robotOnly = world.Make(10, -1);
    Coordinator* u1 = world.Make(10, kP1);
    Coordinator* u2 = world.Make(20, kP1);
    Coordinator* pilotOnly = world.Make(-1, kP2);
    Coordinator* outside = world.Make(10, kP1);
    CoordinatorListMng list;
    Fill(list, {robotOnly, u1, u2, pilotOnly, u1});
    // The finder refers to the list and keeps no copy, so later changes to the list show in its
    // answers. That it is const doesn't protect the list's cursor, which its searches move.
    const CoordinatorFinder finder(&list);
    // An id of -1 asks for a missing part: the first unit without a pilot, and below it the first
    // without a robot.
    EXPECT_EQ(finder.FindByPilotId(-1), robotOnly);
    EXPECT_EQ(finder.FindByRobotId(-1), pilotOnly);
    EXPECT_EQ(finder.FindByRobotId(20), u2);
    EXPECT_EQ(finder.FindByRobotAndPilotId(10, -1), robotOnly);
    EXPECT_EQ(finder.FindByRobotAndPilotId(10, kP1), u1);
    EXPECT_EQ(list.Current(), u1);  // a cursor walk leaves the cursor on the hit
    EXPECT_EQ(finder.FindMatch(u2->robot, u2->pilot, nullptr), u2);
    EXPECT_TRUE(finder.Contains(u1));
    // Contains goes by the unit's address, HasSameIds by its two ids. outside has the ids of u1
    // but is another object and not in the list, so the first says no and the second yes.
    EXPECT_FALSE(finder.Contains(outside));
    EXPECT_FALSE(finder.Contains(nullptr));
    EXPECT_TRUE(finder.HasSameIds(outside));
    EXPECT_FALSE(finder.HasSameIds(world.Make(-1, -1)));
    // Counts take list entries, not distinct units: u1 is in the list twice. So pilot kP1 gives 3
    // from u1, u2, u1, and robot 10 gives 3 from robotOnly, u1, u1.
    EXPECT_EQ(finder.CountOf(u1), 2);
    EXPECT_EQ(finder.CountByPilotId(kP1), 3);
    EXPECT_EQ(finder.CountByRobotId(10), 3);
    EXPECT_EQ(finder.CountByRobotAndPilotId(-1, kP2), 1);

    CoordinatorListMng out;
    Fill(out, {outside});
    // Collecting empties out first, so outside is gone, and keeps the repeated u1. The append
    // below leaves what is there and adds pilotOnly at the end.
    EXPECT_TRUE(finder.CollectByRobotId(10, out));
    EXPECT_EQ(Elements(out), (Units{robotOnly, u1, u1}));
    EXPECT_TRUE(finder.AppendByPilotId(kP2, out));
    EXPECT_EQ(out.Last(), pilotOnly);
    EXPECT_FALSE(finder.CollectByPilotId(kP1, list));  // out is the searched list, emptied by the clearing
    EXPECT_TRUE(list.IsEmpty());

    const CoordinatorFinder noList;
    EXPECT_EQ(noList.FindByPilotId(kP1), nullptr);
    // Even without a list to search, the collection clears out before it fails; the four units
    // from above are gone.
    EXPECT_FALSE(noList.CollectByPilotId(kP1, out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(UnitWalksTest, FinderCollections) {
    Coordinator* a = world.Make(10, kP1);
    Coordinator* b = world.Make(20, kP1);
    Coordinator* c = world.Make(30, kP2);
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    const CoordinatorFinder finder(&list);
    CoordinatorListMng out;
    Fill(out, {c});
    const int32_t ids[] = {30, 10, 99};
    EXPECT_FALSE(finder.CollectByRobotIdList(ids, ids, kP1, out));  // empty range: out as it was
    EXPECT_EQ(Elements(out), (Units{c}));
    // A unit must match one of the robot ids and the pilot id too. 30 finds c, but its pilot is
    // kP2; 10 finds a with kP1; 99 finds nothing.
    EXPECT_TRUE(finder.CollectByRobotIdList(ids, ids + 3, kP1, out));
    EXPECT_EQ(Elements(out), (Units{a}));
    EXPECT_TRUE(finder.CollectByRobotIdPolicy(20, out));
    EXPECT_EQ(Elements(out), (Units{b}));
    EXPECT_TRUE(finder.CollectByPredicate(c->robot, c->pilot, out));
    EXPECT_EQ(Elements(out), (Units{c}));
    // Matches the pilot part itself, not its id: b has the same id kP1 but a part of its own, so
    // only a is added.
    EXPECT_TRUE(finder.AppendByPilotObject(a->pilot, out));
    // Unlike the other Collect calls here, this one doesn't clear out: b goes behind the c and a
    // already there.
    EXPECT_TRUE(finder.CollectByRobotAndPilotId(20, kP1, out));
    EXPECT_EQ(Elements(out), (Units{c, a, b}));

    // Units on the map: deployed, with a robot.
    RobotGroupRecord deployed{};
    // Bit 3 of stateWord marks a deployed unit. Of the four units only a passes: b's word is 0, c
    // has no group record, and pilotOnly is deployed but has no robot.
    deployed.stateWord = 1u << 3;
    RobotGroupRecord waiting{};
    a->group = &deployed;
    b->group = &waiting;
    Coordinator* pilotOnly = world.Make(-1, kP2);
    pilotOnly->group = &deployed;
    list.Append(pilotOnly);
    CoordinatorListMng onMap;
    EXPECT_TRUE(finder.CollectDeployedUnits(onMap));
    EXPECT_EQ(Elements(onMap), (Units{a}));

    // The weapon list: only the unit's own robot part answers.
    WeaponRow rows[2]{};
    WeaponTable table{};
    // Slots 0 to 3 stay null, so the search has to go past empty slots to find the weapon in slot
    // 4.
    table.weapons[4] = &rows[0].record;
    a->robot->weapons = &table;
    EXPECT_TRUE(vela::mt::UnitHasWeapon(a, a->robot, &rows[0].record));
    EXPECT_FALSE(vela::mt::UnitHasWeapon(a, a->robot, &rows[1].record));
    EXPECT_FALSE(vela::mt::UnitHasWeapon(a, b->robot, &rows[0].record));
    EXPECT_FALSE(vela::mt::UnitHasWeapon(nullptr, a->robot, &rows[0].record));
}

TEST_F(UnitWalksTest, DifferenceAndUnion) {
    Coordinator* u1 = world.Make(1, -1);
    Coordinator* u2 = world.Make(2, -1);
    Coordinator* u3 = world.Make(3, -1);
    CoordinatorListMng a;
    CoordinatorListMng b;
    CoordinatorListMng out;
    CoordinatorListMng empty;
    Fill(a, {u1, u2});
    Fill(b, {u2, u3});
    // The result comes in three parts: units only in a, units only in b, then the shared ones.
    // With {u1, u2} and {u2, u3} that is u1, u3, u2, so callers can't count on the order of the
    // inputs.
    EXPECT_TRUE(vela::mt::ListUnion(a, b, out, vela::mt::ListHoldsUnit));
    EXPECT_EQ(Elements(out), (Units{u1, u3, u2}));
    // False doesn't mean that the inputs hold no units: a list joined with itself is turned down
    // just as two empty lists are.
    EXPECT_FALSE(vela::mt::ListUnion(a, a, out, vela::mt::ListHoldsUnit));
    EXPECT_FALSE(vela::mt::ListUnion(empty, empty, out, vela::mt::ListHoldsUnit));
    CoordinatorListMng withRepeats;
    Fill(withRepeats, {u2, u1, u2});
    // The shared u2 is in the first list twice but comes out once.
    EXPECT_TRUE(vela::mt::ListUnion(withRepeats, b, out, vela::mt::ListHoldsUnit));
    EXPECT_EQ(Elements(out), (Units{u1, u3, u2}));

    CoordinatorListMng three;
    CoordinatorListMng middle;
    Fill(three, {u1, u2, u3});
    Fill(middle, {u2});
    EXPECT_TRUE(CoordinatorListMng::DifferenceTo(three, middle, out));
    EXPECT_EQ(Elements(out), (Units{u1, u3}));
    EXPECT_TRUE(CoordinatorListMng::DifferenceTo(three, empty, out));
    EXPECT_EQ(Elements(out), (Units{u1, u2, u3}));
    // With nothing to take from, the call fails and leaves out as it was, with the three units of
    // the call before. Using the source as the output, as below, is refused as well.
    EXPECT_FALSE(CoordinatorListMng::DifferenceTo(empty, middle, out));
    EXPECT_EQ(out.Count(), 3);
    EXPECT_FALSE(CoordinatorListMng::DifferenceTo(three, middle, three));

    EXPECT_TRUE(vela::mt::AppendAll(middle, empty));
    // Appending a list to itself is refused, unlike CopyTo, which doubles it. After these calls
    // middle still holds just u2.
    EXPECT_FALSE(vela::mt::AppendAll(middle, middle));
    EXPECT_FALSE(CoordinatorListMng::CopyUnitsTo(empty, middle));
    EXPECT_EQ(Elements(middle), (Units{u2}));
}

TEST_F(UnitWalksTest, SinglePartCleanUps) {
    struct Case {
        const char* name;
        bool keepFirst;  // KeepFirstSinglePartOwners, else DropSharedSingleParts
        // Pairs of robot id and pilot id, with -1 for no part. When a unit loses its part its pair
        // becomes {-1, -1}, and it stays in the list until RemoveIf takes it out.
        std::vector<std::pair<int32_t, int32_t>> units;
        std::vector<std::pair<int32_t, int32_t>> after;
        bool changed;
    };
    const Case cases[] = {
        {"three pilot-only units share a pilot", true, {{-1, kP1}, {-1, kP1}, {-1, kP1}},
         {{-1, kP1}, {-1, -1}, {-1, -1}}, true},
        {"two repeated pilots take two passes", true, {{-1, kP1}, {-1, kP2}, {-1, kP1}, {-1, kP2}},
         {{-1, kP1}, {-1, kP2}, {-1, -1}, {-1, -1}}, true},
        {"robot-only units", true, {{7, -1}, {7, -1}, {7, kP1}}, {{7, -1}, {-1, -1}, {7, kP1}}, true},
        {"keep-first counts only units without robot", true, {{-1, kP1}, {9, kP1}}, {{-1, kP1}, {9, kP1}}, false},
        {"drop counts every unit with the pilot", false, {{-1, kP1}, {9, kP1}}, {{-1, -1}, {9, kP1}}, true},
        {"drop counts at the moment: the last holder keeps it", false, {{7, -1}, {7, -1}}, {{-1, -1}, {7, -1}},
         true},
        {"nothing shared", false, {{7, -1}, {-1, kP1}}, {{7, -1}, {-1, kP1}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CoordinatorListMng list;
        for (auto [robot, pilot] : test.units) list.Append(world.Make(robot, pilot));
        // Dropping looks at the list as it stands at each unit. With two units of robot 7 alone,
        // the first sees two holders and loses its part; the second is then the only holder and
        // keeps it. Keeping the first works the other way round: the later unit loses.
        EXPECT_EQ(test.keepFirst ? list.KeepFirstSinglePartOwners() : list.DropSharedSingleParts(), test.changed);
        std::vector<std::pair<int32_t, int32_t>> after;
        for (Coordinator* unit : Elements(list)) {
            after.emplace_back(Coordinator::GetRobotId(unit), Coordinator::GetPilotId(unit));
        }
        EXPECT_EQ(after, test.after);
        // The same flag fits here because no case starts with an empty unit, and a unit that loses
        // its single part becomes one. So there is something to remove exactly when the clean-up
        // changed the list.
        EXPECT_EQ(list.RemoveIf(vela::mt::IsEmptyUnit), test.changed);
    }
}

TEST_F(UnitWalksTest, FixedCollections) {
    Coordinator* flagged = world.Make(1, kP1);
    Coordinator* plain = world.Make(2, kP2);
    Coordinator* classed = world.Make(3, -1);
    // Each unit has a definition of its own, so this marks one pilot only. The other pilot's
    // 0x80000 shows that a nonzero flag word is not enough to be collected.
    flagged->pilot->definition->flags = 0x20;
    plain->pilot->definition->flags = 0x80000;
    classed->robot->definition->robotClass = 5;
    CoordinatorListMng list;
    CoordinatorListMng out;
    CoordinatorListMng empty;
    Fill(list, {flagged, plain, classed});
    EXPECT_TRUE(vela::mt::CollectUnitsWithPilotFlags(list, out));
    EXPECT_EQ(Elements(out), (Units{flagged}));
    EXPECT_TRUE(vela::mt::CollectUnitsWithRobotByte96(list, out));
    EXPECT_EQ(Elements(out), (Units{classed}));
    // An empty source fails before out is cleared, so classed from the call before is still there.
    EXPECT_FALSE(vela::mt::CollectUnitsWithRobotByte96(empty, out));
    EXPECT_EQ(Elements(out), (Units{classed}));
    // Without relation entries no unit is related to another, so all three come out here and the
    // opposite question below finds none.
    EXPECT_TRUE(vela::mt::CollectUnrelatedUnits(list, out));
    EXPECT_EQ(out.Count(), 3);
    EXPECT_FALSE(Coordinator::CollectRelatedUnits(flagged, list, out));  // no relation entries yet
}

TEST_F(UnitWalksTest, Snapshots) {
    Coordinator* u1 = world.Make(1, kP1);
    Coordinator* u2 = world.Make(2, -1);
    Coordinator* u3 = world.Make(3, kP2);
    Coordinator* noRobot = world.Make(-1, kP2);
    Coordinator* noPilot = world.Make(-1, -1);
    CoordinatorListMng before;
    CoordinatorListMng after;
    CoordinatorListMng empty;
    CoordinatorListMng out;
    Fill(before, {u1, u2});
    Fill(after, {u1, u2, u3});
    vela::mt::CopyListCoordElement earlier;
    vela::mt::CopyListCoordElement later;
    EXPECT_TRUE(earlier.Capture(before));
    // Capturing again replaces the pairs instead of adding to them, so there are 2 and not 4. An
    // empty list is refused and leaves the former snapshot in place.
    EXPECT_TRUE(earlier.Capture(before));
    EXPECT_EQ(earlier.Pairs().size(), 2u);
    EXPECT_FALSE(earlier.Capture(empty));
    EXPECT_EQ(earlier.Pairs().size(), 2u);
    EXPECT_TRUE(later.Capture(after));
    // Takes the id pairs that later has and earlier lacks, here only {3, kP2}, and looks them up
    // in the list given, which yields u3. Compared with itself a snapshot has nothing added, and
    // the call fails.
    EXPECT_TRUE(earlier.ResolveAdded(later, after, out));
    EXPECT_EQ(Elements(out), (Units{u3}));
    EXPECT_FALSE(earlier.ResolveAdded(earlier, after, out));

    // Resolving finds what is still there.
    CoordinatorListMng onlySecond;
    Fill(onlySecond, {u2});
    EXPECT_TRUE(earlier.Resolve(onlySecond, out));
    EXPECT_EQ(Elements(out), (Units{u2}));

    // Sorted by robot id, then pilot id, both signed: -1 robots first, a real pilot id before -1.
    CoordinatorListMng mixed;
    // u1 is in the list twice, and the snapshot keeps both pairs, so five units are resolved
    // below.
    Fill(mixed, {u1, noPilot, u3, noRobot, u1});
    vela::mt::CopyListCoordElement sorted;
    vela::mt::CopyListCoordElement none;
    sorted.Capture(mixed);
    EXPECT_TRUE(sorted.ResolveAdded(none, mixed, out));  // the later snapshot empty: this one resolved
    EXPECT_EQ(out.Count(), 5);
    // Of the pairs in later, {1, kP1} and {3, kP2} are in sorted too. That leaves {2, -1}, which
    // no unit in the list carries, so nothing is resolved.
    EXPECT_FALSE(sorted.ResolveAdded(later, mixed, out));  // u2 is not in `mixed`
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const auto& pair : sorted.Pairs()) order.emplace_back(pair.robotId, pair.pilotId);
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{-1, kP2}, {-1, -1}, {1, kP1}, {1, kP1}, {3, kP2}}));

    auto* factory = vela::mt::CopyListCoordElementFactory::Instance();
    // Each slot is one lasting snapshot, handed out again on each request, and different slots
    // don't share theirs. A slot nobody has captured into is empty.
    EXPECT_EQ(factory->Slot2(), factory->Slot2());
    EXPECT_NE(factory->Slot0(), factory->Slot3());
    EXPECT_TRUE(factory->Slot1()->Pairs().empty());
    // The slots belong to the whole process; destroying the factory keeps their contents from
    // reaching a later test.
    vela::mt::DestroyCopyListCoordElementFactory();
}

}  // namespace
