/*
 * Steps through a unit list between its head and tail sentinels, with the position held in the
 * iterator and not in the list. The base class moves node by node; the filtered class repeats
 * those raw steps until its accept function agrees. First, Attach and MoveToEnd go through the
 * virtual Seek and Next, so they follow the filter without code of their own. The position is a
 * plain node pointer, so the node it stands on must outlive its use.
 */
#include "data/lists/list_iterators.h"

#include "data/coordinator.h"
#include "data/forms/shape_change.h"

namespace vela::mt {

namespace {

constexpr int32_t kSeekPositionLimit = 8193;
IteratorPolicyFactory* g_iteratorPolicyFactory = nullptr;

Coordinator* NodeUnit(const ListNode* node) { return static_cast<Coordinator*>(node->payload); }

}  // namespace

ListCoordIterator::ListCoordIterator(const CoordinatorListMng* list) : list_(list) {
    if (list != nullptr && !list->IsEmpty()) cursor_ = list->head.next;
}

Coordinator* ListCoordIterator::Current() const { return cursor_ == nullptr ? nullptr : NodeUnit(cursor_); }

Coordinator* ListCoordIterator::First() {
    cursor_ = nullptr;
    Seek(0);
    return Current();
}

Coordinator* ListCoordIterator::Next() {
    if (cursor_ == nullptr || list_ == nullptr) return nullptr;
    // Looks one node ahead, so the cursor stops on the last element instead of the tail sentinel,
    // and calling again at the end gives null again.
    if (cursor_ == &list_->tail || cursor_->next == &list_->tail) return nullptr;
    cursor_ = cursor_->next;
    return NodeUnit(cursor_);
}

Coordinator* ListCoordIterator::Prev() {
    if (cursor_ == nullptr || list_ == nullptr) return nullptr;
    if (cursor_ == &list_->head || cursor_->prev == &list_->head) return nullptr;
    cursor_ = cursor_->prev;
    return NodeUnit(cursor_);
}

bool ListCoordIterator::Seek(int32_t n) {
    if (list_ == nullptr || n < 0) return false;
    ListNode* node = list_->GetNodeAt(n);
    if (node == nullptr) return false;
    cursor_ = node;
    return true;
}

bool ListCoordIterator::MoveToEnd() {
    if (list_ == nullptr || list_->IsEmpty()) return false;
    while (Next() != nullptr) {
    }
    return true;
}

bool ListCoordIterator::Attach(const CoordinatorListMng* list) {
    list_ = list;
    cursor_ = nullptr;
    return Seek(0);
}

IteratorWithPolicy::IteratorWithPolicy(const CoordinatorListMng* list, AcceptFunction accept)
    : ListCoordIterator(list), accept_(accept) {
    // The base constructor stands on the first raw element, which has not been through the filter.
    // SeekAccepted needs a null cursor here to leave null when no unit passes.
    cursor_ = nullptr;
    SeekAccepted(0);
}

bool IteratorWithPolicy::Accept(Coordinator* unit) { return accept_ != nullptr && accept_(unit); }

Coordinator* IteratorWithPolicy::Next() {
    ListNode* const start = cursor_;
    while (Coordinator* unit = ListCoordIterator::Next()) {
        if (Accept(unit)) return unit;
    }
    cursor_ = start;
    return nullptr;
}

Coordinator* IteratorWithPolicy::Prev() {
    ListNode* const start = cursor_;
    while (Coordinator* unit = ListCoordIterator::Prev()) {
        if (Accept(unit)) return unit;
    }
    cursor_ = start;
    return nullptr;
}

bool IteratorWithPolicy::SeekAccepted(int32_t n) {
    ListNode* const remembered = cursor_;
    if (list_ == nullptr || n < 0 || n >= list_->Count()) return false;
    cursor_ = list_->head.next;
    int32_t accepted = 0;
    for (int32_t examined = 0; examined < kSeekPositionLimit; ++examined) {
        // n counts accepted units from 0: if the units at positions 1 and 3 pass, n = 1 sees
        // accepted reach 1 at position 1 and 2, which is n + 1, at position 3.
        if (Accept(NodeUnit(cursor_)) && ++accepted == n + 1) return true;
        if (ListCoordIterator::Next() == nullptr) break;
    }
    if (remembered == nullptr) cursor_ = nullptr;
    return false;
}

bool IteratorWithPolicy::Reattach(const CoordinatorListMng* list, AcceptFunction accept) {
    if (accept == nullptr) return false;
    const AcceptFunction previousAccept = accept_;
    const CoordinatorListMng* previousList = list_;
    ListNode* const previousCursor = cursor_;
    // Has to be in place before Attach, whose Seek(0) already filters with it. Attach overwrites
    // list_ and cursor_, hence the copies above.
    accept_ = accept;
    if (Attach(list)) return true;
    accept_ = previousAccept;
    list_ = previousList;
    cursor_ = previousCursor;
    return false;
}

bool AcceptShapeChangeRobot(Coordinator* unit) {
    return ShapeChangeStateHolder::Instance()->HasId(Coordinator::GetRobotId(unit));
}

bool AcceptEnemyListUnit(Coordinator* unit) {
    return unit != nullptr && unit->group != nullptr && (unit->group->flagByte & 1) != 0;
}

bool AcceptGroupActive(Coordinator* unit) {
    return unit != nullptr && unit->group != nullptr && unit->group->active != 0;
}

bool AcceptListedRobot(Coordinator* unit) { return IsShapeChangeRobot(Coordinator::GetRobotId(unit)); }

IteratorPolicyFactory* IteratorPolicyFactory::Instance() {
    if (g_iteratorPolicyFactory == nullptr) g_iteratorPolicyFactory = new IteratorPolicyFactory();
    return g_iteratorPolicyFactory;
}

IteratorPolicyFactory::~IteratorPolicyFactory() {
    for (IteratorWithPolicy*& slot : slots_) {
        delete slot;
        slot = nullptr;
    }
}

// accept matters only when the slot is first filled; a different function passed later is ignored,
// so each slot needs one fixed policy. The iterator is shared: a second request for the slot moves
// it to the new list, even under a caller still walking with it.
IteratorWithPolicy* IteratorPolicyFactory::Get(int slot, const CoordinatorListMng* list, AcceptFunction accept) {
    if (slots_[slot] == nullptr) {
        slots_[slot] = new IteratorWithPolicy(list, accept);
    } else {
        slots_[slot]->Attach(list);
    }
    return slots_[slot];
}

IteratorWithPolicy* IteratorPolicyFactory::ForShapeChangeRobots(const CoordinatorListMng* list) {
    return Get(0, list, AcceptShapeChangeRobot);
}

IteratorWithPolicy* IteratorPolicyFactory::ForEnemyListUnits(const CoordinatorListMng* list) {
    return Get(2, list, AcceptEnemyListUnit);
}

IteratorWithPolicy* IteratorPolicyFactory::ForActiveGroups(const CoordinatorListMng* list) {
    return Get(3, list, AcceptGroupActive);
}

IteratorWithPolicy* IteratorPolicyFactory::ForListedRobots(const CoordinatorListMng* list) {
    return Get(4, list, AcceptListedRobot);
}

void DestroyIteratorPolicyFactory() {
    // Deletes the slots' iterators as well, so pointers obtained from the factory are invalid from
    // here on; the next Instance() call builds a new factory.
    delete g_iteratorPolicyFactory;
    g_iteratorPolicyFactory = nullptr;
}

}  // namespace vela::mt
