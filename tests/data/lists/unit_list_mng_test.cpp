// The unit and tag lists: cursor rules, the one-side operations, the shared node pool and the sort.
#include "data/lists/list_sort.h"
#include "data/lists/unit_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using unittest::Elements;
using unittest::Fill;
using vela::mt::Coordinator;

// A list with static storage made before the pool's first use: the program's end destroys it after everything made
// later.
CoordinatorListMng g_listOfTheWholeRun;

class UnitListTest : public testing::Test {
protected:
    // Must stay declared before a to d: members are initialised in order of declaration, and the
    // four initialisers already call Make on it. Building it also rebuilds the node pool, so the
    // counts of free nodes in one test don't depend on the test before.
    unittest::UnitWorld world;
    Coordinator* a = world.Make(1, -1);
    Coordinator* b = world.Make(2, -1);
    Coordinator* c = world.Make(3, -1);
    Coordinator* d = world.Make(4, -1);
};

// Begin(nullptr) parks the cursor on the head sentinel, and with no elements neither Next nor the
// failed SetCursor(-3), which asks for the last element, moves it from there. TakeCurrent is the
// exception: it steps on even when it has nothing to hand out.
TEST_F(UnitListTest, EmptyListAnswersNullAndKeepsCursor) {
    CoordinatorListMng list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Begin(nullptr), &list.head);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_FALSE(list.SetCursor(-3));
    EXPECT_EQ(list.cursor, &list.head);
    EXPECT_FALSE(list.RemoveCurrent(false));
    EXPECT_EQ(list.TakeCurrent(), nullptr);  // head sentinel: null, and the cursor moves on to the tail
    EXPECT_EQ(list.cursor, &list.tail);
    EXPECT_EQ(list.TakeCurrent(), nullptr);
}

// Begin(b) puts the cursor on the middle element before each case, so a call that changes nothing
// can be told from one that lands on an end. An unknown negative such as -7 reports success and
// leaves the cursor on b, while position 3 in a list of three fails and also loses the cursor.
TEST_F(UnitListTest, CursorCases) {
    struct Case {
        const char* name;
        int32_t setCursor;  // applied after Begin(b)
        bool result;
        int expectedCursor;  // -1 unset, 0..2 element, 10 head, 11 tail, 12 unchanged (on b)
    };
    const Case cases[] = {
        {"other negative changes nothing", -7, true, 12}, {"head", -1, true, 10},
        {"tail", -2, true, 11},      {"last element", -3, true, 2},
        {"position 0", 0, true, 0},  {"count leaves the cursor unset", 3, false, -1},
    };
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        list.Begin(b);
        EXPECT_EQ(list.SetCursor(test.setCursor), test.result);
        // Worked out before the cursor is read, so the comparison relies on FindNode and GetNodeAt
        // not moving it. If FindNode set the cursor, the "unchanged" case would pass whatever
        // SetCursor had done.
        const ListNode* expected = test.expectedCursor == -1   ? nullptr
                                   : test.expectedCursor == 10 ? &list.head
                                   : test.expectedCursor == 11 ? &list.tail
                                   : test.expectedCursor == 12 ? list.FindNode(b)
                                                               : list.GetNodeAt(test.expectedCursor);
        EXPECT_EQ(list.cursor, expected);
    }
}

TEST_F(UnitListTest, WalksStopOnTheLastElement) {
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    list.Begin(b);
    EXPECT_EQ(list.Next(), c);
    // Running off the end gives null but leaves the cursor on c, not on the tail sentinel. That is
    // why the following Prev gives b rather than c; Prev behaves the same way at a.
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Current(), c);
    EXPECT_EQ(list.Prev(), b);
    EXPECT_EQ(list.Prev(), a);
    EXPECT_EQ(list.Prev(), nullptr);
    EXPECT_EQ(list.Current(), a);
    // An absent element starts the walk before the first.
    list.Begin(d);
    EXPECT_EQ(list.Next(), a);
    // An unset cursor is not the same as one on the head: from the head Next gave a, from here it
    // gives null.
    list.ResetCursor();
    EXPECT_EQ(list.Next(), nullptr);
    // TakeCurrent hands out the element and steps on; at the tail it stops.
    list.Begin(c);
    EXPECT_EQ(list.TakeCurrent(), c);
    EXPECT_EQ(list.TakeCurrent(), nullptr);
}

