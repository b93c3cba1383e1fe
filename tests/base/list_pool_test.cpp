/*
 * Tests doubly linked lists that run between head and tail sentinels, and the pool that lends them
 * nodes. The pool is initialised over node and slot arrays owned by the caller; acquiring moves a
 * node from its free list into a target list, and releasing puts it at the back of the free list
 * again. Each list keeps a running count, which the tests compare with the nodes reached by
 * walking it in both directions. Object serial ids and the global node pool for UI tasks get a
 * short test each.
 */
#include "base/kzt_object.h"
#include "base/list_mng.h"
#include "base/resource_mng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A pool of `N` nodes whose payload slots are ints, and a few lists.
template <int N>
struct PoolFixture {
    // The pool and its lists point into these arrays, so a fixture has to stay where it was built
    // and outlive any use of a list that still holds its nodes.
    std::array<ListNode, N> nodes{};
    std::array<int32_t, N> slots{};
    KZT_ResourceMng pool;

    // Without a predicate, all N slots are offered.
    explicit PoolFixture(PoolSlotPredicate predicate = nullptr) {
        pool.Init(nodes.data(), slots.data(), sizeof(int32_t), N, predicate);
    }
    void* Slot(int i) { return &slots[static_cast<std::size_t>(i)]; }
    // Slot indices of a list's nodes, front to back, walked both ways to check the links.
    std::vector<int> SlotsOf(const KZT_ListMng& list) const {
        std::vector<int> forward;
        // The walk ends at the address of the tail sentinel, not at null. The payload's distance
        // from the start of the slots gives the index, so this works just for nodes that carry a
        // slot of this fixture.
        for (const ListNode* n = list.head.next; n != &list.tail; n = n->next) {
            forward.push_back(static_cast<int>(static_cast<const int32_t*>(n->payload) - slots.data()));
        }
        std::vector<int> backward;
        for (const ListNode* n = list.tail.prev; n != &list.head; n = n->prev) {
            backward.insert(backward.begin(), static_cast<int>(static_cast<const int32_t*>(n->payload) - slots.data()));
        }
        // A node linked correctly in one direction but not in the other shows up here as a
        // difference.
        EXPECT_EQ(forward, backward);
        return forward;
    }
};

TEST(KztObject, SerialIdsCountUpAndACopyKeepsTheSourceId) {
    KZT_Object a;
    KZT_Object b;
    EXPECT_EQ(b.serialId, a.serialId + 1);
    // A copy shares its source's id, so the id cannot be used to tell the two apart.
    const KZT_Object copy(a);
    EXPECT_EQ(copy.serialId, a.serialId);
    EXPECT_EQ(a.Hook1() + a.Hook2() + a.Hook3(), 0);
}

TEST(KztListMng, AnEmptyListAnswersEveryQueryWithNothing) {
    KZT_ListMng_A list;
    int value = 0;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetNodeAt(0), nullptr);
    // An absent payload yields the count, which is 0 for an empty list, so a result of 0 does not
    // by itself mean that something was found.
    EXPECT_EQ(list.IndexOf(&value), 0);
    EXPECT_EQ(list.FindNode(&value), nullptr);
    EXPECT_EQ(list.head.next, &list.tail);
    EXPECT_EQ(list.tail.prev, &list.head);
    // The cyclic steps answer null and leave the cursor before the first element.
    EXPECT_EQ(list.NextCyclic(), nullptr);
    EXPECT_EQ(list.cursor, &list.head);
    // A null cursor counts as standing nowhere, and the step replaces it with the head even though
    // there is nothing to return.
    list.cursor = nullptr;
    EXPECT_EQ(list.PrevCyclic(), nullptr);
    EXPECT_EQ(list.cursor, &list.head);
}

TEST(KztListMng, PositionsAndSearchesOfAFilledList) {
    PoolFixture<4> f;
    KZT_ListMng_A list;
    // Nodes are added at the back, so the list holds slots 0, 1, 2 in that order. Slot 3 stays in
    // the pool and serves below as a payload that is absent from the list.
    for (int i = 0; i < 3; ++i) ASSERT_NE(f.pool.AcquireInto(list), nullptr);
    struct Case {
        int32_t position;
        void* payload;
    };
    for (const Case& c : {Case{-1, nullptr}, Case{0, f.Slot(0)}, Case{2, f.Slot(2)}, Case{3, nullptr}}) {
        EXPECT_EQ(list.GetAt(c.position), c.payload) << c.position;
        EXPECT_EQ(list.GetNodeAt(c.position) == nullptr, c.payload == nullptr) << c.position;
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.IndexOf(f.Slot(1)), 1);
    EXPECT_EQ(list.IndexOf(f.Slot(3)), 3);  // absent: the count
    EXPECT_EQ(list.FindNode(f.Slot(2)), list.GetNodeAt(2));

    list.MoveToFront(list.GetNodeAt(2));
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{2, 0, 1}));
    // After the move, position 1 holds slot 0, so taking that node out leaves 2 and 1.
    list.GetNodeAt(1)->Unlink();
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{2, 1}));
}

