/*
 * Lends list nodes from a caller's array and takes them back through a free list. Acquiring
 * unlinks the first free node and moves it into the wanted list; releasing appends it at the free
 * list's end, so the node free longest is reused first. Init has to run before anything can be
 * acquired.
 */
#include "base/resource_mng.h"

KZT_ResourceMng UiNodePool;
std::array<ListNode, kUiNodePoolSize> UiNodePoolNodes{};
std::array<KZT_UITask*, kUiNodePoolSize> UiNodePoolSlots{};

void KZT_ResourceMng::Init(ListNode* nodeArray, void* area, int32_t stride, int32_t count,
                           PoolSlotPredicate predicate) {
    nodes = nodeArray;
    payloadArea = static_cast<uint8_t*>(area);
    payloadStride = stride;
    nodeCount = count;
    freeCount = count;
    freeList.Reset();
    int32_t built = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        // Refused slots do not use up a node: with four slots and slot 1 refused, nodes 0, 1 and 2
        // get slots 0, 2 and 3.
        if (predicate != nullptr && !predicate(slot)) continue;
        ListNode& node = nodes[built++];
        node.payload = payloadArea == nullptr ? nullptr : payloadArea + static_cast<std::ptrdiff_t>(slot) * stride;
        // Old links are cleared by hand so that the Unlink inside MoveBefore touches no former
        // neighbour and no former owner's count.
        node.next = nullptr;
        node.prev = nullptr;
        node.owner = nullptr;  // forgotten by whatever list held it
        node.MoveBefore(&freeList.tail);
    }
}

ListNode* KZT_ResourceMng::TakeFirstFree() {
    ListNode* node = freeList.First();
    if (node == nullptr) return nullptr;
    node->Unlink();
    --freeCount;
    return node;
}

ListNode* KZT_ResourceMng::AcquireInto(KZT_ListMng& list) {
    ListNode* node = TakeFirstFree();
    if (node != nullptr) node->MoveBefore(&list.tail);
    return node;
}

ListNode* KZT_ResourceMng::AcquireFront(KZT_ListMng& list) {
    ListNode* node = TakeFirstFree();
    if (node != nullptr) list.MoveToFront(node);
    return node;
}

ListNode* KZT_ResourceMng::AcquireBefore(ListNode* target) {
    ListNode* node = TakeFirstFree();
    if (node != nullptr) node->MoveBefore(target);
    return node;
}

ListNode* KZT_ResourceMng::AcquireSlot(KZT_ListMng& list, int32_t slot) {
    const void* wanted =
        payloadArea == nullptr ? nullptr : payloadArea + static_cast<std::ptrdiff_t>(slot) * payloadStride;
    // Searches by slot address among the free nodes only, so a slot in use is not found.
    ListNode* node = freeList.FindNode(wanted);
    if (node == nullptr) return nullptr;
    --freeCount;
    node->MoveBefore(&list.tail);
    return node;
}

ListNode* KZT_ResourceMng::PeekFree() const { return freeList.First(); }

void KZT_ResourceMng::Release(ListNode* node) {
    node->MoveBefore(&freeList.tail);
    ++freeCount;
}

void KZT_ResourceMng::ReleaseAll(KZT_ListMng& list) {
    while (ListNode* node = list.First()) Release(node);
}