// The flag picks the neighbour the cursor moves to once b is gone: false goes on to c, true goes
// back to a. The list is made anew for each direction, since the removal changes it.
TEST_F(UnitListTest, RemoveCurrentMovesEitherWay) {
    for (bool toPrevious : {false, true}) {
        SCOPED_TRACE(toPrevious);
        CoordinatorListMng list;
        Fill(list, {a, b, c});
        // Read after the fill, so the three nodes in use are already off the count and the removal
        // must add exactly one.
        const int32_t freeBefore = UnitListNodePool().freeCount;
        list.Begin(b);
        EXPECT_TRUE(list.RemoveCurrent(toPrevious));
        EXPECT_EQ(list.Current(), toPrevious ? a : c);
        EXPECT_EQ(Elements(list), (std::vector<Coordinator*>{a, c}));
        EXPECT_EQ(UnitListNodePool().freeCount, freeBefore + 1);
    }
}

TEST_F(UnitListTest, CopyRemoveReplaceAndPrepend) {
    CoordinatorListMng source;
    CoordinatorListMng target;
    Fill(source, {a, b});
    Fill(target, {c});
    // CopyTo appends and does not clear first: the target keeps its c in front of the copied a and
    // b.
    EXPECT_EQ(source.CopyTo(target), &target);
    EXPECT_EQ(Elements(target), (std::vector<Coordinator*>{c, a, b}));
    // A list copied into itself doubles once instead of chasing its own tail.
    EXPECT_EQ(source.CopyTo(source), &source);
    EXPECT_EQ(Elements(source), (std::vector<Coordinator*>{a, b, a, b}));
    EXPECT_TRUE(source.Remove(a));  // the first node only
    EXPECT_EQ(Elements(source), (std::vector<Coordinator*>{b, a, b}));
    // The new unit comes first and the one to be replaced second. Only the first match changes:
    // {b, a, b} becomes {d, a, b}. The call below fails because c is not in the list.
    EXPECT_TRUE(ReplaceListElement(source, d, b));
    EXPECT_EQ(Elements(source), (std::vector<Coordinator*>{d, a, b}));
    EXPECT_FALSE(ReplaceListElement(source, d, c));
    EXPECT_TRUE(PrependListElement(source, c));
    EXPECT_EQ(source.First(), c);
    EXPECT_EQ(source.Last(), b);
    // Removing the element under the cursor does not leave the cursor on a free node.
    source.Begin(a);
    EXPECT_TRUE(source.Remove(a));
    EXPECT_EQ(source.Current(), nullptr);
    // The list was {c, d, a, b} before the removal above, so no second a is left to find.
    EXPECT_FALSE(source.Remove(a));
}

// Both ways of giving nodes back are needed for the last count to match: Clear returns the three
// nodes of a, b and c, and the destructor the one that d took afterwards. A list can be filled
// again after Clear although its cursor is unset.
TEST_F(UnitListTest, DestructionAndClearGiveNodesBack) {
    const int32_t freeBefore = UnitListNodePool().freeCount;
    {
        CoordinatorListMng list;
        Fill(list, {a, b, c});
        EXPECT_EQ(UnitListNodePool().freeCount, freeBefore - 3);
        list.Begin(b);
        list.Clear();
        EXPECT_EQ(list.cursor, nullptr);
        Fill(list, {d});
    }
    EXPECT_EQ(UnitListNodePool().freeCount, freeBefore);
}

// All lists, of units and of tags, draw from one pool of kUnitListNodeCount nodes. The head and
// tail sentinels sit in the list itself, so exactly that many appends succeed, dealt out in turn
// over four lists, before each further append, prepend or copy fails.
TEST_F(UnitListTest, ExhaustedPoolFailsEveryList) {
    constexpr int kLists = 4;
    std::array<CoordinatorListMng, kLists> lists;
    for (int32_t i = 0; i < kUnitListNodeCount; ++i) ASSERT_TRUE(lists[i % kLists].Append(a));
    TagListMng tags;
    // Only the address matters here; nothing in this test reads the unit as a tag.
    auto* tag = reinterpret_cast<rask::mt::TagDun*>(a);
    for (CoordinatorListMng& list : lists) {
        EXPECT_FALSE(list.Append(b));
        EXPECT_FALSE(PrependListElement(list, b));
    }
    EXPECT_FALSE(tags.Append(tag));
    CoordinatorListMng copy;
    // A copy that cannot get its nodes reports it with null instead of the target's address.
    EXPECT_EQ(lists[0].CopyTo(copy), nullptr);
    // One node back makes room for exactly one element.
    lists[1].Remove(a);
    // The node freed by a unit list goes to a tag list, which leaves nothing for lists[2].
    EXPECT_TRUE(tags.Append(tag));
    EXPECT_FALSE(lists[2].Append(a));
}

