#include "base/list_mng.h"

void ListNode::Unlink() {
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    next = nullptr;
    prev = nullptr;
}

void ListNode::MoveBefore(ListNode* target) {
    // Already there (or asked to go before itself): unlinking first would lose it from its list.
    if (target == this || target->prev == this) return;
    Unlink();
    prev = target->prev;
    next = target;
    if (target->prev != nullptr) target->prev->next = this;
    target->prev = this;
}

KZT_ListMng::KZT_ListMng() { Reset(); }

KZT_ListMng::~KZT_ListMng() {
    head.payload = nullptr;
    tail.payload = nullptr;
}

void KZT_ListMng::Reset() {
    head = ListNode{nullptr, &tail, nullptr};
    tail = ListNode{nullptr, nullptr, &head};
}

int32_t KZT_ListMng::GetCount() const {
    int32_t count = 0;
    for (const ListNode* n = head.next; n != &tail; n = n->next) ++count;
    return count;
}

int32_t KZT_ListMng::IndexOf(const void* payload) const {
    int32_t position = 0;
    for (const ListNode* n = head.next; n != &tail; n = n->next, ++position) {
        if (n->payload == payload) break;
    }
    return position;
}

ListNode* KZT_ListMng::FindNode(const void* payload) const {
    for (ListNode* n = head.next; n != &tail; n = n->next) {
        if (n->payload == payload) return n;
    }
    return nullptr;
}

ListNode* KZT_ListMng::GetNodeAt(int32_t position) const {
    if (position < 0) return nullptr;
    ListNode* n = head.next;
    for (; n != &tail && position > 0; --position) n = n->next;
    return n == &tail ? nullptr : n;
}

void* KZT_ListMng::GetAt(int32_t position) const {
    const ListNode* n = GetNodeAt(position);
    return n == nullptr ? nullptr : n->payload;
}

void KZT_ListMng::MoveToFront(ListNode* node) { node->MoveBefore(head.next); }

void KZT_ListMng_A::AppendNode(ListNode* node) { node->MoveBefore(&tail); }

void KZT_ListMng_A::MoveAllTo(KZT_ListMng* other, bool toFront) {
    if (IsEmpty() || other == nullptr) return;
    ListNode* first = head.next;
    ListNode* last = tail.prev;
    ListNode* before = toFront ? &other->head : other->tail.prev;
    ListNode* after = before->next;
    before->next = first;
    first->prev = before;
    last->next = after;
    after->prev = last;
    head.next = &tail;
    tail.prev = &head;
}

void* KZT_ListMng_A::NextCyclic() {
    if (cursor == nullptr) cursor = &head;
    if (IsEmpty()) return nullptr;
    if (cursor == &tail || cursor == tail.prev) cursor = &head;
    cursor = cursor->next;
    return cursor->payload;
}

void* KZT_ListMng_A::PrevCyclic() {
    if (cursor == nullptr) cursor = &head;
    if (IsEmpty()) return nullptr;
    if (cursor == &head || cursor == head.next) cursor = &tail;
    cursor = cursor->prev;
    return cursor->payload;
}

void KZT_ListMng_A::SetCursorTo(const void* payload) {
    ListNode* found = payload != nullptr ? FindNode(payload) : nullptr;
    cursor = found != nullptr ? found : &head;
}
