// A fixed node pool for the intrusive lists: a caller-owned node array, an optional payload area of equally sized
// slots (one per node), and a first-in first-out free list: acquiring takes the first free node, releasing appends
// at the end. An exhausted pool answers null; nothing is logged and nothing allocates.
#pragma once
#include "base/list_mng.h"

#include <array>
#include <cstdint>

class KZT_UITask;

// Whether a slot index takes part in the pool; slots it refuses get no node.
using PoolSlotPredicate = bool (*)(int32_t slot);

class KZT_ResourceMng : public KZT_Object {
public:
    KZT_ResourceMng() = default;
    KZT_ResourceMng(const KZT_ResourceMng&) = delete;
    KZT_ResourceMng& operator=(const KZT_ResourceMng&) = delete;

    // Takes the arrays and rebuilds the free list: without a predicate node i gets slot i; with one, the k-th
    // accepted slot gets node k. Every node lent out before is forgotten, so the lists holding them must be reset
    // at the same time. `payloadArea` may be null (the caller then stores its element in the payload field).
    void Init(ListNode* nodes, void* payloadArea, int32_t payloadStride, int32_t count,
              PoolSlotPredicate predicate);

    // The first free node, appended to / put first in `list`, or put before `target`. Null when none is free.
    ListNode* AcquireInto(KZT_ListMng& list);
    ListNode* AcquireFront(KZT_ListMng& list);
    ListNode* AcquireBefore(ListNode* target);
    // The node of one slot, when it is free, appended to `list`; null (nothing changed) when it is in use.
    ListNode* AcquireSlot(KZT_ListMng& list, int32_t slot);
    // The first free node without taking it; null when none is free.
    ListNode* PeekFree() const;
    // Unlinks the node from whatever list holds it and appends it to the free list.
    void Release(ListNode* node);
    // Releases every node of the list, front to back; the list is left empty.
    void ReleaseAll(KZT_ListMng& list);

    ListNode* nodes = nullptr;
    uint8_t* payloadArea = nullptr;
    int32_t payloadStride = 0;
    int32_t nodeCount = 0;
    int32_t freeCount = 0;  // kept up to date, consulted by nothing
    KZT_ListMng freeList;

private:
    ListNode* TakeFirstFree();
};

// The node pool of every UI task list: 32 nodes whose payload slots hold one task pointer each. The task system
// initialises it over these arrays.
inline constexpr int32_t kUiNodePoolSize = 32;
extern KZT_ResourceMng UiNodePool;
extern std::array<ListNode, kUiNodePoolSize> UiNodePoolNodes;
extern std::array<KZT_UITask*, kUiNodePoolSize> UiNodePoolSlots;