TEST_F(UnitListTest, TagListOneSideOperations) {
    std::array<int, 3> storage{};
    auto* t0 = reinterpret_cast<rask::mt::TagDun*>(&storage[0]);
    auto* t1 = reinterpret_cast<rask::mt::TagDun*>(&storage[1]);
    auto* t2 = reinterpret_cast<rask::mt::TagDun*>(&storage[2]);
    TagListMng tags;
    ASSERT_TRUE(tags.Append(t0) && tags.Append(t1) && tags.Append(t2));
    // NextOf and PrevOf search for the element given and don't depend on the cursor, which is
    // still on no element after these four calls.
    EXPECT_EQ(tags.NextOf(t0), t1);
    EXPECT_EQ(tags.NextOf(t2), nullptr);
    EXPECT_EQ(tags.PrevOf(t1), t0);
    EXPECT_EQ(tags.PrevOf(t0), nullptr);
    EXPECT_FALSE(tags.IsCursorOnElement());
    tags.Begin(t1);
    EXPECT_TRUE(tags.IsCursorOnElement());
    // The end is the tail sentinel, past t2. It doesn't count as an element, and a step back from
    // it reaches the last one.
    tags.SetCursorAtEnd();
    EXPECT_FALSE(tags.IsCursorOnElement());
    EXPECT_EQ(tags.Prev(), t2);
}

TEST_F(UnitListTest, ForEachAndElementConstructors) {
    CoordinatorListMng list;
    Fill(list, {a, b, c});
    // Static because lambdas without captures can still use it; it is cleared before use since it
    // would keep its contents if the test ran again in the same process.
    static std::vector<Coordinator*> seen;
    seen.clear();
    list.ForEach([](Coordinator* unit) { seen.push_back(unit); });
    EXPECT_EQ(seen, (std::vector<Coordinator*>{a, b, c}));
    seen.clear();
    // Here the visitor's result steers the walk: true ends it, so c is not visited. ForEach takes
    // a visitor without a result and goes through the whole list.
    ForEachUnitInList(list, [](Coordinator* unit) {
        seen.push_back(unit);
        return seen.size() == 2;
    });
    EXPECT_EQ(seen, (std::vector<Coordinator*>{a, b}));

    // Raw, aligned storage for a list built in place. Nothing destroys that list automatically,
    // hence the explicit destructor call below.
    alignas(KZT_ListMng_A) std::array<unsigned char, sizeof(KZT_ListMng_A)> place;
    KZT_ListMng_A* plain = ConstructPlainList(place.data());
    EXPECT_TRUE(plain->IsEmpty());
    EXPECT_EQ(plain->cursor, nullptr);
    plain->~KZT_ListMng_A();

    // The counter is shared by all records, so it is set back to make the first record number 0
    // and the second number 1, whatever ran before.
    ResetTaskSlotRecordCounter();
    std::array<std::array<uint8_t, 24>, 2> records;
    // Filled with ones so that a byte the constructor failed to write would show up in the
    // comparison with the expected bytes.
    records[0].fill(0xff);
    records[1].fill(0xff);
    for (auto& record : records) ConstructTaskSlotRecord(record);
    const std::array<uint8_t, 24> second = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(records[0][0], 0);
    EXPECT_EQ(records[1], second);
}

// The key of a unit in the sort tests is its robot id; larger first, strict.
bool LargerFirst(Coordinator* x, Coordinator* y, void*, UnitKeyGetter key) { return key(x) < key(y); }
// LargerFirst answers true when x has the smaller id, that is when x belongs behind y: 100 against
// 300 gives true. Two ids of 300 give false both ways, so such units are not exchanged and keep
// their order.
int32_t RobotIdKey(Coordinator* unit) { return Coordinator::GetRobotId(unit); }