TEST(KztListMng, ANodeMovedToWhereItAlreadyIsStaysInItsList) {
    PoolFixture<3> f;
    KZT_ListMng_A list;
    for (int i = 0; i < 3; ++i) ASSERT_NE(f.pool.AcquireInto(list), nullptr);
    list.MoveToFront(list.GetNodeAt(0));  // already first
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{0, 1, 2}));
    ListNode* middle = list.GetNodeAt(1);
    // Taking the node out and then linking it in front of itself would make it point at itself and
    // drop it from the list, so this case has to change nothing.
    middle->MoveBefore(middle);  // before itself
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{0, 1, 2}));
    middle->MoveBefore(list.GetNodeAt(2));  // already just before its target
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{0, 1, 2}));
    // A one-node list.
    KZT_ListMng_A single;
    // Returns the nodes in list order to an empty free list, which is why the next one acquired
    // carries slot 0.
    f.pool.ReleaseAll(list);
    ListNode* only = f.pool.AcquireInto(single);
    single.MoveToFront(only);
    EXPECT_EQ(f.SlotsOf(single), (std::vector<int>{0}));
    EXPECT_EQ(single.GetCount(), 1);
}

TEST(KztListMng, TheCursorWalksCyclicallyBothWays) {
    PoolFixture<3> f;
    KZT_ListMng_A list;
    for (int i = 0; i < 3; ++i) f.pool.AcquireInto(list);
    std::vector<void*> walked;
    // The cursor of a new list stands before the first element, so the first step gives slot 0.
    // Five steps over three elements wrap once: 0, 1, 2, 0, 1.
    for (int i = 0; i < 5; ++i) walked.push_back(list.NextCyclic());
    EXPECT_EQ(walked, (std::vector<void*>{f.Slot(0), f.Slot(1), f.Slot(2), f.Slot(0), f.Slot(1)}));

    // From a null cursor the backward walk starts at the last element.
    list.cursor = nullptr;
    EXPECT_EQ(list.PrevCyclic(), f.Slot(2));
    EXPECT_EQ(list.PrevCyclic(), f.Slot(1));
    EXPECT_EQ(list.PrevCyclic(), f.Slot(0));
    EXPECT_EQ(list.PrevCyclic(), f.Slot(2));

    // The cursor rests on the element itself, so the next step gives the one after it.
    list.SetCursorTo(f.Slot(1));
    EXPECT_EQ(list.NextCyclic(), f.Slot(2));
    int absent = 0;
    for (const void* payload : {static_cast<const void*>(&absent), static_cast<const void*>(nullptr)}) {
        // Neither payload is in the list. The cursor goes back to the head in both cases, and the
        // next step starts again at the first element.
        list.SetCursorTo(payload);
        EXPECT_EQ(list.cursor, &list.head);
        EXPECT_EQ(list.NextCyclic(), f.Slot(0));
    }
}

