/*
 * Keeps doubly linked lists between two sentinel nodes, so an element always has a neighbour on
 * both sides. Insertion goes through ListNode::MoveBefore, which unlinks the node from its old
 * list first; together the two keep each owner's count and stamp right. MoveAllTo instead splices
 * a whole chain at once and does that bookkeeping itself. Lookups walk from the head and stop at
 * the tail sentinel.
 */
#include "base/list_mng.h"

namespace {

// One counter serves all lists, which is why a stamp drawn by one is not drawn again by another.
// The first one handed out is 1.
uint64_t g_lastListStamp = 0;

}  // namespace

void KZT_ListMng::NoteChanged() { stamp_ = ++g_lastListStamp; }

void ListNode::Unlink() {
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    next = nullptr;
    prev = nullptr;
    if (owner != nullptr) {
        --owner->count_;
        owner->NoteChanged();
    }
    owner = nullptr;
}

void ListNode::MoveBefore(ListNode* target) {
    // Already there (or asked to go before itself): unlinking first would lose it from its list.
    if (target == this || target->prev == this) return;
    // Within one list of three nodes the count goes 3, 2, 3, and two stamps are drawn.
    // target->prev survives this call, because the case where it is this node has already
    // returned.
    Unlink();
    prev = target->prev;
    next = target;
    if (target->prev != nullptr) target->prev->next = this;
    target->prev = this;
    owner = target->owner;
    if (owner != nullptr) {
        ++owner->count_;
        owner->NoteChanged();
    }
}

KZT_ListMng::KZT_ListMng() { Reset(); }

KZT_ListMng::~KZT_ListMng() {
    head.payload = nullptr;
    tail.payload = nullptr;
    ForgetNodes();
}

void KZT_ListMng::ForgetNodes() {
    // Only the nodes that still answer to this list: a pool's rebuild may have taken the rest since (they answer to
    // the pool's free list then). A list being constructed has null sentinels and nothing to forget.
    for (ListNode* n = head.next; n != nullptr && n != &tail && n->owner == this; n = n->next) n->owner = nullptr;
}

void KZT_ListMng::Reset() {
    // Must run before the sentinels are rewritten, since it walks the old chain from head.next.
    ForgetNodes();
    // Both sentinels name this list as owner: MoveBefore copies the owner from its target, so a
    // node put before the tail is counted here.
    head = ListNode{nullptr, &tail, nullptr, this};
    tail = ListNode{nullptr, nullptr, &head, this};
    count_ = 0;
    NoteChanged();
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
    // Owners change while the chain still ends at this list's tail; once spliced, the walk would
    // run on into the other list.
    for (ListNode* n = first; n != &tail; n = n->next) n->owner = other;
    other->count_ += count_;
    count_ = 0;
    NoteChanged();
    other->NoteChanged();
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
    // From the last element or the tail, step back to the head so the advance lands on the first:
    // with A, B, C and the cursor on C, the result is A.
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