TEST_F(UnitListTest, SortIsStableAndKeepsTheFixedFront) {
    // A second world rebuilds the node pool that the fixture's world has set up, so it has to be
    // made before any list of this test takes a node.
    unittest::UnitWorld units;
    Coordinator* u100 = units.Make(100, 1);
    Coordinator* u300a = units.Make(300, 2);
    Coordinator* u300b = units.Make(300, 3);
    Coordinator* u50 = units.Make(50, 4);
    static int prepassCalls;
    static int32_t prepassCount;
    prepassCalls = 0;
    const UnitSortRow row{LargerFirst, RobotIdKey,
                          [](CoordinatorListMng& pending, UnitKeyGetter) {
                              // The pre-pass runs once per sort, on the units still to be sorted
                              // and not on the fixed front, so the count it sees is 4 at first and
                              // 2 with two units fixed.
                              ++prepassCalls;
                              prepassCount = pending.Count();
                          },
                          nullptr, 0, 0};
    CoordinatorListMng list;
    Fill(list, {u100, u300a, u300b, u50});
    SortUnitList(list, &row, nullptr, 0);
    EXPECT_EQ(Elements(list), (std::vector<Coordinator*>{u300a, u300b, u100, u50}));
    EXPECT_EQ(prepassCalls, 1);
    EXPECT_EQ(prepassCount, 4);

    // Fixed count 2: a, b stay in front, only c, d are sorted (and only they see the pre-pass).
    CoordinatorListMng fixed;
    Fill(fixed, {u50, u100, u50, u300b});
    SortUnitList(fixed, &row, nullptr, 2);
    EXPECT_EQ(Elements(fixed), (std::vector<Coordinator*>{u50, u100, u300b, u50}));
    EXPECT_EQ(prepassCount, 2);
    // Past the end: nothing to sort.
    SortUnitList(fixed, &row, nullptr, 9);
    EXPECT_EQ(Elements(fixed), (std::vector<Coordinator*>{u50, u100, u300b, u50}));
}

TEST_F(UnitListTest, TagSortPassesTheRowParameter) {
    // The elements are addresses of these numbers, which the key getter casts back and reads.
    // Sorting gives 1, 5, 9, 9.
    std::array<int32_t, 4> keys = {5, 9, 1, 9};
    TagListMng tags;
    for (int32_t& key : keys) ASSERT_TRUE(tags.Append(reinterpret_cast<rask::mt::TagDun*>(&key)));
    const TagSortRow row{[](rask::mt::TagDun* x, rask::mt::TagDun* y, int32_t parameter, void*, TagKeyGetter key) {
                             return key(x, parameter) > key(y, parameter);  // smaller first
                         },
                         7,
                         [](rask::mt::TagDun* tag, int32_t parameter) {
                             // The row's 7 reaches the getter through the comparison, which has to
                             // hand it on with each call.
                             EXPECT_EQ(parameter, 7);
                             return *reinterpret_cast<int32_t*>(tag);
                         },
                         nullptr, nullptr, 0, 0};
    SortTagList(tags, &row, nullptr, 0);
    std::vector<int32_t*> order;
    // Puts the cursor on the head, so that the first Next gives the first element and the loop
    // misses none.
    tags.Begin(nullptr);
    while (rask::mt::TagDun* tag = tags.Next()) order.push_back(reinterpret_cast<int32_t*>(tag));
    // Addresses are compared, not values: only they tell the two nines apart and show that keys[1]
    // stayed in front of keys[3].
    EXPECT_EQ(order, (std::vector<int32_t*>{&keys[2], &keys[0], &keys[1], &keys[3]}));
}

// EXPECT_EXIT runs the block in a child process, so the global list stays empty in the parent and
// holds no node in other tests. std::exit is needed because it runs the destructors of static
// objects; ending the child by abort would skip them.
TEST_F(UnitListTest, AListWithStaticStorageGivesItsNodesBackAtTheProgramsEnd) {
    // The sanitizers end the child with an error when the list releases into a pool already destroyed.
    EXPECT_EXIT(
        {
            Fill(g_listOfTheWholeRun, {a, b});
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