TEST(KztListMng, MoveAllToKeepsTheOrderAtEitherEnd) {
    PoolFixture<5> f;
    KZT_ListMng_A source;
    KZT_ListMng_A target;
    f.pool.AcquireInto(target);  // 0
    f.pool.AcquireInto(source);  // 1
    f.pool.AcquireInto(source);  // 2
    // False appends the moved nodes behind the target's own, and true puts them in front. Either
    // way they keep their order among themselves, so 3 and 4 do not arrive reversed.
    source.MoveAllTo(&target, false);
    EXPECT_EQ(f.SlotsOf(target), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_EQ(source.head.next, &source.tail);

    f.pool.AcquireInto(source);  // 3
    f.pool.AcquireInto(source);  // 4
    source.MoveAllTo(&target, true);
    EXPECT_EQ(f.SlotsOf(target), (std::vector<int>{3, 4, 0, 1, 2}));

    // No-ops: an empty source, or no target.
    source.MoveAllTo(&target, true);
    EXPECT_EQ(f.SlotsOf(target), (std::vector<int>{3, 4, 0, 1, 2}));
    target.MoveAllTo(nullptr, false);
    EXPECT_EQ(f.SlotsOf(target), (std::vector<int>{3, 4, 0, 1, 2}));
}

// Each list's kept count against its nodes walked, after every way a node comes or goes.
TEST(KztListMng, CountsFollowNodesHoweverTheyMove) {
    PoolFixture<6> f;
    KZT_ListMng_A a;
    KZT_ListMng_A b;
    // Takes the expected lengths of a, b and the pool's free list. They add up to 6 as long as no
    // node is free-standing. The step name shows which operation upset a count.
    auto expectCounts = [&](int inA, int inB, int free, const char* step) {
        EXPECT_EQ(a.GetCount(), inA) << step;
        EXPECT_EQ(b.GetCount(), inB) << step;
        EXPECT_EQ(f.pool.freeList.GetCount(), free) << step;
        EXPECT_EQ(static_cast<int>(f.SlotsOf(a).size()), a.GetCount()) << step;
        EXPECT_EQ(static_cast<int>(f.SlotsOf(b).size()), b.GetCount()) << step;
    };
    expectCounts(0, 0, 6, "initialised");
    for (int i = 0; i < 3; ++i) f.pool.AcquireInto(a);  // a: 0 1 2
    f.pool.AcquireFront(b);                             // b: 3
    // The pool is given just a node and not its list, yet the count of a has to rise.
    f.pool.AcquireBefore(a.First());                    // a: 4 0 1 2
    expectCounts(4, 1, 1, "acquired");
    // Giving the tail sentinel of b as the target appends there. The node changes lists, so one
    // count falls while the other rises.
    a.GetNodeAt(1)->MoveBefore(&b.tail);  // a: 4 1 2, b: 3 0
    b.MoveToFront(a.Last());              // a: 4 1, b: 2 3 0
    expectCounts(2, 3, 1, "moved between lists");
    b.First()->MoveBefore(b.First());  // nowhere
    expectCounts(2, 3, 1, "moved before itself");
    ListNode* loose = a.First();
    // The node now belongs to no list, so the three counts add up to 1 + 3 + 1 = 5.
    loose->Unlink();  // a: 1, node 4 free-standing
    expectCounts(1, 3, 1, "unlinked");
    // The pool also takes back a node that has already left its list, and no list count may drop a
    // second time for it.
    f.pool.Release(loose);
    f.pool.Release(b.GetNodeAt(1));  // b: 2 0
    expectCounts(1, 2, 3, "released");
    a.MoveAllTo(&b, true);  // b: 1 2 0
    expectCounts(0, 3, 3, "all moved");
    f.pool.ReleaseAll(b);
    expectCounts(0, 0, 6, "all released");
}

TEST(KztResourceMng, FreeNodesAreReusedFirstInFirstOut) {
    PoolFixture<2> f;
    KZT_ListMng list;
    ListNode* a = f.pool.AcquireInto(list);
    ListNode* b = f.pool.AcquireInto(list);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both nodes are lent out. Each way of acquiring then returns null and leaves the list as it
    // was.
    EXPECT_EQ(f.pool.AcquireInto(list), nullptr);
    EXPECT_EQ(f.pool.AcquireFront(list), nullptr);
    EXPECT_EQ(f.pool.AcquireBefore(a), nullptr);
    EXPECT_EQ(f.pool.PeekFree(), nullptr);
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{0, 1}));
    f.pool.Release(a);
    // Peeking shows the node that the next acquisition will take, and leaves it in the free list.
    EXPECT_EQ(f.pool.PeekFree(), a);
    // The node with slot 0 returns at the front, ahead of slot 1, so the list reads 0, 1 as
    // before.
    EXPECT_EQ(f.pool.AcquireFront(list), a);
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.pool.freeCount, 0);

    // Released in the order b, a: taken again in that order, after the nodes already free.
    PoolFixture<4> g;
    KZT_ListMng held;
    // x carries slot 0 and y slot 1, while 2 and 3 stay free. Releasing y and then x extends the
    // free list to 2, 3, 1, 0.
    ListNode* x = g.pool.AcquireInto(held);
    ListNode* y = g.pool.AcquireInto(held);
    g.pool.Release(y);
    g.pool.Release(x);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        ListNode* n = g.pool.AcquireInto(held);
        order.push_back(static_cast<int>(static_cast<int32_t*>(n->payload) - g.slots.data()));
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 0}));
    g.pool.ReleaseAll(held);
    EXPECT_EQ(held.GetCount(), 0);
    EXPECT_EQ(g.SlotsOf(g.pool.freeList), (std::vector<int>{2, 3, 1, 0}));
    EXPECT_EQ(g.pool.freeCount, 4);

    // Before a given node.
    ListNode* first = g.pool.AcquireInto(held);
    // The first acquisition took slot 2, the front of the free list. This one takes slot 3 and
    // links it ahead, giving 3, 2.
    g.pool.AcquireBefore(first);
    EXPECT_EQ(g.SlotsOf(held), (std::vector<int>{3, 2}));
}

