#include "data/lists/unit_list_mng.h"

#include "data/coordinator.h"

#include <array>
#include <cstring>
#include <new>

namespace {

struct UnitListNodeStore {
    KZT_ResourceMng pool;
    std::array<ListNode, kUnitListNodeCount> nodes{};
};

int32_t g_taskSlotCounter = 0;

UnitListNodeStore& NodeStore() {
    // Made in place on first use and never destroyed: lists live in every kind of storage (stack, members of
    // long-lived objects, statics of any file), so whatever order the program's end destroys them in, each gives its
    // nodes back to a live pool.
    alignas(UnitListNodeStore) static unsigned char place[sizeof(UnitListNodeStore)];
    static UnitListNodeStore* const store = new (place) UnitListNodeStore();
    return *store;
}

}  // namespace

KZT_ResourceMng& UnitListNodePool() { return NodeStore().pool; }

void InitUnitListNodePool() {
    UnitListNodeStore& store = NodeStore();
    store.pool.Init(store.nodes.data(), nullptr, 0, kUnitListNodeCount, nullptr);
}

PooledListMng::~PooledListMng() {
    UnitListNodePool().ReleaseAll(*this);
    cursor = nullptr;
}

bool PooledListMng::AppendElement(void* element) {
    ListNode* node = UnitListNodePool().AcquireInto(*this);
    if (node == nullptr) return false;
    node->payload = element;
    NoteChanged();
    return true;
}

bool PooledListMng::PrependElement(void* element) {
    ListNode* node = UnitListNodePool().AcquireFront(*this);
    if (node == nullptr) return false;
    node->payload = element;
    NoteChanged();
    return true;
}

bool PooledListMng::RemoveElement(const void* element) {
    ListNode* node = FindNode(element);
    if (node == nullptr) return false;
    if (cursor == node) cursor = nullptr;  // never leave the cursor on a node of the pool's free list
    UnitListNodePool().Release(node);
    return true;
}

bool PooledListMng::ReplaceElement(void* newElement, const void* oldElement) {
    ListNode* node = FindNode(oldElement);
    if (node == nullptr) return false;
    node->payload = newElement;
    NoteChanged();
    return true;
}

void PooledListMng::SortElementsInPlace(bool (*less)(const void* a, const void* b)) {
    if (less == nullptr || head.next == &tail) return;
    for (ListNode* node = head.next->next; node != &tail; node = node->next) {
        void* element = node->payload;
        ListNode* at = node->prev;
        while (at != &head && less(element, at->payload)) {
            at->next->payload = at->payload;
            at = at->prev;
        }
        at->next->payload = element;
    }
    NoteChanged();
}

void PooledListMng::ClearElements() {
    UnitListNodePool().ReleaseAll(*this);
    cursor = nullptr;
}

bool PooledListMng::CopyElementsTo(PooledListMng& other) const {
    // Bounded by the count taken first, so copying a list into itself ends.
    int32_t left = GetCount();
    for (ListNode* node = head.next; node != &tail && left > 0; node = node->next, --left) {
        if (!other.AppendElement(node->payload)) return false;
    }
    return true;
}

void* PooledListMng::FirstElement() const { return IsEmpty() ? nullptr : head.next->payload; }

void* PooledListMng::LastElement() const { return IsEmpty() ? nullptr : tail.prev->payload; }

ListNode* PooledListMng::BeginAt(const void* element) {
    SetCursorTo(element);
    return cursor;
}

void* PooledListMng::NextElement() {
    if (cursor == nullptr || cursor == &tail || cursor->next == &tail) return nullptr;
    cursor = cursor->next;
    return cursor->payload;
}

void* PooledListMng::PrevElement() {
    if (cursor == nullptr || cursor == &head || cursor->prev == &head) return nullptr;
    cursor = cursor->prev;
    return cursor->payload;
}

void* PooledListMng::CurrentElement() const {
    if (cursor == nullptr || cursor == &head || cursor == &tail) return nullptr;
    return cursor->payload;
}

void* PooledListMng::TakeCurrentElement() {
    if (cursor == nullptr || cursor == &tail) return nullptr;
    void* element = cursor == &head ? nullptr : cursor->payload;
    cursor = cursor->next;
    return element;
}

bool PooledListMng::SetCursor(int32_t n) {
    if (n >= 0) {
        cursor = GetNodeAt(n);
        return cursor != nullptr;
    }
    switch (n) {
    case -1: cursor = &head; return true;
    case -2: cursor = &tail; return true;
    case -3:
        if (IsEmpty()) return false;
        cursor = tail.prev;
        return true;
    default: return true;
    }
}

bool PooledListMng::RemoveCurrent(bool toPrevious) {
    if (cursor == nullptr || cursor == &head || cursor == &tail) return false;
    ListNode* node = cursor;
    cursor = toPrevious ? node->prev : node->next;
    UnitListNodePool().Release(node);
    return true;
}

void CoordinatorListMng::ForEach(void (*function)(vela::mt::Coordinator* unit)) {
    if (function == nullptr) return;
    Begin(nullptr);
    while (vela::mt::Coordinator* unit = Next()) function(unit);
}

bool CoordinatorListMng::RemoveIf(bool (*predicate)(const vela::mt::Coordinator* unit)) {
    if (predicate == nullptr || IsEmpty()) return false;
    const int32_t before = Count();
    SetCursor(0);
    while (true) {
        vela::mt::Coordinator* unit = Current();
        if (unit == nullptr) break;
        if (predicate(unit)) {
            RemoveCurrent(false);
        } else {
            TakeCurrent();
        }
    }
    return Count() < before;
}

rask::mt::TagDun* TagListMng::NextOf(const rask::mt::TagDun* tag) const {
    const ListNode* node = FindNode(tag);
    if (node == nullptr || node->next == &tail) return nullptr;
    return static_cast<rask::mt::TagDun*>(node->next->payload);
}

rask::mt::TagDun* TagListMng::PrevOf(const rask::mt::TagDun* tag) const {
    const ListNode* node = FindNode(tag);
    if (node == nullptr || node->prev == &head) return nullptr;
    return static_cast<rask::mt::TagDun*>(node->prev->payload);
}

void ForEachUnitInList(const CoordinatorListMng& list, bool (*function)(vela::mt::Coordinator* unit)) {
    if (function == nullptr) return;
    vela::mt::ListCoordIterator it(&list);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (function(unit)) return;
    }
}

KZT_ListMng_A* ConstructPlainList(void* place) { return new (place) KZT_ListMng_A(); }

void ConstructTaskSlotRecord(std::span<uint8_t> record) {
    if (record.size() < 20) return;
    std::memset(record.data(), 0, record.size());
    const int32_t serial = g_taskSlotCounter++;
    const int32_t one = 1;
    std::memcpy(record.data(), &serial, sizeof serial);
    std::memcpy(record.data() + 16, &one, sizeof one);
}

void ResetTaskSlotRecordCounter() { g_taskSlotCounter = 0; }