bool OddSlotsOnly(int32_t slot) { return slot % 2 == 1; }
bool NoSlot(int32_t) { return false; }

TEST(KztResourceMng, APredicateLeavesRefusedSlotsOutAndAcquireSlotTakesOnlyFreeOnes) {
    PoolFixture<5> f(&OddSlotsOnly);
    EXPECT_EQ(f.SlotsOf(f.pool.freeList), (std::vector<int>{1, 3}));
    EXPECT_EQ(f.pool.freeList.First(), &f.nodes[0]);  // accepted slot k gets node k

    KZT_ListMng list;
    // The number names a slot, not a node: slot 3 is the second one the predicate accepted, so it
    // sits on nodes[1].
    EXPECT_EQ(f.pool.AcquireSlot(list, 3), &f.nodes[1]);
    EXPECT_EQ(f.SlotsOf(f.pool.freeList), (std::vector<int>{1}));
    for (const int32_t slot : {3, 2}) {  // in use; never offered
        EXPECT_EQ(f.pool.AcquireSlot(list, slot), nullptr) << slot;
        EXPECT_EQ(f.SlotsOf(f.pool.freeList), (std::vector<int>{1})) << slot;
    }
    EXPECT_EQ(f.SlotsOf(list), (std::vector<int>{3}));

    // A predicate that refuses all slots leaves a valid but empty pool, which hands out null.
    PoolFixture<3> none(&NoSlot);
    EXPECT_EQ(none.pool.PeekFree(), nullptr);
    EXPECT_EQ(none.pool.AcquireInto(list), nullptr);
}

TEST(KztResourceMng, InitialisingAgainForgetsLentNodesOnceTheirListsAreReset) {
    PoolFixture<3> f;
    KZT_ListMng_A a;
    KZT_ListMng_A b;
    f.pool.AcquireInto(a);
    f.pool.AcquireInto(b);
    f.pool.AcquireInto(b);
    // The pool takes all three nodes back while the ends of a and b still point at them. Until
    // both lists are reset, walking them would run into nodes of the free list.
    f.pool.Init(f.nodes.data(), f.slots.data(), sizeof(int32_t), 3, nullptr);
    a.Reset();
    b.Reset();
    EXPECT_EQ(f.SlotsOf(f.pool.freeList), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.pool.freeCount, 3);
    EXPECT_EQ(a.GetCount() + b.GetCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NE(f.pool.AcquireInto(b), nullptr);
    EXPECT_EQ(f.SlotsOf(b), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(KztResourceMng, APoolWithoutPayloadAreaHandsOutBareNodes) {
    std::array<ListNode, 2> nodes{};
    KZT_ResourceMng pool;
    // With no payload area, each node arrives with a null payload and the caller stores its own
    // pointer there. The searches then compare that pointer.
    pool.Init(nodes.data(), nullptr, 0, 2, nullptr);
    KZT_ListMng_A list;
    int element = 7;
    ListNode* n = pool.AcquireInto(list);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->payload, nullptr);
    n->payload = &element;
    EXPECT_EQ(list.IndexOf(&element), 0);
}

TEST(UiNodePool, HoldsThirtyTwoTaskSlots) {
    // This pool is a global, so it is set up here before use. Its slots hold task pointers, and
    // the last free entry must be slot 31.
    UiNodePool.Init(UiNodePoolNodes.data(), UiNodePoolSlots.data(), sizeof(KZT_UITask*), kUiNodePoolSize, nullptr);
    EXPECT_EQ(UiNodePool.freeList.GetCount(), 32);
    EXPECT_EQ(UiNodePool.freeList.GetAt(31), &UiNodePoolSlots[31]);
}

}  // namespace
